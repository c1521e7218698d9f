/*
 * Tests the simulated host's element observers, its memory fault injection and a loaded part's
 * parameter script. The observer fixture resets the simulator around each test; attaching runs
 * inside an undoable command or a notification scope, and undoing that command takes the observer
 * back. The memory fixture notes the live allocation count at the start and, after clearing
 * injected faults, expects the same count at the end, so every handle or pointer a test makes must
 * be freed. The part test runs a placed object's parameter script through the host call and checks
 * the stored parameter and the run records.
 */
#include "ACAPinc.h"
#include "sim/Elements.hpp"
#include "sim/ElementRules.hpp"
#include "sim/Journal.hpp"
#include "sim/Library.hpp"
#include "sim/Memory.hpp"
#include "sim/Notifications.hpp"
#include "sim/Observers.hpp"
#include "sim/Sim.hpp"
#include "sim/Undo.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Resets the simulator before and after each test so one test's elements, observers and journal
// entries do not reach the next.
class ObserverTest : public ::testing::Test {
protected:
    void SetUp() override { sim::Reset(); }
    void TearDown() override { sim::Reset(); }

    // Puts a zero-filled record typed as a slab straight into the simulated store, with no
    // undoable command, and returns the GUID the store gives it; the memset gives every field a
    // known value before SetType.
    static API_Guid AddSlab()
    {
        API_Element record;
        std::memset(static_cast<void*>(&record), 0, sizeof record);
        sim::Elements::SetType(record.header, API_SlabID);
        return sim::Elements::Add(record);
    }
    // Wraps the attach in an undoable command because a bare attach is refused with
    // APIERR_NEEDSUNDOSCOPE, as RefusalsLeaveNothingObserved checks; the lambda runs before Attach
    // returns, so capturing guid by reference holds.
    static GSErrCode Attach(const API_Guid& guid)
    {
        return ACAPI_CallUndoableCommand("observe", [&] { return ACAPI_Element_AttachObserver(guid, 0); });
    }
};

// File-local, so sim::Reset never clears it; the test sets it to 0 itself after installing the
// handler.
int notified = 0;
GSErrCode CountNotification(const API_NotifyElementType*)
{
    ++notified;
    return NoError;
}

TEST_F(ObserverTest, AnAttachedObserverBringsTheElementsChangesToTheHandler)
{
    const API_Guid slab = AddSlab();
    const API_Guid other = AddSlab();
#if PLIVET_HOST_VERSION >= 27
    // The two branches install the same handler under the call name each host version provides.
    ACAPI_Element_InstallElementObserver(CountNotification);
#else
    ACAPI_Notify_InstallElementObserver(CountNotification);
#endif
    notified = 0;
    ASSERT_EQ(Attach(slab), NoError);
    EXPECT_EQ(Attach(slab), NoError);  // observed already: stays so
    EXPECT_TRUE(sim::Observers::IsObserved(slab));
    EXPECT_FALSE(sim::Observers::IsObserved(other));
    // The repeated attach adds no second entry: All lists slab exactly once.
    EXPECT_EQ(sim::Observers::All(), std::vector<API_Guid>{slab});
    // Both elements report a change, but only the observed slab reaches CountNotification, so the
    // count is 1.
    sim::Notifications::ElementChanged(APINotifyElement_Change, slab);
    sim::Notifications::ElementChanged(APINotifyElement_Change, other);
    EXPECT_EQ(notified, 1);
    // The journal records every attach call, the repeated one too, so the count is 2.
    EXPECT_EQ(sim::Journal::Count("ACAPI_Element_AttachObserver"), 2u);
}

TEST_F(ObserverTest, UndoTakesTheObserverBack)
{
    const API_Guid slab = AddSlab();
    ASSERT_EQ(Attach(slab), NoError);
    // Takes back the command step Attach created, and with it the observer.
    ASSERT_TRUE(sim::Undo::UndoLast());
    EXPECT_FALSE(sim::Observers::IsObserved(slab));
    EXPECT_TRUE(sim::Observers::All().empty());
}

TEST_F(ObserverTest, RefusalsLeaveNothingObserved)
{
    const API_Guid slab = AddSlab();
    const API_Guid deleted = AddSlab();
    // Marks the element deleted directly through the store, not through a host call.
    sim::Elements::Change(deleted)->deleted = true;
    // A GUID the store never gave out, so the attach answers APIERR_BADID.
    const API_Guid unknown{1, 2, 3, 4, 5, {6, 7, 8, 9, 10, 11}};
    EXPECT_EQ(ACAPI_Element_AttachObserver(slab, 0), APIERR_NEEDSUNDOSCOPE);
    EXPECT_EQ(Attach(deleted), APIERR_DELETED);
    EXPECT_EQ(Attach(unknown), APIERR_BADID);
    // The injected failure covers the following call only: the attach inside the notification
    // scope below succeeds.
    sim::Faults::Fail("ACAPI_Element_AttachObserver", APIERR_GENERAL);
    EXPECT_EQ(Attach(slab), APIERR_GENERAL);
    // None of the four refusals left an observer behind.
    EXPECT_TRUE(sim::Observers::All().empty());
    EXPECT_FALSE(sim::Observers::IsObserved(deleted));
    {
        sim::Undo::NotificationScope notification;  // allowed without a command there
        EXPECT_EQ(ACAPI_Element_AttachObserver(slab, 0), NoError);
    }
    EXPECT_TRUE(sim::Observers::IsObserved(slab));
}

class MemoryFaultTest : public ::testing::Test {
protected:
    // The live count is read after the reset, so allocations from earlier tests do not count.
    void SetUp() override
    {
        sim::Reset();
        liveAtStart = sim::Memory::Live();
    }
    void TearDown() override
    {
        // Faults are cleared first so none outlives the test; the count check then requires each
        // allocation the test made to have been freed.
        sim::Memory::ClearFaults();
        EXPECT_EQ(sim::Memory::Live(), liveAtStart);
    }
    std::size_t liveAtStart = 0;
};

TEST_F(MemoryFaultTest, TheChosenCallRunsOutOfMemoryAndChangesNothing)
{
    GSHandle h = BMAllocateHandle(8, ALLCLEAR, 0);
    ASSERT_NE(h, nullptr);
    std::memcpy(*h, "abcdefgh", 8);
    char* const data = *h;
    // The number picks which coming call fails: the first realloc passes, the second fails and the
    // third passes again.
    sim::Memory::FailNext("BMReallocHandle", 2);
    GSHandle same = BMReallocHandle(h, 8, ALLCLEAR, 0);  // the first passes
    ASSERT_EQ(same, h);
    // A failed growth returns nullptr and leaves the handle as it was: still 8 bytes, still
    // "abcdefgh".
    EXPECT_EQ(BMReallocHandle(h, 64, ALLCLEAR, 0), nullptr);
    EXPECT_EQ(BMGetHandleSize(h), 8);
    EXPECT_EQ(std::string(*h, 8), "abcdefgh");
    EXPECT_NE(*h, data);  // moved by the first call only
    // The fault is spent, so this third call grows the handle to 64 bytes.
    EXPECT_NE(BMReallocHandle(h, 64, ALLCLEAR, 0), nullptr);
    BMKillHandle(&h);
}

TEST_F(MemoryFaultTest, AllocationsFailUntilClearedOrReset)
{
    const std::size_t before = sim::Memory::Live();
    // FailAlways keeps failing every handle allocation; FailNext with no count fails only the next
    // pointer allocation, so the call after it succeeds.
    sim::Memory::FailAlways("BMAllocateHandle");
    sim::Memory::FailNext("BMAllocatePtr");
    EXPECT_EQ(BMAllocateHandle(4, ALLCLEAR, 0), nullptr);
    EXPECT_EQ(BMAllocateHandle(4, ALLCLEAR, 0), nullptr);
    EXPECT_EQ(BMAllocatePtr(4, ALLCLEAR, 0), nullptr);
    // Refused allocations add nothing to the live count.
    EXPECT_EQ(sim::Memory::Live(), before);
    GSPtr p = BMAllocatePtr(4, ALLCLEAR, 0);
    EXPECT_NE(p, nullptr);
    BMKillPtr(&p);
    // The reset drops the lasting handle fault, so the allocation below succeeds.
    sim::Reset();
    GSHandle h = BMAllocateHandle(4, ALLCLEAR, 0);
    EXPECT_NE(h, nullptr);
    BMKillHandle(&h);
}

// Not a fixture, so it resets the simulator itself at the start and the end.
TEST(PartScriptTest, ALoadedPartsDeclaredRuleRunsWithItsScript)
{
    sim::Reset();
    sim::Library::PartSpec part;
    part.unId = "{11111111-2222-3333-4444-555555555555}-{00000000-0000-0000-0000-000000000000}";
    part.params = {sim::RealParam("zp_wall_length", 2.0)};
    // The script adds 1.0 to the first stored parameter on each run.
    part.parameterScript = [](sim::StoredParams& params) { params[0].record.value.real += 1.0; };
    const Int32 index = sim::Library::AddLoadedPart(part);
    API_Element object;
    std::memset(static_cast<void*>(&object), 0, sizeof object);
    sim::Elements::SetType(object.header, API_ObjectID);
    object.object.libInd = index;
    // The placed object keeps its own copy of the part's parameters, starting at 2.0.
    const API_Guid placed = sim::Elements::Add(object, part.params);
    API_Elem_Head head = sim::Elements::Find(placed)->record.header;
#if PLIVET_HOST_VERSION >= 27
    EXPECT_EQ(ACAPI_LibraryManagement_RunGDLParScript(&head, 0x10000000), NoError);
#else
    UInt32 flags = 0x10000000;
    EXPECT_EQ(ACAPI_Goodies('RPAS', &head, &flags), NoError);
#endif
    // One run: 2.0 + 1.0 = 3.0, and the store counts one run.
    EXPECT_EQ(sim::Elements::Find(placed)->params[0].record.value.real, 3.0);
    EXPECT_EQ(sim::Elements::ParameterScriptRuns(placed), 1u);
    // The store keeps the flags of the last run as they were passed.
    EXPECT_EQ(sim::Elements::LastParameterScriptFlags(placed), 0x10000000u);
    // A test's script for the index wins over the declared rule.
    sim::Elements::SetParameterScript(index, [](sim::StoredParams& params) { params[0].record.value.real = 0; });
#if PLIVET_HOST_VERSION >= 27
    ACAPI_LibraryManagement_RunGDLParScript(&head, 0);
#else
    ACAPI_Goodies('RPAS', &head, &flags);
#endif
    // The test's script set the value to 0 instead of adding 1, so 3.0 becomes 0.0.
    EXPECT_EQ(sim::Elements::Find(placed)->params[0].record.value.real, 0.0);
    // Leaves no loaded part or placed object for later tests.
    sim::Reset();
}

}  // namespace
