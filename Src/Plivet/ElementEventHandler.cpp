// Tiles are not placed by this build yet, so no element carries tiles that a
// change could concern: the events are acknowledged and nothing else happens.
#include "Plivet/HostBoundary.h"
#include "Plivet/HostEventHandlers.h"

GSErrCode ElementEventHandler(const API_NotifyElementType*)
{
    return CallFromHost(GSErrCode(NoError), [] { return GSErrCode(NoError); });
}
