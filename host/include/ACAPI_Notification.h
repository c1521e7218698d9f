// Notifications: element observers, new-element callbacks, project, view,
// tool, selection and default-change events.
#pragma once

#include "APIdefs_Elements.h"
#include "GSRoot.hpp"

struct API_UserData;  // element user data (element area)

// Why an element callback is called.
typedef enum {
    APINotifyElement_None = 0,
    APINotifyElement_New = 1,     // created
    APINotifyElement_Copy = 2,    // created as a copy
    APINotifyElement_Change = 3,  // changed by an edit operation
    APINotifyElement_Edit = 4,    // changed by a settings change
    APINotifyElement_Delete = 5,
    APINotifyElement_Undo = 6,
    APINotifyElement_Redo = 7,
    APINotifyElement_ClassificationChange = 8,
    APINotifyElement_PropertyValueChange = 9,
    APINotifyElement_AttributeChange = 10,
    APINotifyElement_Custom = 11,
    APINotifyElement_Refit = 12,  // an add-on asked its own elements to be refitted
} API_NotifyElementID;

struct API_NotifyElementType {
    API_NotifyElementID notifID;
    API_Elem_Head elemHead;  // type and GUID of the notified element
    Int32 reserved[4];
};

// Project events; each is one bit, so a set of them is a mask.
typedef enum {
    APINotify_New = 0x00000001,
    APINotify_NewAndReset = 0x00000002,
    APINotify_Open = 0x00000004,
    APINotify_PreSave = 0x00000008,
    APINotify_Save = 0x00000010,
    APINotify_Close = 0x00000020,
    APINotify_Quit = 0x00000040,
    APINotify_TempSave = 0x00000080,
    APINotify_ChangeProjectDB = 0x00000100,
    APINotify_ChangeWindow = 0x00000200,
    APINotify_ChangeFloor = 0x00000400,
    APINotify_ChangeLibrary = 0x00000800,
    APINotify_AllInputFinished = 0x00001000,
    APINotify_UnitChanged = 0x00002000,
} API_NotifyEventID;
constexpr UInt32 APINotify_All = 0xFFFFFFFFu;

typedef enum {
    API_UndefinedMap = 0,
    API_ProjectMap = 1,
    API_PublicViewMap = 2,
    API_MyViewMap = 3,
    API_LayoutMap = 4,
    API_PublisherSets = 5,
} API_NavigatorMapID;

struct API_NotifyViewEventType {
    UInt32 notifID;
    API_NavigatorMapID mapId;
    API_Guid itemGuid;
};

// The transformation of the edit being notified.
struct API_ActTranPars {
    Int32 typeID;
    API_Coord3D offset;
    double angle;
    API_Coord origin;
};

// Callbacks; each returns NoError unless it wants the host to know it failed.
typedef GSErrCode APIElementEventHandlerProc(const API_NotifyElementType* elemType);
typedef GSErrCode APIProjectEventHandlerProc(API_NotifyEventID notifID, Int32 param);
typedef GSErrCode APIViewEventHandlerProc(const API_NotifyViewEventType* viewEvent);
typedef GSErrCode APIToolChangeHandlerProc(const API_ToolBoxItem* newToolMode);
typedef GSErrCode APISelectionChangeHandlerProc(const API_Neig* selElemNeig);
typedef GSErrCode APIDefaultChangeHandlerProc(const API_ToolBoxItem* defElemType);

#if PLIVET_HOST_VERSION >= 26
// A handler object of the host's general event system. The host keeps the
// object it accepts and destroys it when the handler is unregistered.
class API_IEventHandler {
public:
    virtual ~API_IEventHandler() = default;
    virtual GSErrCode Handle() { return NoError; }
};
#endif

// Attaches an element observer to a live element: from then on its changes and
// its deletion call the installed element observer. The flags are reserved (0).
// An element that is observed already stays so (NoError); APIERR_BADID for an
// unknown GUID, APIERR_DELETED for a deleted element. Observers are project
// data: undo takes them back. Needs an undoable command or a notification.
// The same name in every host version.
GSErrCode ACAPI_Element_AttachObserver(const API_Guid& elemGuid, GSFlags notifyFlags);

// All pointer arguments may be null where a callback is optional: a null
// handler removes the one installed before.
#if PLIVET_HOST_VERSION >= 27
// The notified element as it was before the change; only inside an element
// notification of a change (not of a creation). memo and userData may be null.
GSErrCode ACAPI_Notification_GetParentElement(API_Element* element, API_ElementMemo* memo, UInt64 mask,
                                              API_UserData* userData);
GSErrCode ACAPI_Notification_GetTranParams(API_ActTranPars* actTranPars);
GSErrCode ACAPI_Element_CatchNewElement(const API_ToolBoxItem* elemType, APIElementEventHandlerProc* handler);
GSErrCode ACAPI_Element_InstallElementObserver(APIElementEventHandlerProc* handler);
GSErrCode ACAPI_ProjectOperation_CatchProjectEvent(GSFlags eventTypes, APIProjectEventHandlerProc* handler);
GSErrCode ACAPI_Notification_CatchViewEvent(GSFlags eventTypes, API_NavigatorMapID mapId,
                                            APIViewEventHandlerProc* handler);
GSErrCode ACAPI_Notification_CatchToolChange(APIToolChangeHandlerProc* handler);
GSErrCode ACAPI_Notification_CatchSelectionChange(APISelectionChangeHandlerProc* handler);
GSErrCode ACAPI_Notification_GetObservedElements(GS::Array<API_Elem_Head>* ownerElements);
GSErrCode ACAPI_Element_CatchChangeDefaults(const API_ToolBoxItem* elemType, APIDefaultChangeHandlerProc* handler);
// Takes the handler; fills handlerId when it keeps it.
GSErrCode ACAPI_Notification_RegisterEventHandler(GS::Owner<API_IEventHandler> handler, API_Guid& handlerId);
GSErrCode ACAPI_Notification_UnregisterEventHandler(const API_Guid& handlerId);
#else
GSErrCode ACAPI_Notify_GetParentElement(API_Element* element, API_ElementMemo* memo, UInt64 mask,
                                        API_UserData* userData);
GSErrCode ACAPI_Notify_GetTranParams(API_ActTranPars* actTranPars);
GSErrCode ACAPI_Notify_CatchNewElement(const API_ToolBoxItem* elemType, APIElementEventHandlerProc* handler);
GSErrCode ACAPI_Notify_InstallElementObserver(APIElementEventHandlerProc* handler);
GSErrCode ACAPI_Notify_CatchProjectEvent(GSFlags eventTypes, APIProjectEventHandlerProc* handler);
GSErrCode ACAPI_Notify_CatchViewEvent(GSFlags eventTypes, API_NavigatorMapID mapId, APIViewEventHandlerProc* handler);
GSErrCode ACAPI_Notify_CatchToolChange(APIToolChangeHandlerProc* handler);
GSErrCode ACAPI_Notify_CatchSelectionChange(APISelectionChangeHandlerProc* handler);
GSErrCode ACAPI_Element_GetObservedElements(GS::Array<API_Elem_Head>* ownerElements);
GSErrCode ACAPI_Notify_CatchChangeDefaults(const API_ToolBoxItem* elemType, APIDefaultChangeHandlerProc* handler);
#if PLIVET_HOST_VERSION == 26
GSErrCode ACAPI_Notify_RegisterEventHandler(GS::Owner<API_IEventHandler> handler, API_Guid& handlerId);
GSErrCode ACAPI_Notify_UnregisterEventHandler(const API_Guid& handlerId);
#endif
#endif
