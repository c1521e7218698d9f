// The host's messages for the palette. The palette itself is not built yet, so
// there is nothing to open, hide or disable; the host is told it is not visible.
#include "Plivet/HostBoundary.h"
#include "Plivet/PaletteIdentity.h"

GSErrCode PaletteAPIControlCallBack(Int32 referenceID, API_PaletteMessageID messageID, long long param)
{
    return CallFromHost([&] {
        if (referenceID != PaletteIdentity::RefId())
            return GSErrCode(NoError);
        if (messageID == APIPalMsg_IsPaletteVisible && param != 0)
            *reinterpret_cast<bool*>(param) = false;
        return GSErrCode(NoError);
    });
}
