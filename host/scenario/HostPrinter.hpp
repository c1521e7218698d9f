// Prints what the simulated host saw of the add-on, as plain lines.
#pragma once

#include "sim/Loader.hpp"

#include <cstddef>
#include <ostream>

class HostPrinter {
public:
    explicit HostPrinter(std::ostream& out) : out(out) {}

    // The add-on's answers at start-up and everything it registered.
    void PrintStartUp(const sim::LoadedAddOn& addOn);
    // Report lines, alerts, dialogs, undo steps, opened addresses and exceptions
    // that reached the host, each only once.
    void PrintNewEvents();
    void PrintShutDown(const sim::LoadedAddOn& addOn);

    static std::string ErrText(GSErrCode err);

private:
    std::ostream& out;
    std::size_t reportLines = 0;
    std::size_t alerts = 0;
    std::size_t dialogRuns = 0;
    std::size_t undoSteps = 0;
    std::size_t urls = 0;
    std::size_t escapes = 0;
};
