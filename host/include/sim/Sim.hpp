// The whole simulated host, seen from tests and the scenario runner.
#pragma once

#include <functional>

namespace sim {

// Brings every part of the simulated host back to its start state (an empty
// project, no journal, no faults, an empty report window). Memory accounting is
// not reset: tests compare live counts before and after.
void Reset();

// Parts of the host register what Reset() must clear. Hooks run in registration order.
void RegisterResetHook(std::function<void()> hook);

}  // namespace sim
