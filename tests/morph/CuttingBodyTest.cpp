// Cutting bodies: the box morph and the cylinder stub.
#include "MorphFixture.h"

#include "geometry/element/morph/CuttingBody.h"

#include "ACAPI_Undo.h"
#include "APIdefs_Errors.h"
#include "sim/Elements.hpp"

#include <algorithm>
#include <stdexcept>

namespace morph_test {
namespace {

using zarvo::CuttingBodyFactory;

// The body's vertices with its matrix applied.
std::vector<API_Coord3D> Placed(const sim::MeshBody& body)
{
    std::vector<API_Coord3D> points;
    // tmx is read as three rows of four: x' = t[0]x + t[1]y + t[2]z + t[3], y' uses t[4..7] and z'
    // uses t[8..11], so t[3], t[7] and t[11] carry the translation.
    const double* t = body.tranmat.tmx;
    for (const API_Coord3D& p : body.vertices)
        points.push_back({t[0] * p.x + t[1] * p.y + t[2] * p.z + t[3], t[4] * p.x + t[5] * p.y + t[6] * p.z + t[7],
                          t[8] * p.x + t[9] * p.y + t[10] * p.z + t[11]});
    return points;
}

TEST_F(MorphTest, BoxOfSizeTwoFourSixAtTenTwentyThirtySpansItsSizeAroundThePosition)
{
    // No command is open here, so the factory must open exactly one undo step of its own, titled
    // "morph operator".
    const API_Guid box = CuttingBodyFactory::createParalellepiped({2, 4, 6}, {10, 20, 30}, 7, 8);
    EXPECT_EQ(sim::Undo::StepTitles(), std::vector<std::string>{"morph operator"});
    const sim::StoredElement* element = sim::Elements::Find(box);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(sim::Elements::TypeOf(element->record), API_MorphID);

    // The body is read back through the API as a caller would see it, not taken from the stored
    // shape.
    const std::vector<sim::MeshBody> bodies = model_test::ReadThroughApi(box);
    ASSERT_EQ(bodies.size(), 1u);
    const sim::MeshBody& body = bodies[0];
    EXPECT_EQ(model_test::FaultText(body), "") << "a closed box with outward faces";
    // 2 x 4 x 6 = 48, and a positive signed volume also shows that the faces turn outward.
    EXPECT_NEAR(model_test::SignedVolume(body), 48, 1e-12);
    // The vertices sit around the origin at half the size either way (±1, ±2, ±3), in the order
    // the factory adds them; the position lives only in the matrix.
    const API_Coord3D corners[8] = {{1, 2, -3}, {1, -2, -3}, {-1, -2, -3}, {-1, 2, -3},
                                    {1, 2, 3},  {-1, 2, 3},  {1, -2, 3},  {-1, -2, 3}};
    ASSERT_EQ(body.vertices.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(body.vertices[i].x, corners[i].x);
        EXPECT_EQ(body.vertices[i].y, corners[i].y);
        EXPECT_EQ(body.vertices[i].z, corners[i].z);
    }
    // Once placed, x spans 10 ± 1, y spans 20 ± 2 and z spans 30 ± 3.
    const std::vector<API_Coord3D> placed = Placed(body);
    // A pointer to member lets one lambda measure any axis; minmax_element gives iterators to the
    // lowest and highest vertex on that axis.
    auto span = [&](double API_Coord3D::*axis) {
        auto [lo, hi] = std::minmax_element(placed.begin(), placed.end(),
                                            [axis](const API_Coord3D& a, const API_Coord3D& b) { return a.*axis < b.*axis; });
        return std::make_pair((*lo).*axis, (*hi).*axis);
    };
    EXPECT_EQ(span(&API_Coord3D::x), std::make_pair(9.0, 11.0));
    EXPECT_EQ(span(&API_Coord3D::y), std::make_pair(18.0, 22.0));
    EXPECT_EQ(span(&API_Coord3D::z), std::make_pair(27.0, 33.0));

    // Six faces of material 75; only the bottom names its normal, the rest get theirs from their turning.
    const sim::Solid::MorphShape* shape = sim::Solid::FindMorph(box);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->materials, std::vector<Int32>(6, 75));
    // iVect is 1-based but the vectors vector is 0-based, so polygon 0 uses vectors[0], which
    // points down.
    EXPECT_EQ(shape->body.polygons[0].iVect, 1);
    EXPECT_EQ(shape->body.vectors[0].z, -1);
    EXPECT_EQ(shape->body.vectors[1].x, -1);
    // Locally the bottom lies at z = -3, so its plane with normal (0, 0, -1) has d = n . p = 3.
    EXPECT_EQ(model_test::FacesInPlane(body, {0, 0, -1}, 3).size(), 1u);
    EXPECT_EQ(sim::Journal::Count("ACAPI_Body_AddPolyNormal"), 2u);
}

TEST_F(MorphTest, BoxInsideAnOpenCommandIsMadeInIt)
{
    API_Guid box = APINULLGuid;
    ASSERT_EQ(ACAPI_CallUndoableCommand("outer",
                                        [&] {
                                            // With the library state set to 1 for this scope, the
                                            // factory builds inside the open command; TearDown
                                            // expects the state back at 0.
                                            const zarvo::ContextGuard guard(1);
                                            box = CuttingBodyFactory::createParalellepiped({1, 1, 1}, {0, 0, 0}, 0, 0);
                                            EXPECT_EQ(zarvo::Context::instance().GetState(), 1);
                                            return NoError;
                                        }),
              NoError);
    EXPECT_NE(sim::Elements::Find(box), nullptr);
    // Only the outer step exists: the factory opened none of its own.
    EXPECT_EQ(sim::Undo::StepTitles(), std::vector<std::string>{"outer"});
}

TEST_F(MorphTest, BoxRefusedByTheHostGivesTheNullGuid)
{
    // A command of the host's own is open while the library's state is 0:
    // the host refuses the nested command.
    API_Guid box{1, 0, 0, 0, 0, {}};
    ASSERT_EQ(ACAPI_CallUndoableCommand("outer",
                                        [&] {
                                            box = CuttingBodyFactory::createParalellepiped({1, 1, 1}, {0, 0, 0}, 0, 0);
                                            return NoError;
                                        }),
              NoError);
    EXPECT_EQ(box, APINULLGuid);
    EXPECT_TRUE(sim::Elements::AllLive().empty());

    // The creation itself refused: its error is shown, the record's GUID (none) returned.
    sim::Faults::Fail("ACAPI_Element_Create", APIERR_NOTEDITABLE);
    EXPECT_EQ(CuttingBodyFactory::createParalellepiped({1, 1, 1}, {0, 0, 0}, 0, 0), APINULLGuid);
    // The failure shows up as one report alert naming the error code.
    EXPECT_EQ(Alerts(), std::vector<std::string>{"APIERR_NOTEDITABLE"});
    EXPECT_TRUE(sim::Elements::AllLive().empty());
}

TEST_F(MorphTest, BoxWithoutDefaultsOrBodyThrowsAndCreatesNothing)
{
    struct Case {
        const char* function;
        const char* alert;
        const char* what;
    };
    // A failed GetDefaults gives an alert naming the call and an exception carrying the error
    // name; a failed Body_Create gives the "bodyData == nullptr" alert and "NoError" as the
    // exception text.
    for (const Case& c : {Case{"ACAPI_Element_GetDefaults", "ACAPI_Element_GetDefaults (morph)", "APIERR_GENERAL"},
                          Case{"ACAPI_Body_Create", "bodyData == nullptr", "NoError"}}) {
        SCOPED_TRACE(c.function);
        sim::Reset();
        sim::Faults::Fail(c.function, APIERR_GENERAL);
        try {
            CuttingBodyFactory::createParalellepiped({1, 1, 1}, {0, 0, 0}, 0, 0);
            ADD_FAILURE() << "no exception";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), c.what);
        }
        EXPECT_EQ(Alerts(), std::vector<std::string>{c.alert});
        // Nothing is left behind, and TearDown also checks that no host handle stays alive.
        EXPECT_TRUE(sim::Elements::AllLive().empty());
    }
}

TEST_F(MorphTest, CylinderIsTheNullGuidAndNothingElse)
{
    sim::Journal::Clear();
    EXPECT_EQ(CuttingBodyFactory::createCylinder(3, 4), APINULLGuid);
    // An empty journal shows that createCylinder makes no host call at all.
    EXPECT_TRUE(sim::Journal::Entries().empty());
}

}  // namespace
}  // namespace morph_test
