// The simulated host's element records: fetching, memos and their disposal.
#include "ElementsFixture.h"

#include "sim/ElementRules.hpp"

namespace {

class HostElementRecords : public ElementsFixture {};

TEST_F(HostElementRecords, GetFillsTheRecordByGuidOnly)
{
    // AddWall(5.0) gives the wall an end point whose x is 5.0, and the check on endC.x relies on
    // that.
    const API_Guid wall = AddWall(5.0);
    API_Element e = Record(API_SlabID);  // the type given is not what is looked up
    e.header.guid = wall;
    // Get looks the element up by the GUID alone, then overwrites the whole record: the slab type
    // given above is replaced by the wall's type and the wall fields are filled.
    ASSERT_EQ(ACAPI_Element_Get(&e), NoError);
    EXPECT_EQ(sim::Elements::TypeOf(e), API_WallID);
    EXPECT_EQ(e.wall.endC.x, 5.0);

    API_Elem_Head head{};
    head.guid = wall;
    // The header here is zero apart from its GUID, yet GetHeader still reports the wall's type, so
    // the header lookup also uses only the GUID.
    ASSERT_EQ(ACAPI_Element_GetHeader(&head), NoError);
    EXPECT_EQ(sim::Elements::TypeOf(head), API_WallID);
}

TEST_F(HostElementRecords, FailedFetchLeavesTheRecordExactlyAsGiven)
{
    const API_Guid deleted = AddWall();
    // Marking the stored element deleted makes a fetch of its GUID fail with APIERR_DELETED rather
    // than APIERR_BADID, so the two failures below differ.
    sim::Elements::Change(deleted)->deleted = true;
    const struct {
        const char* name;
        API_Guid guid;
        GSErrCode expected;
    } cases[] = {
        {"unknown GUID", sim::Elements::NewGuid(), APIERR_BADID},
        {"deleted element", deleted, APIERR_DELETED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        API_Element e;
        // Filling every byte with one pattern lets the memcmp below catch any byte a failing call
        // writes, even a zero that a zeroed record would hide.
        std::memset(&e, 0xAB, sizeof e);
        e.header.guid = c.guid;
        const API_Element before = e;
        EXPECT_EQ(ACAPI_Element_Get(&e), c.expected);
        EXPECT_EQ(std::memcmp(&e, &before, sizeof e), 0);

        // The header copy carries the same pattern, so the header-only fetch is checked against
        // before.header in the same way.
        API_Elem_Head head = e.header;
        EXPECT_EQ(ACAPI_Element_GetHeader(&head), c.expected);
        EXPECT_EQ(std::memcmp(&head, &before.header, sizeof head), 0);

        API_ElementMemo memo;
        // The memo starts zeroed, so a coords field that is still null shows the failed GetMemo
        // put no handle into it.
        std::memset(&memo, 0, sizeof memo);
        EXPECT_EQ(ACAPI_Element_GetMemo(c.guid, &memo), c.expected);
        EXPECT_EQ(memo.coords, nullptr);
    }
}

TEST_F(HostElementRecords, MemoPolygonOfASlabIsACopyTheCallerFrees)
{
    const API_Guid slab = AddSlab(2.0);
    // Counting live handles first lets the test show that the memo added handles and that
    // disposing it returned every one of them.
    const std::size_t handlesBefore = sim::Memory::LiveHandles();
    API_ElementMemo memo{};
    ASSERT_EQ(ACAPI_Element_GetMemo(slab, &memo, APIMemoMask_Polygon), NoError);
    ASSERT_NE(memo.coords, nullptr);
    ASSERT_NE(memo.pends, nullptr);
    // Only the polygon bit was asked for, so no parameter handle is made.
    EXPECT_EQ(memo.params, nullptr);
    // These checks fix the simulator's slab outline: six coordinate records, a ring end of 5 at
    // pends[1], and coordinate 3 at (2.0, 2.0) for AddSlab(2.0).
    EXPECT_EQ(BMGetHandleSize(reinterpret_cast<GSConstHandle>(memo.coords)), Int32(6 * sizeof(API_Coord)));
    EXPECT_EQ((*memo.pends)[1], 5);
    EXPECT_EQ((*memo.coords)[3].x, 2.0);
    EXPECT_EQ((*memo.coords)[3].y, 2.0);
    EXPECT_GT(sim::Memory::LiveHandles(), handlesBefore);

    (*memo.coords)[3].x = 99;  // the caller's copy, not the host's polygon
    EXPECT_EQ(sim::Elements::Find(slab)->polygon.coords[3].x, 2.0);

    // Disposing frees the copied handles and nulls the memo fields, and the live count falls back
    // to handlesBefore.
    EXPECT_EQ(ACAPI_DisposeElemMemoHdls(&memo), NoError);
    EXPECT_EQ(memo.coords, nullptr);
    EXPECT_EQ(memo.pends, nullptr);
    EXPECT_EQ(sim::Memory::LiveHandles(), handlesBefore);
}

TEST_F(HostElementRecords, MemoParametersWithNestedArraysAreFreedByDispose)
{
    API_Element object = Record(API_ObjectID, APIVarId_Object);
    object.object.libInd = 1;
    // The object gets two parameters: a real named A, and a 2 by 2 array holding 1, 2, 3 and 4.
    const API_Guid guid = sim::Elements::Add(
        object, {sim::RealParam("A", 1.0), sim::ArrayParam("zp_coords", 2, 2, {1, 2, 3, 4})});

    API_ElementMemo memo{};
    ASSERT_EQ(ACAPI_Element_GetMemo(guid, &memo, APIMemoMask_AddPars), NoError);
    ASSERT_NE(memo.params, nullptr);
    EXPECT_EQ(memo.coords, nullptr);  // not asked for
    ASSERT_EQ(BMGetHandleSize(reinterpret_cast<GSConstHandle>(memo.params)), Int32(2 * sizeof(API_AddParType)));
    // The array parameter's value is a handle of its own, nested inside the parameter list handle.
    GSHandle array = (*memo.params)[1].value.array;
    ASSERT_NE(array, nullptr);
    // Read as doubles, index 3 is the array's fourth value, 4.0.
    EXPECT_EQ(reinterpret_cast<double*>(*array)[3], 4.0);
    EXPECT_EQ(ACAPI_DisposeElemMemoHdls(&memo), NoError);
    EXPECT_EQ(memo.params, nullptr);
}

TEST_F(HostElementRecords, MaskBitsWithoutDataGiveNullFieldsAndNoError)
{
    const API_Guid wall = AddWall();
    API_ElementMemo memo;
    std::memset(&memo, 0x5C, sizeof memo);  // stale content is replaced
    // A wall has none of these four kinds of data, yet GetMemo returns NoError and writes null
    // over the stale bytes in each field.
    ASSERT_EQ(ACAPI_Element_GetMemo(wall, &memo, APIMemoMask_EdgeTrims | APIMemoMask_SideMaterials |
                                                     APIMemoMask_AddPars | APIMemoMask_Polygon),
              NoError);
    EXPECT_EQ(memo.coords, nullptr);
    EXPECT_EQ(memo.pends, nullptr);
    EXPECT_EQ(memo.parcs, nullptr);
    EXPECT_EQ(memo.params, nullptr);
    EXPECT_EQ(memo.edgeIDs, nullptr);
    EXPECT_EQ(ACAPI_DisposeElemMemoHdls(&memo), NoError);
}

TEST_F(HostElementRecords, MemoWhoseParamsWereTakenOutIsDisposedWithoutThem)
{
    API_Element object = Record(API_ObjectID, APIVarId_Object);
    object.object.libInd = 1;
    const API_Guid guid = sim::Elements::Add(object, {sim::ArrayParam("zp_angles", 1, 3, {1, 2, 3})});
    API_ElementMemo memo{};
    ASSERT_EQ(ACAPI_Element_GetMemo(guid, &memo), NoError);
    // Taking the list out and nulling memo.params makes the memo's dispose skip it; the list is
    // then freed on its own by DisposeAddParHdl, which also nulls the caller's pointer.
    API_AddParType** taken = memo.params;
    memo.params = nullptr;
    EXPECT_EQ(ACAPI_DisposeElemMemoHdls(&memo), NoError);
    EXPECT_EQ(ACAPI_DisposeAddParHdl(&taken), NoError);
    EXPECT_EQ(taken, nullptr);
}

TEST_F(HostElementRecords, DisposeAcceptsNullHandlesAndRefusesANullMemo)
{
    API_AddParType** none = nullptr;
    // A null handle and a null pointer to a handle are both accepted, and so is an all-null memo;
    // only a null memo pointer is refused with APIERR_BADPARS.
    EXPECT_EQ(ACAPI_DisposeAddParHdl(&none), NoError);
    EXPECT_EQ(ACAPI_DisposeAddParHdl(nullptr), NoError);
    API_ElementMemo empty{};
    EXPECT_EQ(ACAPI_DisposeElemMemoHdls(&empty), NoError);
    EXPECT_EQ(ACAPI_DisposeElemMemoHdls(nullptr), APIERR_BADPARS);
}

TEST_F(HostElementRecords, TypeNamesOfEveryKnownTypeAndNoneForTypeZero)
{
    const struct {
        API_ElemTypeID type;
        const char* name;
    } names[] = {
        {API_WallID, "Wall"},   {API_ColumnID, "Column"}, {API_BeamID, "Beam"}, {API_WindowID, "Window"},
        {API_DoorID, "Door"},   {API_ObjectID, "Object"}, {API_LampID, "Lamp"}, {API_SlabID, "Slab"},
        {API_RoofID, "Roof"},   {API_MeshID, "Mesh"},     {API_ZoneID, "Zone"}, {API_MorphID, "Morph"},
        {API_OpeningID, "Opening"},
    };
    // From host version 26 the name call takes an element type built from the ID; before that it
    // takes the ID together with a variation.
    auto nameOf = [](API_ElemTypeID type, GS::UniString& name) {
#if PLIVET_HOST_VERSION >= 26
        return ACAPI_Element_GetElemTypeName(MakeElemType(type), name);
#else
        return ACAPI_Element_GetElemTypeName(type, APIVarId_Generic, name);
#endif
    };
    for (const auto& row : names) {
        SCOPED_TRACE(row.name);
        GS::UniString name;
        EXPECT_EQ(nameOf(row.type, name), NoError);
        EXPECT_EQ(name.ToUtf8(), row.name);
    }
    // The output starts non-empty, so the failed call can be seen to clear it.
    GS::UniString name("stale");
    EXPECT_EQ(nameOf(API_ZombieElemID, name), APIERR_BADID);
    EXPECT_TRUE(name.IsEmpty());
}

TEST_F(HostElementRecords, UserDataRoundTripsAsACopyAndNeedsAScope)
{
    const API_Guid wall = AddWall();
    API_Elem_Head head{};
    head.guid = wall;
    API_UserData data{};
    data.dataVersion = 3;
    // The user data is a four-byte handle holding "tile", tagged with version 3.
    data.dataHdl = BMAllocateHandle(4, ALLCLEAR, 0);
    std::memcpy(*data.dataHdl, "tile", 4);

    // Outside a command, setting user data is refused with APIERR_NEEDSUNDOSCOPE; InCommand runs
    // the same call inside one.
    EXPECT_EQ(ACAPI_Element_SetUserData(&head, &data), APIERR_NEEDSUNDOSCOPE);
    ASSERT_EQ(InCommand([&] { return ACAPI_Element_SetUserData(&head, &data); }), NoError);
    // The test frees its own handle straight after the set, so the get below can only succeed if
    // the host kept a copy of its own.
    BMKillHandle(&data.dataHdl);

    API_UserData back{};
    ASSERT_EQ(ACAPI_Element_GetUserData(&head, &back), NoError);
    EXPECT_EQ(back.dataVersion, 3);
    ASSERT_EQ(BMGetHandleSize(back.dataHdl), 4);
    EXPECT_EQ(std::string(*back.dataHdl, 4), "tile");
    // The handle that GetUserData returns belongs to the caller, who frees it.
    BMKillHandle(&back.dataHdl);

#if PLIVET_HOST_VERSION >= 27
    // From host version 27, deleting user data goes through the UserData call group.
    auto deleteUserData = [&] { return ACAPI_UserData_DeleteUserData(&head); };
#else
    auto deleteUserData = [&] { return ACAPI_Element_DeleteUserData(&head); };
#endif
    ASSERT_EQ(InCommand(deleteUserData), NoError);
    // Once the data is deleted, GetUserData reports APIERR_NOUSERDATA and the data handle stays
    // null.
    EXPECT_EQ(ACAPI_Element_GetUserData(&head, &back), APIERR_NOUSERDATA);
    EXPECT_EQ(back.dataHdl, nullptr);
}

TEST_F(HostElementRecords, CreatedSightsAreHostObjectsUntilDeleted)
{
#if PLIVET_HOST_VERSION >= 27
    // From host version 27, the sight calls are in their own group, and the pair is chosen here.
    auto create = ACAPI_Sight_CreateSight;
    auto remove = ACAPI_Sight_DeleteSight;
#else
    auto create = ACAPI_3D_CreateSight;
    auto remove = ACAPI_3D_DeleteSight;
#endif
    // The live object count rises by one on create and returns to its start value on delete.
    const std::size_t objectsBefore = sim::Memory::LiveObjects();
    void* sight = nullptr;
    ASSERT_EQ(create(&sight), NoError);
    ASSERT_NE(sight, nullptr);
    EXPECT_EQ(sim::Memory::LiveObjects(), objectsBefore + 1);
    EXPECT_EQ(remove(sight), NoError);
    EXPECT_EQ(sim::Memory::LiveObjects(), objectsBefore);
    EXPECT_EQ(remove(sight), APIERR_BADPARS);  // a second delete is refused, not a double free
}

}  // namespace
