// What the scenario printer costs after an action, against the length of the
// undo history and the size of the project: a look after an action that left
// the project alone must not grow with the history (long scenarios make tens
// of thousands of steps), and a look after a changing action grows with the
// project only.
#include "scenario/Printer.hpp"
#include "sim/Builder.hpp"
#include "sim/Linking.hpp"
#include "sim/Sim.hpp"
#include "sim/Undo.hpp"

#include <benchmark/benchmark.h>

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
    scenario::ProjectSpec spec;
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

}  // namespace

BENCHMARK(BM_LookAfterASelection)->Args({10, 100})->Args({10, 10000})->Args({1000, 100});
BENCHMARK(BM_LookAfterACommand)->Args({10, 100})->Args({10, 10000})->Args({100, 100})->Args({300, 100})->Args({1000, 100})->Args({3000, 100});
BENCHMARK_MAIN();
