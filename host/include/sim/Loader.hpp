// Loading an add-on file into the simulated host, as the host does at start-up:
// open it, shake hands with its development kit, register its resources, then
// run its entry points.
#pragma once

#include "ACAPI_AddOn.h"

#include <memory>
#include <optional>
#include <string>

namespace sim {

class LoadedAddOn {
public:
    // Opens the add-on file and takes its entry points and resources. Null, with
    // the reason in *error, when the file cannot be opened or refuses the host.
    // The reason does not name the file: the caller does.
    static std::unique_ptr<LoadedAddOn> Open(const std::string& path, std::string* error);
    // Why the file could not be opened as an add-on (as Open words it), found
    // by loading it and unloading it again without running any entry point;
    // empty when it could be.
    static std::string Problem(const std::string& path);

    // Runs FreeData when Initialize ran and FreeData has not, then unloads.
    ~LoadedAddOn();
    LoadedAddOn(const LoadedAddOn&) = delete;
    LoadedAddOn& operator=(const LoadedAddOn&) = delete;

    // The host's start-up: CheckEnvironment; unless the add-on declines,
    // RegisterInterface (with menus accepted only meanwhile); for a preloaded
    // add-on also Initialize. The results are kept below.
    void StartUp();
    // Initialize for an add-on that is loaded on first use; once only.
    GSErrCode EnsureInitialized();
    // The host's shut-down, once, when Initialize ran: every registered palette
    // gets the close message, then FreeData runs.
    std::optional<GSErrCode> ShutDown();

    // The single entry points, for tests that drive them one by one. An
    // exception that escapes is recorded in sim::AddOn::Escapes and gives
    // APIERR_GENERAL (APIAddon_DontRegister for CheckEnvironment).
    API_AddonType CallCheckEnvironment();
    GSErrCode CallRegisterInterface();
    GSErrCode CallInitialize();
    GSErrCode CallFreeData();

    const std::string& Path() const { return path; }
    const API_EnvirParams& Envir() const { return envir; }
    GSResModule ResModule() const { return module; }
    std::optional<API_AddonType> AddonType() const { return addonType; }
    std::optional<GSErrCode> RegisterInterfaceResult() const { return registerResult; }
    std::optional<GSErrCode> InitializeResult() const { return initializeResult; }
    std::optional<GSErrCode> FreeDataResult() const { return freeDataResult; }

private:
    LoadedAddOn() = default;

    std::string path;
    void* library = nullptr;
    API_AddOnExports exports{};
    GSResModule module = InvalidResModule;
    API_EnvirParams envir{};
    std::optional<API_AddonType> addonType;
    std::optional<GSErrCode> registerResult;
    std::optional<GSErrCode> initializeResult;
    std::optional<GSErrCode> freeDataResult;
};

}  // namespace sim
