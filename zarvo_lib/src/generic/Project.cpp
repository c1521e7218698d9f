/*
 * Forwards project-wide queries to the host: autotexts, project and place information, view
 * options, preferences and module data registration, grouped in nested namespaces. From version 27
 * on each uses a named host function. Older hosts reach most of them through ACAPI_Goodies or
 * ACAPI_Environment with a selector code, and module data through registration functions.
 */
#include "generic/Project.h"

#include "ACAPI_Dispatchers.h"

namespace zarvo::Project {

#if PLIVET_HOST_VERSION >= 27

GSErrCode GetAutoText(GS::Array<GS::ArrayFB<GS::UniString, 3u>>& autotexts, API_AutotextType type)
{
    // The host fills autotexts through its address. type is passed by value here, but by address
    // in the older branch.
    return ACAPI_AutoText_GetAutoTexts(&autotexts, type);
}

namespace ProjectInfo {
GSErrCode Get(API_ProjectInfo& info) { return ACAPI_ProjectOperation_Project(&info); }
GSErrCode GetPlaceSet(API_PlaceInfo* place) { return ACAPI_GeoLocation_GetPlaceSets(place); }
}  // namespace ProjectInfo

namespace ViewOptions {
// The overloads without set pass null for it; with it, the host gets the caller's short by
// address.
GSErrCode Get(API_ViewOptions& options) { return ACAPI_Navigator_GetViewOptions(&options, nullptr); }
GSErrCode Get(API_ViewOptions& options, short& set) { return ACAPI_Navigator_GetViewOptions(&options, &set); }
GSErrCode Set(API_ViewOptions& options) { return ACAPI_Navigator_ChangeViewOptions(&options, nullptr); }
GSErrCode Set(API_ViewOptions& options, short& set) { return ACAPI_Navigator_ChangeViewOptions(&options, &set); }
}  // namespace ViewOptions

namespace Preferences {
GSErrCode Get(void* prefs, API_PrefsTypeID type) { return ACAPI_ProjectSetting_GetPreferences(prefs, type); }
// Fixes the type to APIPrefs_WorkingUnitsID and passes the typed record as the untyped prefs
// buffer.
GSErrCode GetWorkingUnitPreferences(API_WorkingUnitPrefs& prefs)
{
    return ACAPI_ProjectSetting_GetPreferences(&prefs, APIPrefs_WorkingUnitsID);
}
}  // namespace Preferences

namespace ModulData {
GSErrCode Register() { return ACAPI_AddOnIntegration_RegisterModulDataHandler(); }
// The handler receives the command, a name and three module data records: two read-only and one
// writable.
GSErrCode InstallMergeHandler(int (*handler)(API_MDSetCmd, const GS::UniString&, const API_ModulData*,
                                             const API_ModulData*, API_ModulData*))
{
    return ACAPI_AddOnIntegration_InstallModulDataMergeHandler(handler);
}
}  // namespace ModulData

#else

GSErrCode GetAutoText(GS::Array<GS::ArrayFB<GS::UniString, 3u>>& autotexts, API_AutotextType type)
{
    return ACAPI_Goodies('GATS', &autotexts, &type);
}

namespace ProjectInfo {
GSErrCode Get(API_ProjectInfo& info) { return ACAPI_Environment('PROJ', &info); }
GSErrCode GetPlaceSet(API_PlaceInfo* place) { return ACAPI_Environment('GPLA', place); }
}  // namespace ProjectInfo

namespace ViewOptions {
GSErrCode Get(API_ViewOptions& options) { return ACAPI_Environment('GDOP', &options); }
GSErrCode Get(API_ViewOptions& options, short& set) { return ACAPI_Environment('GDOP', &options, &set); }
GSErrCode Set(API_ViewOptions& options) { return ACAPI_Environment('CDOP', &options); }
GSErrCode Set(API_ViewOptions& options, short& set) { return ACAPI_Environment('CDOP', &options, &set); }
}  // namespace ViewOptions

namespace Preferences {
// The type is passed by the address of this function's copy, since the dispatcher takes only
// pointers.
GSErrCode Get(void* prefs, API_PrefsTypeID type) { return ACAPI_Environment('GPRF', prefs, &type); }
// A null type asks these hosts for the working units.
GSErrCode GetWorkingUnitPreferences(API_WorkingUnitPrefs& prefs) { return ACAPI_Environment('GPRF', &prefs); }
}  // namespace Preferences

namespace ModulData {
GSErrCode Register() { return ACAPI_Register_ModulDataHandler(); }
GSErrCode InstallMergeHandler(int (*handler)(API_MDSetCmd, const GS::UniString&, const API_ModulData*,
                                             const API_ModulData*, API_ModulData*))
{
    return ACAPI_Install_ModulDataMergeHandler(handler);
}
}  // namespace ModulData

#endif

}  // namespace zarvo::Project
