/*
 * Simulates environment settings: the active toolbox item, 3D window, style and projection,
 * rendering size and background, structure display, special folders, application info and add-on
 * preferences. Settings that belong to the project live in EnvironmentPart, reached through
 * Store(), so they follow whichever project is current. Folders and preferences live in a
 * process-wide AppState that a reset hook clears and tests fill through the Environment functions.
 * Each Op checks its arguments, then reads or writes one of these stores; dispatch codes under
 * "ACAPI_Environment" or, when PLIVET_HOST_VERSION is 27 or more, named functions that call
 * sim::Enter first lead to them.
 */
#include "ACAPI_Environment.h"
#include "APIdefs_Errors.h"
#include "sim/Dispatch.hpp"
#include "sim/Elements.hpp"
#include "sim/Environment.hpp"
#include "sim/Journal.hpp"
#include "sim/Notifications.hpp"
#include "sim/Project.hpp"
#include "sim/Sim.hpp"

#include <cmath>
#include <cstring>
#include <map>

namespace sim {
namespace {

// Settings kept with the project, so undo brings them back as well.
struct EnvironmentPart : CopyablePart<EnvironmentPart> {
    API_ToolBoxItem tool{};  // zero: the arrow
    // Defaults a fresh project starts with; the getters return them until a matching change call
    // stores a new record.
    API_3DWindowInfo window3D{800, 600, false};
    API_3DStyle style3D{API_Engine_OpenGL, false, false, {1.0, 1.0, 1.0}};
    API_3DProjectionInfo projection{true, 0.0, 1.0, 0.0, {10.0, -10.0, 5.0}, {0.0, 0.0, 0.0}};
    API_RendSize rendSize{1024, 768};
    API_RendBkgColor rendBkg{{1.0, 1.0, 1.0}};
    API_UIStructureDisplay structure{API_EntireStructure};
    bool FeedsModels() const override { return false; }
};

// Resolves the current project on every call, so settings follow a project switch rather than
// staying with the one first used.
EnvironmentPart& Store() { return CurrentProject().Part<EnvironmentPart>(); }

// The blob PreferencesOp hands back; SetAddOnPreferences fills it.
struct Preferences {
    Int32 version = 0;
    std::vector<char> data;
    unsigned short platformSign = 0;
};

struct AppState {
    // Keyed by the folder ID as an integer; IDs without an entry fall back to a default path in
    // SpecFolderOp.
    std::map<Int32, std::string> folders;
    Preferences preferences;
};

AppState& App()
{
    // Allocated once and never deleted, so the state outlives static destruction.
    static auto* state = new AppState;
    return *state;
}

const bool resetHook = [] {
    // Reset clears folders and preferences only; the project-held settings are not touched here.
    RegisterResetHook([] { App() = AppState{}; });
    return true;
}();

// The tool types SetToolOp accepts; any other value makes it fail with APIERR_BADPARS.
bool KnownType(Int32 type)
{
    switch (type) {
        case API_ZombieElemID: case API_WallID: case API_ColumnID: case API_BeamID: case API_WindowID:
        case API_DoorID: case API_ObjectID: case API_LampID: case API_SlabID: case API_RoofID:
        case API_MeshID: case API_ZoneID: case API_MorphID: case API_OpeningID:
            return true;
    }
    return false;
}

// Read as a plain integer: the caller's value need not be one of the enumerators.
Int32 ToolType(const API_ToolBoxItem& item)
{
    // Copies the raw bits because the type field has a different name depending on
    // PLIVET_HOST_VERSION.
    Int32 type = 0;
#if PLIVET_HOST_VERSION >= 26
    std::memcpy(&type, &item.type.typeID, sizeof type);
#else
    std::memcpy(&type, &item.typeID, sizeof type);
#endif
    return type;
}

// Copies the whole stored item, so the caller sees every field, not just the type.
GSErrCode GetToolOp(API_ToolBoxItem* item)
{
    if (item == nullptr)
        return APIERR_BADPARS;
    *item = Store().tool;
    return NoError;
}

// The change test compares every byte of the old and new items. The new item is stored before the
// notification goes out, so a listener that calls ActiveTool sees it, and setting the same item
// twice notifies only once.
GSErrCode SetToolOp(API_ToolBoxItem* item)
{
    if (item == nullptr || !KnownType(ToolType(*item)))
        return APIERR_BADPARS;
    const bool changed = std::memcmp(&Store().tool, item, sizeof *item) != 0;
    Store().tool = *item;
    if (changed)
        Notifications::ToolChanged(*item);
    return NoError;
}

GSErrCode SpecFolderOp(API_SpecFolderID* id, IO::Location* location)
{
    // The ID must lie in the inclusive range from API_ApplicationFolderID to
    // API_DefaultLibraryFolderID.
    if (id == nullptr || location == nullptr || *id < API_ApplicationFolderID || *id > API_DefaultLibraryFolderID)
        return APIERR_BADPARS;
    auto it = App().folders.find(Int32(*id));
    // A path set through SetSpecialFolder wins; otherwise a default path is built from the ID
    // number, so ID 3 gives one ending in "folder3".
    std::string path = it != App().folders.end() ? it->second : "/tmp/plivet-sim/folder" + std::to_string(Int32(*id));
    *location = IO::Location(path.c_str());
    return NoError;
}

// Shared by every getter: a null output is rejected, otherwise the whole stored record is copied.
template <typename T>
GSErrCode GetRecord(T* out, const T& stored)
{
    if (out == nullptr)
        return APIERR_BADPARS;
    *out = stored;
    return NoError;
}

GSErrCode ChangeWindowOp(API_3DWindowInfo* info)
{
    // Both sizes must be positive; the rest of the record is stored unchecked.
    if (info == nullptr || info->hSize <= 0 || info->vSize <= 0)
        return APIERR_BADPARS;
    Store().window3D = *info;
    return NoError;
}

GSErrCode ChangeStyleOp(API_3DStyle* style)
{
    // Only the internal and OpenGL engines are accepted.
    if (style == nullptr || (style->engine != API_Engine_Internal && style->engine != API_Engine_OpenGL))
        return APIERR_BADPARS;
    Store().style3D = *style;
    return NoError;
}

GSErrCode ChangeProjectionOp(API_3DProjectionInfo* info)
{
    // The view cone must lie strictly between 0 and pi: pi/2 passes while 0 and pi fail, and so
    // does NaN, since every comparison with it is false. Other fields are not checked.
    if (info == nullptr || !(info->viewCone > 0.0 && info->viewCone < M_PI))
        return APIERR_BADPARS;
    Store().projection = *info;
    return NoError;
}

// Only unnamed settings exist, so any non-empty scene name gives APIERR_BADNAME. sets must point
// to the record that matches type; types other than size and background give APIERR_BADPARS.
GSErrCode GetRenderingOp(void* sets, API_RendSetTypeID type, const GS::UniString* sceneName)
{
    if (sets == nullptr)
        return APIERR_BADPARS;
    if (sceneName != nullptr && !sceneName->IsEmpty())
        return APIERR_BADNAME;
    switch (type) {
        case APIRendSet_SizeID:
            *static_cast<API_RendSize*>(sets) = Store().rendSize;
            return NoError;
        case APIRendSet_BkgColorID:
            *static_cast<API_RendBkgColor*>(sets) = Store().rendBkg;
            return NoError;
    }
    return APIERR_BADPARS;
}

GSErrCode ChangeRenderingOp(void* sets, API_RendSetTypeID type)
{
    if (sets == nullptr)
        return APIERR_BADPARS;
    switch (type) {
        // Both sizes must be positive; the background colour below is stored without checks.
        case APIRendSet_SizeID: {
            const auto& size = *static_cast<const API_RendSize*>(sets);
            if (size.hSize <= 0 || size.vSize <= 0)
                return APIERR_BADPARS;
            Store().rendSize = size;
            return NoError;
        }
        case APIRendSet_BkgColorID:
            Store().rendBkg = *static_cast<const API_RendBkgColor*>(sets);
            return NoError;
    }
    return APIERR_BADPARS;
}

GSErrCode ChangeStructureOp(API_UIStructureDisplay* display)
{
    if (display == nullptr)
        return APIERR_BADPARS;
    Int32 value = 0;
    // Read as a raw integer like ToolType; any value from API_EntireStructure to
    // API_CoreOfLoadBearingOnly inclusive is taken as valid.
    std::memcpy(&value, &display->structureDisplay, sizeof value);
    if (value < API_EntireStructure || value > API_CoreOfLoadBearingOnly)
        return APIERR_BADPARS;
    Store().structure = *display;
    return NoError;
}

GSErrCode ApplicationOp(API_ServerApplicationInfo* info)
{
    if (info == nullptr)
        return APIERR_BADPARS;
    // The build number is 4000 plus PLIVET_HOST_VERSION, so 27 gives 4027; fields not set here are
    // left as the caller had them.
    info->mainVersion = PLIVET_HOST_VERSION;
    info->releaseVersion = 0;
    info->buildNum = 4000 + PLIVET_HOST_VERSION;
    info->language = "INT";
    return NoError;
}

// Two-call pattern: a null data pointer only reports the stored size in nByte. Otherwise it copies
// the smaller of *nByte and the stored size, with negative requests treated as 0, and writes back
// the count copied: 100 stored with *nByte 40 copies 40. platformSign is optional.
GSErrCode PreferencesOp(Int32* version, Int32* nByte, void* data, unsigned short* platformSign)
{
    if (version == nullptr || nByte == nullptr)
        return APIERR_BADPARS;
    const Preferences& prefs = App().preferences;
    *version = prefs.version;
    if (platformSign != nullptr)
        *platformSign = prefs.platformSign;
    if (data == nullptr) {
        *nByte = Int32(prefs.data.size());
        return NoError;
    }
    Int32 n = std::max(0, std::min(*nByte, Int32(prefs.data.size())));
    if (n > 0)
        std::memcpy(data, prefs.data.data(), size_t(n));
    *nByte = n;
    return NoError;
}

#if PLIVET_HOST_VERSION <= 26
void Serve(UInt32 code, DispatchHandler handler) { RegisterDispatch("ACAPI_Environment", code, std::move(handler)); }

const bool registered = [] {
    Serve(FourCC("GTBX"), [](void* p1, void*, void*, void*, void*) { return GetToolOp(static_cast<API_ToolBoxItem*>(p1)); });
    Serve(FourCC("STBX"), [](void* p1, void*, void*, void*, void*) { return SetToolOp(static_cast<API_ToolBoxItem*>(p1)); });
    Serve(FourCC("GSPF"), [](void* p1, void* p2, void*, void*, void*) {
        return SpecFolderOp(static_cast<API_SpecFolderID*>(p1), static_cast<IO::Location*>(p2));
    });
    Serve(FourCC("GW3D"), [](void* p1, void*, void*, void*, void*) {
        return GetRecord(static_cast<API_3DWindowInfo*>(p1), Store().window3D);
    });
    Serve(FourCC("CW3D"), [](void* p1, void*, void*, void*, void*) { return ChangeWindowOp(static_cast<API_3DWindowInfo*>(p1)); });
    Serve(FourCC("GD3S"), [](void* p1, void*, void*, void*, void*) {
        return GetRecord(static_cast<API_3DStyle*>(p1), Store().style3D);
    });
    Serve(FourCC("CD3S"), [](void* p1, void*, void*, void*, void*) { return ChangeStyleOp(static_cast<API_3DStyle*>(p1)); });
    Serve(FourCC("GP3D"), [](void* p1, void*, void*, void*, void*) {
        return GetRecord(static_cast<API_3DProjectionInfo*>(p1), Store().projection);
    });
    Serve(FourCC("CP3D"), [](void* p1, void*, void*, void*, void*) {
        return ChangeProjectionOp(static_cast<API_3DProjectionInfo*>(p1));
    });
    Serve(FourCC("GREN"), [](void* p1, void* p2, void* p3, void*, void*) {
        // The rendering handlers dereference p2 for the settings type, so they check it here; p1
        // is checked inside the Op.
        if (p2 == nullptr)
            return APIERR_BADPARS;
        return GetRenderingOp(p1, *static_cast<API_RendSetTypeID*>(p2), static_cast<const GS::UniString*>(p3));
    });
    Serve(FourCC("CREN"), [](void* p1, void* p2, void*, void*, void*) {
        if (p2 == nullptr)
            return APIERR_BADPARS;
        return ChangeRenderingOp(p1, *static_cast<API_RendSetTypeID*>(p2));
    });
    Serve(FourCC("GSTD"), [](void* p1, void*, void*, void*, void*) {
        return GetRecord(static_cast<API_UIStructureDisplay*>(p1), Store().structure);
    });
    Serve(FourCC("CSTD"), [](void* p1, void*, void*, void*, void*) {
        return ChangeStructureOp(static_cast<API_UIStructureDisplay*>(p1));
    });
    Serve(FourCC("APPL"), [](void* p1, void*, void*, void*, void*) {
        return ApplicationOp(static_cast<API_ServerApplicationInfo*>(p1));
    });
    return true;
}();
#endif

}  // namespace

namespace Environment {

API_ToolBoxItem ActiveTool() { return Store().tool; }

// No range check here: an out-of-range ID is stored, but SpecFolderOp rejects such IDs before it
// looks them up.
void SetSpecialFolder(API_SpecFolderID id, const std::string& path) { App().folders[Int32(id)] = path; }

void SetAddOnPreferences(Int32 version, const std::vector<char>& data, unsigned short platformSign)
{
    App().preferences = Preferences{version, data, platformSign};
}

}  // namespace Environment
}  // namespace sim

#if PLIVET_HOST_VERSION >= 27
GSErrCode ACAPI_Toolbox_GetToolBoxMode(API_ToolBoxItem* toolBoxItem)
{
    if (GSErrCode err = sim::Enter("ACAPI_Toolbox_GetToolBoxMode"))
        return err;
    return sim::GetToolOp(toolBoxItem);
}

GSErrCode ACAPI_Toolbox_SetToolBoxMode(API_ToolBoxItem* toolBoxItem)
{
    if (GSErrCode err = sim::Enter("ACAPI_Toolbox_SetToolBoxMode"))
        return err;
    return sim::SetToolOp(toolBoxItem);
}

GSErrCode ACAPI_ProjectSettings_GetSpecFolder(API_SpecFolderID* specID, IO::Location* location)
{
    if (GSErrCode err = sim::Enter("ACAPI_ProjectSettings_GetSpecFolder"))
        return err;
    return sim::SpecFolderOp(specID, location);
}

GSErrCode ACAPI_View_Get3DWindowSets(API_3DWindowInfo* windowInfo)
{
    if (GSErrCode err = sim::Enter("ACAPI_View_Get3DWindowSets"))
        return err;
    return sim::GetRecord(windowInfo, sim::Store().window3D);
}

GSErrCode ACAPI_View_Change3DWindowSets(API_3DWindowInfo* windowInfo)
{
    if (GSErrCode err = sim::Enter("ACAPI_View_Change3DWindowSets"))
        return err;
    return sim::ChangeWindowOp(windowInfo);
}

GSErrCode ACAPI_View_Get3DStyle(API_3DStyle* style)
{
    if (GSErrCode err = sim::Enter("ACAPI_View_Get3DStyle"))
        return err;
    return sim::GetRecord(style, sim::Store().style3D);
}

GSErrCode ACAPI_View_Change3DStyle(API_3DStyle* style)
{
    if (GSErrCode err = sim::Enter("ACAPI_View_Change3DStyle"))
        return err;
    return sim::ChangeStyleOp(style);
}

GSErrCode ACAPI_View_Get3DProjectionSets(API_3DProjectionInfo* projectionInfo)
{
    if (GSErrCode err = sim::Enter("ACAPI_View_Get3DProjectionSets"))
        return err;
    return sim::GetRecord(projectionInfo, sim::Store().projection);
}

GSErrCode ACAPI_View_Change3DProjectionSets(API_3DProjectionInfo* projectionInfo, bool* switchToPerspective)
{
    if (GSErrCode err = sim::Enter("ACAPI_View_Change3DProjectionSets"))
        return err;
    // Setting isPersp writes into the caller's record before validation, so it stays changed even
    // when ChangeProjectionOp then rejects the view cone.
    if (projectionInfo != nullptr && switchToPerspective != nullptr && *switchToPerspective)
        projectionInfo->isPersp = true;
    return sim::ChangeProjectionOp(projectionInfo);
}

GSErrCode ACAPI_Rendering_GetRenderingSets(void* rendSets, API_RendSetTypeID type, const GS::UniString* sceneName)
{
    if (GSErrCode err = sim::Enter("ACAPI_Rendering_GetRenderingSets"))
        return err;
    return sim::GetRenderingOp(rendSets, type, sceneName);
}

GSErrCode ACAPI_Rendering_ChangeRenderingSets(void* rendSets, API_RendSetTypeID type)
{
    if (GSErrCode err = sim::Enter("ACAPI_Rendering_ChangeRenderingSets"))
        return err;
    return sim::ChangeRenderingOp(rendSets, type);
}

GSErrCode ACAPI_Navigator_GetStructureDisplay(API_UIStructureDisplay* structureDisplay)
{
    if (GSErrCode err = sim::Enter("ACAPI_Navigator_GetStructureDisplay"))
        return err;
    return sim::GetRecord(structureDisplay, sim::Store().structure);
}

GSErrCode ACAPI_Navigator_ChangeStructureDisplay(API_UIStructureDisplay* structureDisplay)
{
    if (GSErrCode err = sim::Enter("ACAPI_Navigator_ChangeStructureDisplay"))
        return err;
    return sim::ChangeStructureOp(structureDisplay);
}

GSErrCode ACAPI_AddOnIdentification_Application(API_ServerApplicationInfo* serverApplicationInfo)
{
    if (GSErrCode err = sim::Enter("ACAPI_AddOnIdentification_Application"))
        return err;
    return sim::ApplicationOp(serverApplicationInfo);
}

GSErrCode ACAPI_Preferences_Platform(Int32* version, Int32* nByte, void* data, unsigned short* platformSign)
{
    if (GSErrCode err = sim::Enter("ACAPI_Preferences_Platform"))
        return err;
    return sim::PreferencesOp(version, nByte, data, platformSign);
}
#else
GSErrCode ACAPI_GetPreferences_Platform(Int32* version, Int32* nByte, void* data, unsigned short* platformSign)
{
    if (GSErrCode err = sim::Enter("ACAPI_GetPreferences_Platform"))
        return err;
    return sim::PreferencesOp(version, nByte, data, platformSign);
}
#endif
