// Menus an add-on registers, and the user choosing their items.
#include "InterfaceState.hpp"

#include "ACAPI_Dispatchers.h"
#include "APIdefs_Errors.h"
#include "sim/AddOn.hpp"
#include "sim/Journal.hpp"
#include "sim/Resources.hpp"

#include <optional>

namespace sim::interface {
namespace {

// Returns the first registration with this resource id. The pointer points into the menus vector,
// so the next push_back in RegisterMenu can invalidate it.
Interface::MenuRegistration* FindMenu(short menuResID)
{
    for (auto& menu : S().menus)
        if (menu.menuResID == menuResID)
            return &menu;
    return nullptr;
}

// The checks run in order: registration phase, then duplicate id, then the resource lookup. A
// refused call records nothing.
GSErrCode RegisterMenu(short menuStrResID, short promptStrResID, APIMenuCodeID menuPosCode, GSFlags menuFlags)
{
    // The host builds its menus while the add-on registers its interface, and only then.
    if (!S().registrationPhase)
        return APIERR_REFUSEDCMD;
    if (FindMenu(menuStrResID) != nullptr)
        return APIERR_NAMEALREADYUSED;
    // The host shows the items of the add-on's menu resource, and only those.
    const std::optional<Resources::Menu> resource = Resources::FindMenu(AddOn::OwnResModule(), menuStrResID);
    if (!resource)
        return APIERR_BADID;
    // The item count comes from the resource, so ChooseMenuItem accepts only indices the resource
    // defines. The handler starts out null.
    S().menus.push_back(
        {menuStrResID, promptStrResID, menuPosCode, menuFlags, nullptr, Int32(resource->items.size())});
    return NoError;
}

// Works only for a menu that is already registered; calling it again replaces the handler.
GSErrCode InstallMenuHandler(short menuStrResID, APIMenuCommandProc* handlerProc)
{
    if (handlerProc == nullptr)
        return APIERR_BADPARS;
    Interface::MenuRegistration* menu = FindMenu(menuStrResID);
    if (menu == nullptr)
        return APIERR_BADID;
    menu->handler = handlerProc;
    return NoError;
}

}  // namespace
}  // namespace sim::interface

namespace sim::Interface {

void SetRegistrationPhase(bool running) { interface::S().registrationPhase = running; }
bool InRegistrationPhase() { return interface::S().registrationPhase; }
const std::vector<MenuRegistration>& Menus() { return interface::S().menus; }

GSErrCode ChooseMenuItem(short menuResID, Int32 itemIndex)
{
    MenuRegistration* menu = interface::FindMenu(menuResID);
    // Item indices start at 1. With itemCount 3, values 1 to 3 pass, and 0 or 4 give APIERR_BADID.
    if (menu == nullptr || itemIndex < 1 || itemIndex > menu->itemCount)
        return APIERR_BADID;
    // A registered menu with no handler installed gives APIERR_GENERAL.
    if (menu->handler == nullptr)
        return APIERR_GENERAL;
    API_MenuParams params{};
    params.menuItemRef.menuResID = menuResID;
    params.menuItemRef.itemIndex = itemIndex;
    APIMenuCommandProc* handler = menu->handler;
    // Stays APIERR_GENERAL unless CallIntoAddOn runs the handler, which then sets it.
    GSErrCode result = APIERR_GENERAL;
    AddOn::CallIntoAddOn("menu handler", [&] { result = handler(&params); });
    return result;
}

}  // namespace sim::Interface

using namespace sim::interface;

#define SIM_ENTER(name)                   \
    if (GSErrCode err = sim::Enter(name)) \
        return err;

#if PLIVET_HOST_VERSION >= 27
GSErrCode ACAPI_MenuItem_RegisterMenu(short menuStrResID, short promptStrResID, APIMenuCodeID menuPosCode,
                                      GSFlags menuFlags)
{
    SIM_ENTER("ACAPI_MenuItem_RegisterMenu");
    return RegisterMenu(menuStrResID, promptStrResID, menuPosCode, menuFlags);
}
GSErrCode ACAPI_MenuItem_InstallMenuHandler(short menuStrResID, APIMenuCommandProc* handlerProc)
{
    SIM_ENTER("ACAPI_MenuItem_InstallMenuHandler");
    return InstallMenuHandler(menuStrResID, handlerProc);
}
// Item texts and flags are recorded only.
GSErrCode ACAPI_MenuItem_GetMenuItemText(const API_MenuItemRef*, char*, GS::UniString*)
{
    SIM_ENTER("ACAPI_MenuItem_GetMenuItemText");
    return NoError;
}
GSErrCode ACAPI_MenuItem_SetMenuItemText(const API_MenuItemRef*, char*, GS::UniString*)
{
    SIM_ENTER("ACAPI_MenuItem_SetMenuItemText");
    return NoError;
}
GSErrCode ACAPI_MenuItem_AddMenuItemText(const API_MenuItemRef*, char*, GS::UniString*)
{
    SIM_ENTER("ACAPI_MenuItem_AddMenuItemText");
    return NoError;
}
GSErrCode ACAPI_MenuItem_GetMenuItemFlags(const API_MenuItemRef*, GSFlags*, GS::UniString*)
{
    SIM_ENTER("ACAPI_MenuItem_GetMenuItemFlags");
    return NoError;
}
GSErrCode ACAPI_MenuItem_SetMenuItemFlags(const API_MenuItemRef*, GSFlags*, GS::UniString*)
{
    SIM_ENTER("ACAPI_MenuItem_SetMenuItemFlags");
    return NoError;
}
#else
GSErrCode ACAPI_Register_Menu(short menuStrResID, short promptStrResID, APIMenuCodeID menuPosCode, GSFlags menuFlags)
{
    SIM_ENTER("ACAPI_Register_Menu");
    return RegisterMenu(menuStrResID, promptStrResID, menuPosCode, menuFlags);
}
GSErrCode ACAPI_Install_MenuHandler(short menuStrResID, APIMenuCommandProc* handlerProc)
{
    SIM_ENTER("ACAPI_Install_MenuHandler");
    return InstallMenuHandler(menuStrResID, handlerProc);
}
#endif
