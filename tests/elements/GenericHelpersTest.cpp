// Generic host helpers whose own behaviour goes beyond passing a call on.
#include "ElementsFixture.h"

#include "generic/AttributeIndex.h"
#include "generic/ElementTypes.h"
#include "generic/GenericHelpers.h"

#include <limits>
#include <vector>

namespace {

// Uses the shared fixture unchanged, for its fresh host and leak check.
class GenericHelpers : public ElementsFixture {};

TEST_F(GenericHelpers, NeigIdsMapToElementTypes)
{
    // Both wall neigs map to the wall type, Ceil to slab and Symb to object; each other neig maps
    // to its own element type.
    const struct {
        API_NeigID neig;
        API_ElemTypeID type;
    } cases[] = {
        {APINeig_Wall, API_WallID},  {APINeig_WallOn, API_WallID}, {APINeig_Ceil, API_SlabID},
        {APINeig_Roof, API_RoofID},  {APINeig_Symb, API_ObjectID}, {APINeig_Wind, API_WindowID},
        {APINeig_Door, API_DoorID},  {APINeig_Morph, API_MorphID}, {APINeig_Opening, API_OpeningID},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.neig);
        // Starts at zero so that a mapping that writes nothing cannot pass.
        API_ElemTypeID type = API_ZombieElemID;
        EXPECT_EQ(zarvo::NeigToElemID(c.neig, type), NoError);
        EXPECT_EQ(type, c.type);
    }
}

TEST_F(GenericHelpers, NeigIdWithoutElementTypeGivesZeroAndTheHostError)
{
    for (API_NeigID neig : {APINeig_Note, APINeig_None}) {
        SCOPED_TRACE(neig);
        // Starts at a real type so the reset to API_ZombieElemID is visible next to the error.
        API_ElemTypeID type = API_SlabID;
        EXPECT_NE(zarvo::NeigToElemID(neig, type), NoError);
        EXPECT_EQ(type, API_ZombieElemID);
    }
}

TEST_F(GenericHelpers, FailedPenReadLeavesTheColourUnchanged)
{
#if PLIVET_HOST_VERSION >= 27
    sim::Faults::Fail("ACAPI_Attribute_GetPen", APIERR_BADINDEX);
#else
    sim::Faults::Fail("ACAPI_Attribute_Get", APIERR_BADINDEX);
#endif
    // Three distinct channel values, so a partial write to any one of them would show.
    API_RGBColor colour{0.25, 0.5, 0.75};
    EXPECT_EQ(zarvo::GetPenRGB(3, &colour), APIERR_BADINDEX);
    EXPECT_EQ(colour.f_red, 0.25);
    EXPECT_EQ(colour.f_green, 0.5);
    EXPECT_EQ(colour.f_blue, 0.75);
}

TEST_F(GenericHelpers, UserDataRoundTripThroughTheHelpers)
{
    API_Elem_Head head{};
    head.guid = AddWall();
    API_UserData data{};
    // A two-byte handle stands in for the user data. The local handle is killed right after the
    // set, so the stored copy must belong to the host, and the fixture's leak check would catch a
    // handle left alive.
    data.dataHdl = BMAllocateHandle(2, ALLCLEAR, 0);
    EXPECT_EQ(InCommand([&] { return zarvo::SetUserData(head, data); }), NoError);
    BMKillHandle(&data.dataHdl);
    API_UserData back{};
    EXPECT_EQ(zarvo::GetUserData(head, back, 0), NoError);
    // Size 2 on the fetched handle shows that the host's copy came back. It is killed too to keep
    // the memory count level.
    EXPECT_EQ(BMGetHandleSize(back.dataHdl), 2);
    BMKillHandle(&back.dataHdl);
    EXPECT_EQ(InCommand([&] { return zarvo::DeleteUserData(head); }), NoError);
    // After the delete, a fetch reports APIERR_NOUSERDATA.
    EXPECT_EQ(zarvo::GetUserData(head, back, 0), APIERR_NOUSERDATA);
}

TEST_F(GenericHelpers, SearchFindsTheElementAtThePosition)
{
    API_Element object = Record(API_ObjectID, APIVarId_Object);
    // Library index 1 lies inside the 1 to 9 range the fixture treats as loaded, so the host
    // accepts the object.
    object.object.libInd = 1;
    object.object.pos = {3, 4};
    const API_Guid guid = sim::Elements::Add(object);
    const API_Guid slab = AddSlab(2.0);

    const struct {
        const char* name;
        API_ElemTypeID type;
        API_Coord at;
        GSErrCode expected;
        API_Guid found;
    } cases[] = {
        {"object at its position", API_ObjectID, {3, 4}, NoError, guid},
        {"nothing there", API_ObjectID, {3, 5}, APIERR_NOMORE, APINULLGuid},
        {"inside the slab", API_SlabID, {1, 1}, NoError, slab},
        {"outside the slab", API_SlabID, {3, 1}, APIERR_NOMORE, APINULLGuid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        API_ElemSearchPars pars{};
        zarvo::SetTypeId(pars, c.type);
        pars.loc = c.at;
        // Starts null so a miss must leave it null and a hit must overwrite it.
        API_Guid found = APINULLGuid;
        EXPECT_EQ(zarvo::SearchElementByCoord(pars, found), c.expected);
        EXPECT_EQ(found, c.found);
    }
}

TEST_F(GenericHelpers, SquareTriangulatesIntoTwoTriangles)
{
    const API_Guid slab = AddSlab(2.0);
    API_ElementMemo memo{};
    ASSERT_EQ(ACAPI_Element_GetMemo(slab, &memo, APIMemoMask_Polygon), NoError);
    API_Coord** triangles = nullptr;
    ASSERT_EQ(zarvo::TriangulatePoly(&memo, &triangles), NoError);
    ASSERT_NE(triangles, nullptr);
    // Two triangles of three corners each make six coordinates in the handle.
    ASSERT_EQ(BMGetHandleSize(reinterpret_cast<GSConstHandle>(triangles)), Int32(6 * sizeof(API_Coord)));
    double area = 0;
    for (int t = 0; t < 2; ++t) {
        const API_Coord* c = *triangles + 3 * t;
        // Half the cross product of two edges gives each triangle's signed area. The two must add
        // up to 4, the area of the 2 by 2 square.
        area += ((c[1].x - c[0].x) * (c[2].y - c[0].y) - (c[1].y - c[0].y) * (c[2].x - c[0].x)) / 2;
    }
    EXPECT_DOUBLE_EQ(area, 4.0);
    // The handle is freed through its GSHandle view, and the memo is disposed, so the fixture sees
    // no leaked host memory.
    GSHandle h = reinterpret_cast<GSHandle>(triangles);
    BMKillHandle(&h);
    ACAPI_DisposeElemMemoHdls(&memo);

    API_ElementMemo empty{};
    // A memo with no coordinates or ring ends is refused as a bad polygon.
    EXPECT_EQ(zarvo::TriangulatePoly(&empty, &triangles), APIERR_BADPOLY);
}

TEST_F(GenericHelpers, MalformedRingEndsAreRefused)
{
    struct Case {
        const char* what;
        std::vector<Int32> pends;
    };
    // Rings start at coordinate index 1 and each ring's end is its closing point. {0, 3} leaves
    // too few slots for a ring. The first end must be 0. 5 to 7 gives a second ring of two slots.
    // 6 points past the last index 5. Int32 max followed by 5 is an end far out of range before a
    // smaller one.
    const Case cases[] = {
        {"ring of three slots", {0, 3}},
        {"first end not zero", {1, 5}},
        {"second ring too short", {0, 5, 7}},
        {"end beyond the coordinates", {0, 6}},
        {"end at the integer limit", {0, std::numeric_limits<Int32>::max(), 5}},
    };
    // Index 0 is unused, and indices 1 to 5 form a closed unit square.
    const API_Coord square[] = {{0, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        API_ElementMemo memo{};
        memo.coords = reinterpret_cast<API_Coord**>(BMAllocateHandle(Int32(sizeof square), ALLCLEAR, 0));
        std::memcpy(*memo.coords, square, sizeof square);
        memo.pends = reinterpret_cast<Int32**>(BMAllocateHandle(Int32(c.pends.size() * sizeof(Int32)), ALLCLEAR, 0));
        std::memcpy(*memo.pends, c.pends.data(), c.pends.size() * sizeof(Int32));
        API_Coord** triangles = nullptr;
        EXPECT_EQ(zarvo::TriangulatePoly(&memo, &triangles), APIERR_BADPOLY);
        // On refusal nothing is handed back; the output stays null.
        EXPECT_EQ(triangles, nullptr);
        ACAPI_DisposeElemMemoHdls(&memo);
    }
}

TEST_F(GenericHelpers, ProjectOffsetIsTheOrigin)
{
    API_Coord offset{5, 5};
    // The offset starts at (5, 5), so the origin written by the helper is visible.
    EXPECT_EQ(zarvo::Get3DOffset(offset), NoError);
    EXPECT_EQ(offset.x, 0.0);
    EXPECT_EQ(offset.y, 0.0);
}

TEST_F(GenericHelpers, AttributeIndexRoundTrips)
{
    // An index packed by CreateAttributeIndex unpacks to the same number.
    EXPECT_EQ(zarvo::GetAttributeIndex(zarvo::CreateAttributeIndex(17)), 17);
}

}  // namespace
