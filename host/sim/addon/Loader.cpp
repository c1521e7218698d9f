/*
 * Loads an add-on library with dlopen and drives its life cycle. Open checks the file, opens it,
 * exchanges the interface tables and registers the add-on's resources. StartUp calls
 * CheckEnvironment, RegisterInterface and, for a preload add-on, Initialize. EnsureInitialized
 * runs Initialize later on demand, and ShutDown, also run by the destructor, closes palettes and
 * calls FreeData. Each result is kept, so later steps can tell which calls have run.
 */
#include "sim/Loader.hpp"
#include "sim/AddOn.hpp"
#include "sim/Resources.hpp"

#if __has_include("sim/Interface.hpp")
#include "sim/Interface.hpp"
#define PLIVET_SIM_HAS_MENUS 1
#endif

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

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
    // Example: an error of 1 is written as 0x00000001. The cast makes a negative code show its bit
    // pattern.
    std::snprintf(buf, sizeof buf, "0x%08X", UInt32(err));
    return buf;
}

// dlopen's reason without the file's name in front: the caller names the file.
// A library the add-on needs that cannot be found keeps its own name.
std::string DlopenReason(const std::string& path)
{
    const char* why = dlerror();
    std::string text = why != nullptr ? why : "unknown reason";
    // Example: for ./a.so, a message beginning "./a.so: " keeps only what follows. A message about
    // another library lacks that prefix and stays whole.
    if (text.compare(0, path.size() + 2, path + ": ") == 0)
        text.erase(0, path.size() + 2);
    return "cannot open the add-on: " + text;
}

// dlopen tells a missing file or a folder only in its own words.
std::string FileProblem(const std::string& path)
{
    struct stat info {};
    if (path.empty())
        return "cannot open the add-on: no file name";
    // Checked before dlopen so that a file's own problem is reported plainly. stat's errno, such
    // as a missing file, becomes the text.
    if (stat(path.c_str(), &info) != 0)
        return std::string("cannot open the add-on: ") + std::strerror(errno);
    if (S_ISDIR(info.st_mode))
        return "cannot open the add-on: is a directory";
    if (!S_ISREG(info.st_mode))
        return "cannot open the add-on: is not a regular file";
    if (access(path.c_str(), R_OK) != 0)
        return std::string("cannot open the add-on: ") + std::strerror(errno);
    return {};
}

// A bare file name is a file of the current folder, as for any other file the
// user names; dlopen would look for it among the system's libraries.
std::string FilePath(const std::string& path)
{
    // Example: a.so becomes ./a.so, while lib/a.so and /opt/a.so are kept as given.
    return path.find('/') == std::string::npos ? "./" + path : path;
}

// The file opened as a library that offers the add-on handshake; null, with
// the reason, when it is not one.
void* OpenLibrary(const std::string& path, std::string* why)
{
    *why = FileProblem(path);
    if (!why->empty())
        return nullptr;
    const std::string file = FilePath(path);
    // RTLD_NOW resolves every symbol at once, so a missing symbol fails here rather than at a
    // later call. RTLD_LOCAL keeps the add-on's symbols out of other libraries' lookups.
    void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        *why = DlopenReason(file);
        return nullptr;
    }
    // Both handshake functions must be exported; otherwise the library is closed again before
    // returning.
    if (dlsym(library, "GetExportedFuncAddrs") == nullptr || dlsym(library, "SetImportedFuncAddrs") == nullptr) {
        *why = "not an add-on: GetExportedFuncAddrs or SetImportedFuncAddrs is missing";
        dlclose(library);
        return nullptr;
    }
    return library;
}

}  // namespace

std::string LoadedAddOn::Problem(const std::string& path)
{
    std::string why;
    // Opens the library and closes it at once, so only the checks of OpenLibrary are made and no
    // handshake function is called.
    if (void* library = OpenLibrary(path, &why))
        dlclose(library);
    return why;
}

std::unique_ptr<LoadedAddOn> LoadedAddOn::Open(const std::string& path, std::string* error)
{
    auto fail = [error](std::string why) -> std::unique_ptr<LoadedAddOn> {
        if (error != nullptr)
            *error = std::move(why);
        return nullptr;
    };
    std::string why;
    void* library = OpenLibrary(path, &why);
    if (library == nullptr)
        return fail(why);
    std::unique_ptr<LoadedAddOn> addOn(new LoadedAddOn);
    addOn->path = path;
    addOn->library = library;  // closed by the destructor from here on

    using GetExports = GSErrCode (*)(UInt32, API_AddOnExports*);
    using SetImports = GSErrCode (*)(UInt32, const API_HostImports*);
    auto getExports = reinterpret_cast<GetExports>(dlsym(library, "GetExportedFuncAddrs"));
    auto setImports = reinterpret_cast<SetImports>(dlsym(library, "SetImportedFuncAddrs"));

    API_AddOnExports exports{};
    // The exports are asked for first and the imports given second. A failure in either returns
    // and drops addOn, whose destructor closes the library.
    if (GSErrCode err = getExports(API_AddOnInterfaceVersion, &exports))
        return fail("the add-on refuses this host's interface (" + ErrText(err) + ")");
    API_HostImports imports{PLIVET_HOST_VERSION};
    if (GSErrCode err = setImports(API_AddOnInterfaceVersion, &imports))
        return fail("the add-on was built for another host version (" + ErrText(err) + ")");
    // All five entries are required, because StartUp, EnsureInitialized, ShutDown and the resource
    // registration below call them without further checks.
    if (exports.checkEnvironment == nullptr || exports.registerInterface == nullptr ||
        exports.initialize == nullptr || exports.freeData == nullptr || exports.resources == nullptr)
        return fail("the add-on's entry-point table is incomplete");
    addOn->exports = exports;

    addOn->module = Resources::Register(*exports.resources);
    AddOn::SetOwnResModule(addOn->module);
    // The location is recorded with the same ./ prefix that was used to open the file.
    AddOn::SetOwnLocation(FilePath(path));
    return addOn;
}

LoadedAddOn::~LoadedAddOn()
{
    // Order matters here. ShutDown may still call into the library, so dlclose comes last, after
    // the palettes are dropped and the resources unregistered.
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
    // Stays APIAddon_DontRegister when CheckEnvironment throws, so StartUp then goes no further.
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
    // Any other type stops here: nothing is registered and Initialize never runs, so
    // EnsureInitialized later gives APIERR_NOTINIT.
    if (type != APIAddon_Normal && type != APIAddon_Preload)
        return;
    CallRegisterInterface();
    if (type == APIAddon_Preload)
        CallInitialize();
}

GSErrCode LoadedAddOn::EnsureInitialized()
{
    // A result is remembered whether it succeeded or failed, so Initialize never runs a second
    // time through this method.
    if (initializeResult)
        return *initializeResult;
    if (!registerResult)
        return APIERR_NOTINIT;
    return CallInitialize();
}

std::optional<GSErrCode> LoadedAddOn::ShutDown()
{
    // FreeData is called only after Initialize has run, and only once. The palette list is copied
    // because closing a palette may unregister it.
    if (initializeResult && !freeDataResult) {
        // The application quits: it closes the add-on's palettes before letting the add-on go.
        const std::vector<AddOn::Palette> palettes = AddOn::Palettes();
        for (const AddOn::Palette& palette : palettes)
            AddOn::SendPaletteMessage(palette.referenceID, APIPalMsg_ClosePalette);
        CallFreeData();
    }
    // Empty when FreeData never ran.
    return freeDataResult;
}

}  // namespace sim
