// Names under which the host records the calls these tests inject faults into.
#pragma once

#if PLIVET_HOST_VERSION >= 27
// From host version 27 onwards the calls are recorded under grouped ACAPI_<area>_ names; older
// hosts use the flat names in the other branch.
inline constexpr const char* kRegisterMenu = "ACAPI_MenuItem_RegisterMenu";
inline constexpr const char* kRegisterBuiltInLibrary = "ACAPI_AddOnIntegration_RegisterBuiltInLibrary";
inline constexpr const char* kInstallMenuHandler = "ACAPI_MenuItem_InstallMenuHandler";
// Both branches list the same six calls at the same positions, so a test can index either list and
// get the matching call.
inline constexpr const char* kInitializeRegistrations[] = {
    "ACAPI_KeepInMemory",
    "ACAPI_MenuItem_InstallMenuHandler",
    "ACAPI_Element_InstallElementObserver",
    "ACAPI_ProjectOperation_CatchProjectEvent",
    "ACAPI_Element_CatchNewElement",
    "ACAPI_Notification_CatchSelectionChange",
};
#else
// Names recorded by hosts older than version 27.
inline constexpr const char* kRegisterMenu = "ACAPI_Register_Menu";
inline constexpr const char* kRegisterBuiltInLibrary = "ACAPI_Register_BuiltInLibrary";
inline constexpr const char* kInstallMenuHandler = "ACAPI_Install_MenuHandler";
inline constexpr const char* kInitializeRegistrations[] = {
    "ACAPI_KeepInMemory",
    "ACAPI_Install_MenuHandler",
    "ACAPI_Notify_InstallElementObserver",
    "ACAPI_Notify_CatchProjectEvent",
    "ACAPI_Notify_CatchNewElement",
    "ACAPI_Notify_CatchSelectionChange",
};
#endif
