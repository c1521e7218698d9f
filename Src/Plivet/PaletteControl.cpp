// The host's messages for the add-on's palette (reference id
// PlivetPalette::paletteRefId); messages for other ids are ignored.
#include "Plivet/HostBoundary.h"
#include "Plivet/PaletteIdentity.h"
#include "palette/PlivetPalette.h"

namespace {

void ShowIfHidden(PlivetPalette* palette)
{
    if (palette != nullptr && !palette->IsVisible())
        palette->ShowToUser();
}

}  // namespace

GSErrCode PaletteAPIControlCallBack(Int32 referenceID, API_PaletteMessageID messageID, long long param)
{
    return CallFromHost([&] {
        if (referenceID != PlivetPalette::paletteRefId)
            return GSErrCode(NoError);
        PlivetPalette* palette = PlivetPalette::GetInstance();
        switch (messageID) {
            case APIPalMsg_ClosePalette:
                PlivetPalette::CloseInstance();
                break;
            case APIPalMsg_HidePalette_Begin:
                if (palette != nullptr && palette->IsVisible())
                    palette->Hide();
                break;
            case APIPalMsg_HidePalette_End:
                ShowIfHidden(palette);
                break;
            // The period is recorded with or without a palette.
            case APIPalMsg_DisableItems_Begin:
                PlivetPalette::BeginHostDisabling();
                break;
            case APIPalMsg_DisableItems_End:
                PlivetPalette::EndHostDisabling();
                break;
            case APIPalMsg_OpenPalette:
                PlivetPalette::CreateInstance();
                ShowIfHidden(PlivetPalette::GetInstance());
                break;
            case APIPalMsg_IsPaletteVisible:
                // The host passes the address of its answer; without one there is nothing to fill.
                if (param != 0)
                    *reinterpret_cast<bool*>(param) = palette != nullptr && palette->IsVisible();
                break;
            default:
                break;
        }
        return GSErrCode(NoError);
    });
}
