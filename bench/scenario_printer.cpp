// What the scenario printer costs after an action, against the length of the
// undo history and the size of the project: a look after an action that left
// the project alone must not grow with the history (long scenarios make tens
// of thousands of steps), and a look after a changing action grows with the
// project only. And what a whole long scenario costs, add-on included.
#include "scenario/Printer.hpp"
#include "scenario/Runner.hpp"
#include "sim/Builder.hpp"
#include "sim/Linking.hpp"
#include "sim/Sim.hpp"
#include "sim/Undo.hpp"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <iostream>
#include <streambuf>
#include <string>

namespace {

// `walls` walls, each with one tile linked both ways, and `steps` undo steps.
void MakeProject(int walls, int steps)
{
    sim::Reset();
    for (int i = 0; i < walls; ++i) {
        const API_Guid wall = sim::Build::Wall({double(i) * 10, 0}, {double(i) * 10 + 5, 0}, 0.25);
        API_Element tile{};
        sim::Elements::SetType(tile.header, API_ObjectID, APIVarId_Object);
        const API_Guid object = sim::Elements::Add(tile, {sim::ArrayParam("zp_coords", 5, 3, std::vector<double>(15))});
        sim::Linking::Add(wall, object, 3);
        sim::Linking::Add(object, wall, 5);
    }
    for (int i = 0; i < steps; ++i) {
        sim::Undo::BeginUserEdit("step");
        sim::Undo::EndUserEdit();
    }
}

void Look(benchmark::State& state, bool projectMayHaveChanged)
{
    MakeProject(int(state.range(0)), int(state.range(1)));
    scenario::ProjectDescription spec;
    scenario::Names names;
    scenario::Printer printer(spec, names);
    scenario::Block first;
    printer.Collect(first, true);
    for (auto _ : state) {
        scenario::Block block;
        printer.Collect(block, projectMayHaveChanged);
        benchmark::DoNotOptimize(block.events.size());
    }
    sim::Reset();
}

void BM_LookAfterASelection(benchmark::State& state) { Look(state, false); }
void BM_LookAfterACommand(benchmark::State& state) { Look(state, true); }

// A scenario of `actions` user actions on a covered room and a wall beside
// it: mostly edits of that wall, selections and undo, every 100th action a
// move of a covered wall (its tiles re-fitted), a print every 1,000.
std::string LongScenario(int actions)
{
    std::string text = R"({"project": {"walls": [
      {"name": "south", "from": [0, 0], "to": [5, 0], "thickness": 0.2, "offset": 0.1, "height": 2.8},
      {"name": "east", "from": [5, 0], "to": [5, 4], "thickness": 0.2, "offset": 0.1, "height": 2.8},
      {"name": "north", "from": [5, 4], "to": [0, 4], "thickness": 0.2, "offset": 0.1, "height": 2.8},
      {"name": "west", "from": [0, 4], "to": [0, 0], "thickness": 0.2, "offset": 0.1, "height": 2.8},
      {"name": "spare", "from": [10, 0], "to": [15, 0]}]},
    "actions": [
      {"do": "menu", "menu": 32700, "item": 1},
      {"do": "select", "elements": ["south", "east", "north", "west"]},
      {"do": "pressTool", "tool": 1},
      {"do": "settings", "answer": "accept"},
      {"do": "click", "at": [2.5, 2]}, {"do": "click", "at": [2.5, 2]},
      {"do": "click", "at": [2.5, 2]}, {"do": "click", "at": [2.5, 2]})";
    for (int i = 0; i < actions; ++i) {
        const bool there = i % 8 < 4;  // moves go there and back
        if (i % 1000 == 999)
            text += R"(, {"do": "print"})";
        else if (i % 100 == 50)
            text += there ? R"(, {"do": "move", "elements": ["east"], "by": [0.01, 0]})"
                          : R"(, {"do": "move", "elements": ["east"], "by": [-0.01, 0]})";
        else if (i % 4 == 0)
            text += there ? R"(, {"do": "move", "elements": ["spare"], "by": [0, 0.01]})"
                          : R"(, {"do": "move", "elements": ["spare"], "by": [0, -0.01]})";
        else if (i % 4 == 1)
            text += R"(, {"do": "select", "elements": ["spare"]})";
        else if (i % 4 == 2)
            text += R"(, {"do": "changeWall", "wall": "spare", "height": 2.9})";
        else
            text += R"(, {"do": "undo"})";
    }
    return text + "]}";
}

// Discards what it is given, so that the output is made but not kept.
class Discard : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// The whole run of a long scenario: time and peak memory must grow in
// proportion to the actions (the undo history is bounded, steps keep only
// what they changed, the printer looks only at what is new).
void BM_LongScenario(benchmark::State& state)
{
    const int actions = int(state.range(0));
    const scenario::Scenario parsed = scenario::ParseScenario(LongScenario(actions));
    Discard discard;
    std::ostream out(&discard);
    for (auto _ : state) {
        sim::Reset();
        scenario::RunOptions options;
        options.addOnPath = PLIVET_ADDON_PATH;
        if (scenario::RunScenario(parsed, options, out, std::cerr) != 0)
            state.SkipWithError("the scenario failed");
    }
    sim::Reset();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["per_action"] = benchmark::Counter(double(actions), benchmark::Counter::kIsIterationInvariantRate |
                                                                           benchmark::Counter::kInvert);
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024;
}

}  // namespace

BENCHMARK(BM_LookAfterASelection)->Args({10, 100})->Args({10, 10000})->Args({1000, 100});
BENCHMARK(BM_LookAfterACommand)->Args({10, 100})->Args({10, 10000})->Args({100, 100})->Args({300, 100})->Args({1000, 100})->Args({3000, 100});
// Peak memory is the process's: run the longest alone to read its own.
BENCHMARK(BM_LongScenario)->Arg(2000)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
