// The failure sweep: a scenario run once per host call the add-on makes in it,
// with that call failing (sim/CallFaults.hpp says which calls count and how
// each fails). Every run is a process of its own (fork), so a crash or a
// sanitizer report ends that run only. A run is clean when
//   - it ends normally, with no sanitizer report and no exception of the
//     add-on reaching the host;
//   - after the add-on's FreeData it holds no host memory and freed none the
//     host did not give it;
//   - the command that met the failure left the project exactly as it was
//     before (ProjectCheck.hpp: the canonical dump), or added undo steps that
//     undo back to exactly that project and redo to what it left;
//   - the project is consistent (ProjectCheck.hpp) after the start-up, after
//     every command and after the shut-down.
// The first run fails nothing: it numbers the calls and must be clean too.
#pragma once

#include "GSTypes.hpp"
#include "scenario/Scenario.hpp"
#include "sim/CallFaults.hpp"

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace scenario {

struct SweepOptions {
    std::string addOnPath;
    std::string scenarioFile;
    std::size_t sample = 0;  // at most this many failure points; 0: every call
    unsigned jobs = 1;       // runs at a time
    unsigned timeoutSeconds = 600;
    GSErrCode error = APIERR_GENERAL;  // what a failing host function returns
};

// Runs the sweep and prints what each unclean run found, then a summary.
// Exit status: 0 when every run was clean, 2 when one was not.
int RunFailureSweep(const Scenario& scenario, const SweepOptions& options, std::ostream& out);

// One run in this process with call `failAt` failing (0: none): the scenario's
// own output to `out`, then what the checks found. Exit status as above.
int RunFailingCall(const Scenario& scenario, const SweepOptions& options, std::size_t failAt, bool json,
                   std::ostream& out, std::ostream& err);

// Every call of a run without failures, numbered, with where it was made.
int ListCalls(const Scenario& scenario, const SweepOptions& options, std::ostream& out);

// The failure points of a sample: every call when `sample` is 0 or covers
// them all; otherwise up to half of them (rounded up) first calls of host
// functions, picked evenly from those in call order (all of them when the
// sample is large enough: every function then fails once), and the rest
// spread evenly over the whole run. Deterministic; sorted.
std::vector<std::size_t> SamplePoints(const std::vector<sim::CallFaults::Call>& calls, std::size_t sample);

}  // namespace scenario
