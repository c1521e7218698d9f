/*
 * Starts a session by loading the add-on and running its start-up, then passes menu choices on to
 * the simulated interface.
 */
#include "loader/HostSession.hpp"

#include "sim/Interface.hpp"

std::unique_ptr<HostSession> HostSession::Start(const std::string& addOnPath, std::string* error)
{
    std::unique_ptr<sim::LoadedAddOn> addOn = sim::LoadedAddOn::Open(addOnPath, error);
    if (!addOn)
        return nullptr;
    addOn->StartUp();
    return std::unique_ptr<HostSession>(new HostSession(std::move(addOn)));
}

GSErrCode HostSession::ChooseMenuItem(short menuResID, Int32 itemIndex)
{
    // A failed Initialize stops the choice before any menu handler runs.
    if (GSErrCode err = addOn->EnsureInitialized())
        return err;
    return sim::Interface::ChooseMenuItem(menuResID, itemIndex);
}
