#include "sim/Loader.hpp"
#include "sim/AddOn.hpp"
#include "sim/Resources.hpp"

#if __has_include("sim/Interface.hpp")
#include "sim/Interface.hpp"
#define PLIVET_SIM_HAS_MENUS 1
#endif

#include <dlfcn.h>

#include <cstdio>

namespace sim {
namespace {

// Menus are accepted only while RegisterInterface runs, whatever way it ends.
class RegistrationPhase {
public:
    RegistrationPhase()
    {
#ifdef PLIVET_SIM_HAS_MENUS
        Interface::SetRegistrationPhase(true);
#endif
    }
    ~RegistrationPhase()
    {
#ifdef PLIVET_SIM_HAS_MENUS
        Interface::SetRegistrationPhase(false);
#endif
    }
    RegistrationPhase(const RegistrationPhase&) = delete;
    RegistrationPhase& operator=(const RegistrationPhase&) = delete;
};

std::string ErrText(GSErrCode err)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", UInt32(err));
    return buf;
}

}  // namespace

std::unique_ptr<LoadedAddOn> LoadedAddOn::Open(const std::string& path, std::string* error)
{
    auto fail = [error](std::string why) -> std::unique_ptr<LoadedAddOn> {
        if (error != nullptr)
            *error = std::move(why);
        return nullptr;
    };
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* why = dlerror();
        return fail("cannot open the add-on: " + std::string(why != nullptr ? why : path));
    }
    std::unique_ptr<LoadedAddOn> addOn(new LoadedAddOn);
    addOn->path = path;
    addOn->library = library;  // closed by the destructor from here on

    using GetExports = GSErrCode (*)(UInt32, API_AddOnExports*);
    using SetImports = GSErrCode (*)(UInt32, const API_HostImports*);
    auto getExports = reinterpret_cast<GetExports>(dlsym(library, "GetExportedFuncAddrs"));
    auto setImports = reinterpret_cast<SetImports>(dlsym(library, "SetImportedFuncAddrs"));
    if (getExports == nullptr || setImports == nullptr)
        return fail("not an add-on: GetExportedFuncAddrs or SetImportedFuncAddrs is missing");

    API_AddOnExports exports{};
    if (GSErrCode err = getExports(API_AddOnInterfaceVersion, &exports))
        return fail("the add-on refuses this host's interface (" + ErrText(err) + ")");
    API_HostImports imports{PLIVET_HOST_VERSION};
    if (GSErrCode err = setImports(API_AddOnInterfaceVersion, &imports))
        return fail("the add-on was built for another host version (" + ErrText(err) + ")");
    if (exports.checkEnvironment == nullptr || exports.registerInterface == nullptr ||
        exports.initialize == nullptr || exports.freeData == nullptr || exports.resources == nullptr)
        return fail("the add-on's entry-point table is incomplete");
    addOn->exports = exports;

    addOn->module = Resources::Register(*exports.resources);
    AddOn::SetOwnResModule(addOn->module);
    AddOn::SetOwnLocation(path);
    return addOn;
}

LoadedAddOn::~LoadedAddOn()
{
    ShutDown();
    AddOn::Unloaded();
    if (module != InvalidResModule) {
        Resources::Unregister(module);
        AddOn::ClearIdentity();
    }
    if (library != nullptr)
        dlclose(library);
}

API_AddonType LoadedAddOn::CallCheckEnvironment()
{
    envir = API_EnvirParams{};
    envir.hostVersion = PLIVET_HOST_VERSION;
    API_AddonType type = APIAddon_DontRegister;
    AddOn::CallIntoAddOn("CheckEnvironment", [&] { type = exports.checkEnvironment(&envir); });
    addonType = type;
    return type;
}

GSErrCode LoadedAddOn::CallRegisterInterface()
{
    RegistrationPhase phase;
    GSErrCode result = APIERR_GENERAL;
    AddOn::CallIntoAddOn("RegisterInterface", [&] { result = exports.registerInterface(); });
    registerResult = result;
    return result;
}

GSErrCode LoadedAddOn::CallInitialize()
{
    GSErrCode result = APIERR_GENERAL;
    AddOn::CallIntoAddOn("Initialize", [&] { result = exports.initialize(); });
    initializeResult = result;
    return result;
}

GSErrCode LoadedAddOn::CallFreeData()
{
    GSErrCode result = APIERR_GENERAL;
    AddOn::CallIntoAddOn("FreeData", [&] { result = exports.freeData(); });
    freeDataResult = result;
    return result;
}

void LoadedAddOn::StartUp()
{
    API_AddonType type = CallCheckEnvironment();
    if (type != APIAddon_Normal && type != APIAddon_Preload)
        return;
    CallRegisterInterface();
    if (type == APIAddon_Preload)
        CallInitialize();
}

GSErrCode LoadedAddOn::EnsureInitialized()
{
    if (initializeResult)
        return *initializeResult;
    if (!registerResult)
        return APIERR_NOTINIT;
    return CallInitialize();
}

std::optional<GSErrCode> LoadedAddOn::ShutDown()
{
    if (initializeResult && !freeDataResult) {
        // The application quits: it closes the add-on's palettes before letting the add-on go.
        const std::vector<AddOn::Palette> palettes = AddOn::Palettes();
        for (const AddOn::Palette& palette : palettes)
            AddOn::SendPaletteMessage(palette.referenceID, APIPalMsg_ClosePalette);
        CallFreeData();
    }
    return freeDataResult;
}

}  // namespace sim
