// Drives the notifications the host sends to an add-on, and shows what the
// add-on asked to be told about.
#pragma once

#include "ACAPI_Notification.h"
#include "APIdefs_Elements.h"

#include <vector>

namespace sim::Notifications {

// What is installed.
APIElementEventHandlerProc* ElementObserver();
// The handler caught for new elements of that type, or null.
APIElementEventHandlerProc* NewElementHandler(API_ElemTypeID type);
std::vector<API_ElemTypeID> CaughtNewElementTypes();
APIProjectEventHandlerProc* ProjectEventHandler();
UInt32 ProjectEventMask();
APISelectionChangeHandlerProc* SelectionHandler();
APIToolChangeHandlerProc* ToolChangeHandler();
APIViewEventHandlerProc* ViewEventHandler();
APIDefaultChangeHandlerProc* DefaultChangeHandler(API_ElemTypeID type);
std::size_t EventHandlerCount();

// Element notifications. Each runs the add-on's handler in a notification
// context (changes allowed without an undo step of the add-on's) and returns
// the handler's result; NoError when no handler is concerned.
//
// Ids 1 and 2 (created, copied) go to the handler caught for the element's
// type; every other id goes to the element observer, and only when the element
// carries an observer. `before` is the record as it was before the change;
// while the handler runs, GetParentElement gives it (and fails without one).
//
// Changes the add-on makes inside a callback (create, change, delete) raise
// the notifications a user's change would; they wait until the callback
// returns and are then delivered in the order they were raised, before the
// call returns. A notification asked for while a callback runs waits the same way.
GSErrCode Notify(API_NotifyElementID id, const API_Guid& guid, const API_Element* before = nullptr);
// Notify for ids 3 to 12 (ids 1 and 2 are ignored here).
GSErrCode ElementChanged(API_NotifyElementID id, const API_Guid& guid, const API_Element* before = nullptr);
// Notify for ids 1 and 2.
GSErrCode ElementCreated(const API_Guid& guid, API_NotifyElementID id = APINotifyElement_New);

// For the host functions that change elements: inside an element callback the
// notification the change raises is queued (see Notify); elsewhere nothing is sent.
void ChangedByAddOn(API_NotifyElementID id, const API_Guid& guid, const API_Element* before);

// Every element notification delivered to a callback, in order (sim::Reset
// clears the list; undo does not).
struct Delivered {
    API_NotifyElementID id;
    API_Guid guid;
    API_ElemTypeID type;
    bool withParent;  // a pre-change record was available
    bool deferred;    // raised by the add-on's own change inside a callback
};
std::vector<Delivered> DeliveredElementNotifications();

// Project event: calls the handler when the event's bit is in its mask.
GSErrCode ProjectEvent(API_NotifyEventID id, Int32 param = 0);
// Selection change; `neig` null means the selection became empty.
GSErrCode SelectionChanged(const API_Neig* neig);
GSErrCode ToolChanged(const API_ToolBoxItem& item);
GSErrCode DefaultsChanged(const API_ToolBoxItem& item);

// True while an element notification runs.
bool InElementNotification();

}  // namespace sim::Notifications
