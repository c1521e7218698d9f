/*
 * Forwards notification installs and queries to the host. From version 27 on it uses the
 * ACAPI_Notification, ACAPI_Element and ACAPI_ProjectOperation calls, and before that the
 * ACAPI_Notify ones. Each Catch function hands a plain function pointer to the host, which calls
 * it later; nothing is stored here. The event-handler pair exists only from version 26 on and
 * passes the owner and id the same way in both branches.
 */
#include "generic/Notification.h"

namespace zarvo::Notification {

#if PLIVET_HOST_VERSION >= 27

GSErrCode GetParent(API_Element* element, API_ElementMemo* memo, unsigned long long mask, API_UserData* userData)
{
    return ACAPI_Notification_GetParentElement(element, memo, mask, userData);
}

GSErrCode GetTransformationParams(API_ActTranPars* transformation)
{
    return ACAPI_Notification_GetTranParams(transformation);
}

GSErrCode CatchNewElement(const API_ToolBoxItem* item, int (*handler)(const API_NotifyElementType*))
{
    // From 27 on, catching new elements and default changes are Element calls, not Notification
    // ones.
    return ACAPI_Element_CatchNewElement(item, handler);
}

GSErrCode CatchElementChange(int (*handler)(const API_NotifyElementType*))
{
    return ACAPI_Element_InstallElementObserver(handler);
}

GSErrCode CatchProjectEvent(unsigned int eventMask, int (*handler)(API_NotifyEventID, int))
{
    return ACAPI_ProjectOperation_CatchProjectEvent(eventMask, handler);
}

// map selects the navigator map whose view events are reported.
GSErrCode CatchViewEvent(unsigned int eventMask, API_NavigatorMapID map, int (*handler)(const API_NotifyViewEventType*))
{
    return ACAPI_Notification_CatchViewEvent(eventMask, map, handler);
}

GSErrCode CatchToolChange(int (*handler)(const API_ToolBoxItem*)) { return ACAPI_Notification_CatchToolChange(handler); }

GSErrCode CatchSelectionChange(int (*handler)(const API_Neig*))
{
    return ACAPI_Notification_CatchSelectionChange(handler);
}

GSErrCode GetObservedElements(GS::Array<API_Elem_Head>* heads) { return ACAPI_Notification_GetObservedElements(heads); }

GSErrCode CatchDefaultChange(const API_ToolBoxItem* item, int (*handler)(const API_ToolBoxItem*))
{
    return ACAPI_Element_CatchChangeDefaults(item, handler);
}

GSErrCode RegisterEventHandler(GS::Owner<API_IEventHandler> handler, API_Guid& id)
{
    // The Owner is moved into the host call, so this function holds nothing after it returns; id
    // is filled through the reference.
    return ACAPI_Notification_RegisterEventHandler(std::move(handler), id);
}

GSErrCode UnRegisterEventHandler(const API_Guid& id) { return ACAPI_Notification_UnregisterEventHandler(id); }

#else

GSErrCode GetParent(API_Element* element, API_ElementMemo* memo, unsigned long long mask, API_UserData* userData)
{
    return ACAPI_Notify_GetParentElement(element, memo, mask, userData);
}

GSErrCode GetTransformationParams(API_ActTranPars* transformation) { return ACAPI_Notify_GetTranParams(transformation); }

GSErrCode CatchNewElement(const API_ToolBoxItem* item, int (*handler)(const API_NotifyElementType*))
{
    return ACAPI_Notify_CatchNewElement(item, handler);
}

GSErrCode CatchElementChange(int (*handler)(const API_NotifyElementType*))
{
    return ACAPI_Notify_InstallElementObserver(handler);
}

GSErrCode CatchProjectEvent(unsigned int eventMask, int (*handler)(API_NotifyEventID, int))
{
    return ACAPI_Notify_CatchProjectEvent(eventMask, handler);
}

GSErrCode CatchViewEvent(unsigned int eventMask, API_NavigatorMapID map, int (*handler)(const API_NotifyViewEventType*))
{
    return ACAPI_Notify_CatchViewEvent(eventMask, map, handler);
}

GSErrCode CatchToolChange(int (*handler)(const API_ToolBoxItem*)) { return ACAPI_Notify_CatchToolChange(handler); }

GSErrCode CatchSelectionChange(int (*handler)(const API_Neig*)) { return ACAPI_Notify_CatchSelectionChange(handler); }

// On older hosts the list of observed elements comes from an ACAPI_Element call rather than a
// Notify one, with the same array pointer.
GSErrCode GetObservedElements(GS::Array<API_Elem_Head>* heads) { return ACAPI_Element_GetObservedElements(heads); }

GSErrCode CatchDefaultChange(const API_ToolBoxItem* item, int (*handler)(const API_ToolBoxItem*))
{
    return ACAPI_Notify_CatchChangeDefaults(item, handler);
}

#if PLIVET_HOST_VERSION == 26
// Version 26 has the event-handler pair under the Notify names; hosts below 26 have no such
// functions here.
GSErrCode RegisterEventHandler(GS::Owner<API_IEventHandler> handler, API_Guid& id)
{
    return ACAPI_Notify_RegisterEventHandler(std::move(handler), id);
}

GSErrCode UnRegisterEventHandler(const API_Guid& id) { return ACAPI_Notify_UnregisterEventHandler(id); }
#endif

#endif

}  // namespace zarvo::Notification
