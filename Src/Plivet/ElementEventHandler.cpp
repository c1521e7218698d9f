// The host's element notifications: new walls and openings, and changes and
// deletions of observed elements. Nothing may reach the host but NoError.
#include "Plivet/HostBoundary.h"
#include "Plivet/HostEventHandlers.h"
#include "operation/ElementNotifications.h"

GSErrCode ElementEventHandler(const API_NotifyElementType* elemType)
{
    return CallFromHost(GSErrCode(NoError), [elemType] {
        if (elemType != nullptr)
            HandleElementNotification(*elemType);
        return GSErrCode(NoError);
    });
}
