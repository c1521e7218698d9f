// The add-on's side of the host: its identity, its entry points, its resources,
// and the registration of its modeless windows (palettes).
#pragma once

#include "APIdefs_Errors.h"
#include "GSRoot.hpp"
#include "RS.hpp"

namespace IO {
class Location;
}

// ---- entry points -------------------------------------------------------------------

// How the add-on asks to be loaded; CheckEnvironment's answer.
enum API_AddonType : Int32 {
    APIAddon_DontRegister = 0,  // do not load the add-on at all
    APIAddon_Normal = 1,        // load it when one of its commands is used
    APIAddon_Preload = 2,       // load it when the host starts
};

struct API_AddOnInfo {
    GS::UniString name;         // shown in the host's add-on manager
    GS::UniString description;
};

// Given to CheckEnvironment: the host fills hostVersion, the add-on fills addOnInfo.
struct API_EnvirParams {
    Int32 hostVersion;  // the host's main version, 23 to 29
    API_AddOnInfo addOnInfo;
};

#define API_ADDON_EXPORT __attribute__((visibility("default")))

// Defined by the add-on. The host calls the first three in this order at start-up
// and FreeData when it unloads the add-on.
API_ADDON_EXPORT API_AddonType CheckEnvironment(API_EnvirParams* envir);
API_ADDON_EXPORT GSErrCode RegisterInterface();
API_ADDON_EXPORT GSErrCode Initialize();
API_ADDON_EXPORT GSErrCode FreeData();

// Defined by the add-on's compiled resource file.
const RSResourceFile& AddOnResourceFile();

// ---- loading handshake (the development kit's) ----------------------------------------

// Changes whenever the records below or the host's API change; the host and the
// add-on must have been built for the same version.
constexpr UInt32 API_AddOnInterfaceVersion = 0x00010000u | UInt32(PLIVET_HOST_VERSION);

struct API_AddOnExports {
    API_AddonType (*checkEnvironment)(API_EnvirParams*);
    GSErrCode (*registerInterface)();
    GSErrCode (*initialize)();
    GSErrCode (*freeData)();
    const RSResourceFile* resources;  // lives as long as the add-on is loaded
};

struct API_HostImports {
    Int32 hostVersion;  // 23 to 29
};

// Exported by every add-on through the development kit. Both return
// APIERR_BADPARS for a null record and APIERR_NOTSUPPORTED when the interface or
// host version differs from the add-on's own; the record is then left unchanged.
extern "C" API_ADDON_EXPORT GSErrCode GetExportedFuncAddrs(UInt32 interfaceVersion, API_AddOnExports* exports);
extern "C" API_ADDON_EXPORT GSErrCode SetImportedFuncAddrs(UInt32 interfaceVersion, const API_HostImports* imports);

// Defined by the development kit beside the two functions above. The add-on's
// file of entry points states API_LINK_DEVKIT once, so that the linker keeps the
// handshake in the add-on file (nothing else in the add-on refers to it).
extern "C" const char ACAPI_DevKitVersionText[];
#define API_LINK_DEVKIT __attribute__((used)) static const char* const apiDevKitLink = ACAPI_DevKitVersionText;

// ---- host functions ----------------------------------------------------------------------

// The calling add-on's resource module; InvalidResModule when it has none.
GSResModule ACAPI_GetOwnResModule();
// Item `index` (1-based) of string list resID into *str. False (and *str left as
// it was) when the string is missing or str is null.
bool ACAPI_Resource_GetLocUStr(GS::UniString* str, GSResID resID, Int32 index, GSResModule resModule);
// The same into a buffer of `capacity` UTF-16 units including the terminating
// zero. False, with an empty buffer, when the string is missing or does not fit.
bool ACAPI_Resource_GetLocUStr(GS::UniChar* buffer, USize capacity, GSResID resID, Int32 index,
                               GSResModule resModule);
// The same as UTF-8 into a buffer of `capacity` bytes including the terminating zero.
bool ACAPI_Resource_GetLocStr(char* buffer, USize capacity, GSResID resID, Int32 index, GSResModule resModule);

// Keeps the add-on loaded between its commands.
GSErrCode ACAPI_KeepInMemory(bool keepIt);
// The add-on file's location (the caller owns the object it passes).
GSErrCode ACAPI_GetOwnLocation(IO::Location* ownFileLoc);

// ---- modeless windows ------------------------------------------------------------------

// What the host tells a registered palette.
enum API_PaletteMessageID : Int32 {
    APIPalMsg_ClosePalette = 1,         // the host closes the palette
    APIPalMsg_HidePalette_Begin = 2,    // the host begins hiding palettes
    APIPalMsg_HidePalette_End = 3,      // the host ends hiding palettes
    APIPalMsg_DisableItems_Begin = 4,   // the host begins disabling palette items
    APIPalMsg_DisableItems_End = 5,     // the host ends disabling palette items
    APIPalMsg_OpenPalette = 6,          // the host opens the palette
    APIPalMsg_IsPaletteVisible = 7,     // param points to a bool to fill
};

// param: message data; for APIPalMsg_IsPaletteVisible the address of a bool.
typedef GSErrCode APIPaletteControlCallBackProc(Int32 referenceID, API_PaletteMessageID messageID, long long param);

// Registers a palette under its reference id. APIERR_BADPARS for a null callback,
// APIERR_WINDEXIST when the reference id or the GUID is registered already.
GSErrCode ACAPI_RegisterModelessWindow(Int32 referenceID, APIPaletteControlCallBackProc* callBackProc,
                                       GSFlags controlFlags, const GS::Guid& paletteGuid);
// APIERR_WINDNOTEXIST when no palette is registered under the id.
GSErrCode ACAPI_UnregisterModelessWindow(Int32 referenceID);
