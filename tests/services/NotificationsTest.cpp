// Notification registrations and the pre-change record of a notified element.
#include "ServicesFixture.h"

#include "generic/ElementTypes.h"
#include "generic/Notification.h"

#include "APIdefs_Errors.h"
#include "sim/Elements.hpp"
#include "sim/Journal.hpp"
#include "sim/Notifications.hpp"

#include <cstring>
#include <vector>

namespace {

// What one handler call saw: the notification's kind and element, and what GetParent returned from
// inside the call.
struct Seen {
    API_NotifyElementID id;
    API_Guid guid;
    GSErrCode parentResult;
    API_Element parent;
};

std::vector<Seen>& Calls()
{
    // Function-local static so the plain Handler can append to it; SetUp clears it.
    static std::vector<Seen> calls;
    return calls;
}

// Reads the pre-change record the way a refit would.
int Handler(const API_NotifyElementType* notification)
{
    Seen seen{notification->notifID, notification->elemHead.guid, NoError, {}};
    // GetParent is asked during the call, the only time a pre-change record can exist.
    seen.parentResult = zarvo::Notification::GetParent(&seen.parent, nullptr, 0, nullptr);
    Calls().push_back(seen);
    return NoError;
}

class NotificationsTest : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        Calls().clear();
        API_Element slab{};
        sim::Elements::SetType(slab.header, API_SlabID);
        slab.slab.level = 1.0;
        // One slab at level 1.0; tests set its observed flag or pass a pre-change copy of it.
        slabGuid = sim::Elements::Add(slab);
    }

    API_Guid slabGuid{};
};

TEST_F(NotificationsTest, ParentRecordOnlyInsideAChangeNotification)
{
    API_Element record;
    // The 0x77 pattern and the byte comparison show a refused GetParent writes nothing into the
    // record.
    std::memset(&record, 0x77, sizeof record);
    const API_Element untouched = record;
    EXPECT_NE(zarvo::Notification::GetParent(&record, nullptr, 0, nullptr), NoError);
    EXPECT_EQ(std::memcmp(&record, &untouched, sizeof record), 0);

    ASSERT_EQ(zarvo::Notification::CatchElementChange(Handler), NoError);
    API_ToolBoxItem slabs{};
    zarvo::SetTypeId(slabs, API_SlabID);
    ASSERT_EQ(zarvo::Notification::CatchNewElement(&slabs, Handler), NoError);

    API_Element before = sim::Elements::Find(slabGuid)->record;
    // The pre-change record differs from the stored one, level 0.5 against 1.0, so the handler can
    // only have read it from the notification.
    before.slab.level = 0.5;
    // An element without an observer is not notified.
    EXPECT_EQ(sim::Notifications::ElementChanged(APINotifyElement_Change, slabGuid, &before), NoError);
    EXPECT_TRUE(Calls().empty());

    // Marking the slab observed lets the change reach the handler; the new-element notification
    // goes through the slab catch installed above.
    sim::Elements::Change(slabGuid)->observed = true;
    EXPECT_EQ(sim::Notifications::ElementChanged(APINotifyElement_Change, slabGuid, &before), NoError);
    EXPECT_EQ(sim::Notifications::ElementCreated(slabGuid), NoError);
    ASSERT_EQ(Calls().size(), 2u);
    EXPECT_EQ(Calls()[0].id, APINotifyElement_Change);
    EXPECT_EQ(Calls()[0].guid, slabGuid);
    EXPECT_EQ(Calls()[0].parentResult, NoError);
    EXPECT_EQ(Calls()[0].parent.slab.level, 0.5);
    EXPECT_EQ(Calls()[1].id, APINotifyElement_New);
    EXPECT_NE(Calls()[1].parentResult, NoError);  // a new element has no earlier record

    // After the notification the context is gone again.
    EXPECT_NE(zarvo::Notification::GetParent(&record, nullptr, 0, nullptr), NoError);
}

TEST_F(NotificationsTest, NewElementsAreCaughtPerType)
{
    API_ToolBoxItem walls{}, openings{};
    zarvo::SetTypeId(walls, API_WallID);
    zarvo::SetTypeId(openings, API_OpeningID);
    ASSERT_EQ(zarvo::Notification::CatchNewElement(&walls, Handler), NoError);
    ASSERT_EQ(zarvo::Notification::CatchNewElement(&openings, Handler), NoError);
    // Registrations are kept per type, in the order they were made.
    EXPECT_EQ(sim::Notifications::CaughtNewElementTypes(), (std::vector<API_ElemTypeID>{API_WallID, API_OpeningID}));

    EXPECT_EQ(sim::Notifications::ElementCreated(slabGuid), NoError);  // slabs are not caught
    EXPECT_TRUE(Calls().empty());
    // A null handler removes the catch for walls only.
    ASSERT_EQ(zarvo::Notification::CatchNewElement(&walls, nullptr), NoError);
    EXPECT_EQ(sim::Notifications::CaughtNewElementTypes(), (std::vector<API_ElemTypeID>{API_OpeningID}));
}

TEST_F(NotificationsTest, ObservedElementsAreListed)
{
    GS::Array<API_Elem_Head> heads;
    ASSERT_EQ(zarvo::Notification::GetObservedElements(&heads), NoError);
    EXPECT_TRUE(heads.IsEmpty());
    sim::Elements::Change(slabGuid)->observed = true;
    // Only elements whose observed flag is set are listed.
    ASSERT_EQ(zarvo::Notification::GetObservedElements(&heads), NoError);
    ASSERT_EQ(heads.GetSize(), 1u);
    EXPECT_EQ(heads[0].guid, slabGuid);
}

// Counts project events delivered to ProjectHandler; the test resets it because it is global.
int projectEvents = 0;
int ProjectHandler(API_NotifyEventID, int)
{
    ++projectEvents;
    return NoError;
}

TEST_F(NotificationsTest, ProjectEventsFollowTheMask)
{
    projectEvents = 0;
    ASSERT_EQ(zarvo::Notification::CatchProjectEvent(APINotify_Save | APINotify_Close, ProjectHandler), NoError);
    sim::Notifications::ProjectEvent(APINotify_Save);
    sim::Notifications::ProjectEvent(APINotify_Open);
    sim::Notifications::ProjectEvent(APINotify_Close);
    // Open is outside the Save | Close mask, so only two of the three events arrive.
    EXPECT_EQ(projectEvents, 2);
}

#if PLIVET_HOST_VERSION >= 26
// Counts its own destruction so the test can see when the owner passed in was deleted.
struct CountedHandler : API_IEventHandler {
    explicit CountedHandler(int& destroyed) : destroyed(destroyed) {}
    ~CountedHandler() override { ++destroyed; }
    int& destroyed;
};

// The host keeps the handlers it accepts; one it refuses dies with the call.
TEST_F(NotificationsTest, EventHandlersAreKeptOrDestroyed)
{
    int destroyed = 0;
    API_Guid id{};
    // The accepted handler is kept alive by the host and counted there.
    ASSERT_EQ(zarvo::Notification::RegisterEventHandler(GS::Owner<API_IEventHandler>(new CountedHandler(destroyed)), id),
              NoError);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(sim::Notifications::EventHandlerCount(), 1u);

#if PLIVET_HOST_VERSION >= 27
    // The injected failure hits the host registration function under its version-specific name.
    sim::Faults::Fail("ACAPI_Notification_RegisterEventHandler", APIERR_GENERAL);
#else
    sim::Faults::Fail("ACAPI_Notify_RegisterEventHandler", APIERR_GENERAL);
#endif
    API_Guid refused{};
    EXPECT_EQ(zarvo::Notification::RegisterEventHandler(
                  GS::Owner<API_IEventHandler>(new CountedHandler(destroyed)), refused),
              APIERR_GENERAL);
    // The refused handler was destroyed inside the call.
    EXPECT_EQ(destroyed, 1);

    EXPECT_EQ(zarvo::Notification::UnRegisterEventHandler(id), NoError);
    // Unregistering destroys the kept handler; its id then no longer unregisters.
    EXPECT_EQ(destroyed, 2);
    EXPECT_NE(zarvo::Notification::UnRegisterEventHandler(id), NoError);
}
#endif

}  // namespace
