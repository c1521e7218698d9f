// plivet_host: the simulated host application. Loads the add-on, runs its
// start-up and a scenario of user actions, and prints what the host saw.
//
//   plivet_host [--addon <file>] [--json] [<scenario file>]
//   plivet_host --actions        lists the actions a scenario may use
//
// Exit status: 0 when everything ran; 1 for bad arguments, an unreadable or
// bad scenario or an add-on that cannot be loaded; 2 when an exception of the
// add-on reached the host.
#include "scenario/Runner.hpp"

#include <iostream>

namespace {

// Without a scenario: the about box (closed with its button), the user guide.
const char* const kDefaultScenario = R"({
  "actions": [
    {"do": "menu", "menu": 32700, "item": 4},
    {"do": "dialog", "dialog": 32501, "clicks": [3]},
    {"do": "menu", "menu": 32700, "item": 3}
  ]
})";

int Usage()
{
    std::cerr << "usage: plivet_host [--addon <file>] [--json] [<scenario file>]\n"
                 "       plivet_host --actions\n";
    return 1;
}

void ListActions()
{
    for (const scenario::ActionType* type : scenario::AllActions())
        std::cout << type->name << (type->kind == scenario::ActionKind::Answer ? " (answer)" : "") << ": "
                  << type->usage << "\n";
}

}  // namespace

int main(int argc, char** argv)
{
    if (!scenario::RegistrationProblems().empty()) {
        for (const std::string& problem : scenario::RegistrationProblems())
            std::cerr << "plivet_host: " << problem << "\n";
        return 1;
    }
    scenario::RunOptions options;
    options.addOnPath = PLIVET_ADDON_PATH;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--addon" && i + 1 < argc) {
            options.addOnPath = argv[++i];
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg == "--actions") {
            ListActions();
            return 0;
        } else if (!arg.empty() && arg[0] != '-' && path.empty()) {
            path = arg;
        } else {
            return Usage();
        }
    }

    scenario::Scenario scenario;
    if (path.empty()) {
        options.scenarioFile = "(built-in scenario)";
        scenario = scenario::ParseScenario(kDefaultScenario);
    } else {
        options.scenarioFile = path;
        std::string error;
        if (!scenario::ReadScenario(path, &scenario, &error)) {
            std::cerr << "plivet_host: " << error << "\n";
            return 1;
        }
    }
    return scenario::RunScenario(scenario, options, std::cout, std::cerr);
}
