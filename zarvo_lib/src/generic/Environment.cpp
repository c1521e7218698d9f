/*
 * Keeps one signature per host environment call across host versions. With PLIVET_HOST_VERSION 27
 * or above, each wrapper calls the named toolbox, project settings, view, rendering, navigator,
 * add-on identification or preferences function. Below that it calls the environment dispatcher
 * with a four-character selector and untyped pointers. No wrapper checks, converts or retries
 * anything, and the host's error code comes back unchanged. The functions share no state and need
 * no call order; SetToolBoxMode(type) only builds a record and hands it to SetToolBoxMode(item).
 */
#include "generic/Environment.h"

#include "ACAPI_Dispatchers.h"
#include "generic/ElementTypes.h"

#include <cstring>

namespace zarvo::Environment {

GSErrCode GetToolBoxMode(API_ToolBoxItem& item)
{
#if PLIVET_HOST_VERSION >= 27
    return ACAPI_Toolbox_GetToolBoxMode(&item);
#else
    return ACAPI_Environment('GTBX', &item);
#endif
}

GSErrCode SetToolBoxMode(API_ToolBoxItem& item)
{
#if PLIVET_HOST_VERSION >= 27
    return ACAPI_Toolbox_SetToolBoxMode(&item);
#else
    return ACAPI_Environment('STBX', &item);
#endif
}

GSErrCode SetToolBoxMode(API_ElemTypeID type)
{
    API_ToolBoxItem item;
    // Zero-filling leaves every member but the type at 0, so the variation is 0 and no leftover
    // stack bytes reach the host; the cast to void* lets memset take the record.
    std::memset(static_cast<void*>(&item), 0, sizeof item);
    // Goes through ElementTypes so the id lands in whichever member the compiled host version
    // reads.
    zarvo::SetTypeId(item, type);
    return SetToolBoxMode(item);
}

GSErrCode GetSpecialFolder(API_SpecFolderID* id, IO::Location* location)
{
#if PLIVET_HOST_VERSION >= 27
    return ACAPI_ProjectSettings_GetSpecFolder(id, location);
#else
    return ACAPI_Environment('GSPF', id, location);
#endif
}

GSErrCode Get3DWindowSets(API_3DWindowInfo* info)
{
#if PLIVET_HOST_VERSION >= 27
    return ACAPI_View_Get3DWindowSets(info);
#else
    return ACAPI_Environment('GW3D', info);
#endif
}

GSErrCode Change3DWindowSets(API_3DWindowInfo* info)
{
#if PLIVET_HOST_VERSION >= 27
    return ACAPI_View_Change3DWindowSets(info);
#else
    return ACAPI_Environment('CW3D', info);
#endif
}

GSErrCode Get3DStyle(API_3DStyle* style)
{
#if PLIVET_HOST_VERSION >= 27
    return ACAPI_View_Get3DStyle(style);
#else
    return ACAPI_Environment('GD3S', style);
#endif
}

GSErrCode Change3DStyle(API_3DStyle* style)
{
#if PLIVET_HOST_VERSION >= 27
    return ACAPI_View_Change3DStyle(style);
#else
    return ACAPI_Environment('CD3S', style);
#endif
}

GSErrCode Get3DProjectionSets(API_3DProjectionInfo* info)
{
#if PLIVET_HOST_VERSION >= 27
    return ACAPI_View_Get3DProjectionSets(info);
#else
    return ACAPI_Environment('GP3D', info);
#endif
}

GSErrCode Change3DProjectionSets(API_3DProjectionInfo* info)
{
#if PLIVET_HOST_VERSION >= 27
    // The host 27 call takes a second argument, passed as null here; the dispatcher selector has
    // no counterpart to it.
    return ACAPI_View_Change3DProjectionSets(info, nullptr);
#else
    return ACAPI_Environment('CP3D', info);
#endif
}

GSErrCode GetRenderingSets(void* sets, API_RendSetTypeID type, const GS::UniString* sceneName)
{
#if PLIVET_HOST_VERSION >= 27
    return ACAPI_Rendering_GetRenderingSets(sets, type, sceneName);
#else
    // The dispatcher wants non-const pointers, so the type goes by the address of this parameter
    // copy and the scene name has const cast away; a null scene name passes through as null.
    return ACAPI_Environment('GREN', sets, &type, const_cast<GS::UniString*>(sceneName));
#endif
}

GSErrCode ChangeRenderingSets(void* sets, API_RendSetTypeID type)
{
#if PLIVET_HOST_VERSION >= 27
    return ACAPI_Rendering_ChangeRenderingSets(sets, type);
#else
    return ACAPI_Environment('CREN', sets, &type);
#endif
}

GSErrCode GetStructureDisplay(API_UIStructureDisplay* display)
{
#if PLIVET_HOST_VERSION >= 27
    return ACAPI_Navigator_GetStructureDisplay(display);
#else
    return ACAPI_Environment('GSTD', display);
#endif
}

GSErrCode ChangeStructureDisplay(API_UIStructureDisplay* display)
{
#if PLIVET_HOST_VERSION >= 27
    return ACAPI_Navigator_ChangeStructureDisplay(display);
#else
    return ACAPI_Environment('CSTD', display);
#endif
}

GSErrCode GetServerApplicationInfo(API_ServerApplicationInfo& info)
{
#if PLIVET_HOST_VERSION >= 27
    return ACAPI_AddOnIdentification_Application(&info);
#else
    return ACAPI_Environment('APPL', &info);
#endif
}

GSErrCode GetPreferencesPlatform(int* version, int* nByte, void* data, unsigned short* platformSign)
{
#if PLIVET_HOST_VERSION >= 27
    return ACAPI_Preferences_Platform(version, nByte, data, platformSign);
#else
    return ACAPI_GetPreferences_Platform(version, nByte, data, platformSign);
#endif
}

}  // namespace zarvo::Environment
