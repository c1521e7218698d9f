// plivet_host: the simulated host application. Loads the add-on, runs its
// start-up and a scenario of user actions, and prints what the host saw.
//
//   plivet_host [--addon <file>] [<scenario file>]
//
// Exit status: 0 when everything ran; 1 for bad arguments, an unreadable or bad
// scenario or an add-on that cannot be loaded; 2 when an exception of the
// add-on reached the host.
#include "ACAPI_AddOn.h"
#include "loader/HostSession.hpp"
#include "scenario/HostPrinter.hpp"
#include "scenario/ScenarioFile.hpp"
#include "sim/AddOn.hpp"
#include "sim/Dialogs.hpp"

#include <fstream>
#include <iostream>
#include <sstream>

namespace {

int Usage()
{
    std::cerr << "usage: plivet_host [--addon <file>] [<scenario file>]\n";
    return 1;
}

bool ReadFile(const std::string& path, std::string* text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    *text = buffer.str();
    return true;
}

void RunStep(const ScenarioStep& step, HostSession& session, HostPrinter& printer)
{
    const auto& n = step.numbers;
    if (step.command == "alert") {
        sim::Dialogs::QueueAlertAnswer(short(n[0]));
    } else if (step.command == "dialog") {
        sim::Dialogs::QueueClicks(GSResID(n[0]), std::vector<short>(n.begin() + 1, n.end()));
    } else if (step.command == "menu") {
        GSErrCode err = session.ChooseMenuItem(short(n[0]), Int32(n[1]));
        std::cout << "menu " << n[0] << " item " << n[1] << ": " << HostPrinter::ErrText(err) << "\n";
        printer.PrintNewEvents();
    } else if (step.command == "palette") {
        // Copy: a message may unregister the palette.
        auto palettes = sim::AddOn::Palettes();
        for (const auto& palette : palettes) {
            GSErrCode err = sim::AddOn::SendPaletteMessage(palette.referenceID, API_PaletteMessageID(n[0]));
            std::cout << "palette message " << n[0] << ": " << HostPrinter::ErrText(err) << "\n";
        }
        printer.PrintNewEvents();
    } else if (step.command == "print") {
        printer.PrintNewEvents();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    std::string addOnPath = PLIVET_ADDON_PATH;
    std::string scenarioPath;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--addon" && i + 1 < argc)
            addOnPath = argv[++i];
        else if (!arg.empty() && arg[0] != '-' && scenarioPath.empty())
            scenarioPath = arg;
        else
            return Usage();
    }

    std::vector<ScenarioStep> steps = DefaultScenario();
    if (!scenarioPath.empty()) {
        std::string text, error;
        if (!ReadFile(scenarioPath, &text)) {
            std::cerr << "plivet_host: cannot read " << scenarioPath << "\n";
            return 1;
        }
        if (!ParseScenario(text, &steps, &error)) {
            std::cerr << "plivet_host: " << scenarioPath << ": " << error << "\n";
            return 1;
        }
    }

    std::string error;
    std::unique_ptr<HostSession> session = HostSession::Start(addOnPath, &error);
    if (!session) {
        std::cerr << "plivet_host: " << error << "\n";
        return 1;
    }
    HostPrinter printer(std::cout);
    printer.PrintStartUp(session->AddOn());
    printer.PrintNewEvents();
    for (const auto& step : steps)
        RunStep(step, *session, printer);
    printer.PrintNewEvents();
    session->ShutDown();
    printer.PrintNewEvents();
    printer.PrintShutDown(session->AddOn());
    const bool escaped = !sim::AddOn::Escapes().empty();
    session.reset();
    return escaped ? 2 : 0;
}
