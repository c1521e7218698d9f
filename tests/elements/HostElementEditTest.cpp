// The simulated host's element changes: defaults, create, change, delete.
#include "ElementsFixture.h"

#include "sim/ElementRules.hpp"

namespace {

class HostElementEdit : public ElementsFixture {
protected:
    // The ratios 1.5 and 0.5 differ from the values the change tests write, so the stored record
    // shows which fields moved.
    static API_Element Object(Int32 libInd)
    {
        API_Element e = Record(API_ObjectID, APIVarId_Object);
        e.object.libInd = libInd;
        e.object.xRatio = 1.5;
        e.object.yRatio = 0.5;
        return e;
    }
};

TEST_F(HostElementEdit, ObjectToolIsOneToolForVariationZeroAndSymb)
{
    // Only library index, both ratios and floor index are masked, so the angle set below must not
    // reach the defaults.
    API_Element mask;
    ACAPI_ELEMENT_MASK_CLEAR(mask);
    ACAPI_ELEMENT_MASK_SET(mask, API_ObjectType, libInd);
    ACAPI_ELEMENT_MASK_SET(mask, API_ObjectType, xRatio);
    ACAPI_ELEMENT_MASK_SET(mask, API_ObjectType, yRatio);
    ACAPI_ELEMENT_MASK_SET(mask, API_Elem_Head, floorInd);

    API_Element change = Record(API_ObjectID, APIVarId_Generic);
    change.object.libInd = 7;
    change.object.xRatio = 2.5;
    change.object.yRatio = 3.5;
    change.object.angle = 1.0;  // not in the mask
    change.header.floorInd = 2;
    // The parameters travel as a memo handle so the defaults keep a parameter list as well.
    sim::StoredParams params = {sim::ArrayParam("zp_coords", 1, 2, {4, 5})};
    API_ElementMemo memo{};
    memo.params = sim::ParamsToHandle(params);

    // Outside an undo command the host refuses to change defaults.
    EXPECT_EQ(ACAPI_Element_ChangeDefaults(&change, &memo, &mask), APIERR_NEEDSUNDOSCOPE);
    ASSERT_EQ(InCommand([&] { return ACAPI_Element_ChangeDefaults(&change, &memo, &mask); }), NoError);
    (*reinterpret_cast<double**>((*memo.params)[0].value.array))[0] = 99;  // the host kept a deep copy
    ACAPI_DisposeElemMemoHdls(&memo);

    // Reading with either variation returns the same changed defaults, so generic and object
    // variation share one object tool.
    for (API_ElemVariationID variation : {APIVarId_Generic, APIVarId_Object}) {
        SCOPED_TRACE(variation);
        API_Element defaults = Record(API_ObjectID, variation);
        API_ElementMemo got{};
        ASSERT_EQ(ACAPI_Element_GetDefaults(&defaults, &got), NoError);
        // The variation asked for is kept in the returned header.
        EXPECT_EQ(sim::Elements::VariationOf(defaults.header), variation);
        EXPECT_EQ(defaults.object.libInd, 7);
        EXPECT_EQ(defaults.object.xRatio, 2.5);
        EXPECT_EQ(defaults.object.yRatio, 3.5);
        EXPECT_EQ(defaults.header.floorInd, 2);
        // The unmasked angle keeps its default of 0.
        EXPECT_EQ(defaults.object.angle, 0.0);
        ASSERT_NE(got.params, nullptr);
        EXPECT_EQ(sim::ParamsFromHandle(got.params)[0].array, (std::vector<double>{4, 5}));
        // Each read-back memo is disposed, or the fixture reports leaked host memory.
        ACAPI_DisposeElemMemoHdls(&got);
    }
}

TEST_F(HostElementEdit, DefaultsOfAnUnknownTypeAreRefused)
{
    API_Element e = Record(API_ZombieElemID);
    // An unknown type is refused both when reading defaults and, inside a command, when changing
    // them.
    EXPECT_EQ(ACAPI_Element_GetDefaults(&e, nullptr), APIERR_BADELEMENTTYPE);
    API_Element mask{};
    EXPECT_EQ(InCommand([&] { return ACAPI_Element_ChangeDefaults(&e, nullptr, &mask); }),
              APIERR_BADELEMENTTYPE);
}

TEST_F(HostElementEdit, CreateGivesAFreshGuidAndKeepsADeepCopyOfTheParameters)
{
    const API_Guid existing = AddWall();
    API_Element e = Object(1);
    e.header.guid = existing;  // a reused record: its GUID must not be taken over
    API_ElementMemo memo{};
    memo.params = sim::ParamsToHandle({sim::ArrayParam("zp_coords", 1, 2, {1, 2})});

    // Creation needs an undo scope and writes a new GUID into the record.
    ASSERT_EQ(InCommand([&] { return ACAPI_Element_Create(&e, &memo); }), NoError);
    EXPECT_NE(e.header.guid, existing);
    EXPECT_NE(e.header.guid, APINULLGuid);
    (*reinterpret_cast<double**>((*memo.params)[0].value.array))[0] = 99;
    ACAPI_DisposeElemMemoHdls(&memo);

    const sim::StoredElement* stored = sim::Elements::Find(e.header.guid);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->record.object.xRatio, 1.5);
    ASSERT_EQ(stored->params.size(), 1u);
    EXPECT_EQ(stored->params[0].array, (std::vector<double>{1, 2}));
    // One command made exactly one undo step.
    EXPECT_EQ(sim::Undo::StepCount(), 1u);
}

TEST_F(HostElementEdit, RefusedCreateLeavesTheGuidAndCreatesNothing)
{
    // A GUID of no element, put into every refused record so the test can check it is left
    // untouched.
    const API_Guid marker = sim::Elements::NewGuid();
    API_ElementMemo badPolygon{};
    std::vector<API_Coord> open = {{0, 0}, {0, 0}, {1, 0}, {1, 1}};
    badPolygon.coords = reinterpret_cast<API_Coord**>(BMAllocateHandle(Int32(open.size() * sizeof(API_Coord)), 0, 0));
    std::memcpy(*badPolygon.coords, open.data(), open.size() * sizeof(API_Coord));
    // The cleared allocation makes the first end 0, and the second end 3 gives a ring of three
    // slots.
    badPolygon.pends = reinterpret_cast<Int32**>(BMAllocateHandle(2 * sizeof(Int32), ALLCLEAR, 0));
    (*badPolygon.pends)[1] = 3;

    const struct {
        const char* name;
        API_Element record;
        API_ElementMemo* memo;
        bool inCommand;
        GSErrCode expected;
    } cases[] = {
        {"no undo scope", Object(1), nullptr, false, APIERR_NEEDSUNDOSCOPE},
        {"object without library part", Object(0), nullptr, true, APIERR_BADINDEX},
        {"library part not loaded", Object(10), nullptr, true, APIERR_BADINDEX},
        {"unknown type", Record(API_ZombieElemID), nullptr, true, APIERR_BADELEMENTTYPE},
        {"slab without polygon", Record(API_SlabID), nullptr, true, APIERR_BADPOLY},
        {"slab with a ring of three slots", Record(API_SlabID), &badPolygon, true, APIERR_BADPOLY},
    };
    // Each case is copied, so writing the marker does not change the table. The badPolygon memo is
    // shared through its pointer.
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        c.record.header.guid = marker;
        const std::size_t before = sim::Elements::AllLive().size();
        auto create = [&] { return ACAPI_Element_Create(&c.record, c.memo); };
        // Only the first case runs outside an undo command.
        EXPECT_EQ(c.inCommand ? InCommand(create) : create(), c.expected);
        EXPECT_EQ(c.record.header.guid, marker);
        // An unchanged element count shows that the refused create stored nothing.
        EXPECT_EQ(sim::Elements::AllLive().size(), before);
    }
    // The shared polygon memo is disposed once, after all the cases.
    ACAPI_DisposeElemMemoHdls(&badPolygon);
}

TEST_F(HostElementEdit, SlabCreatedWithAPolygonGivesItBackInItsMemo)
{
    API_Element slab = Record(API_SlabID);
    sim::StoredPolygon square = Square(3.0);
    API_ElementMemo memo{};
    // The memo is built from the 3 by 3 square's coordinates and ring ends.
    memo.coords = reinterpret_cast<API_Coord**>(BMAllocateHandle(Int32(square.coords.size() * sizeof(API_Coord)), 0, 0));
    std::memcpy(*memo.coords, square.coords.data(), square.coords.size() * sizeof(API_Coord));
    memo.pends = reinterpret_cast<Int32**>(BMAllocateHandle(Int32(square.pends.size() * sizeof(Int32)), 0, 0));
    std::memcpy(*memo.pends, square.pends.data(), square.pends.size() * sizeof(Int32));
    ASSERT_EQ(InCommand([&] { return ACAPI_Element_Create(&slab, &memo); }), NoError);
    ACAPI_DisposeElemMemoHdls(&memo);

    API_ElementMemo back{};
    ASSERT_EQ(ACAPI_Element_GetMemo(slab.header.guid, &back, APIMemoMask_Polygon), NoError);
    // Coordinate 2 is (3, 0) and the ring ends at 5, so the polygon was stored as given.
    EXPECT_EQ((*back.coords)[2].x, 3.0);
    EXPECT_EQ((*back.pends)[1], 5);
    ACAPI_DisposeElemMemoHdls(&back);
}

TEST_F(HostElementEdit, ChangeTouchesOnlyMaskedFieldsAndReplacesParametersByMemoMask)
{
    API_Element object = Object(1);
    // The stored object starts with one parameter, A.
    const API_Guid guid = sim::Elements::Add(object, {sim::RealParam("A", 1.0)});

    API_Element change = Record(API_ObjectID, APIVarId_Object);
    change.header.guid = guid;
    change.object.xRatio = 4.0;
    change.object.yRatio = 9.0;  // not masked
    API_Element mask;
    ACAPI_ELEMENT_MASK_CLEAR(mask);
    ACAPI_ELEMENT_MASK_SET(mask, API_ObjectType, xRatio);
    API_ElementMemo memo{};
    memo.params = sim::ParamsToHandle({sim::RealParam("B", 2.0)});

    // Outside an undo command the change is refused.
    EXPECT_EQ(ACAPI_Element_Change(&change, &mask, &memo, APIMemoMask_AddPars, true), APIERR_NEEDSUNDOSCOPE);
    // With APIMemoMask_AddPars the memo's list replaces the stored parameters, so only B remains.
    ASSERT_EQ(InCommand([&] { return ACAPI_Element_Change(&change, &mask, &memo, APIMemoMask_AddPars, true); }),
              NoError);
    ACAPI_DisposeElemMemoHdls(&memo);

    const sim::StoredElement* stored = sim::Elements::Find(guid);
    EXPECT_EQ(stored->record.object.xRatio, 4.0);
    // yRatio was not masked, so the 0.5 from the stored object stays.
    EXPECT_EQ(stored->record.object.yRatio, 0.5);
    EXPECT_EQ(stored->record.object.libInd, 1);
    ASSERT_EQ(stored->params.size(), 1u);
    EXPECT_STREQ(stored->params[0].record.name, "B");
    EXPECT_EQ(change.object.yRatio, 0.5);  // the whole new record comes back

    // Without the memo bit the parameters stay.
    ASSERT_EQ(InCommand([&] { return ACAPI_Element_Change(&change, &mask, nullptr, 0, true); }), NoError);
    // Passing no memo and a zero mask leaves the single stored parameter in place.
    EXPECT_EQ(sim::Elements::Find(guid)->params.size(), 1u);
}

TEST_F(HostElementEdit, ChangeOfAMissingElementFails)
{
    API_Element change = Record(API_WallID);
    change.header.guid = sim::Elements::NewGuid();
    API_Element mask{};
    // A GUID no element has is refused with APIERR_BADID.
    EXPECT_EQ(InCommand([&] { return ACAPI_Element_Change(&change, &mask, nullptr, 0, true); }), APIERR_BADID);
}

TEST_F(HostElementEdit, DeleteRemovesEveryKnownElementAndReportsTheUnknownOne)
{
    const API_Guid a = AddWall();
    const API_Guid b = AddSlab();
    const API_Guid unknown = sim::Elements::NewGuid();
    // The unknown GUID sits between two known ones, so the test covers deletes both before and
    // after it.
    const GS::Array<API_Guid> guids = {a, unknown, b};

    // Refused outside an undo scope, and nothing is deleted.
    EXPECT_EQ(ACAPI_Element_Delete(guids), APIERR_NEEDSUNDOSCOPE);
    EXPECT_NE(sim::Elements::Find(a), nullptr);

    EXPECT_EQ(InCommand([&] { return ACAPI_Element_Delete(guids); }), APIERR_BADID);
    // The command failed, so the host rolled its changes back; a notification
    // context keeps them and shows that the known elements went.
    {
        // Inside a notification scope the partial delete is kept even though the call still
        // returns APIERR_BADID.
        sim::Undo::NotificationScope notification;
        EXPECT_EQ(ACAPI_Element_Delete(guids), APIERR_BADID);
    }
    EXPECT_EQ(sim::Elements::Find(a), nullptr);
    EXPECT_EQ(sim::Elements::Find(b), nullptr);
    // Three calls reached the host, the one refused for lacking a scope included.
    EXPECT_EQ(sim::Journal::Count("ACAPI_Element_Delete"), 3u);

    // A GUID whose element was deleted gives APIERR_DELETED, which differs from APIERR_BADID for a
    // GUID that never existed.
    EXPECT_EQ(InCommand([&] { return ACAPI_Element_Delete({a}); }), APIERR_DELETED);
}

TEST_F(HostElementEdit, ParameterScriptHookRewritesParametersAndRunsAreCounted)
{
    // An object of library part 4 with one real parameter set to 1.
    const API_Guid object = sim::Elements::Add(Object(4), {sim::RealParam("zp_wall_length", 1.0)});
    // The hook doubles the first parameter on each run, so two runs take it from 1 to 2 to 4.
    sim::Elements::SetParameterScript(4, [](sim::StoredParams& params) { params[0].record.value.real *= 2; });
    API_Elem_Head head{};
    head.guid = object;
#if PLIVET_HOST_VERSION >= 27
    // From version 27 the parameter script runs through its own host call; before that it runs
    // through ACAPI_Goodies.
    auto run = [&](UInt32 flags) { return ACAPI_LibraryManagement_RunGDLParScript(&head, flags); };
#else
    auto run = [&](UInt32 flags) { return ACAPI_Goodies('RPAS', &head, &flags); };
#endif
    EXPECT_EQ(run(0x10000000), NoError);
    EXPECT_EQ(run(0), NoError);
    EXPECT_EQ(sim::Elements::Find(object)->params[0].record.value.real, 4.0);
    EXPECT_EQ(sim::Elements::ParameterScriptRuns(object), 2u);
    // Only the flags of the latest run are kept, here 0.
    EXPECT_EQ(sim::Elements::LastParameterScriptFlags(object), 0u);

    head.guid = AddWall();
    // A wall has no parameter script to run, so the host refuses its type.
    EXPECT_EQ(run(0), APIERR_BADELEMENTTYPE);
}

}  // namespace
