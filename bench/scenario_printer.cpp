// What the scenario printer costs after an action, against the length of the
// undo history and the size of the project: a look after an action that left
// the project alone must not grow with the history (long scenarios make tens
// of thousands of steps), and a look after a changing action grows with the
// project only. And what a whole long scenario costs, add-on included.
//
// Output: the three forms of what plivet_host shows of a project, the text,
// --json and --svg, of a generated building every wall of which is covered
// (a row of rooms on one story: 333 rooms, 1,000 walls; 3,333 rooms, 10,000
// walls). Text and JSON are the `print` action's: every tile with its rows,
// every link and observer; SVG is every picture (the plan, an elevation per
// covered side). The time per wall must not grow with the building.
#include "scenario/Printer.hpp"
#include "scenario/Runner.hpp"
#include "scenario/pictures/Pictures.hpp"
#include "sim/Builder.hpp"
#include "sim/Linking.hpp"
#include "sim/Sim.hpp"
#include "sim/Undo.hpp"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <iostream>
#include <memory>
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

// Counts what it is given.
class CountingSink : public scenario::pictures::PictureSink {
public:
    void Take(const std::string&, const std::string& svg) override
    {
        ++pictures;
        bytes += svg.size();
    }
    std::size_t pictures = 0;
    std::size_t bytes = 0;
};

class CountingBuffer : public std::streambuf {
public:
    std::size_t bytes = 0;

protected:
    int overflow(int c) override
    {
        ++bytes;
        return c;
    }
    std::streamsize xsputn(const char*, std::streamsize n) override
    {
        bytes += std::size_t(n);
        return n;
    }
};

// The covered building of C x R rooms (R (C + 1) + C (R + 1) walls), built
// once for all forms of its output. The names are the printer's own (the
// scenario's went with its run).
struct CoveredBuilding {
    long walls = 0;
    scenario::ProjectDescription spec;
    scenario::Names names;
    std::unique_ptr<scenario::Printer> printer;
};

CoveredBuilding& Covered(long columns, long rows)
{
    const long walls = rows * (columns + 1) + columns * (rows + 1);
    static CoveredBuilding building;
    if (building.walls == walls)
        return building;
    building.printer.reset();
    building.names = scenario::Names();
    sim::Reset();
    const std::string text = R"({"project": {"stories": [{"name": "ground", "level": 0}]}, "actions": [
      {"do": "menu", "menu": 32700, "item": 1},
      {"do": "building", "rooms": [)" + std::to_string(columns) + ", " + std::to_string(rows) + R"(], "select": true},
      {"do": "pressTool", "tool": 1},
      {"do": "settings", "answer": "accept"},
      {"do": "clickWalls", "side": "left"}]})";
    Discard discard;
    std::ostream out(&discard);
    scenario::RunOptions options;
    options.addOnPath = PLIVET_ADDON_PATH;
    if (scenario::RunScenario(scenario::ParseScenario(text), options, out, std::cerr) != 0) {
        std::cerr << "the building could not be covered\n";
        std::abort();
    }
    building.walls = walls;
    building.printer = std::make_unique<scenario::Printer>(building.spec, building.names);
    // As in a run: the printer has seen the project and named every element.
    scenario::Block first;
    building.printer->PrintState(first);
    return building;
}

enum class Form { Text, Json, Svg };

void BM_Output(benchmark::State& state, long columns, long rows, Form form)
{
    CoveredBuilding& building = Covered(columns, rows);
    const long walls = building.walls;
    CountingBuffer counted;
    std::ostream out(&counted);
    CountingSink sink;
    for (auto _ : state) {
        if (form == Form::Svg) {
            scenario::Printer& printer = *building.printer;
            const scenario::pictures::Scene scene = scenario::pictures::ReadScene(
                [&printer](const API_Guid& guid) { return printer.NameOf(guid); },
                [&building](short story) { return building.spec.StoryName(story); }, {});
            scenario::pictures::DrawPictures(scene, sink);
        } else {
            scenario::Block block;
            building.printer->PrintState(block);
            const std::unique_ptr<scenario::Writer> writer =
                form == Form::Json ? scenario::MakeJsonWriter(out) : scenario::MakeTextWriter(out);
            writer->Action(block);
            writer->Finish();
        }
    }
    const double iterations = double(state.iterations());
    state.counters["per_wall"] =
        benchmark::Counter(double(walls), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["bytes_per_wall"] = double(form == Form::Svg ? sink.bytes : counted.bytes) / iterations / double(walls);
    if (form == Form::Svg)
        state.counters["pictures"] = double(sink.pictures) / iterations;
    double load[1] = {0};
    if (getloadavg(load, 1) == 1)
        state.counters["load"] = load[0];
}

}  // namespace

BENCHMARK(BM_LookAfterASelection)->Args({10, 100})->Args({10, 10000})->Args({1000, 100});
BENCHMARK(BM_LookAfterACommand)->Args({10, 100})->Args({10, 10000})->Args({100, 100})->Args({300, 100})->Args({1000, 100})->Args({3000, 100});
// Peak memory is the process's: run the longest alone to read its own.
BENCHMARK(BM_LongScenario)->Arg(2000)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);
namespace {
// Side by side in one run, the smaller building's forms first (each building
// is covered once), after the benchmarks above: they reset the host.
const bool outputRegistered = [] {
    const std::pair<long, long> buildings[] = {{34, 14}, {88, 56}};  // 1,000 and 10,000 walls
    for (const auto& [columns, rows] : buildings)
        for (const auto& [name, form] : {std::pair<const char*, Form>{"text", Form::Text}, {"json", Form::Json},
                                         {"svg", Form::Svg}}) {
            const long walls = rows * (columns + 1) + columns * (rows + 1);
            benchmark::RegisterBenchmark(("BM_Output/" + std::string(name) + "/" + std::to_string(walls)).c_str(),
                                         BM_Output, columns, rows, form)
                ->Unit(benchmark::kMillisecond);
        }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
