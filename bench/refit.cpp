// The re-fit a covered wall's tiles get when the host notifies the add-on:
// a wall 0.3 m thick with N full-height partition walls butting into its
// covered side, 1 m apart, so the side has N + 1 faces and N + 1 tiles.
//   own:       the wall itself is sent the re-fit notification (12): its own
//              tiles are re-fitted (no tile added or deleted);
//   neighbour: the first partition is sent "changed" (3): the wall is
//              re-fitted as its covered neighbour (tiles may be added or
//              deleted; none are here).
// Counters: tiles on the side, host calls per notification.
#include "Plivet/HostEventHandlers.h"
#include "generic/ElementTypes.h"
#include "generic/Notification.h"
#include "operation/TileCreation.h"

#include "ACAPinc.h"
#include "sim/Builder.hpp"
#include "sim/Elements.hpp"
#include "sim/Journal.hpp"
#include "sim/Library.hpp"
#include "sim/Linking.hpp"
#include "sim/Notifications.hpp"
#include "sim/Sim.hpp"
#include "support/tile_library.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Room {
    API_Guid wall{};
    std::vector<API_Guid> partitions;
    std::size_t tiles = 0;
};

Room Build(int partitions)
{
    sim::Reset();
    const Int32 part = sim::Library::AddLoadedPart(testsupport::WallTilePart());
    zarvo::Notification::CatchElementChange(ElementEventHandler);

    Room room;
    sim::Build::WallSpec spec;
    spec.begC = {0, 0};
    spec.endC = {double(partitions + 1), 0};
    spec.thickness = 0.3;
    spec.offset = 0.15;
    room.wall = sim::Build::Wall(spec);
    for (int i = 1; i <= partitions; ++i)
        room.partitions.push_back(sim::Build::Wall({double(i), 3}, {double(i), 0.15}, 0.1, 0.05));

    API_ObjectType object;
    std::memset(static_cast<void*>(&object), 0, sizeof object);
    sim::Elements::SetType(object.head, API_ObjectID, APIVarId_Object);
    object.libInd = part;
    object.xRatio = object.yRatio = 1;
    API_AddParType** params = sim::ParamsToHandle(testsupport::TileParameters());
    const API_Sector leftFace{{0, 0.15}, {double(partitions + 1), 0.15}};
    ACAPI_CallUndoableCommand("cover", [&] {
        ACElemPlivet(room.wall, object, params, leftFace, true);
        return GSErrCode(NoError);
    });
    ACAPI_DisposeAddParHdl(&params);
    for (const sim::Linking::Link& link : sim::Linking::All())
        if (link.from == room.wall && link.flags == LinkSideATile)
            ++room.tiles;
    if (room.tiles != std::size_t(partitions + 1)) {
        std::fprintf(stderr, "refit bench: %zu tiles for %d partitions\n", room.tiles, partitions);
        std::abort();
    }
    return room;
}

void Run(benchmark::State& state, API_NotifyElementID id, bool own)
{
    const Room room = Build(int(state.range(0)));
    const API_Guid notified = own ? room.wall : room.partitions.front();
    sim::Journal::Clear();
    for (auto _ : state)
        sim::Notifications::Notify(id, notified);
    state.counters["tiles"] = double(room.tiles);
    state.counters["host_calls"] =
        benchmark::Counter(double(sim::Journal::Total()), benchmark::Counter::kAvgIterations);
    sim::Reset();
}

void OwnTiles(benchmark::State& state) { Run(state, APINotifyElement_Refit, true); }
void AsNeighbour(benchmark::State& state) { Run(state, APINotifyElement_Change, false); }

BENCHMARK(OwnTiles)->Arg(2)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(AsNeighbour)->Arg(2)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
