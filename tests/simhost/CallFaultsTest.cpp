// Numbering the add-on's host calls and failing one of them, and the host
// functions that hand out memory when one of their requests fails.
#include "generic/Notification.h"
#include "ACAPinc.h"
#include "BM.hpp"
#include "sim/AddOn.hpp"
#include "sim/Builder.hpp"
#include "sim/CallFaults.hpp"
#include "sim/ElementRules.hpp"
#include "sim/Elements.hpp"
#include "sim/Journal.hpp"
#include "sim/Memory.hpp"
#include "sim/Notifications.hpp"
#include "sim/Selection.hpp"
#include "sim/Sim.hpp"
#include "sim/Stories.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// TearDown stops any fault sweep before resetting, so a chosen failure cannot reach a later test.
// It then checks that live memory is back to its starting count.
class CallFaultsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim::Reset();
        liveAtStart = sim::Memory::Live();
    }
    void TearDown() override
    {
        sim::CallFaults::Stop();
        sim::Reset();
        EXPECT_EQ(sim::Memory::Live(), liveAtStart) << "host memory left behind";
    }

    // Runs the body as add-on code, as the host runs an entry point or handler.
    static void AsAddOn(const std::function<void()>& body)
    {
        // The host counts calls made inside the body as the add-on's calls. Calls made elsewhere
        // are uncounted, as the first test shows.
        EXPECT_TRUE(sim::AddOn::CallIntoAddOn("test", body));
    }

    std::size_t liveAtStart = 0;
};

API_Guid AddObject()
{
    API_Element record;
    // The element record is zeroed byte by byte before its type is set to object and it is added.
    // The new element's GUID is returned.
    std::memset(static_cast<void*>(&record), 0, sizeof record);
    sim::Elements::SetType(record.header, API_ObjectID);
    return sim::Elements::Add(record);
}

TEST_F(CallFaultsTest, OnlyTheAddOnsCallsAreNumberedAndTheChosenOneFails)
{
    const API_Guid object = AddObject();
    // The first argument picks which counted call fails, here the second one, and with what error.
    sim::CallFaults::Start(2, APIERR_MEMFULL, true);
    API_Element element{};
    element.header.guid = object;
    EXPECT_EQ(ACAPI_Element_Get(&element), NoError);  // the host's own call: not counted
    EXPECT_EQ(sim::CallFaults::Counted(), 0u);
    EXPECT_EQ(sim::CallFaults::Uncounted(), 1u);

    GSErrCode first = APIERR_GENERAL;
    GSErrCode second = NoError;
    GSHandle third = nullptr;
    GSHandle fourth = nullptr;
    AsAddOn([&] {
        first = ACAPI_Element_Get(&element);
        second = ACAPI_Element_Get(&element);
        API_ElementMemo memo{};
        // The two reads and two allocations give a count of 4; the dispose between them adds
        // nothing.
        ACAPI_DisposeElemMemoHdls(&memo);  // taking back never fails: not counted
        third = BMAllocateHandle(8, ALLCLEAR, 0);
        fourth = BMAllocateHandle(8, ALLCLEAR, 0);
    });
    EXPECT_EQ(first, NoError);
    EXPECT_EQ(second, APIERR_MEMFULL);
    EXPECT_NE(third, nullptr);
    EXPECT_NE(fourth, nullptr);
    ASSERT_EQ(sim::CallFaults::Counted(), 4u);
    ASSERT_TRUE(sim::CallFaults::Failed().has_value());
    EXPECT_EQ(sim::CallFaults::Failed()->function, "ACAPI_Element_Get");
    const std::vector<std::string> functions = {"ACAPI_Element_Get", "ACAPI_Element_Get", "BMAllocateHandle",
                                                "BMAllocateHandle"};
    ASSERT_EQ(sim::CallFaults::Calls().size(), functions.size());
    for (std::size_t i = 0; i < functions.size(); ++i)
        EXPECT_EQ(sim::CallFaults::Calls()[i].function, functions[i]);
    // Entry 2 is the first allocation. Its entry carries NoMemory as its failure kind, although
    // call 2, a read, was the one failed.
    EXPECT_EQ(sim::CallFaults::Calls()[2].failure, sim::CallFaults::Failure::NoMemory);
    BMKillHandle(&third);
    BMKillHandle(&fourth);

    // A failing memory request gives null and holds nothing.
    sim::CallFaults::Start(1, APIERR_GENERAL, false);
    AsAddOn([&] { third = BMAllocateHandle(8, ALLCLEAR, 0); });
    EXPECT_EQ(third, nullptr);
    sim::CallFaults::Stop();
    AsAddOn([&] { third = BMAllocateHandle(8, ALLCLEAR, 0); });  // stopped: nothing fails
    EXPECT_NE(third, nullptr);
    BMKillHandle(&third);
}

// A global, because the handler is a plain function with no user data.
int throwingHandlerCalls = 0;
GSErrCode ThrowingHandler(const API_NotifyElementType*)
{
    ++throwingHandlerCalls;
    throw std::runtime_error("handler failed");
}

TEST_F(CallFaultsTest, AnExceptionFromAHandlerIsRecordedAndGivesAnError)
{
    const API_Guid wall = sim::Build::Wall({0, 0}, {4, 0}, 0.3);
    throwingHandlerCalls = 0;
    ASSERT_EQ(zarvo::Notification::CatchElementChange(ThrowingHandler), NoError);
    // Attaching an observer needs an undoable command, like other project changes here.
    ASSERT_EQ(ACAPI_Element_AttachObserver(wall, 0), APIERR_NEEDSUNDOSCOPE);
    ASSERT_EQ(ACAPI_CallUndoableCommand("observe", [&] { return ACAPI_Element_AttachObserver(wall, 0); }), NoError);
    // The handler throws. The host catches the exception, returns APIERR_GENERAL and records the
    // message. Running() then reports false rather than being left true.
    EXPECT_EQ(sim::Notifications::ElementChanged(APINotifyElement_Change, wall), APIERR_GENERAL);
    EXPECT_EQ(throwingHandlerCalls, 1);
    ASSERT_EQ(sim::AddOn::Escapes().size(), 1u);
    EXPECT_EQ(sim::AddOn::Escapes()[0].what, "handler failed");
    EXPECT_FALSE(sim::AddOn::Running());
}

// What a check below gives when the host reported success without the handles.
const GSErrCode kSuccessWithoutHandles = 12345;

// A host function that hands memory to the add-on, with what it needs set up,
// reading and then disposing of what it gave.
struct Giver {
    const char* name;
    std::function<void()> setUp;
    // It must free whatever the read handed out on every path. It returns kSuccessWithoutHandles
    // when the host reports NoError but a handle it should have filled is null.
    std::function<GSErrCode()> readAndDispose;
};

// The handle is taken by value, so only the local copy is nulled. Returning NoError lets a read
// use Dispose as its own result.
GSErrCode Dispose(GSHandle handle)
{
    BMKillHandle(&handle);
    return NoError;
}

std::vector<Giver> Givers()
{
    // Statics let each setUp store the GUID that its read uses later, after Givers has returned.
    static API_Guid slab, object, wall;
    auto disposeMemo = [](API_ElementMemo& memo) { ACAPI_DisposeElemMemoHdls(&memo); };
    return {
        {"a slab's polygon with an arc",
         [] {
             sim::Build::SlabSpec spec;
             // An outer ring with one hole ring and one arc, so the polygon memo needs coords,
             // pends and parcs.
             spec.rings = {{{0, 0}, {4, 0}, {4, 3}, {0, 3}}, {{1, 1}, {2, 1}, {2, 2}, {1, 2}}};
             spec.arcs = {{1, 2, 0.5}};
             slab = sim::Build::Slab(spec);
         },
         [&] {
             API_ElementMemo memo{};
             const GSErrCode err = ACAPI_Element_GetMemo(slab, &memo, APIMemoMask_Polygon);
             if (err == NoError && (memo.coords == nullptr || memo.pends == nullptr || memo.parcs == nullptr))
                 return kSuccessWithoutHandles;
             disposeMemo(memo);
             return err;
         }},
        {"an object's parameters with arrays",
         [] {
             object = AddObject();
             // The third parameter is an array, and its array handle is checked as well as the
             // parameter handle.
             sim::Elements::Change(object)->params = {sim::RealParam("A", 1), sim::ArrayParam("p", 2, 1, {1, 2}),
                                                    sim::ArrayParam("q", 1, 1, {3})};
         },
         [&] {
             API_ElementMemo memo{};
             const GSErrCode err = ACAPI_Element_GetMemo(object, &memo, APIMemoMask_AddPars);
             if (err == NoError && (memo.params == nullptr || (*memo.params)[2].value.array == nullptr))
                 return kSuccessWithoutHandles;
             disposeMemo(memo);
             return err;
         }},
        {"the object tool's defaults",
         [] {
             sim::Elements::ToolDefaults(API_ObjectID)->params = {sim::ArrayParam("p", 1, 2, {1, 2})};
         },
         [&] {
             API_Element element{};
             sim::Elements::SetType(element.header, API_ObjectID);
             API_ElementMemo memo{};
             const GSErrCode err = ACAPI_Element_GetDefaults(&element, &memo);
             if (err == NoError && memo.params == nullptr)
                 return kSuccessWithoutHandles;
             disposeMemo(memo);
             return err;
         }},
        {"the story settings", [] { sim::Stories::Define(0, {0.0, 3.0}); },
         [] {
             API_StoryInfo info{};
#if PLIVET_HOST_VERSION >= 27
             // Older hosts read the same story settings through ACAPI_Environment.
             const GSErrCode err = ACAPI_ProjectSetting_GetStorySettings(&info);
#else
             const GSErrCode err = ACAPI_Environment('GSTO', &info, nullptr);
#endif
             if (err == NoError && info.data == nullptr)
                 return kSuccessWithoutHandles;
             // info.data is freed only on success, the one path on which the read leaves it set.
             return err != NoError ? err : Dispose(reinterpret_cast<GSHandle>(info.data));
         }},
        {"the selection with its marquee",
         [] {
             wall = sim::Build::Wall({0, 0}, {4, 0}, 0.3);
             sim::Selection::SelectElements({wall});
             sim::Selection::SetMarquee({{0, 0}, {1, 0}, {1, 1}});
         },
         [] {
             API_SelectionInfo info{};
             GS::Array<API_Neig> neigs;
             const GSErrCode err = ACAPI_Selection_Get(&info, &neigs, false);
             if (err == NoError && info.marquee == nullptr)
                 return kSuccessWithoutHandles;
             // BMKillHandle accepts null, so freeing here is harmless when the read handed out no
             // marquee.
             Dispose(reinterpret_cast<GSHandle>(info.marquee));  // a failed read may hand it out too
             return err;
         }},
        {"a wall's relations",
         [] {
             wall = sim::Build::Wall({0, 0}, {4, 0}, 0.3);
             sim::Build::Wall({4, 0}, {4, 3}, 0.3);
             // The other two walls meet the first at its end and at its middle, so the first wall
             // has relations with coords and pends to report.
             sim::Build::Wall({2, 0}, {2, 3}, 0.3);
         },
         [] {
             API_WallRelation rel{};
#if PLIVET_HOST_VERSION >= 26
             // From host 26, the type is passed as MakeElemType(API_WallID) rather than the bare
             // ID.
             const GSErrCode err = ACAPI_Element_GetRelations(wall, MakeElemType(API_WallID), &rel, 0);
#else
             const GSErrCode err = ACAPI_Element_GetRelations(wall, API_WallID, &rel, 0);
#endif
             if (err == NoError && (rel.coords == nullptr || rel.pends == nullptr))
                 return kSuccessWithoutHandles;
             ACAPI_DisposeWallRelationHdls(&rel);
             return err;
         }},
    };
}

// A host may fill the record before its failure shows: a failed selection read
// hands out the marquee all the same, so callers must free it on every path.
TEST_F(CallFaultsTest, AFailedSelectionReadHandsOutTheMarqueeAllTheSame)
{
    sim::Selection::SelectElements({sim::Build::Wall({0, 0}, {4, 0}, 0.3)});
    sim::Selection::SetMarquee({{0, 0}, {1, 0}, {1, 1}});
    // The same failure is produced two ways: by call number through the sweep, and by function
    // name through sim::Faults::Fail.
    for (bool swept : {false, true}) {
        SCOPED_TRACE(swept ? "failed by the sweep" : "failed by a test");
        if (swept)
            sim::CallFaults::Start(1, APIERR_REFUSEDCMD, false);
        else
            sim::Faults::Fail("ACAPI_Selection_Get", APIERR_REFUSEDCMD);
        API_SelectionInfo info{};
        GS::Array<API_Neig> neigs;
        GSErrCode err = NoError;
        AsAddOn([&] { err = ACAPI_Selection_Get(&info, &neigs, false); });
        sim::CallFaults::Stop();
        EXPECT_EQ(err, APIERR_REFUSEDCMD);
        EXPECT_TRUE(neigs.IsEmpty());
        ASSERT_NE(info.marquee, nullptr);
        // Even with the error, the marquee handle holds all three points.
        EXPECT_EQ(BMGetHandleSize(reinterpret_cast<GSConstHandle>(info.marquee)), Int32(3 * sizeof(API_Coord)));
        Dispose(reinterpret_cast<GSHandle>(info.marquee));
    }
}

// Every call the function makes fails in turn: each gives an error, none a
// success without its memory, and none leaves memory held.
TEST_F(CallFaultsTest, AHostFunctionThatRunsOutOfMemorySaysSoAndHoldsNothing)
{
    for (const Giver& giver : Givers()) {
        SCOPED_TRACE(giver.name);
        // Each giver gets a fresh host. Live memory is sampled after setUp, so only what the read
        // holds is measured.
        sim::Reset();
        giver.setUp();
        const std::size_t live = sim::Memory::Live();
        GSErrCode err = APIERR_GENERAL;
        // Call number 0 fails nothing: the read must succeed, and Counted then gives how many
        // calls it makes.
        sim::CallFaults::Start(0, APIERR_GENERAL, false);
        AsAddOn([&] { err = giver.readAndDispose(); });
        ASSERT_EQ(err, NoError);
        const std::size_t calls = sim::CallFaults::Counted();
        EXPECT_GE(calls, 2u);  // the function and its memory
        // Each counted call fails in turn. With 3 calls, three runs fail call 1, then 2, then 3,
        // and each must report an error and leave live memory at the sampled count.
        for (std::size_t k = 1; k <= calls; ++k) {
            SCOPED_TRACE(k);
            sim::CallFaults::Start(k, APIERR_GENERAL, false);
            AsAddOn([&] { err = giver.readAndDispose(); });
            EXPECT_NE(err, NoError);
            EXPECT_NE(err, kSuccessWithoutHandles);
            EXPECT_EQ(sim::Memory::Live(), live);
        }
        sim::CallFaults::Stop();
    }
}

}  // namespace
