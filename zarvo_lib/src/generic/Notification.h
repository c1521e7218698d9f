// The host's notifications: element observers, new elements, project, view,
// tool, selection and default-change events. Each wrapper returns the host's
// error code unchanged; a null handler removes the one installed before.
#pragma once

#include "ACAPI_Notification.h"
#include "APIdefs_Elements.h"
#include "GSRoot.hpp"

namespace zarvo::Notification {

// Only inside an element notification: the notified element's record (and,
// as the mask asks, memo and user data) as it was before the change.
GSErrCode GetParent(API_Element* element, API_ElementMemo* memo, unsigned long long mask, API_UserData* userData);
GSErrCode GetTransformationParams(API_ActTranPars* transformation);
// The handler is called for every new element of the item's type.
GSErrCode CatchNewElement(const API_ToolBoxItem* item, int (*handler)(const API_NotifyElementType*));
// The handler is called for changes of the elements that carry an observer.
GSErrCode CatchElementChange(int (*handler)(const API_NotifyElementType*));
// The handler gets the project events whose bits are set in the mask.
GSErrCode CatchProjectEvent(unsigned int eventMask, int (*handler)(API_NotifyEventID, int));
GSErrCode CatchViewEvent(unsigned int eventMask, API_NavigatorMapID map, int (*handler)(const API_NotifyViewEventType*));
GSErrCode CatchToolChange(int (*handler)(const API_ToolBoxItem*));
GSErrCode CatchSelectionChange(int (*handler)(const API_Neig*));
GSErrCode GetObservedElements(GS::Array<API_Elem_Head>* heads);
GSErrCode CatchDefaultChange(const API_ToolBoxItem* item, int (*handler)(const API_ToolBoxItem*));

#if PLIVET_HOST_VERSION >= 26
// The host takes the handler and fills id; a handler it does not keep is
// destroyed before this returns.
GSErrCode RegisterEventHandler(GS::Owner<API_IEventHandler> handler, API_Guid& id);
GSErrCode UnRegisterEventHandler(const API_Guid& id);
#endif

}  // namespace zarvo::Notification
