// Runs a scenario in the simulated host: builds its project, loads and starts
// the add-on, runs the actions in order and prints what the host saw.
#pragma once

#include "scenario/Scenario.hpp"

#include <ostream>
#include <string>

namespace scenario {

class Printer;

// Looks on while a scenario runs (the failure sweep checks the project at
// each of these points).
class RunWatcher {
public:
    virtual ~RunWatcher() = default;
    // The project is built, the add-on not loaded yet.
    virtual void BeforeStartUp(Printer&) {}
    // Before a command's answers are queued, and after the command ran (also
    // when it stopped the scenario).
    virtual void BeforeCommand(const Step&, int /*number*/) {}
    virtual void AfterCommand(const Step&, int /*number*/) {}
    // Around the add-on's FreeData (after it, the add-on is still loaded).
    virtual void BeforeShutDown() {}
    virtual void AfterShutDown() {}
};

struct RunOptions {
    std::string addOnPath;
    std::string scenarioFile;  // for "file:line: why"
    bool json = false;
    RunWatcher* watcher = nullptr;
};

// Exit status: 0 when everything ran; 1 when the add-on cannot be loaded or
// the scenario fails while it runs (an element it names does not exist);
// 2 when an exception of the add-on reached the host. A stop (status 1) is
// told on `err`, and in the JSON document as its "error". Expects a fresh host.
int RunScenario(const Scenario& scenario, const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace scenario
