/*
 * Tests arm one-shot faults by function name, and each simulated framework call passes its own
 * name to MaybeThrow at entry. MaybeThrow throws and removes the first pending fault for that
 * name, as a ForeignException or as a GS::GSException.
 */
#include "sim/Dialogs.hpp"
#include "sim/Sim.hpp"

#include <vector>

namespace sim::FrameworkFaults {
namespace {

struct Pending {
    std::string function;
    std::string message;
    bool foreign = false;
};

std::vector<Pending>& Injections()
{
    static auto* pending = new std::vector<Pending>;
    return *pending;
}

const bool registered = [] {
    RegisterResetHook([] { Injections().clear(); });
    return true;
}();

}  // namespace

void ThrowOnNextCall(const std::string& function, const std::string& message)
{
    Injections().push_back(Pending{function, message});
}

void ThrowForeignOnNextCall(const std::string& function, const std::string& message)
{
    Injections().push_back(Pending{function, message, true});
}

void MaybeThrow(const char* function)
{
    auto& pending = Injections();
    for (auto it = pending.begin(); it != pending.end(); ++it)
        if (it->function == function) {
            // Copied before erase, which invalidates it; later faults for the same name wait for
            // later calls, in the order armed.
            std::string message = it->message;
            const bool foreign = it->foreign;
            pending.erase(it);
            if (foreign)
                throw ForeignException{message};
            throw GS::GSException(GS::UniString(message));
        }
}

}  // namespace sim::FrameworkFaults
