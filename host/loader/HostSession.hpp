// One run of the host application with the add-on: started when the add-on is
// loaded and started up, ended (FreeData, unload) when the session goes.
#pragma once

#include "sim/Loader.hpp"

#include <memory>
#include <string>

class HostSession {
public:
    // Loads the add-on file and runs its start-up. Null, with the reason in
    // *error, when the file cannot be loaded.
    static std::unique_ptr<HostSession> Start(const std::string& addOnPath, std::string* error);

    sim::LoadedAddOn& AddOn() { return *addOn; }

    // The user chooses an item of one of the add-on's menus. An add-on that is
    // loaded on first use is initialized first; a failed Initialize is returned.
    GSErrCode ChooseMenuItem(short menuResID, Int32 itemIndex);

    // FreeData, once; the add-on stays loaded until the session goes.
    void ShutDown() { addOn->ShutDown(); }

private:
    explicit HostSession(std::unique_ptr<sim::LoadedAddOn> addOn) : addOn(std::move(addOn)) {}
    std::unique_ptr<sim::LoadedAddOn> addOn;
};
