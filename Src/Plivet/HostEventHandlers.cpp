#include "Plivet/HostEventHandlers.h"

#include "Plivet/HostBoundary.h"

GSErrCode NotificationHandler(API_NotifyEventID, Int32) { return NoError; }

// There is no palette in this build yet, so no tool has to follow the selection.
GSErrCode SelectionChangeHandler(const API_Neig*)
{
    return CallFromHost(GSErrCode(NoError), [] { return GSErrCode(NoError); });
}
