/*
 * Dispatches the add-on's menu items: the handler wraps the chosen item in one undoable host
 * command, and the item loads the library and shows the palette, opens the user guide or shows the
 * about box.
 */
#include "Plivet/MenuCommands.h"

#include "BrowserUtils.h"
#include "DG.hpp"
#include "Plivet/AboutBox.h"
#include "Plivet/HostBoundary.h"
#include "Resources/ResourceIds.h"
#include "operation/LibraryLoading.h"
#include "palette/PlivetPalette.h"

namespace {

void RunMenuItem(Int32 item)
{
    switch (item) {
        case PlivetRes::MenuShowPalette:
            Do_Load_Library(false);
            Do_Palette();
            break;
        case PlivetRes::MenuUserGuide:
            Do_ReadManual();
            break;
        case PlivetRes::MenuAbout:
            Do_About();
            break;
        default:
            break;
    }
}

}  // namespace

GS::UniString UserGuideAddress() { return GS::UniString("https://www.zarvo.example/plivet_userguide"); }

void Do_ReadManual() { zarvo::OpenBrowser(UserGuideAddress()); }

void Do_Palette()
{
    // The instance is fetched and checked again: when creation leaves no palette, nothing is
    // shown.
    PlivetPalette::CreateInstance();
    if (PlivetPalette* palette = PlivetPalette::GetInstance())
        palette->ShowToUser();
}

GSErrCode ZarvoPlivet(const API_MenuParams* menuParams)
{
    return CallFromHost([&] {
        DGResetDialogRectangles();
        // Without menu parameters the item is 0, which the switch ignores, though the undoable
        // command still runs.
        const Int32 item = menuParams != nullptr ? menuParams->menuItemRef.itemIndex : 0;
        // The command keeps what it did, unless it throws: then nothing stays.
        return RunUndoableCommand("Plivet API Function", [item] { RunMenuItem(item); });
    });
}
