// Fuzzes the scenario file reader of plivet_host: any text through the JSON
// reader and the scenario's checks (a refusal is an error with a line, never a
// crash), and a scenario that passes builds its project in the simulated host.
#include "scenario/Names.hpp"
#include "scenario/ProjectDescription.hpp"
#include "scenario/Scenario.hpp"

#include "sim/Sim.hpp"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const scenario::Scenario read = scenario::ParseScenario(text);
        sim::Reset();
        scenario::Names names;
        scenario::BuildProject(read.project, names);
    } catch (const scenario::ScenarioError& error) {
        // Every refusal says where it is.
        if (error.line < 0 || scenario::Located("fuzz.json", error).empty())
            std::abort();
    }
    return 0;
}
