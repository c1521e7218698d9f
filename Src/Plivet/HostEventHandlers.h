// The callbacks that Initialize installs for the host's notifications. Each
// returns NoError.
#pragma once

#include "ACAPI_Notification.h"

// Every project event: nothing to do.
GSErrCode NotificationHandler(API_NotifyEventID notifID, Int32 param);

// The selection changed: the palette's tools follow it (when there is a palette).
GSErrCode SelectionChangeHandler(const API_Neig* selElemNeig);

// An observed element changed or was deleted, or a wall or an opening was created.
GSErrCode ElementEventHandler(const API_NotifyElementType* elemType);
