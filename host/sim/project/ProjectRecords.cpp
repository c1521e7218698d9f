// Project information, place sets, preferences, autotexts and module data:
// recorded only, the simulated host keeps none of them.
#include "ACAPI_Project.h"

#include "ACAPI_Dispatchers.h"
#include "sim/Dispatch.hpp"
#include "sim/Journal.hpp"
#include "sim/ProjectSettings.hpp"
#include "sim/Sim.hpp"

namespace sim::ProjectSettings {
namespace {

// Empty until a preferences request is seen after start-up or a reset.
std::optional<Int32>& LastPrefs()
{
    static auto* last = new std::optional<Int32>;
    return *last;
}

const bool registered = [] {
    // The reset hook forgets the last recorded preferences type.
    RegisterResetHook([] { LastPrefs().reset(); });
#if PLIVET_HOST_VERSION <= 26
    // Recorded only.
    for (UInt32 code : {UInt32('PROJ'), UInt32('GPLA')})
        sim::RegisterDispatch("ACAPI_Environment", code, [](void*, void*, void*, void*, void*) { return NoError; });
    sim::RegisterDispatch("ACAPI_Goodies", 'GATS', [](void*, void*, void*, void*, void*) { return NoError; });
    sim::RegisterDispatch("ACAPI_Environment", 'GPRF', [](void*, void* p2, void*, void*, void*) {
        // Records the type read from the second argument, or -1 when that argument is null, so a
        // call without a type is still visible.
        LastPrefs() = p2 != nullptr ? Int32(*static_cast<API_PrefsTypeID*>(p2)) : -1;
        return NoError;
    });
#endif
    return true;
}();

}  // namespace

std::optional<Int32> LastPreferencesType() { return LastPrefs(); }

#if PLIVET_HOST_VERSION >= 27
// Called by the newer entry point directly, since no dispatch code is involved there.
void NotePreferencesType(API_PrefsTypeID type) { LastPrefs() = Int32(type); }
#endif

}  // namespace sim::ProjectSettings

#if PLIVET_HOST_VERSION >= 27
// Stringizes its argument to name the journal entry, then returns sim::Enter's error or NoError.
// It ends the function it is used in.
#define SIM_RECORD_ONLY(name)                 \
    if (GSErrCode err = sim::Enter(#name))    \
        return err;                           \
    return NoError;

GSErrCode ACAPI_ProjectOperation_Project(API_ProjectInfo*) { SIM_RECORD_ONLY(ACAPI_ProjectOperation_Project) }
GSErrCode ACAPI_GeoLocation_GetPlaceSets(API_PlaceInfo*) { SIM_RECORD_ONLY(ACAPI_GeoLocation_GetPlaceSets) }
// Only the requested type is recorded; the buffer is left untouched.
GSErrCode ACAPI_ProjectSetting_GetPreferences(void*, API_PrefsTypeID prefsType)
{
    if (GSErrCode err = sim::Enter("ACAPI_ProjectSetting_GetPreferences"))
        return err;
    sim::ProjectSettings::NotePreferencesType(prefsType);
    return NoError;
}
GSErrCode ACAPI_AutoText_GetAutoTexts(GS::Array<GS::ArrayFB<GS::UniString, 3>>*, API_AutotextType)
{
    SIM_RECORD_ONLY(ACAPI_AutoText_GetAutoTexts)
}
GSErrCode ACAPI_AddOnIntegration_RegisterModulDataHandler()
{
    SIM_RECORD_ONLY(ACAPI_AddOnIntegration_RegisterModulDataHandler)
}
GSErrCode ACAPI_AddOnIntegration_InstallModulDataMergeHandler(APIModulDataMergeHandlerProc*)
{
    SIM_RECORD_ONLY(ACAPI_AddOnIntegration_InstallModulDataMergeHandler)
}
#else
// Records the call and does nothing more.
GSErrCode ACAPI_Register_ModulDataHandler()
{
    if (GSErrCode err = sim::Enter("ACAPI_Register_ModulDataHandler"))
        return err;
    return NoError;
}
GSErrCode ACAPI_Install_ModulDataMergeHandler(APIModulDataMergeHandlerProc*)
{
    if (GSErrCode err = sim::Enter("ACAPI_Install_ModulDataMergeHandler"))
        return err;
    return NoError;
}
#endif
