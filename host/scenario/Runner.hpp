// Runs a scenario in the simulated host: builds its project, loads and starts
// the add-on, runs the actions in order and prints what the host saw.
#pragma once

#include "scenario/Scenario.hpp"

#include <ostream>
#include <string>

namespace scenario {

struct RunOptions {
    std::string addOnPath;
    std::string scenarioFile;  // for "file:line: why"
    bool json = false;
};

// Exit status: 0 when everything ran; 1 when the add-on cannot be loaded or
// the scenario fails while it runs (an element it names does not exist);
// 2 when an exception of the add-on reached the host. Expects a fresh host.
int RunScenario(const Scenario& scenario, const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace scenario
