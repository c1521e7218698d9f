/*
 * Answers project events with NoError alone and passes each selection change to the palette when
 * one exists.
 */
#include "Plivet/HostEventHandlers.h"

#include "Plivet/HostBoundary.h"
#include "palette/PlivetPalette.h"

GSErrCode NotificationHandler(API_NotifyEventID, Int32) { return NoError; }

GSErrCode SelectionChangeHandler(const API_Neig*)
{
    return CallFromHost(GSErrCode(NoError), [] {
        if (PlivetPalette* palette = PlivetPalette::GetInstance())
            palette->CheckSelectedElements();
        return GSErrCode(NoError);
    });
}
