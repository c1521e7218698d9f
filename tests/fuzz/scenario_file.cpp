// Fuzzes plivet_host's scenario files: any text through the JSON reader and
// the scenario's checks (a refusal is an error with a line, never a crash),
// and a scenario that passes is run with the add-on as plivet_host runs it:
// its project built, its actions played. So whatever a file can make the host
// and the add-on do is tried, hostile numbers included.
//
// Runs are kept short and the memory constant: only scenarios of a few actions
// run (a longer one is read only), a generated building stays small, and the
// simulated host is reset after each input.
#include "scenario/Runner.hpp"
#include "scenario/Scenario.hpp"

#include "sim/Sim.hpp"

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

constexpr std::size_t kMaxActions = 24;
constexpr double kMaxBuildingRooms = 6;  // rooms times stories

// Whether the scenario runs in a few milliseconds. Everything else a file can
// ask for is bounded by its length: an undo or redo stops where the history
// does, clicks and cursor points come from the file.
bool Short(const scenario::Scenario& s)
{
    if (s.steps.size() > kMaxActions)
        return false;
    for (const scenario::Step& step : s.steps) {
        if (step.type->name != "building")
            continue;
        double rooms = 1;
        if (const scenario::Node* grid = step.given.Find("rooms"))
            for (const scenario::Node& n : grid->items())
                rooms *= n.number();
        if (const scenario::Node* stories = step.given.Find("stories"))
            rooms *= stories->number();
        if (!(rooms <= kMaxBuildingRooms))
            return false;
    }
    return true;
}

}  // namespace

// The add-on stays mapped for the whole run (each scenario still loads, starts,
// shuts down and unloads it): its coverage counters, which libFuzzer reads
// after every input, must not vanish with an unload.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static void* const addOn = dlopen(PLIVET_ADDON_PATH, RTLD_NOW | RTLD_LOCAL);
    return addOn != nullptr ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    scenario::Scenario read;
    try {
        read = scenario::ParseScenario(text);
    } catch (const scenario::ScenarioError& error) {
        // Every refusal says where it is.
        if (error.line < 0 || scenario::Located("fuzz.json", error).empty())
            std::abort();
        return 0;
    }
    if (!Short(read))
        return 0;
    sim::Reset();
    scenario::RunOptions options;
    options.addOnPath = PLIVET_ADDON_PATH;
    options.scenarioFile = "fuzz.json";
    std::ostringstream out, err;
    scenario::RunScenario(read, options, out, err);
    sim::Reset();
    return 0;
}
