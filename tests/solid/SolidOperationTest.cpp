// ACAPI_Element_SolidOperation_Create: a box subtracted from an element's model.
#include "SolidFixture.h"

#include "ACAPI_SolidOperations.h"
#include "ACAPI_Undo.h"
#include "APIdefs_Errors.h"
#include "sim/Builder.hpp"
#include "sim/Elements.hpp"
#include "sim/Journal.hpp"
#include "sim/Undo.hpp"

#include <functional>

namespace solid_test {
namespace {

// Tests ACAPI_Element_SolidOperation_Create in the simulated host. A box-shaped operator element
// is subtracted from a target element's model, and what is left is placed as a new morph whose
// guid is appended to the result list. Subtract runs the call inside an undoable command, which
// the call requires. MorphOf places a mesh as a morph under a given matrix. Results are read back
// through the API for volume, matrix and faces, and refused calls must leave both the result list
// and the element count unchanged.
GSErrCode Subtract(const API_Guid& target, const API_Guid& tool, GS::Array<API_Guid>& results,
                   API_SolidOperationID op = APISolid_Subtract)
{
    return ACAPI_CallUndoableCommand(
        "solid", [&] { return ACAPI_Element_SolidOperation_Create(target, tool, op, &results); });
}

// This is a translation only, with rotation rows left as identity.
API_Tranmat Moved(double x, double y, double z) { return API_Tranmat{{1, 0, 0, x, 0, 1, 0, y, 0, 0, 1, z}}; }

// The body is taken by value, so setting its matrix leaves the caller's mesh alone.
API_Guid MorphOf(sim::MeshBody body, const API_Tranmat& tranmat)
{
    body.tranmat = tranmat;
    return sim::Build::ElementWithBodies(API_MorphID, {body});
}

TEST_F(SolidTest, SubtractionPlacesAMorphOfWhatIsLeftInTheTargetsFrame)
{
    // The target cube [0, 2]^3 stands at (10, 0, 0); the box [11, 13] x [1, 3] x [1, 3] in the
    // project is [1, 3]^3 in the target's frame: a corner goes.
    const API_Guid target = MorphOf(Cuboid({0, 0, 0}, {2, 2, 2}), Moved(10, 0, 0));
    const API_Guid tool = MorphOf(Cuboid({-1, -1, -1}, {1, 1, 1}), Moved(12, 2, 2));
    // The list starts with one entry, so the new morph must be appended at index 1 rather than
    // replace it.
    GS::Array<API_Guid> results{APINULLGuid};
    ASSERT_EQ(Subtract(target, tool, results), NoError);
    ASSERT_EQ(results.GetSize(), 2u) << "appended after what the list held";
    const API_Guid result = results[1];
    const sim::StoredElement* element = sim::Elements::Find(result);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(sim::Elements::TypeOf(element->record), API_MorphID);

    GSErrCode err = NoError;
    const std::vector<sim::MeshBody> bodies = model_test::ReadThroughApi(result, &err);
    ASSERT_EQ(err, NoError);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(Faults(bodies[0]), "");
    EXPECT_NEAR(model_test::SignedVolume(bodies[0]), 7, 1e-12);
    // The result keeps the target's matrix: x translation 10, with its mesh in target coordinates.
    EXPECT_EQ(bodies[0].tranmat.tmx[3], 10);
    EXPECT_EQ(model_test::FacesInPlane(bodies[0], {1, 0, 0}, 2).size(), 1u) << "the notched face, in target coordinates";

    // Both elements stay as they were; one undo step takes the result away.
    EXPECT_NEAR(model_test::SignedVolume(model_test::ReadThroughApi(target).at(0)), 8, 1e-12);
    EXPECT_NE(sim::Elements::Find(tool), nullptr);
    ASSERT_TRUE(sim::Undo::UndoLast());
    EXPECT_EQ(sim::Elements::Find(result), nullptr);
}

TEST_F(SolidTest, SubtractionFromAWallCutsItsBodyAndABoxOverAllLeavesNothing)
{
    const API_Guid wall = sim::Build::Wall({0, 0}, {4, 0}, 0.3, 0.1, 3);
    // Everything beyond 0.05 m behind the side-1 face (y = 0.1) goes.
    const API_Guid slab = MorphOf(Cuboid({-1, -5, -1}, {5, 0.05, 4}), sim::IdentityTranmat());
    GS::Array<API_Guid> results;
    ASSERT_EQ(Subtract(wall, slab, results), NoError);
    ASSERT_EQ(results.GetSize(), 1u);
    const sim::MeshBody left = model_test::ReadThroughApi(results[0]).at(0);
    EXPECT_EQ(Faults(left), "");
    EXPECT_NEAR(model_test::SignedVolume(left), 0.05 * 4 * 3, 1e-12);

    const API_Guid all = MorphOf(Cuboid({-1, -1, -1}, {5, 1, 4}), sim::IdentityTranmat());
    GS::Array<API_Guid> none;
    // A box covering the whole wall still succeeds, but appends nothing.
    EXPECT_EQ(Subtract(wall, all, none), NoError);
    EXPECT_TRUE(none.IsEmpty()) << "nothing is left to place";
}

TEST_F(SolidTest, OperatorTurnedByAQuarterIsStillABoxOfTheTargetsAxes)
{
    const API_Guid target = MorphOf(Cuboid({0, 0, 0}, {2, 2, 2}), sim::IdentityTranmat());
    // The quarter turn maps (x, y, z) to (1.5 - y, x - 1, z - 1). The box becomes x 0.5 to 1.5, y
    // -1 to 3 and z -1 to 3, which is still axis-aligned, so it is accepted.
    const API_Guid tool = MorphOf(Cuboid({0, 0, 0}, {4, 1, 4}), API_Tranmat{{0, -1, 0, 1.5, 1, 0, 0, -1, 0, 0, 1, -1}});
    GS::Array<API_Guid> results;
    ASSERT_EQ(Subtract(target, tool, results), NoError);
    ASSERT_EQ(results.GetSize(), 1u);
    // Turned, the box covers x 0.5 .. 1.5 across the whole cube: two slices of 0.5 x 2 x 2 are left.
    EXPECT_NEAR(model_test::SignedVolume(model_test::ReadThroughApi(results[0]).at(0)), 4, 1e-12);
}

TEST_F(SolidTest, RefusedSubtractionPlacesNothing)
{
    const API_Guid cube = MorphOf(Cuboid({0, 0, 0}, {2, 2, 2}), sim::IdentityTranmat());
    const API_Guid box = MorphOf(Cuboid({1, 1, 1}, {3, 3, 3}), sim::IdentityTranmat());
    // This is the cosine of 45 degrees, so "turned" is rotated out of the target's axes.
    const double s = 0.7071067811865476;
    const API_Guid turned = MorphOf(Cuboid({1, 1, 1}, {3, 3, 3}), API_Tranmat{{s, -s, 0, 0, s, s, 0, 0, 0, 0, 1, 0}});
    const API_Guid pyramid = sim::Build::ElementWithBodies(API_MorphID, {model_test::Pyramid()});
    const API_Guid twoBoxes = sim::Build::ElementWithBodies(
        API_MorphID, {Cuboid({1, 1, 1}, {3, 3, 3}), Cuboid({5, 5, 5}, {6, 6, 6})});
    sim::MeshBody open = Cuboid({0, 0, 0}, {2, 2, 2});
    open.polygons.pop_back();
    const API_Guid openTarget = sim::Build::ElementWithBodies(API_MorphID, {open});
    // An object with no bodies has no model to subtract from.
    const API_Guid noModel = sim::Build::ElementWithBodies(API_ObjectID, {});
    const API_Guid deleted = MorphOf(Cuboid({1, 1, 1}, {3, 3, 3}), sim::IdentityTranmat());
    // The deleted flag is set directly on the stored element rather than through a delete call.
    sim::Elements::Change(deleted)->deleted = true;

    struct Case {
        const char* name;
        API_Guid target;
        API_Guid tool;
        API_SolidOperationID op;
        GSErrCode expected;
    };
    const Case cases[] = {
        {"an operation other than subtraction", cube, box, API_SolidOperationID('SADD'), APIERR_NOTSUPPORTED},
        {"one element as both", cube, cube, APISolid_Subtract, APIERR_BADPARS},
        {"unknown target", API_Guid{1, 2, 3, 4, 5, {6, 7, 8, 9, 10, 11}}, box, APISolid_Subtract, APIERR_BADID},
        {"deleted operator", cube, deleted, APISolid_Subtract, APIERR_DELETED},
        {"box turned by 45 degrees", cube, turned, APISolid_Subtract, APIERR_NOTSUPPORTED},
        {"operator that is not a box", cube, pyramid, APISolid_Subtract, APIERR_NOTSUPPORTED},
        {"operator of two bodies", cube, twoBoxes, APISolid_Subtract, APIERR_NOTSUPPORTED},
        {"target that is not closed", openTarget, box, APISolid_Subtract, APIERR_NOTSUPPORTED},
        {"target without a model", noModel, box, APISolid_Subtract, APIERR_NO3D},
    };
    // Each refused case must append nothing and place no element.
    const std::size_t elements = sim::Elements::AllLive().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GS::Array<API_Guid> results;
        EXPECT_EQ(Subtract(c.target, c.tool, results, c.op), c.expected);
        EXPECT_TRUE(results.IsEmpty());
        EXPECT_EQ(sim::Elements::AllLive().size(), elements);
    }
    // A null result list is refused even inside an undoable command.
    EXPECT_EQ(ACAPI_CallUndoableCommand(
                  "solid", [&] { return ACAPI_Element_SolidOperation_Create(cube, box, APISolid_Subtract, nullptr); }),
              APIERR_BADPARS);
    GS::Array<API_Guid> results;
    EXPECT_EQ(ACAPI_Element_SolidOperation_Create(cube, box, APISolid_Subtract, &results), APIERR_NEEDSUNDOSCOPE);
    // This makes the host fail the next operation call with APIERR_GENERAL, and the call must
    // still leave no trace.
    sim::Faults::Fail("ACAPI_Element_SolidOperation_Create", APIERR_GENERAL);
    EXPECT_EQ(Subtract(cube, box, results), APIERR_GENERAL);
    EXPECT_TRUE(results.IsEmpty());
    EXPECT_EQ(sim::Elements::AllLive().size(), elements);
}

TEST_F(SolidTest, OperatorOfNoExtentRemovesNothing)
{
    const API_Guid cube = MorphOf(Cuboid({0, 0, 0}, {2, 2, 2}), sim::IdentityTranmat());
    sim::MeshBody flat = Cuboid({1, 1, 1}, {3, 3, 3});
    // All vertices are flattened to z = 1, so the operator has no volume, and subtraction leaves
    // all 8 of the cube.
    for (API_Coord3D& v : flat.vertices)
        v.z = 1;
    const API_Guid sheet = sim::Build::ElementWithBodies(API_MorphID, {flat});
    GS::Array<API_Guid> results;
    ASSERT_EQ(Subtract(cube, sheet, results), NoError);
    ASSERT_EQ(results.GetSize(), 1u);
    EXPECT_NEAR(model_test::SignedVolume(model_test::ReadThroughApi(results[0]).at(0)), 8, 1e-12);
}

}  // namespace
}  // namespace solid_test
