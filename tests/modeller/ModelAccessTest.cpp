// The host's 3D access functions over the modeller: numbering, current body,
// matrices, injected bodies and injected faults.
#include "ModellerFixture.h"

#include "ACAPI_ModelAccess.h"
#include "APIdefs_Errors.h"
#include "sim/Journal.hpp"

namespace {

#if PLIVET_HOST_VERSION >= 27
// Hosts from version 27 on expose these functions under the ModelAccess names. Older hosts use the
// Element and 3D names below, and the tests call the aliases either way.
const auto Get3DInfo = ACAPI_ModelAccess_Get3DInfo;
const auto GetComponent = ACAPI_ModelAccess_GetComponent;
const auto GetNum = ACAPI_ModelAccess_GetNum;
#else
const auto Get3DInfo = ACAPI_Element_Get3DInfo;
const auto GetComponent = ACAPI_3D_GetComponent;
const auto GetNum = ACAPI_3D_GetNum;
#endif

// A zeroed element header with only the guid set, which is all these Get3DInfo calls are given to
// look up.
API_Elem_Head HeadOf(const API_Guid& guid)
{
    API_Elem_Head head{};
    head.guid = guid;
    return head;
}

// A single open triangle. It would fail the mesh checks, so it is used only where bodies are
// injected and served as they are.
sim::MeshBody Triangle()
{
    sim::MeshBody b;
    b.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    b.edges = {{1, 2}, {2, 3}, {3, 1}};
    b.vectors = {{0, 0, 1}};
    b.pedges = {1, 2, 3};
    b.polygons = {{1, 1, 3}};
    return b;
}

TEST_F(ModellerTest, ApiServesTheModellerBodiesWithFreshNumbers)
{
    const API_Guid wall = sim::Build::Wall({0, 0}, {4, 0}, 0.3, 0.1, 2.5);
    GSErrCode err = NoError;
    // Reading through the API must return the modeller's own body. Its edge lists match what
    // BuildBodies gives for the same wall.
    const auto bodies = model_test::ReadThroughApi(wall, &err);
    ASSERT_EQ(err, NoError);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_TRUE(model_test::MeshFaults(bodies[0]).empty());
    EXPECT_EQ(bodies[0].pedges, sim::Model::BuildBodies(wall)[0].pedges);

    API_ElemInfo3D first{}, second{};
    ASSERT_EQ(Get3DInfo(HeadOf(wall), &first), NoError);
    ASSERT_EQ(Get3DInfo(HeadOf(wall), &second), NoError);
    // The wall has one body, so its range holds one number. Each call then numbers the bodies
    // afresh, and the second call's range starts past the first call's last number.
    EXPECT_EQ(first.fbody, first.lbody);
    EXPECT_GT(second.fbody, first.lbody);
    // The expected 3 counts the two calls above plus the one made while reading through the API.
    EXPECT_EQ(sim::Journal::Count(sim::Model::kGet3DInfo), 3u);
}

TEST_F(ModellerTest, ItemQueriesNeedACurrentBodyAndANumberInRange)
{
    const API_Guid wall = sim::Build::Wall({0, 0}, {4, 0}, 0.3);
    API_Component3D c{};
    c.header.typeID = API_VertID;
    c.header.index = 1;
    // No Get3DInfo has run yet, so there is no current body to take vertices from.
    EXPECT_EQ(GetComponent(&c), APIERR_BADINDEX);  // no body chosen yet

    API_ElemInfo3D info{};
    ASSERT_EQ(Get3DInfo(HeadOf(wall), &info), NoError);
    c.header.typeID = API_BodyID;
    // One past lbody is outside the range, and the query is refused.
    c.header.index = info.lbody + 1;
    EXPECT_EQ(GetComponent(&c), APIERR_BADINDEX);
    c.header.index = info.fbody;
    // Asking for body fbody makes it the current body. The vertex, edge and count queries that
    // follow all read from it.
    ASSERT_EQ(GetComponent(&c), NoError);
    const Int32 nVert = c.body.nVert;
    // An upright straight wall with no openings is a box, so it has 8 corners.
    EXPECT_EQ(nVert, 8);
    Int32 count = 0;
    EXPECT_EQ(GetNum(API_VertID, &count), NoError);
    EXPECT_EQ(count, nVert);
    EXPECT_EQ(GetNum(API_BodyID, &count), NoError);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(GetNum(API_VertID, nullptr), APIERR_BADPARS);

    // Item numbers count from 1, so 0, negatives and nVert + 1 are out of range.
    for (Int32 bad : {0, -1, nVert + 1}) {
        c.header.typeID = API_VertID;
        c.header.index = bad;
        EXPECT_EQ(GetComponent(&c), APIERR_BADINDEX) << bad;
    }
    // Unknown type ids give BADPARS rather than BADINDEX, which keeps a bad kind apart from a bad
    // number.
    for (int kind : {0, 7}) {
        c.header.typeID = API_3DTypeID(kind);
        EXPECT_EQ(GetComponent(&c), APIERR_BADPARS) << kind;
    }
    EXPECT_EQ(GetComponent(nullptr), APIERR_BADPARS);
    EXPECT_EQ(Get3DInfo(HeadOf(wall), nullptr), APIERR_BADPARS);
}

TEST_F(ModellerTest, Get3DInfoTellsMissingDeletedAndModellessElementsApart)
{
    const API_Guid wall = sim::Build::Wall({0, 0}, {4, 0}, 0.3);
    const API_Guid window = sim::Build::Window(wall, 1, 1, 1, 1);
    const API_Guid gone = sim::Build::Wall({0, 5}, {4, 5}, 0.3);
    sim::Elements::Change(gone)->deleted = true;
    API_ElemInfo3D info{};
    // An unknown guid gives BADID, a deleted element gives DELETED, and a window, which has no 3D
    // model of its own, gives NO3D.
    EXPECT_EQ(Get3DInfo(HeadOf(API_Guid{9, 9, 9, 9, 9, {9}}), &info), APIERR_BADID);
    EXPECT_EQ(Get3DInfo(HeadOf(gone), &info), APIERR_DELETED);
    EXPECT_EQ(Get3DInfo(HeadOf(window), &info), APIERR_NO3D);

    sim::Build::WallSpec spec;  // a wall of no length has no body, and says so by its range
    spec.endC = spec.begC;
    ASSERT_EQ(Get3DInfo(HeadOf(sim::Build::Wall(spec)), &info), NoError);
    EXPECT_GT(info.fbody, info.lbody);
}

TEST_F(ModellerTest, InjectedBodiesAndMatricesAreServedAsGiven)
{
    sim::MeshBody broken = Triangle();
    // The second body gets an edge pointing at a vertex that does not exist and a face with normal
    // -1. The next lines show the API passes both through unchanged.
    broken.edges[1].vert2 = 42;
    broken.polygons.push_back({-1, 1, 3});
    const API_Guid morph = sim::Build::ElementWithBodies(API_MorphID, {Triangle(), broken});
    API_Tranmat moved = sim::IdentityTranmat();
    // One entry of the body matrix is set to 10 so the test can check that the matrix reaches the
    // reader.
    moved.tmx[3] = 10;
    sim::Model::SetBodyMatrix(morph, moved);

    GSErrCode err = NoError;
    const auto bodies = model_test::ReadThroughApi(morph, &err);
    ASSERT_EQ(err, NoError);
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[1].edges[1].vert2, 42);
    EXPECT_EQ(bodies[1].polygons[1].iVect, -1);
    EXPECT_EQ(bodies[0].tranmat.tmx[3], 10);
    EXPECT_EQ(bodies[0].vertices[1].x, 1);  // the matrix is not applied

    const API_Guid nowhere{7, 7, 7, 7, 7, {7}};
    // Injecting an empty body list for a guid that belongs to no element still makes Get3DInfo
    // succeed, with an empty range where fbody > lbody.
    sim::Model::InjectBodies(nowhere, {});
    API_ElemInfo3D info{};
    ASSERT_EQ(Get3DInfo(HeadOf(nowhere), &info), NoError);
    EXPECT_GT(info.fbody, info.lbody);
}

TEST_F(ModellerTest, FaultsAreInjectedPerBodyKindAndNumber)
{
    const API_Guid e = sim::Build::ElementWithBodies(API_MorphID, {Triangle(), Triangle(), Triangle()});
    // Faults are keyed by the body's place within the element: body 2 fails as a whole, and edge 2
    // of body 3 fails after being filled in.
    sim::Model::FailComponent(e, 2, API_BodyID, 0, APIERR_DELETED);
    sim::Model::FailComponent(e, 3, API_EdgeID, 2, APIERR_GENERAL, true);
    API_ElemInfo3D info{};
    ASSERT_EQ(Get3DInfo(HeadOf(e), &info), NoError);
    API_Component3D c{};
    // fbody + 1 is the element's second body.
    c.header = {API_BodyID, info.fbody + 1};
    EXPECT_EQ(GetComponent(&c), APIERR_DELETED);
    EXPECT_EQ(c.body.nVert, 0);  // left as it was
    c.header = {API_BodyID, info.fbody + 2};
    // The third body loads and becomes current, so the edge queries below read its edges. Edge 1
    // passes and edge 2 hits the injected fault.
    ASSERT_EQ(GetComponent(&c), NoError);
    c.header = {API_EdgeID, 1};
    EXPECT_EQ(GetComponent(&c), NoError);
    c.header = {API_EdgeID, 2};
    EXPECT_EQ(GetComponent(&c), APIERR_GENERAL);
    EXPECT_EQ(c.edge.vert1, 2);  // filled before failing, as asked
    // Faults stay for later reads until cleared.
    ASSERT_EQ(Get3DInfo(HeadOf(e), &info), NoError);
    // The new Get3DInfo call renumbers the bodies, yet fbody + 1 still fails, because the fault
    // follows the body's place and not its global number.
    c.header = {API_BodyID, info.fbody + 1};
    EXPECT_EQ(GetComponent(&c), APIERR_DELETED);
    // Clearing removes every injected fault, so the same query now succeeds.
    sim::Model::ClearComponentFaults();
    EXPECT_EQ(GetComponent(&c), NoError);
}

}  // namespace
