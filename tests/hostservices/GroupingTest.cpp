// Groups, suspended groups, tool commands and connected openings.
#include "hostservices/HostFixture.h"

#include "APIdefs_Errors.h"
#include "generic/Grouping.h"
#include "sim/Grouping.hpp"
#include "sim/Journal.hpp"

#include <gmock/gmock.h>

#include <vector>

namespace hostservices {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Copies a GS::Array into a std::vector so that gmock container matchers can be applied to it.
std::vector<API_Guid> ToVector(const GS::Array<API_Guid>& guids) { return {guids.begin(), guids.end()}; }

#if PLIVET_HOST_VERSION >= 27
// Tool commands are journaled under a different host function depending on the host version.
const char* const kToolFunction = "ACAPI_Grouping_Tool";
#else
const char* const kToolFunction = "ACAPI_Element_Tool";
#endif

using GroupingTest = HostFixture;

TEST_F(GroupingTest, SuspendSetsTheStateAndTogglesOnlyWhenItDiffers)
{
    struct Case {
        bool initial;
        bool requested;
    };
    for (const Case& c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "from " << c.initial << " to " << c.requested);
        sim::Grouping::SetSuspendedGroups(c.initial);
        // The journal is cleared after the initial state is set, so only calls made by Suspend and
        // IsSuspended are counted.
        sim::Journal::Clear();

        EXPECT_EQ(zarvo::Grouping::Suspend(c.requested), NoError);

        // The flag starts opposite to the request, so the check passes only if IsSuspended
        // actually wrote it.
        bool state = !c.requested;
        EXPECT_EQ(zarvo::Grouping::IsSuspended(state), NoError);
        EXPECT_EQ(state, c.requested);
#if PLIVET_HOST_VERSION >= 27
        // From host 27 the change call is made once even when the state already matches.
        EXPECT_EQ(sim::Journal::Count("ACAPI_Grouping_ChangeSuspendGroup"), 1u);
        EXPECT_EQ(sim::Journal::Count(kToolFunction), 0u);
#else
        EXPECT_EQ(sim::Journal::Count("ACAPI_Environment", 'ISSG'), 2u);  // Suspend's read, then ours
        // Before host 27 the toggle is sent only when the state read differs, e.g. false to true
        // gives one call and true to true gives none.
        EXPECT_EQ(sim::Journal::Count(kToolFunction, 'SUSP'), c.initial != c.requested ? 1u : 0u);
#endif
    }
}

TEST_F(GroupingTest, SuspendReturnsTheHostFailureAndKeepsTheState)
{
    sim::Grouping::SetSuspendedGroups(false);
#if PLIVET_HOST_VERSION >= 27
    sim::Faults::Fail("ACAPI_Grouping_ChangeSuspendGroup", APIERR_REFUSEDCMD);
#else
    // Failing the first 'ISSG' read stops Suspend before any toggle is sent.
    sim::Faults::Fail("ACAPI_Environment", APIERR_REFUSEDCMD, 1, 'ISSG');
#endif
    sim::Journal::Clear();
    EXPECT_EQ(zarvo::Grouping::Suspend(true), APIERR_REFUSEDCMD);
    EXPECT_FALSE(sim::Grouping::SuspendedGroups());
    EXPECT_EQ(sim::Journal::Count(kToolFunction), 0u);
}

TEST_F(GroupingTest, IsSuspendedFailureLeavesTheOutputAlone)
{
#if PLIVET_HOST_VERSION >= 27
    sim::Faults::Fail("ACAPI_View_IsSuspendGroupOn", APIERR_GENERAL);
#else
    sim::Faults::Fail("ACAPI_Environment", APIERR_GENERAL, 1, 'ISSG');
#endif
    // On failure the output keeps its prior value, here true.
    bool state = true;
    EXPECT_EQ(zarvo::Grouping::IsSuspended(state), APIERR_GENERAL);
    EXPECT_TRUE(state);
}

TEST_F(GroupingTest, NestedGroupsAnswerInnerOuterAndMembers)
{
    const API_Guid a = AddElement(API_WallID), b = AddElement(API_WallID), c = AddElement(API_SlabID);
    const API_Guid loose = AddElement(API_WallID);
    const API_Guid inner = sim::Grouping::MakeGroup({a, b});
    // The inner group is itself a member of the outer group, which makes a two-level nesting.
    const API_Guid outer = sim::Grouping::MakeGroup({c, inner});
    ASSERT_NE(inner, APINULLGuid);
    ASSERT_NE(outer, APINULLGuid);

    API_Guid group = APINULLGuid;
    // GetGroup gives the innermost group, and APINULLGuid for an element in no group.
    EXPECT_EQ(zarvo::Grouping::GetGroup(a, group), NoError);
    EXPECT_EQ(group, inner);
    EXPECT_EQ(zarvo::Grouping::GetGroup(loose, group), NoError);
    EXPECT_EQ(group, APINULLGuid);

    API_Guid main = APINULLGuid;
    // The main group is the outermost one containing the element.
    EXPECT_EQ(zarvo::Grouping::GetMainGroupGuid(&a, &main), NoError);
    EXPECT_EQ(main, outer);

    GS::Array<API_Guid> members;
    EXPECT_EQ(zarvo::Grouping::GetGroupedElems(outer, members), NoError);
    // Members come out flattened: c first, then the inner group expanded in place as a and b.
    EXPECT_THAT(ToVector(members), ElementsAre(c, a, b));
    EXPECT_EQ(zarvo::Grouping::GetGroupedElems(a, members), APIERR_BADID);  // not a group
}

TEST_F(GroupingTest, ToolCommandsNeedLiveElementsAndAnUndoableCommand)
{
    const API_Guid wall = AddElement(API_WallID);
    const API_Guid gone = AddElement(API_WallID);
    Delete(gone);

    // Outside an undoable command the tool is refused and nothing is locked.
    EXPECT_EQ(zarvo::Grouping::GroupingTool({wall}, 'LOCK', nullptr), APIERR_NEEDSUNDOSCOPE);
    EXPECT_FALSE(sim::Elements::Find(wall)->locked);

    // One deleted element fails the whole call, and even the live wall stays unlocked.
    EXPECT_EQ(InCommand([&] { return zarvo::Grouping::GroupingTool({wall, gone}, 'LOCK', nullptr); }), APIERR_BADID);
    EXPECT_FALSE(sim::Elements::Find(wall)->locked);

    EXPECT_EQ(InCommand([&] { return zarvo::Grouping::GroupingTool({wall}, 'XXXX', nullptr); }), APIERR_BADPARS);

    EXPECT_EQ(InCommand([&] { return zarvo::Grouping::GroupingTool({wall}, 'LOCK', nullptr); }), NoError);
    EXPECT_TRUE(sim::Elements::Find(wall)->locked);
    // Three 'LOCK' calls reached the host, the two refused ones included; the 'XXXX' call is
    // counted under its own code.
    EXPECT_EQ(sim::Journal::Count(kToolFunction, 'LOCK'), 3u);
}

TEST_F(GroupingTest, ConnectedElementsAreTheOpeningsTheWallOwns)
{
    const API_Guid wall = AddElement(API_WallID);
    const API_Guid other = AddElement(API_WallID);
    const API_Guid window1 = AddOpening(API_WindowID, wall);
    const API_Guid door = AddOpening(API_DoorID, wall);
    AddOpening(API_WindowID, other);
    const API_Guid window2 = AddOpening(API_WindowID, wall);
    const API_Guid removed = AddOpening(API_WindowID, wall);
    Delete(removed);

    GS::Array<API_Guid> found = {APINULLGuid};  // cleared by the host
    // Only windows owned by this wall are returned, in the order they were added; the other wall's
    // window and the deleted one are left out.
    EXPECT_EQ(zarvo::Grouping::GetConnectedElements(wall, API_WindowID, found, 0, APIVarId_Generic, APINULLGuid),
              NoError);
    EXPECT_THAT(ToVector(found), ElementsAre(window1, window2));

    EXPECT_EQ(zarvo::Grouping::GetConnectedElements(wall, API_DoorID, found, 0, APIVarId_Generic, APINULLGuid),
              NoError);
    EXPECT_THAT(ToVector(found), ElementsAre(door));

    EXPECT_EQ(zarvo::Grouping::GetConnectedElements(wall, API_SlabID, found, 0, APIVarId_Generic, APINULLGuid),
              NoError);
    EXPECT_THAT(ToVector(found), IsEmpty());

    // A deleted owner is refused with APIERR_BADID.
    EXPECT_EQ(
        zarvo::Grouping::GetConnectedElements(removed, API_WindowID, found, 0, APIVarId_Generic, APINULLGuid),
        APIERR_BADID);
}

TEST_F(GroupingTest, UndoRestoresGroupsAndLocks)
{
    const API_Guid a = AddElement(API_WallID), b = AddElement(API_WallID);
    const API_Guid group = sim::Grouping::MakeGroup({a, b});
    // Both tool calls run in one command; the ungroup result is ignored and only the lock result
    // is returned.
    ASSERT_EQ(InCommand([&] {
                  zarvo::Grouping::GroupingTool({a, b}, 'UGRP', nullptr);
                  return zarvo::Grouping::GroupingTool({a}, 'LOCK', nullptr);
              }),
              NoError);
    EXPECT_FALSE(sim::Grouping::IsGroup(group));
    EXPECT_TRUE(sim::Elements::Find(a)->locked);

    // A single undo reverts the whole command, restoring the group and removing the lock together.
    ASSERT_TRUE(sim::Undo::UndoLast());
    EXPECT_EQ(sim::Grouping::GroupOf(a), group);
    EXPECT_EQ(sim::Grouping::GroupOf(b), group);
    EXPECT_FALSE(sim::Elements::Find(a)->locked);
}

}  // namespace
}  // namespace hostservices
