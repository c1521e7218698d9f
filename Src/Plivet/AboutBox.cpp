/*
 * Builds the about box's version line from fixed text parts and runs the about dialog modally from
 * the add-on's own resource module, with a callback that fills that line when the dialog opens and
 * ends the dialog on its close button.
 */
#include "Plivet/AboutBox.h"

#include "ACAPI_AddOn.h"
#include "Plivet/HostBoundary.h"
#include "Resources/ResourceIds.h"

namespace {

const char* const versionParts[] = {"3", "9", "1", "1"};
const char* const buildDate = "2025-12-09";

}  // namespace

GS::UniString AboutVersionLine()
{
    std::string line = "Version: ";
    // Dots go only between parts, so four parts give three dots and none at the end.
    for (std::size_t i = 0; i < sizeof versionParts / sizeof versionParts[0]; ++i) {
        if (i > 0)
            line += ".";
        line += versionParts[i];
    }
    line += " Date: ";
    line += buildDate;
    return GS::UniString(line);
}

short AboutCallBack(short message, short dialId, short item, DGUserData, DGMessageData)
{
    // When handling a message throws, the answer is 0, the same as for an ignored message.
    return CallFromHost(short(0), [&]() -> short {
        switch (message) {
            case DG_MSG_INIT:
                DGSetItemText(dialId, PlivetRes::AboutVersionText, AboutVersionLine());
                return 0;
            case DG_MSG_CLICK:
                return item == PlivetRes::AboutCloseButton ? 1 : 0;
            default:
                return 0;
        }
    });
}

short Do_About()
{
    GSResModule module = ACAPI_GetOwnResModule();
    return DGModalDialog(module, PlivetRes::AboutDialog, module, AboutCallBack, 0);
}
