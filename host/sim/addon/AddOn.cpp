/*
 * Keeps the simulated host's record of the loaded add-on in one State: its resource module and
 * location, its keep-in-memory flag, its palettes and the exceptions that escaped it. The ACAPI
 * functions at the end are the add-on's calls into the host. Each first passes sim::Enter, then
 * reads or changes that State. Host calls into the add-on go through CallIntoAddOn, which catches
 * anything thrown and runs the entry hook on the outermost call only.
 */
#include "ACAPI_AddOn.h"
#include "sim/AddOn.hpp"
#include "sim/Journal.hpp"
#include "sim/Sim.hpp"

#if __has_include("IO.hpp")
#include "IO.hpp"
#define PLIVET_SIM_HAS_IO 1
#endif

#include <exception>

namespace sim::AddOn {
namespace {

struct State {
    GSResModule ownModule = InvalidResModule;
    std::string ownLocation;
    bool keptInMemory = false;
    std::vector<Palette> palettes;
    std::vector<Escape> escapes;
    std::vector<std::function<void()>> unloadHooks;
    int running = 0;  // nesting of CallIntoAddOn
};

std::function<void()>& EntryHook()
{
    // Allocated once and never freed, like State below, so it stays valid however late another
    // static object uses it.
    static auto* hook = new std::function<void()>;
    return *hook;
}

State& S()
{
    static State* state = new State;
    return *state;
}

const bool registered = [] {
    // A reset clears the flag, the palettes and the escapes. It leaves the identity, the unload
    // hooks and the nesting count as they are.
    RegisterResetHook([] {
        S().keptInMemory = false;
        S().palettes.clear();
        S().escapes.clear();
    });
    return true;
}();

}  // namespace

void SetOwnResModule(GSResModule module) { S().ownModule = module; }
GSResModule OwnResModule() { return S().ownModule; }
void SetOwnLocation(const std::string& path) { S().ownLocation = path; }
const std::string& OwnLocation() { return S().ownLocation; }

void ClearIdentity()
{
    S().ownModule = InvalidResModule;
    S().ownLocation.clear();
}

bool KeptInMemory() { return S().keptInMemory; }

const std::vector<Palette>& Palettes() { return S().palettes; }

const Palette* FindPalette(Int32 referenceID)
{
    for (const auto& p : S().palettes)
        if (p.referenceID == referenceID)
            return &p;
    return nullptr;
}

GSErrCode SendPaletteMessage(Int32 referenceID, API_PaletteMessageID message, long long param)
{
    const Palette* palette = FindPalette(referenceID);
    if (palette == nullptr)
        return APIERR_WINDNOTEXIST;
    // Copy: the callback may unregister its own palette.
    APIPaletteControlCallBackProc* callback = palette->callback;
    // Stays APIERR_GENERAL when the callback throws, because the assignment inside the lambda
    // never runs.
    GSErrCode result = APIERR_GENERAL;
    CallIntoAddOn("palette control callback", [&] { result = callback(referenceID, message, param); });
    return result;
}

std::optional<bool> AskPaletteVisible(Int32 referenceID)
{
    bool visible = false;
    // The address of visible travels as the message parameter for the callback to fill.
    if (SendPaletteMessage(referenceID, APIPalMsg_IsPaletteVisible, reinterpret_cast<long long>(&visible)) !=
        NoError)
        return std::nullopt;
    return visible;
}

void RecordEscape(const std::string& where, const std::string& what) { S().escapes.push_back(Escape{where, what}); }
const std::vector<Escape>& Escapes() { return S().escapes; }

bool CallIntoAddOn(const char* where, const std::function<void()>& call)
{
    // The hook runs only when no call into the add-on is already under way, so nested calls do not
    // fire it again.
    if (S().running == 0 && EntryHook())
        EntryHook()();
    // The guard lowers the count again however call ends, whether it returns or throws.
    struct Inside {
        Inside() { ++S().running; }
        ~Inside() { --S().running; }
    } inside;
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        RecordEscape(where, e.what());
    } catch (...) {
        RecordEscape(where, "unknown exception");
    }
    return false;
}

bool Running() { return S().running > 0; }

void SetEntryHook(std::function<void()> hook) { EntryHook() = std::move(hook); }

void RegisterUnloadHook(std::function<void()> hook) { S().unloadHooks.push_back(std::move(hook)); }

void Unloaded()
{
    S().palettes.clear();
    S().keptInMemory = false;
    // Escapes are kept, so they can still be read after the add-on is gone.
    for (auto& hook : S().unloadHooks)
        hook();
}

}  // namespace sim::AddOn

using sim::AddOn::S;

GSResModule ACAPI_GetOwnResModule()
{
    if (sim::Enter("ACAPI_GetOwnResModule") != NoError)
        return InvalidResModule;
    return S().ownModule;
}

GSErrCode ACAPI_KeepInMemory(bool keepIt)
{
    if (GSErrCode err = sim::Enter("ACAPI_KeepInMemory"))
        return err;
    S().keptInMemory = keepIt;
    return NoError;
}

GSErrCode ACAPI_GetOwnLocation(IO::Location* ownFileLoc)
{
    if (GSErrCode err = sim::Enter("ACAPI_GetOwnLocation"))
        return err;
    if (ownFileLoc == nullptr)
        return APIERR_BADPARS;
#ifdef PLIVET_SIM_HAS_IO
    if (S().ownLocation.empty())
        return APIERR_GENERAL;
    *ownFileLoc = IO::Location(S().ownLocation.c_str());
    return NoError;
#else
    return APIERR_NOTSUPPORTED;
#endif
}

GSErrCode ACAPI_RegisterModelessWindow(Int32 referenceID, APIPaletteControlCallBackProc* callBackProc,
                                       GSFlags controlFlags, const GS::Guid& paletteGuid)
{
    if (GSErrCode err = sim::Enter("ACAPI_RegisterModelessWindow"))
        return err;
    if (callBackProc == nullptr)
        return APIERR_BADPARS;
    // A palette is refused when either its ID or its guid is already registered.
    for (const auto& p : S().palettes)
        if (p.referenceID == referenceID || p.guid == paletteGuid)
            return APIERR_WINDEXIST;
    S().palettes.push_back(sim::AddOn::Palette{referenceID, callBackProc, controlFlags, paletteGuid});
    return NoError;
}

GSErrCode ACAPI_UnregisterModelessWindow(Int32 referenceID)
{
    if (GSErrCode err = sim::Enter("ACAPI_UnregisterModelessWindow"))
        return err;
    auto& palettes = S().palettes;
    // Only the first palette with the ID is removed; registration keeps IDs unique.
    for (auto it = palettes.begin(); it != palettes.end(); ++it)
        if (it->referenceID == referenceID) {
            palettes.erase(it);
            return NoError;
        }
    return APIERR_WINDNOTEXIST;
}
