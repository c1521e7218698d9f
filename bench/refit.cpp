// The re-fit a covered wall's tiles get when the host notifies the add-on:
// a wall 0.3 m thick with N full-height partition walls butting into its
// covered side, 1 m apart, so the side has N + 1 faces and N + 1 tiles.
//   OwnTiles:      the wall itself is sent the re-fit notification (12): its
//                  own tiles are re-fitted (no tile added or deleted);
//   AsNeighbour:   the first partition is sent "changed" (3): the wall is
//                  re-fitted as its covered neighbour (tiles may be added or
//                  deleted; none are here);
//   MoveWall:      the user moves the covered wall a quarter metre along
//                  itself and back, alternately (one undo step each): the
//                  host notifies it, the add-on re-fits its tiles and then
//                  re-fits it as the neighbour of each partition it relates;
//   MovePartition: the same with the first partition: the add-on re-fits the
//                  covered wall as its neighbour.
// Counters per notification or move: tiles on the side, host calls, the
// time inside the add-on's handler, inside it the time of the host calls it
// makes (every journalled host function is metered, see host_meter.h) and of
// the Clipper library's runs (clip_meter.h), and per tile the clipping and
// the add-on's own time: handler less host calls and clipping. The simulated
// host's time (`sim_host_ms`) is the whole step less the add-on's own time
// and its clipping: the edit, the notifications and the host calls.
#include "Plivet/HostEventHandlers.h"
#include "generic/ElementTypes.h"
#include "generic/Notification.h"
#include "operation/TileCreation.h"

#include "ACAPinc.h"
#include "sim/Builder.hpp"
#include "sim/Edits.hpp"
#include "sim/Elements.hpp"
#include "sim/Journal.hpp"
#include "sim/Library.hpp"
#include "sim/Linking.hpp"
#include "sim/Memory.hpp"
#include "sim/Notifications.hpp"
#include "sim/Report.hpp"
#include "sim/Sim.hpp"
#include "support/tile_library.h"

#include "clip_meter.h"
#include "host_meter.h"
#include "timed_handler.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// The host functions a re-fit calls (hosts 27 and later; the simulated
// host's journal is checked against the meter's count below).
#if PLIVET_HOST_VERSION >= 27
METERED(GSErrCode, ACAPI_Element_Get, (API_Element * element, UInt32 mask), (element, mask))
METERED(GSErrCode, ACAPI_Element_GetMemo, (const API_Guid& guid, API_ElementMemo* memo, UInt64 mask),
        (guid, memo, mask))
METERED(GSErrCode, ACAPI_DisposeElemMemoHdls, (API_ElementMemo * memo), (memo))
METERED(GSErrCode, ACAPI_DisposeAddParHdl, (API_AddParType * **addPars), (addPars))
METERED(GSErrCode, ACAPI_Element_Change,
        (API_Element * element, const API_Element* mask, const API_ElementMemo* memo, UInt64 memoMask,
         bool withdel),
        (element, mask, memo, memoMask, withdel))
METERED(GSErrCode, ACAPI_Element_GetRelations,
        (const API_Guid& guid, const API_ElemType& otherType, void* relData, UInt32 mask),
        (guid, otherType, relData, mask))
METERED(GSErrCode, ACAPI_DisposeWallRelationHdls, (API_WallRelation * relations), (relations))
METERED(GSErrCode, ACAPI_ModelAccess_Get3DInfo, (const API_Elem_Head& head, API_ElemInfo3D* info), (head, info))
METERED(GSErrCode, ACAPI_ModelAccess_GetComponent, (API_Component3D * component), (component))
METERED(GSErrCode, ACAPI_ProjectSetting_GetStorySettings, (API_StoryInfo * info, UInt32 mask), (info, mask))
METERED(GSErrCode, ACAPI_ElementLink_Link, (const API_Guid& from, const API_Guid& to, GSFlags flags),
        (from, to, flags))
METERED(GSErrCode, ACAPI_ElementLink_Unlink, (const API_Guid& from, const API_Guid& to), (from, to))
METERED(GSErrCode, ACAPI_ElementLink_GetLinks, (const API_Guid& from, GS::Array<API_Guid>* to), (from, to))
METERED(GSErrCode, ACAPI_ElementLink_GetLinkFlags, (const API_Guid& from, const API_Guid& to, GSFlags* flags),
        (from, to, flags))
METERED(GSErrCode, ACAPI_Element_AttachObserver, (const API_Guid& guid, GSFlags flags), (guid, flags))
METERED(GSErrCode, ACAPI_Notification_GetParentElement,
        (API_Element * element, API_ElementMemo* memo, UInt64 mask, API_UserData* userData),
        (element, memo, mask, userData))
#endif

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Stop(const char* why, std::size_t a = 0, std::size_t b = 0)
{
    std::fprintf(stderr, "refit bench: %s (%zu, %zu)\n", why, a, b);
    std::abort();
}

struct Room {
    API_Guid wall{};
    std::vector<API_Guid> partitions;
    std::size_t tiles = 0;
};

Room Build(int partitions)
{
    sim::Reset();
    const Int32 part = sim::Library::AddLoadedPart(testsupport::WallTilePart());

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
    if (room.tiles != std::size_t(partitions + 1))
        Stop("tiles for partitions", room.tiles, std::size_t(partitions));
    zarvo::Notification::CatchElementChange(TimedHandler);
    return room;
}

// The host keeps its journal and debug log from growing.
void TrimHostLogs()
{
    sim::Journal::Clear();
    sim::DebugLog::Clear();
}

// Measures `step` (a notification or an edit) repeated: its time, the time in
// the add-on's handler, the host calls made inside it.
template <typename Step>
void Measure(benchmark::State& state, const Room& room, const Step& step)
{
    const hostmeter::Cost meter = hostmeter::Calibrate();
    const std::size_t held = sim::Memory::Live();
    TrimHostLogs();
    timedhandler::Time() = {};
    Clock::duration stepTime{};
    std::size_t calls = 0, outer = 0, journalled = 0;
    Clock::duration hostTime{};
    clipmeter::T() = {};
    for (auto _ : state) {
        hostmeter::T() = {};
        const Clock::time_point start = Clock::now();
        step();
        stepTime += Clock::now() - start;
        calls += hostmeter::T().calls;
        outer += hostmeter::T().outer;
        hostTime += hostmeter::T().time;
        journalled += sim::Journal::Total();
        TrimHostLogs();
    }
    if (sim::Memory::Live() != held)
        Stop("host memory held after the re-fits", sim::Memory::Live(), held);
    const double n = double(state.iterations());
    const double seconds = std::chrono::duration<double>(stepTime).count() / n;
    const double handler = std::chrono::duration<double>(timedhandler::Time()).count() / n;
    const double host = std::chrono::duration<double>(hostTime).count() / n - double(outer) / n * meter.inside;
    const double clip = std::chrono::duration<double>(clipmeter::T().time).count() / n;
    const double own = handler - host - double(outer) / n * meter.outside - clip;
    const double tiles = double(room.tiles);
    state.counters["tiles"] = tiles;
    state.counters["host_calls"] = double(calls) / n;
    state.counters["handler_ms"] = 1e3 * handler;
    state.counters["host_in_handler_ms"] = 1e3 * host;
    state.counters["clip_us_per_tile"] = 1e6 * clip / tiles;
    state.counters["own_us_per_tile"] = 1e6 * own / tiles;
    state.counters["sim_host_ms"] = 1e3 * (seconds - own - clip);
    // Every host call must be metered, or its time would count as the add-on's.
#if PLIVET_HOST_VERSION >= 27
    if (journalled != calls)
        state.SkipWithError("a host call of the re-fit is not metered");
#else
    state.SkipWithError("the meter knows the host functions of hosts 27 and later");
#endif
    sim::Reset();
}

void Notified(benchmark::State& state, API_NotifyElementID id, bool own)
{
    const Room room = Build(int(state.range(0)));
    const API_Guid notified = own ? room.wall : room.partitions.front();
    Measure(state, room, [&] { sim::Notifications::Notify(id, notified); });
}

void Moved(benchmark::State& state, bool wall)
{
    const Room room = Build(int(state.range(0)));
    const API_Guid moved = wall ? room.wall : room.partitions.front();
    double dx = 0.25;
    Measure(state, room, [&] {
        if (sim::Edits::Move({moved}, {dx, 0}) != NoError)
            Stop("the move was refused");
        dx = -dx;
    });
}

void OwnTiles(benchmark::State& state) { Notified(state, APINotifyElement_Refit, true); }
void AsNeighbour(benchmark::State& state) { Notified(state, APINotifyElement_Change, false); }
void MoveWall(benchmark::State& state) { Moved(state, true); }
void MovePartition(benchmark::State& state) { Moved(state, false); }

void Sizes(benchmark::internal::Benchmark* b)
{
    for (int partitions : {2, 10, 30, 100})
        b->Arg(partitions);
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(OwnTiles)->Apply(Sizes);
BENCHMARK(AsNeighbour)->Apply(Sizes);
BENCHMARK(MoveWall)->Apply(Sizes);
BENCHMARK(MovePartition)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
