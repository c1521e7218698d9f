// The loaded add-on as the simulated host sees it: its identity, its resource
// module, its palettes, and exceptions that reached the host from it.
#pragma once

#include "ACAPI_AddOn.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sim::AddOn {

// Set by the loader (or a test that links the add-on directly). Kept by
// sim::Reset, like the add-on's file on disk; ClearIdentity forgets them.
void SetOwnResModule(GSResModule module);
// The module set, as the host knows it (no host call: nothing is journalled).
GSResModule OwnResModule();
void SetOwnLocation(const std::string& path);  // empty: the add-on has no file
const std::string& OwnLocation();
void ClearIdentity();

bool KeptInMemory();

// ---- palettes -----------------------------------------------------------------
struct Palette {
    Int32 referenceID = 0;
    APIPaletteControlCallBackProc* callback = nullptr;
    GSFlags controlFlags = 0;
    GS::Guid guid;
};
const std::vector<Palette>& Palettes();
const Palette* FindPalette(Int32 referenceID);
// The host sends a palette message; returns the callback's result, or
// APIERR_WINDNOTEXIST for an unregistered id. An exception from the callback is
// recorded (see Escapes) and gives APIERR_GENERAL.
GSErrCode SendPaletteMessage(Int32 referenceID, API_PaletteMessageID message, long long param = 0);
// APIPalMsg_IsPaletteVisible: the answer the palette wrote, or nothing when the
// call failed.
std::optional<bool> AskPaletteVisible(Int32 referenceID);

// ---- exceptions that crossed from the add-on into the host ------------------------
struct Escape {
    std::string where;  // the host function or entry point that was running
    std::string what;
};
void RecordEscape(const std::string& where, const std::string& what);
const std::vector<Escape>& Escapes();

// Runs a call into the add-on; an exception is recorded instead of going on.
// Returns false when one was caught. Every call of the host into the add-on's
// code (entry points, handlers, callbacks) goes through here.
bool CallIntoAddOn(const char* where, const std::function<void()>& call);
// Whether add-on code is running: inside a CallIntoAddOn.
bool Running();
// Called before each outermost CallIntoAddOn, while no add-on code runs: the
// failure sweep looks there at what the host itself changed. Empty: none. Not
// cleared by sim::Reset; whoever sets it clears it.
void SetEntryHook(std::function<void()> hook);

// ---- unloading ----------------------------------------------------------------------
// Areas of the host that keep pointers into the add-on (menu handlers,
// notification callbacks) drop them here when the add-on is unloaded.
void RegisterUnloadHook(std::function<void()> hook);
// Called by the loader after FreeData, before the add-on's code goes away.
void Unloaded();

}  // namespace sim::AddOn
