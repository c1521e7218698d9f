// Drives the notifications the host sends to an add-on, and shows what the
// add-on asked to be told about.
#pragma once

#include "ACAPI_Notification.h"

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
// Change of an observed element (ids 3 to 12). `before` is the record as it
// was before the change; while the handler runs, GetParentElement gives it.
// An element that carries no observer is not notified.
GSErrCode ElementChanged(API_NotifyElementID id, const API_Guid& guid, const API_Element* before = nullptr);
// A new element (ids 1 and 2): calls the handler caught for its type.
GSErrCode ElementCreated(const API_Guid& guid, API_NotifyElementID id = APINotifyElement_New);

// Project event: calls the handler when the event's bit is in its mask.
GSErrCode ProjectEvent(API_NotifyEventID id, Int32 param = 0);
// Selection change; `neig` null means the selection became empty.
GSErrCode SelectionChanged(const API_Neig* neig);
GSErrCode ToolChanged(const API_ToolBoxItem& item);
GSErrCode DefaultsChanged(const API_ToolBoxItem& item);

// True while an element notification runs.
bool InElementNotification();

}  // namespace sim::Notifications
