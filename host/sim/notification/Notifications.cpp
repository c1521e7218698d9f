// Notification registrations of the add-on and the drivers that deliver them.
#include "ACAPI_Notification.h"

#include "APIdefs_Errors.h"
#include "sim/AddOn.hpp"
#include "sim/Elements.hpp"
#include "sim/Journal.hpp"
#include "sim/Notifications.hpp"
#include "sim/Sim.hpp"
#include "sim/Undo.hpp"

#include <deque>
#include <map>
#include <optional>

namespace sim::Notifications {
namespace {

// Registrations belong to the running add-on, not to the project: undo keeps them.
struct Pending {
    // The notification to send later and the element it concerns; it is looked up again by GUID
    // when it is finally delivered.
    API_NotifyElementID id;
    API_Guid guid;
    // A copy of the pre-change record, not the caller's pointer, so it is still valid when the
    // queued notification is delivered after the change has returned.
    std::optional<API_Element> before;
};

// A runaway chain of notifications (an add-on that changes what it is told
// about) is cut here; no real edit comes near it.
constexpr std::size_t kMaxDeferred = 10000;

// Process-wide registrations plus the bookkeeping of the notification that is running now. Every
// accessor below reaches it through S().
struct State {
    // Receives every notification except New and Copy, and only for elements whose observed flag
    // is set.
    APIElementEventHandlerProc* observer = nullptr;
    // One handler per element type for New and Copy notifications. Registering a type again
    // replaces its handler.
    std::map<API_ElemTypeID, APIElementEventHandlerProc*> newElement;
    APIProjectEventHandlerProc* projectEvent = nullptr;
    // Set to zero whenever the project handler is cleared. ProjectEvent calls the handler only for
    // ids that share a bit with this mask.
    UInt32 projectMask = 0;
    APISelectionChangeHandlerProc* selection = nullptr;
    APIToolChangeHandlerProc* tool = nullptr;
    APIViewEventHandlerProc* view = nullptr;
    UInt32 viewMask = 0;
    API_NavigatorMapID viewMap = API_UndefinedMap;
    std::map<API_ElemTypeID, APIDefaultChangeHandlerProc*> defaults;
#if PLIVET_HOST_VERSION >= 26
    std::map<API_Guid, GS::Owner<API_IEventHandler>> eventHandlers;
#endif
    // Added to the fixed base GUID to make each event-handler id, so the first registration gets
    // base+1.
    UInt32 nextHandlerSerial = 1;
    // True only while Deliver is running a callback. Dispatch and ChangedByAddOn use it to turn
    // requests into queued notifications.
    bool inElementNotification = false;
    // Empty for New and Copy deliveries, which is why GetParentElement fails for them.
    std::optional<API_Element> parent;  // pre-change record of the element being notified
    std::deque<Pending> pending;         // raised by the add-on's changes inside a callback
    // Appended to by every Deliver, before its callback runs. Only the reset hook clears it.
    std::vector<Delivered> delivered;
};

// Allocated on first use and never deleted, so every caller sees the one instance whatever the
// order of static initialisation.
State& S()
{
    static State* state = new State;
    return *state;
}

// Runs during static initialisation. The reset hook swaps in a default State, which drops every
// registration, the deferred queue, the parent record and the delivery log, and sets the handler
// serial back to 1.
const bool registered = [] {
    RegisterResetHook([] { S() = State(); });
    return true;
}();

// Runs an element callback in the notification context the host sets up.
GSErrCode Deliver(APIElementEventHandlerProc* handler, API_NotifyElementID id, const API_Elem_Head& head,
                  const API_Element* before, bool deferred)
{
    // The callback sees only the id and the element header. The before record is reached through
    // GetParentElement.
    API_NotifyElementType notification{};
    notification.notifID = id;
    notification.elemHead = head;
    S().delivered.push_back(Delivered{id, head.guid, Elements::TypeOf(head), before != nullptr, deferred});
    // The flag and the parent are saved and restored, not simply cleared, so a delivery made while
    // another is active hands back the outer context.
    bool previousIn = S().inElementNotification;
    std::optional<API_Element> previousParent = S().parent;
    S().inElementNotification = true;
    S().parent = before != nullptr ? std::optional<API_Element>(*before) : std::nullopt;
    GSErrCode result;
    {
        Undo::NotificationScope scope;
        // Stays APIERR_GENERAL if CallIntoAddOn does not run the lambda, so a callback that never
        // completed reads as a failure.
        result = APIERR_GENERAL;
        AddOn::CallIntoAddOn("element event handler", [&] { result = handler(&notification); });
    }
    S().inElementNotification = previousIn;
    S().parent = previousParent;
    return result;
}

// One notification to whoever is concerned: ids 1 and 2 to the handler caught
// for the element's type, the others to the observer of an observed element.
GSErrCode DeliverOne(API_NotifyElementID id, const API_Guid& guid, const API_Element* before, bool deferred)
{
    // A GUID that matches no stored element is dropped without any error.
    const StoredElement* element = Elements::FindAny(guid);
    if (element == nullptr)
        return NoError;
    const API_Elem_Head head = element->record.header;
    // New and Copy go to the handler for the element's type and never carry a before record. The
    // observed flag plays no part for them.
    if (id == APINotifyElement_New || id == APINotifyElement_Copy) {
        APIElementEventHandlerProc* handler = NewElementHandler(Elements::TypeOf(head));
        return handler != nullptr ? Deliver(handler, id, head, nullptr, deferred) : NoError;
    }
    // Every other id needs both an observer and an element marked as observed; otherwise nothing
    // is delivered.
    if (!element->observed || S().observer == nullptr)
        return NoError;
    return Deliver(S().observer, id, head, before, deferred);
}

// Delivers one notification, then, in order, those that the add-on's own
// changes raised meanwhile. The result is the first callback's.
GSErrCode Dispatch(API_NotifyElementID id, const API_Guid& guid, const API_Element* before)
{
    // A request made from inside a callback is queued, so callbacks never nest through this path.
    if (S().inElementNotification) {
        // Asked for from inside a callback: it waits like the add-on's own changes.
        ChangedByAddOn(id, guid, before);
        return NoError;
    }
    GSErrCode result = DeliverOne(id, guid, before, false);
    // Queued notifications are delivered first-in first-out, and each one may queue more. For
    // example, if A's callback changes B and C, the queue is [B,C]; if B's callback then changes
    // D, it becomes [C,D]; the order delivered is A,B,C,D. The results of queued deliveries are
    // ignored.
    for (std::size_t n = 0; !S().pending.empty() && n < kMaxDeferred; ++n) {
        Pending next = std::move(S().pending.front());
        S().pending.pop_front();
        DeliverOne(next.id, next.guid, next.before ? &*next.before : nullptr, true);
    }
    // Whatever is still queued after kMaxDeferred deliveries is discarded, so the next Dispatch
    // starts with an empty queue.
    S().pending.clear();
    return result;
}

}  // namespace

APIElementEventHandlerProc* ElementObserver() { return S().observer; }

APIElementEventHandlerProc* NewElementHandler(API_ElemTypeID type)
{
    // Returns null for a type that has no handler, and DeliverOne then sends nothing.
    auto it = S().newElement.find(type);
    return it == S().newElement.end() ? nullptr : it->second;
}

std::vector<API_ElemTypeID> CaughtNewElementTypes()
{
    // Listed in the map's key order, not in the order the types were registered.
    std::vector<API_ElemTypeID> types;
    for (const auto& [type, handler] : S().newElement)
        types.push_back(type);
    return types;
}

APIProjectEventHandlerProc* ProjectEventHandler() { return S().projectEvent; }
UInt32 ProjectEventMask() { return S().projectMask; }
APISelectionChangeHandlerProc* SelectionHandler() { return S().selection; }
APIToolChangeHandlerProc* ToolChangeHandler() { return S().tool; }
APIViewEventHandlerProc* ViewEventHandler() { return S().view; }

// Keyed by the element type derived from the toolbox item, the same key that CatchChangeDefaults
// stores under.
APIDefaultChangeHandlerProc* DefaultChangeHandler(API_ElemTypeID type)
{
    auto it = S().defaults.find(type);
    return it == S().defaults.end() ? nullptr : it->second;
}

std::size_t EventHandlerCount()
{
#if PLIVET_HOST_VERSION >= 26
    // Counts registrations only; the handlers held here are never called in this file.
    return S().eventHandlers.size();
#else
    return 0;
#endif
}

// New and Copy are filtered out here, so creations reach the type handlers only through
// ElementCreated.
GSErrCode ElementChanged(API_NotifyElementID id, const API_Guid& guid, const API_Element* before)
{
    if (id == APINotifyElement_New || id == APINotifyElement_Copy)
        return NoError;
    return Dispatch(id, guid, before);
}

// Sends any id it is given, always without a before record.
GSErrCode ElementCreated(const API_Guid& guid, API_NotifyElementID id)
{
    return Dispatch(id, guid, nullptr);
}

// Unlike ElementChanged, this lets every id through, New and Copy included.
GSErrCode Notify(API_NotifyElementID id, const API_Guid& guid, const API_Element* before)
{
    return Dispatch(id, guid, before);
}

// Outside a callback this does nothing, because the change is expected to be notified directly by
// whoever made it.
void ChangedByAddOn(API_NotifyElementID id, const API_Guid& guid, const API_Element* before)
{
    if (!S().inElementNotification)
        return;
    S().pending.push_back(Pending{id, guid, before != nullptr ? std::optional<API_Element>(*before) : std::nullopt});
}

// Returns a copy, so later deliveries do not change a result the caller already holds.
std::vector<Delivered> DeliveredElementNotifications() { return S().delivered; }

GSErrCode ProjectEvent(API_NotifyEventID id, Int32 param)
{
    // For example, with projectMask 0b0110, id 0b0010 reaches the handler, while id 0b1000 returns
    // NoError without any call.
    if (S().projectEvent == nullptr || (S().projectMask & UInt32(id)) == 0)
        return NoError;
    GSErrCode result = APIERR_GENERAL;
    AddOn::CallIntoAddOn("project event handler", [&] { result = S().projectEvent(id, param); });
    return result;
}

GSErrCode SelectionChanged(const API_Neig* neig)
{
    if (S().selection == nullptr)
        return NoError;
    // A default-constructed API_Neig stands in for a null argument, so the handler always receives
    // a valid pointer.
    API_Neig empty;
    GSErrCode result = APIERR_GENERAL;
    AddOn::CallIntoAddOn("selection change handler",
                         [&] { result = S().selection(neig != nullptr ? neig : &empty); });
    return result;
}

GSErrCode ToolChanged(const API_ToolBoxItem& item)
{
    if (S().tool == nullptr)
        return NoError;
    GSErrCode result = APIERR_GENERAL;
    AddOn::CallIntoAddOn("tool change handler", [&] { result = S().tool(&item); });
    return result;
}

GSErrCode DefaultsChanged(const API_ToolBoxItem& item)
{
    // Looked up by the element type derived from the toolbox item. Without a handler the change
    // passes silently.
    APIDefaultChangeHandlerProc* handler = DefaultChangeHandler(Elements::TypeOf(item));
    if (handler == nullptr)
        return NoError;
    GSErrCode result = APIERR_GENERAL;
    AddOn::CallIntoAddOn("default change handler", [&] { result = handler(&item); });
    return result;
}

bool InElementNotification() { return S().inElementNotification; }

}  // namespace sim::Notifications

// ---- the host functions -------------------------------------------------------------

namespace {

using sim::Notifications::S;

// A null output pointer is refused before the context is checked. Only *element is written.
GSErrCode GetParentElement(API_Element* element, API_ElementMemo* memo, UInt64 mask, API_UserData* userData)
{
    if (element == nullptr)
        return APIERR_BADPARS;
    // Only a change notification has a record from before; a new element has none.
    if (!S().inElementNotification || !S().parent)
        return APIERR_GENERAL;
    *element = *S().parent;
    return NoError;
}

// A null handler removes the registration for the type. Any other handler replaces the existing
// one.
GSErrCode CatchNewElement(const API_ToolBoxItem* item, APIElementEventHandlerProc* handler)
{
    if (item == nullptr)
        return APIERR_BADPARS;
    API_ElemTypeID type = sim::Elements::TypeOf(*item);
    // An item that maps to API_ZombieElemID is refused, and nothing is stored for it.
    if (type == API_ZombieElemID)
        return APIERR_BADELEMENTTYPE;
    if (handler == nullptr)
        S().newElement.erase(type);
    else
        S().newElement[type] = handler;
    return NoError;
}

GSErrCode InstallElementObserver(APIElementEventHandlerProc* handler)
{
    // Null removes the observer, after which only New and Copy notifications are still delivered.
    S().observer = handler;
    return NoError;
}

GSErrCode CatchProjectEvent(GSFlags eventTypes, APIProjectEventHandlerProc* handler)
{
    S().projectEvent = handler;
    // The mask is zeroed together with the handler, so no event can match a mask left over from an
    // earlier registration.
    S().projectMask = handler != nullptr ? eventTypes : 0;
    return NoError;
}

GSErrCode CatchViewEvent(GSFlags eventTypes, API_NavigatorMapID mapId, APIViewEventHandlerProc* handler)
{
    // All three values are stored as given, even when the handler is null.
    S().view = handler;
    S().viewMask = eventTypes;
    S().viewMap = mapId;
    return NoError;
}

GSErrCode CatchToolChange(APIToolChangeHandlerProc* handler)
{
    S().tool = handler;
    return NoError;
}

GSErrCode CatchSelectionChange(APISelectionChangeHandlerProc* handler)
{
    S().selection = handler;
    return NoError;
}

GSErrCode GetObservedElements(GS::Array<API_Elem_Head>* heads)
{
    if (heads == nullptr)
        return APIERR_BADPARS;
    // Cleared first, so on success the array holds only this call's result, in the order AllLive
    // yields the elements.
    heads->Clear();
    for (const API_Guid& guid : sim::Elements::AllLive())
        if (const sim::StoredElement* element = sim::Elements::Find(guid); element->observed)
            heads->Push(element->record.header);
    return NoError;
}

GSErrCode CatchChangeDefaults(const API_ToolBoxItem* item, APIDefaultChangeHandlerProc* handler)
{
    if (item == nullptr)
        return APIERR_BADPARS;
    API_ElemTypeID type = sim::Elements::TypeOf(*item);
    // A null handler removes the registration for the type; otherwise the handler replaces any
    // earlier one.
    if (handler == nullptr)
        S().defaults.erase(type);
    else
        S().defaults[type] = handler;
    return NoError;
}

#if PLIVET_HOST_VERSION >= 26
GSErrCode RegisterEventHandler(GS::Owner<API_IEventHandler> handler, API_Guid& handlerId)
{
    if (handler == nullptr)
        return APIERR_BADPARS;
    // Identifiers of their own, so that element GUIDs stay as they were.
    API_Guid id = {0xE7E70000u, 0, 0x4000, 0x80, 0, {0, 0, 0, 0, 0, 0}};
    // The serial is post-incremented, so successive registrations get base+1, base+2 and so on
    // until a reset.
    id.time_low += S().nextHandlerSerial++;
    // The map takes ownership; the handler is destroyed when it is unregistered or when a reset
    // replaces the state.
    S().eventHandlers[id] = std::move(handler);
    handlerId = id;
    return NoError;
}

GSErrCode UnregisterEventHandler(const API_Guid& handlerId)
{
    // An id that is not registered, or was already removed, gives APIERR_BADID.
    return S().eventHandlers.erase(handlerId) != 0 ? NoError : APIERR_BADID;
}
#endif

}  // namespace

// Returns early with sim::Enter's error when it is nonzero; otherwise execution falls through to
// the body.
#define SIM_ENTER(name)                        \
    if (GSErrCode err = sim::Enter(name))      \
        return err;

#if PLIVET_HOST_VERSION >= 27
// The memo, mask and user data are passed along, but only the element record is filled in.
GSErrCode ACAPI_Notification_GetParentElement(API_Element* element, API_ElementMemo* memo, UInt64 mask,
                                              API_UserData* userData)
{
    SIM_ENTER("ACAPI_Notification_GetParentElement");
    return GetParentElement(element, memo, mask, userData);
}
// Records the call and leaves the parameter untouched.
GSErrCode ACAPI_Notification_GetTranParams(API_ActTranPars*)
{
    SIM_ENTER("ACAPI_Notification_GetTranParams");
    return NoError;
}
GSErrCode ACAPI_Element_CatchNewElement(const API_ToolBoxItem* elemType, APIElementEventHandlerProc* handler)
{
    SIM_ENTER("ACAPI_Element_CatchNewElement");
    return CatchNewElement(elemType, handler);
}
GSErrCode ACAPI_Element_InstallElementObserver(APIElementEventHandlerProc* handler)
{
    SIM_ENTER("ACAPI_Element_InstallElementObserver");
    return InstallElementObserver(handler);
}
GSErrCode ACAPI_ProjectOperation_CatchProjectEvent(GSFlags eventTypes, APIProjectEventHandlerProc* handler)
{
    SIM_ENTER("ACAPI_ProjectOperation_CatchProjectEvent");
    return CatchProjectEvent(eventTypes, handler);
}
GSErrCode ACAPI_Notification_CatchViewEvent(GSFlags eventTypes, API_NavigatorMapID mapId,
                                            APIViewEventHandlerProc* handler)
{
    SIM_ENTER("ACAPI_Notification_CatchViewEvent");
    return CatchViewEvent(eventTypes, mapId, handler);
}
GSErrCode ACAPI_Notification_CatchToolChange(APIToolChangeHandlerProc* handler)
{
    SIM_ENTER("ACAPI_Notification_CatchToolChange");
    return CatchToolChange(handler);
}
GSErrCode ACAPI_Notification_CatchSelectionChange(APISelectionChangeHandlerProc* handler)
{
    SIM_ENTER("ACAPI_Notification_CatchSelectionChange");
    return CatchSelectionChange(handler);
}
GSErrCode ACAPI_Notification_GetObservedElements(GS::Array<API_Elem_Head>* ownerElements)
{
    SIM_ENTER("ACAPI_Notification_GetObservedElements");
    return GetObservedElements(ownerElements);
}
GSErrCode ACAPI_Element_CatchChangeDefaults(const API_ToolBoxItem* elemType, APIDefaultChangeHandlerProc* handler)
{
    SIM_ENTER("ACAPI_Element_CatchChangeDefaults");
    return CatchChangeDefaults(elemType, handler);
}
GSErrCode ACAPI_Notification_RegisterEventHandler(GS::Owner<API_IEventHandler> handler, API_Guid& handlerId)
{
    SIM_ENTER("ACAPI_Notification_RegisterEventHandler");
    return RegisterEventHandler(std::move(handler), handlerId);
}
GSErrCode ACAPI_Notification_UnregisterEventHandler(const API_Guid& handlerId)
{
    SIM_ENTER("ACAPI_Notification_UnregisterEventHandler");
    return UnregisterEventHandler(handlerId);
}
#else
// Older host versions export the same behaviour under these names.
GSErrCode ACAPI_Notify_GetParentElement(API_Element* element, API_ElementMemo* memo, UInt64 mask,
                                        API_UserData* userData)
{
    SIM_ENTER("ACAPI_Notify_GetParentElement");
    return GetParentElement(element, memo, mask, userData);
}
// Records the call and leaves the parameter untouched.
GSErrCode ACAPI_Notify_GetTranParams(API_ActTranPars*)
{
    SIM_ENTER("ACAPI_Notify_GetTranParams");
    return NoError;
}
GSErrCode ACAPI_Notify_CatchNewElement(const API_ToolBoxItem* elemType, APIElementEventHandlerProc* handler)
{
    SIM_ENTER("ACAPI_Notify_CatchNewElement");
    return CatchNewElement(elemType, handler);
}
GSErrCode ACAPI_Notify_InstallElementObserver(APIElementEventHandlerProc* handler)
{
    SIM_ENTER("ACAPI_Notify_InstallElementObserver");
    return InstallElementObserver(handler);
}
GSErrCode ACAPI_Notify_CatchProjectEvent(GSFlags eventTypes, APIProjectEventHandlerProc* handler)
{
    SIM_ENTER("ACAPI_Notify_CatchProjectEvent");
    return CatchProjectEvent(eventTypes, handler);
}
GSErrCode ACAPI_Notify_CatchViewEvent(GSFlags eventTypes, API_NavigatorMapID mapId, APIViewEventHandlerProc* handler)
{
    SIM_ENTER("ACAPI_Notify_CatchViewEvent");
    return CatchViewEvent(eventTypes, mapId, handler);
}
GSErrCode ACAPI_Notify_CatchToolChange(APIToolChangeHandlerProc* handler)
{
    SIM_ENTER("ACAPI_Notify_CatchToolChange");
    return CatchToolChange(handler);
}
GSErrCode ACAPI_Notify_CatchSelectionChange(APISelectionChangeHandlerProc* handler)
{
    SIM_ENTER("ACAPI_Notify_CatchSelectionChange");
    return CatchSelectionChange(handler);
}
GSErrCode ACAPI_Element_GetObservedElements(GS::Array<API_Elem_Head>* ownerElements)
{
    SIM_ENTER("ACAPI_Element_GetObservedElements");
    return GetObservedElements(ownerElements);
}
GSErrCode ACAPI_Notify_CatchChangeDefaults(const API_ToolBoxItem* elemType, APIDefaultChangeHandlerProc* handler)
{
    SIM_ENTER("ACAPI_Notify_CatchChangeDefaults");
    return CatchChangeDefaults(elemType, handler);
}
#if PLIVET_HOST_VERSION == 26
// Event handlers exist only from version 26, which uses the older naming.
GSErrCode ACAPI_Notify_RegisterEventHandler(GS::Owner<API_IEventHandler> handler, API_Guid& handlerId)
{
    SIM_ENTER("ACAPI_Notify_RegisterEventHandler");
    return RegisterEventHandler(std::move(handler), handlerId);
}
GSErrCode ACAPI_Notify_UnregisterEventHandler(const API_Guid& handlerId)
{
    SIM_ENTER("ACAPI_Notify_UnregisterEventHandler");
    return UnregisterEventHandler(handlerId);
}
#endif
#endif
