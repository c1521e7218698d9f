// plivet_host: the simulated host application. Loads the add-on, runs its
// start-up and a scenario of user actions, and prints what the host saw.
//
//   plivet_host [--addon <file>] [--json] [--svg <dir>] [<scenario file>]
//   plivet_host --actions        lists the actions a scenario may use
//   plivet_host --functions      lists the host functions "hostFails" may name
//
// --svg writes pictures of the project at the end of the run into the
// directory (scenario/pictures/Pictures.hpp).
//
// Without --addon it loads the add-on of its own build tree, or, installed,
// the one installed with it (loader/AddOnLocation.hpp).
//
// The failure sweep (scenario/FailureSweep.hpp) runs the scenario once per host
// call of the add-on, that call failing:
//   plivet_host [--addon <file>] --fail-each-call [--sample <n>] [--jobs <n>] [--error <name>] <scenario file>
//   plivet_host [--addon <file>] --fail-call <k> [--error <name>] [--json] <scenario file>
//                                one run, call k failing: its output, then what the checks found
//   plivet_host [--addon <file>] --list-calls <scenario file>
//                                the numbered calls of a run without failures
//
// Exit status: 0 when everything ran; 1 for bad arguments, an unreadable or
// bad scenario, an add-on that cannot be loaded or pictures that cannot be
// written; 2 when an exception of the add-on reached the host, or a run of the
// failure sweep was not clean. With --json a run that stops holds its error in
// the document too.
#include "loader/AddOnLocation.hpp"
#include "scenario/ErrorNames.hpp"
#include "scenario/FailureSweep.hpp"
#include "scenario/Runner.hpp"
#include "scenario/pictures/PictureRecorder.hpp"
#include "sim/Journal.hpp"

#include <cerrno>
#include <cstdlib>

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
    std::cerr << "usage: plivet_host [--addon <file>] [--json] [--svg <dir>] [<scenario file>]\n"
                 "       plivet_host --actions\n"
                 "       plivet_host --functions\n"
                 "       plivet_host [--addon <file>] --fail-each-call [--sample <n>] [--jobs <n>] [--error <name>] "
                 "<scenario file>\n"
                 "       plivet_host [--addon <file>] --fail-call <k> [--error <name>] [--json] <scenario file>\n"
                 "       plivet_host [--addon <file>] --list-calls <scenario file>\n";
    return 1;
}

// A whole number from 1 up; false for anything else.
bool Count(const char* text, std::size_t* value)
{
    char* end = nullptr;
    errno = 0;
    const unsigned long long n = std::strtoull(text, &end, 10);
    if (text[0] < '1' || text[0] > '9' || *end != '\0' || errno != 0)
        return false;
    *value = std::size_t(n);
    return true;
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
    options.addOnPath =
        DefaultAddOnPath(OwnExecutablePath(), {PLIVET_BUILD_DIR, PLIVET_ADDON_PATH, PLIVET_INSTALLED_ADDON});
    std::string path;
    std::string pictures;
    enum class Mode { Run, Sweep, FailCall, ListCalls } mode = Mode::Run;
    scenario::SweepOptions sweep;
    std::size_t failCall = 0;
    bool sweepOption = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--addon" && hasValue) {
            options.addOnPath = argv[++i];
        } else if (arg == "--fail-each-call" && mode == Mode::Run) {
            mode = Mode::Sweep;
        } else if (arg == "--fail-call" && hasValue && mode == Mode::Run && Count(argv[i + 1], &failCall)) {
            mode = Mode::FailCall;
            ++i;
        } else if (arg == "--list-calls" && mode == Mode::Run) {
            mode = Mode::ListCalls;
        } else if (arg == "--sample" && hasValue && Count(argv[i + 1], &sweep.sample)) {
            sweepOption = true;
            ++i;
        } else if (arg == "--jobs" && hasValue) {
            std::size_t jobs = 0;
            if (!Count(argv[++i], &jobs) || jobs > 256)
                return Usage();
            sweep.jobs = unsigned(jobs);
            sweepOption = true;
        } else if (arg == "--error" && hasValue) {
            const std::optional<GSErrCode> code = scenario::ErrorCode(argv[++i]);
            if (!code || *code == NoError) {
                std::cerr << "plivet_host: " << argv[i] << " is not an error name the host knows\n";
                return 1;
            }
            sweep.error = *code;
        } else if (arg == "--svg" && hasValue && argv[i + 1][0] != '\0' && pictures.empty()) {
            pictures = argv[++i];
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg == "--actions") {
            ListActions();
            return 0;
        } else if (arg == "--functions") {
            for (const std::string& name : sim::HostFunctions::All())
                std::cout << name << "\n";
            return 0;
        } else if (!arg.empty() && arg[0] != '-' && path.empty()) {
            path = arg;
        } else {
            return Usage();
        }
    }

    if ((sweepOption && mode != Mode::Sweep) || (mode != Mode::Run && path.empty()) ||
        (options.json && (mode == Mode::Sweep || mode == Mode::ListCalls)) || (!pictures.empty() && mode != Mode::Run))
        return Usage();

    scenario::Scenario scenario;
    if (path.empty()) {
        options.scenarioFile = "(built-in scenario)";
        scenario = scenario::ParseScenario(kDefaultScenario);
    } else {
        options.scenarioFile = path;
        scenario::RunError error;
        if (!scenario::ReadScenario(path, &scenario, &error)) {
            std::cerr << "plivet_host: " << scenario::Located(error) << "\n";
            if (options.json) {
                const auto writer = scenario::MakeJsonWriter(std::cout);
                writer->Stopped(error);
                writer->Finish();
            }
            return 1;
        }
    }
    sweep.addOnPath = options.addOnPath;
    sweep.scenarioFile = options.scenarioFile;
    switch (mode) {
        case Mode::Sweep:
            return scenario::RunFailureSweep(scenario, sweep, std::cout);
        case Mode::FailCall:
            return scenario::RunFailingCall(scenario, sweep, failCall, options.json, std::cout, std::cerr);
        case Mode::ListCalls:
            return scenario::ListCalls(scenario, sweep, std::cout);
        case Mode::Run:
            break;
    }
    if (pictures.empty())
        return scenario::RunScenario(scenario, options, std::cout, std::cerr);
    scenario::pictures::PictureRecorder recorder(scenario.project, pictures);
    options.watcher = &recorder;
    const int status = scenario::RunScenario(scenario, options, std::cout, std::cerr);
    if (recorder.Error().empty())
        return status;
    std::cerr << "plivet_host: " << recorder.Error() << "\n";
    return status != 0 ? status : 1;
}
