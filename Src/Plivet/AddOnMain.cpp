// The add-on's entry points: who it is, what it registers and installs, and
// what it lets go when the host unloads it.
#include "ACAPI_AddOn.h"
#include "ACAPI_Interface.h"
#include "ACAPI_Notification.h"
#include "ACAPI_Report.h"
#include "ErrorNames.h"
#include "generic/Interface.h"
#include "generic/LibraryPart.h"
#include "generic/Notification.h"
#include "Plivet/HostBoundary.h"
#include "Plivet/HostEventHandlers.h"
#include "Plivet/MenuCommands.h"
#include "Plivet/PaletteIdentity.h"
#include "Resources/ResourceIds.h"
#include "operation/LibraryLoading.h"

namespace {

constexpr APIMenuCodeID SecondMenuPosition = 12;
constexpr GSFlags PaletteControlFlags = 0x97;

// A tool-box item naming an element type, every other field zero.
API_ToolBoxItem ToolBoxItemOf(API_ElemTypeID type)
{
    API_ToolBoxItem item{};
#if PLIVET_HOST_VERSION >= 26
    item.type.typeID = type;
#else
    item.typeID = type;
#endif
    return item;
}

// A menu that is missing after start-up should not be a mystery: the report
// window says why (without an alert, which would hold up the host's start).
void ReportStartUpFailure(const char* what, GSErrCode err)
{
    if (err != NoError)
        ACAPI_WriteReport("Plivet: %s: %s", false, what, zarvo::ErrToString(err));
}

}  // namespace

API_AddonType CheckEnvironment(API_EnvirParams* envir)
{
    return CallFromHost(APIAddon_Preload, [&] {
        if (envir != nullptr) {
            // A failed read leaves the field as the host gave it.
            const GSResModule module = ACAPI_GetOwnResModule();
            RSGetIndString(&envir->addOnInfo.name, PlivetRes::AddOnInfoStrings, 1, module);
            RSGetIndString(&envir->addOnInfo.description, PlivetRes::AddOnInfoStrings, 2, module);
        }
        return APIAddon_Preload;
    });
}

GSErrCode RegisterInterface()
{
    return CallFromHost([] {
        // Without its menus the add-on still runs; the host decides on the library.
        ReportStartUpFailure("menu 32700 could not be registered",
                             zarvo::Interface::RegisterMenu(PlivetRes::MainMenu, 0, MenuCode_UserDef, 0));
        ReportStartUpFailure(
            "menu 32710 could not be registered",
            zarvo::Interface::RegisterMenu(PlivetRes::SecondMenu, PlivetRes::SecondMenu, SecondMenuPosition, 0));
        return zarvo::LibraryPart::RegisterBuiltInLibrary();
    });
}

GSErrCode Initialize()
{
    return CallFromHost([] {
        // Only the palette's registration decides the result.
        ACAPI_KeepInMemory(true);
        ReportStartUpFailure("the handler of menu 32700 could not be installed",
                             zarvo::Interface::InstallMenuHandler(PlivetRes::MainMenu, ZarvoPlivet));
        zarvo::Notification::CatchElementChange(ElementEventHandler);
        zarvo::Notification::CatchProjectEvent(APINotify_All, NotificationHandler);
        const API_ToolBoxItem wall = ToolBoxItemOf(API_WallID);
        zarvo::Notification::CatchNewElement(&wall, ElementEventHandler);
        const API_ToolBoxItem opening = ToolBoxItemOf(API_OpeningID);
        zarvo::Notification::CatchNewElement(&opening, ElementEventHandler);
        zarvo::Notification::CatchSelectionChange(SelectionChangeHandler);
        const GSErrCode registered = ACAPI_RegisterModelessWindow(PaletteIdentity::RefId(), PaletteAPIControlCallBack,
                                                                  PaletteControlFlags, PaletteIdentity::Guid());
        // A texture folder counts as the user's only once chosen in this session.
        SetByUser(false);
        return registered;
    });
}

GSErrCode FreeData()
{
    return CallFromHost([] {
        ACAPI_UnregisterModelessWindow(PaletteIdentity::RefId());
        return GSErrCode(NoError);
    });
}
