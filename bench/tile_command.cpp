// The tile command on a generated building (a grid of rooms, a wall per room
// edge, a window in each outer wall, a door in each inner one; see
// host/scenario/actions/Building.hpp), as the user runs it: every wall
// selected, the tool settings accepted, each wall clicked on its room side,
// all in one undoable command.
//
//   Cover:   the whole building covered in one command, in a fresh run of
//            this program per size that first covers it once unmeasured (so
//            that every size is measured on a heap that has held a command of
//            its size). Counters per command: walls, tiles; per tile: time
//            (`us_per_tile`), host calls, 3D component reads, pages touched
//            afresh. Linear cost keeps the per-tile figures flat.
//   Move:    on the covered building, one inner wall of the ground story moved
//            by a quarter metre and back, alternately, as the user's edit: the
//            add-on re-fits the moved wall and the walls it meets. Counters per
//            move: tiles written, host calls, and the time inside the add-on's
//            notification handler (`addon_ms`), apart from the simulated
//            host's own work on the edit (its undo step, its notifications).
//   Memory:  the peak resident memory of a fresh run of this program that
//            builds the building and covers it, against one that only builds
//            it (so that nothing measured before counts); and the host memory
//            the add-on holds after the command, which must be 0 (every
//            benchmark here stops on anything held).
//
// Args: {columns, rows, stories}: 3x1x1 = 10 walls, 33x1x1 = 100, 33x1x10 =
// 1000, 33x1x100 = 10000; 5x6x1 = 71, 38x6x1 = 500, 38x6x2 = 1000, 38x6x20 =
// 10000 (a story of C x R rooms has R (C+1) + C (R+1) walls). Cover takes a
// fourth: the stories the project has, the building standing on the lowest
// ones, so that the sizes of a plan read the same story list.
#include "Plivet/HostEventHandlers.h"
#include "generic/Notification.h"
#include "operation/TilePlacement.h"
#include "scenario/actions/Building.hpp"

#include "ACAPI_AddOn.h"
#include "ACAPinc.h"
#include "sim/AddOn.hpp"
#include "sim/Edits.hpp"
#include "sim/Elements.hpp"
#include "sim/Interface.hpp"
#include "sim/Journal.hpp"
#include "sim/Library.hpp"
#include "sim/Linking.hpp"
#include "sim/Memory.hpp"
#include "sim/Model.hpp"
#include "sim/Resources.hpp"
#include "sim/Selection.hpp"
#include "sim/Sim.hpp"
#include "sim/Stories.hpp"
#include "support/tile_library.h"

#include "fresh_run.h"
#include "timed_handler.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Stop(const char* why, std::size_t a = 0, std::size_t b = 0)
{
    std::fprintf(stderr, "tile command bench: %s (%zu, %zu)\n", why, a, b);
    std::abort();
}

GSResModule Module()
{
    static const GSResModule module = sim::Resources::Register(AddOnResourceFile());
    return module;
}

scenario::building::Plan PlanOf(const benchmark::State& state)
{
    scenario::building::Plan plan;
    plan.columns = long(state.range(0));
    plan.rows = long(state.range(1));
    plan.stories = long(state.range(2));
    return plan;
}

// A fresh host with the tile part, the stories (at least `projectStories`)
// and the building, the add-on's handlers caught as it catches them at
// start-up.
scenario::building::Generated Setup(const scenario::building::Plan& plan, long projectStories = 0)
{
    sim::Reset();
    sim::AddOn::SetOwnResModule(Module());
    sim::Library::AddLoadedPart(testsupport::WallTilePart());
    std::vector<double> levels;
    std::vector<short> numbers;
    for (long s = 0; s < std::max(plan.stories, projectStories); ++s) {
        levels.push_back(3.0 * double(s));
        numbers.push_back(short(s));
    }
    sim::Stories::Define(0, levels);
    const scenario::building::Generated made =
        scenario::building::Build(plan, scenario::building::Layout(plan), numbers);
    zarvo::Notification::CatchElementChange(TimedHandler);
    return made;
}

// Selects every wall and queues the user's answers: accept, then a click
// 1 m left of each wall's middle (its room side).
void QueueCover(const scenario::building::Generated& made)
{
    std::vector<API_Guid> walls;
    for (const scenario::building::Named& wall : made.walls) {
        walls.push_back(wall.guid);
        const API_WallType& w = sim::Elements::Find(wall.guid)->record.wall;
        const double dx = w.endC.x - w.begC.x;
        const double dy = w.endC.y - w.begC.y;
        const double length = std::hypot(dx, dy);
        sim::Interface::QueuePointInput(
            {{}, API_Coord3D{(w.begC.x + w.endC.x) / 2 - dy / length, (w.begC.y + w.endC.y) / 2 + dx / length, 0}});
    }
    sim::Selection::SelectElements(walls);
    sim::Interface::QueueSettingsDialog(sim::Interface::DialogAnswer::Accepted());
}

void RunCommand()
{
    ACAPI_CallUndoableCommand("Plivet API Function", [] {
        Do_ACElementPlivet();
        return GSErrCode(NoError);
    });
}

std::size_t TileCount()
{
    std::size_t tiles = 0;
    for (const sim::Linking::Link& link : sim::Linking::All())
        if (link.flags == 5)  // tile -> its wall
            ++tiles;
    return tiles;
}

// Covers the building; checks that every wall got its tile and nothing is held.
std::size_t Cover(const scenario::building::Generated& made)
{
    const std::size_t held = sim::Memory::Live();
    QueueCover(made);
    RunCommand();
    const std::size_t tiles = TileCount();
    if (tiles < made.walls.size())
        Stop("fewer tiles than walls", tiles, made.walls.size());
    if (sim::Memory::Live() != held)
        Stop("host memory held after the command", sim::Memory::Live(), held);
    return tiles;
}

// This process's peak resident memory in kB (VmHWM: a new program image
// starts its own count, while the rusage maximum carries over an exec).
long PeakKb()
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        Stop("cannot read /proc/self/status");
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, status) != nullptr)
        if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1)
            break;
    std::fclose(status);
    if (kb < 0)
        Stop("no VmHWM in /proc/self/status");
    return kb;
}

// What a fresh run of this program with these arguments (see main) writes to
// its standard output.
std::string ChildOutput(const std::vector<std::string>& args)
{
    const std::optional<std::string> text = freshrun::Output(args);
    if (!text)
        Stop("the measuring run failed");
    return *text;
}

// The peak resident memory in MB of a fresh run of this program that builds
// the building and, when `cover` is set, covers it; it writes the figure to
// its standard output.
double ChildPeakMb(const scenario::building::Plan& plan, bool cover)
{
    return std::atof(ChildOutput({"--peak-child", std::to_string(plan.columns), std::to_string(plan.rows),
                                  std::to_string(plan.stories), cover ? "cover" : "build"})
                         .c_str()) /
           1024.0;
}

// Covers the building afresh until `seconds` of commands have run (at least
// one command); the figures of all the commands together.
struct CoverFigures {
    std::size_t commands = 0, walls = 0, tiles = 0, calls = 0, reads = 0;
    double seconds = 0, cpuSeconds = 0;
    long faults = 0;
};

// The CPU time this process has used, in seconds: on a loaded machine the
// figure that waiting for a core leaves out.
double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// Pages this process has touched for the first time so far.
long MinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

CoverFigures CoverRepeatedly(const scenario::building::Plan& plan, long projectStories, double seconds)
{
    // Once unmeasured: the heap grows to what a command of this size holds.
    Cover(Setup(plan, projectStories));
    sim::Reset();
    CoverFigures figures;
    while (figures.commands == 0 || figures.seconds < seconds) {
        const scenario::building::Generated made = Setup(plan, projectStories);
        figures.walls = made.walls.size();
        QueueCover(made);
        sim::Journal::Clear();
        const std::size_t held = sim::Memory::Live();
        const long faultsBefore = MinorFaults();
        const Clock::time_point start = Clock::now();
        const double cpuStart = CpuSeconds();
        RunCommand();
        figures.cpuSeconds += CpuSeconds() - cpuStart;
        figures.faults += MinorFaults() - faultsBefore;
        figures.seconds += std::chrono::duration<double>(Clock::now() - start).count();
        figures.calls += sim::Journal::Total();
        figures.reads += sim::Journal::Count(sim::Model::kGetComponent);
        const std::size_t tiles = TileCount();
        if (tiles < figures.walls)
            Stop("fewer tiles than walls", tiles, figures.walls);
        if (sim::Memory::Live() != held)
            Stop("host memory held after the command", sim::Memory::Live(), held);
        figures.tiles = tiles;
        ++figures.commands;
        sim::Reset();
    }
    return figures;
}

// Each size is covered in a fresh run of this program (see main), so that
// no size inherits the heap the sizes before it left behind.
void Cover(benchmark::State& state)
{
    const scenario::building::Plan plan = PlanOf(state);
    CoverFigures figures;
    for (auto _ : state) {
        const std::string text =
            ChildOutput({"--cover-child", std::to_string(plan.columns), std::to_string(plan.rows),
                         std::to_string(plan.stories), std::to_string(state.range(3)), "2"});
        if (std::sscanf(text.c_str(), "%zu %lf %lf %zu %zu %zu %zu %ld", &figures.commands, &figures.seconds,
                        &figures.cpuSeconds, &figures.walls, &figures.tiles, &figures.calls, &figures.reads,
                        &figures.faults) != 8 ||
            figures.commands == 0)
            Stop("the measuring run gave no figures");
        state.SetIterationTime(figures.seconds / double(figures.commands));
    }
    const double perTile = double(figures.tiles) * double(figures.commands);
    state.counters["commands"] = double(figures.commands);
    state.counters["walls"] = double(figures.walls);
    state.counters["tiles"] = double(figures.tiles);
    state.counters["us_per_tile"] = 1e6 * figures.seconds / perTile;
    state.counters["cpu_us_per_tile"] = 1e6 * figures.cpuSeconds / perTile;
    state.counters["calls_per_tile"] = double(figures.calls) / perTile;
    state.counters["reads_per_tile"] = double(figures.reads) / perTile;
    state.counters["page_faults_per_tile"] = double(figures.faults) / perTile;
}

void Move(benchmark::State& state)
{
    const scenario::building::Plan plan = PlanOf(state);
    const scenario::building::Generated made = Setup(plan);
    Cover(made);
    const API_Guid moved = made.walls[std::size_t(plan.rows * plan.columns + plan.columns + plan.rows)].guid;
    sim::Journal::Clear();
    timedhandler::Time() = {};
    double dx = 0.25;
    const std::size_t held = sim::Memory::Live();
    for (auto _ : state) {
        if (sim::Edits::Move({moved}, {dx, 0}) != NoError)
            Stop("the move was refused");
        dx = -dx;
    }
    if (sim::Memory::Live() != held)
        Stop("host memory held after the moves", sim::Memory::Live(), held);
    const double n = double(state.iterations());
    state.counters["walls"] = double(made.walls.size());
    state.counters["tile_writes"] =
        double(sim::Journal::Count("ACAPI_Element_Change") + sim::Journal::Count("ACAPI_Element_Create") +
               sim::Journal::Count("ACAPI_Element_Delete")) /
        n;
    state.counters["host_calls"] = double(sim::Journal::Total()) / n;
    state.counters["addon_ms"] = std::chrono::duration<double, std::milli>(timedhandler::Time()).count() / n;
    sim::Reset();
}

void Memory(benchmark::State& state)
{
    const scenario::building::Plan plan = PlanOf(state);
    double before = 0;
    double after = 0;
    for (auto _ : state) {
        before = ChildPeakMb(plan, false);
        after = ChildPeakMb(plan, true);
    }
    // Here too: one command in this process, for the host memory it leaves.
    const scenario::building::Generated made = Setup(plan);
    const std::size_t held = sim::Memory::Live();
    Cover(made);
    state.counters["walls"] = double(made.walls.size());
    state.counters["peak_mb_built"] = before;
    state.counters["peak_mb_covered"] = after;
    state.counters["command_mb"] = after - before;
    state.counters["host_memory_held"] = double(sim::Memory::Live() - held);
    sim::Reset();
}

// Two plans, each at growing sizes: a row of rooms (walls meeting in T and L
// joints) in a project of 100 stories and a block six rooms deep (inner walls
// meeting four ways) in one of 20. Every size covers for 2 s of commands, at
// least one, so that no figure is one cold first command where several fit.
BENCHMARK(Cover)
    ->Args({3, 1, 1, 100})
    ->Args({33, 1, 1, 100})
    ->Args({33, 1, 10, 100})
    ->Args({33, 1, 100, 100})
    ->Args({5, 6, 1, 20})
    ->Args({38, 6, 1, 20})
    ->Args({38, 6, 2, 20})
    ->Args({38, 6, 20, 20})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Move)
    ->Iterations(100)
    ->Args({3, 1, 1})
    ->Args({33, 1, 1})
    ->Args({33, 1, 10})
    ->Args({5, 6, 1})
    ->Args({38, 6, 1})
    ->Args({38, 6, 2})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Memory)->Args({33, 1, 10})->Args({38, 6, 2})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// `--peak-child C R S cover|build`: the measured run of Memory;
// `--cover-child C R S P seconds`: the measured run of Cover.
int main(int argc, char** argv)
{
    if (argc == 7 && std::strcmp(argv[1], "--cover-child") == 0) {
        scenario::building::Plan plan;
        plan.columns = std::atol(argv[2]);
        plan.rows = std::atol(argv[3]);
        plan.stories = std::atol(argv[4]);
        const CoverFigures f = CoverRepeatedly(plan, std::atol(argv[5]), std::atof(argv[6]));
        std::printf("%zu %.9f %.9f %zu %zu %zu %zu %ld\n", f.commands, f.seconds, f.cpuSeconds, f.walls, f.tiles,
                    f.calls, f.reads, f.faults);
        return 0;
    }
    if (argc == 6 && std::strcmp(argv[1], "--peak-child") == 0) {
        scenario::building::Plan plan;
        plan.columns = std::atol(argv[2]);
        plan.rows = std::atol(argv[3]);
        plan.stories = std::atol(argv[4]);
        const scenario::building::Generated made = Setup(plan);
        if (std::strcmp(argv[5], "cover") == 0)
            Cover(made);
        std::printf("%ld\n", PeakKb());
        sim::Reset();
        return 0;
    }
    return freshrun::RunBenchmarks(argc, argv);
}
