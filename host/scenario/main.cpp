// plivet_host: the simulated host application. Loads the add-on, runs its
// start-up and a scenario of user actions, and prints what the host saw.
//
//   plivet_host [--addon <file>] [--json] [--svg <dir>] [<scenario file>]
//   plivet_host --actions        lists the actions a scenario may use
//   plivet_host --functions      lists the host functions "hostFails" may name
//   plivet_host --help           one line per option
//
// Without a scenario file it plays a built-in one: the about box, opened from
// the Plivet menu and closed with its button, then the user guide.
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
// Exit status: 0 when everything ran; 1 for bad arguments (one line says
// what is wrong, then the usage), an unreadable or bad scenario, an add-on
// that cannot be loaded or pictures that cannot be written; 2 when an
// exception of the add-on reached the host, or a run of the failure sweep was
// not clean. With --json a run that stops holds its error in the document too.
#include "loader/AddOnLocation.hpp"
#include "scenario/ErrorNames.hpp"
#include "scenario/FailureSweep.hpp"
#include "scenario/Runner.hpp"
#include "scenario/pictures/PictureRecorder.hpp"
#include "sim/Journal.hpp"
#include "sim/Loader.hpp"

#include <algorithm>
#include <cctype>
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

const char* const kUsage =
    "usage: plivet_host [--addon <file>] [--json] [--svg <dir>] [<scenario file>]\n"
    "       plivet_host --actions | --functions | --help\n"
    "       plivet_host [--addon <file>] --fail-each-call [--sample <n>] [--jobs <n>] [--error <name>] "
    "<scenario file>\n"
    "       plivet_host [--addon <file>] --fail-call <k> [--error <name>] [--json] <scenario file>\n"
    "       plivet_host [--addon <file>] --list-calls <scenario file>\n";

// The largest call number and sample, far beyond any run's calls; more jobs
// than 256 only starve the machine.
constexpr std::size_t kMaxCalls = 1000000000;
constexpr std::size_t kMaxJobs = 256;

void Help()
{
    std::cout
        << "plivet_host: the simulated host. Loads the Plivet add-on, runs its start-up and a scenario of the\n"
           "user's actions, and prints what the host saw (the scenario language: host/scenario/README.md).\n\n"
        << kUsage
        << "\n"
           "  <scenario file>    the scenario to play (without one: the built-in scenario, below)\n"
           "  --addon <file>     the add-on to load (default: the one of this build, or installed with it)\n"
           "  --json             the output as one JSON document instead of text\n"
           "  --svg <dir>        also draw the project at the end of the run into <dir> (made when missing)\n"
           "  --actions          list the actions a scenario may use, with their members\n"
           "  --functions        list the host functions a \"hostFails\" action may name\n"
           "  --fail-each-call   the failure sweep: one run per host call of the add-on, that call failing\n"
           "  --sample <n>       with --fail-each-call: fail only n of the calls (1 to 1000000000)\n"
           "  --jobs <n>         with --fail-each-call: runs at a time (1 to 256; default 1)\n"
           "  --error <name>     with --fail-each-call or --fail-call: the failing call's error (APIERR_GENERAL)\n"
           "  --fail-call <k>    one run with call k failing (1 to 1000000000): its output, then the findings\n"
           "  --list-calls       the numbered host calls of the add-on in a run without failures\n"
           "  -h, --help         this help\n\n"
           "The built-in scenario: the about box, opened from the Plivet menu and closed with its button,\n"
           "then the user guide.\n"
           "Exit status: 0 when everything ran; 1 for bad arguments, a bad scenario file, an add-on that\n"
           "cannot be loaded or pictures that cannot be written; 2 when an exception of the add-on reached\n"
           "the host or a run of the failure sweep was not clean.\n";
}

// What is wrong with the command line, then the usage.
int Refuse(const std::string& why)
{
    std::cerr << "plivet_host: " << why << "\n" << kUsage;
    return 1;
}

// A whole number from 1 to `max`; false for anything else.
bool Count(const char* text, std::size_t max, std::size_t* value)
{
    char* end = nullptr;
    errno = 0;
    const unsigned long long n = std::strtoull(text, &end, 10);
    if (text[0] < '1' || text[0] > '9' || *end != '\0' || errno != 0 || n > max)
        return false;
    *value = std::size_t(n);
    return true;
}

// Another option where a value should stand: "--svg --json" has no folder.
// A negative number is a value (refused by its range).
bool IsOption(const std::string& arg)
{
    return arg.size() > 1 && arg[0] == '-' && !std::isdigit(static_cast<unsigned char>(arg[1]));
}

void ListActions()
{
    for (const scenario::ActionType* type : scenario::AllActions())
        std::cout << type->name << (type->kind == scenario::ActionKind::Answer ? " (answer)" : "") << ": "
                  << type->usage << "\n";
}

// A run that stops before it starts: the reason on stderr, and with --json
// in a document with no start-up.
int Stopped(const scenario::RunError& error, bool json)
{
    std::cerr << "plivet_host: " << scenario::Located(error) << "\n";
    if (json) {
        const auto writer = scenario::MakeJsonWriter(std::cout);
        writer->Stopped(error);
        writer->Finish();
    }
    return 1;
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
    std::string modeOption;          // the option that chose the mode
    std::vector<std::string> given;  // the options given, in order
    scenario::SweepOptions sweep;
    std::size_t failCall = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.empty() || arg[0] != '-' || arg == "-") {
            if (arg.empty())
                return Refuse("an empty scenario file name");
            if (!path.empty())
                return Refuse("two scenario files: " + path + " and " + arg);
            path = arg;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            Help();
            return 0;
        }
        if (arg == "--actions") {
            ListActions();
            return 0;
        }
        if (arg == "--functions") {
            for (const std::string& name : sim::HostFunctions::All())
                std::cout << name << "\n";
            return 0;
        }
        // Two folders or two modes cannot both be meant; another value of the
        // other options replaces the one before (scripts/failure-sweep.sh gives
        // its own --jobs before the user's).
        if (arg == modeOption || (arg == "--svg" && std::find(given.begin(), given.end(), arg) != given.end()))
            return Refuse(arg + " given twice");
        given.push_back(arg);
        // The option's value: the next argument, unless there is none or it is another option.
        const char* value = i + 1 < argc && argv[i + 1][0] != '\0' && !IsOption(argv[i + 1]) ? argv[i + 1] : nullptr;
        auto number = [&](std::size_t max, std::size_t* n) {
            if (value == nullptr || !Count(value, max, n))
                return Refuse(arg + (value != nullptr ? " " + std::string(value) + ": not" : " needs") +
                              " a whole number from 1 to " + std::to_string(max));
            ++i;
            return 0;
        };
        auto setMode = [&](Mode chosen) {
            if (mode != Mode::Run)
                return Refuse(modeOption + " and " + arg + " do not go together");
            mode = chosen;
            modeOption = arg;
            return 0;
        };
        if (arg == "--addon") {
            if (value == nullptr)
                return Refuse("--addon needs an add-on file");
            options.addOnPath = argv[++i];
        } else if (arg == "--svg") {
            if (value == nullptr)
                return Refuse("--svg needs a folder for the pictures");
            pictures = argv[++i];
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg == "--fail-each-call" || arg == "--list-calls") {
            if (setMode(arg == "--list-calls" ? Mode::ListCalls : Mode::Sweep) != 0)
                return 1;
        } else if (arg == "--fail-call") {
            if (setMode(Mode::FailCall) != 0 || number(kMaxCalls, &failCall) != 0)
                return 1;
        } else if (arg == "--sample") {
            if (number(kMaxCalls, &sweep.sample) != 0)
                return 1;
        } else if (arg == "--jobs") {
            std::size_t jobs = 0;
            if (number(kMaxJobs, &jobs) != 0)
                return 1;
            sweep.jobs = unsigned(jobs);
        } else if (arg == "--error") {
            if (value == nullptr)
                return Refuse("--error needs an error name, such as APIERR_GENERAL");
            const std::optional<GSErrCode> code = scenario::ErrorCode(argv[++i]);
            if (!code || *code == NoError)
                return Refuse(std::string(argv[i]) + " is not an error name the host knows");
            sweep.error = *code;
        } else {
            return Refuse("unknown option " + arg);
        }
    }

    // Options that need or exclude others.
    for (const std::string& option : given) {
        if ((option == "--sample" || option == "--jobs") && mode != Mode::Sweep)
            return Refuse(option + " goes with --fail-each-call only");
        if (option == "--error" && mode != Mode::Sweep && mode != Mode::FailCall)
            return Refuse("--error goes with --fail-each-call or --fail-call only");
        if ((option == "--json" && (mode == Mode::Sweep || mode == Mode::ListCalls)) ||
            (option == "--svg" && mode != Mode::Run))
            return Refuse(option + " does not go with " + modeOption);
    }
    if (mode != Mode::Run && path.empty())
        return Refuse(modeOption + " needs a scenario file");

    scenario::Scenario scenario;
    if (path.empty()) {
        options.scenarioFile = "(built-in scenario)";
        scenario = scenario::ParseScenario(kDefaultScenario);
    } else {
        options.scenarioFile = path;
        scenario::RunError error;
        if (!scenario::ReadScenario(path, &scenario, &error))
            return Stopped(error, options.json);
    }
    // The sweep's modes meet an add-on that cannot be loaded only inside
    // their runs, where it would read as a stopped or clean run: it is told
    // here instead. A plain run loads it before anything else anyway.
    if (mode != Mode::Run) {
        const std::string problem = sim::LoadedAddOn::Problem(options.addOnPath);
        if (!problem.empty())
            return Stopped(scenario::RunError{options.addOnPath, 0, {}, problem}, options.json);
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
