// What the simulated host's 3D model access costs: one component read, and
// the reads of a face query on a wall with many windows and walls butting
// into it (the wall's model and each neighbour's, every component of them),
// with the models kept from the query before and with every model built
// afresh. Tests of large projects run thousands of such queries.
#include "ACAPinc.h"
#include "sim/Builder.hpp"
#include "sim/ModelCache.hpp"
#include "sim/Sim.hpp"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

GSErrCode Info(const API_Guid& element, API_ElemInfo3D* info)
{
    API_Elem_Head head{};
    head.guid = element;
#if PLIVET_HOST_VERSION >= 27
    return ACAPI_ModelAccess_Get3DInfo(head, info);
#else
    return ACAPI_Element_Get3DInfo(head, info);
#endif
}

GSErrCode Component(API_Component3D* component)
{
#if PLIVET_HOST_VERSION >= 27
    return ACAPI_ModelAccess_GetComponent(component);
#else
    return ACAPI_3D_GetComponent(component);
#endif
}

// A wall of `windows` windows 2 m apart and `tees` walls butting into it
// between them, alternately from either side. The wall comes first.
std::vector<API_Guid> WallWithNeighbours(int windows, int tees)
{
    sim::Reset();
    const double length = 2.0 * (windows + 1);
    std::vector<API_Guid> walls{sim::Build::Wall({0, 0}, {length, 0}, 0.3, 0.15)};
    for (int i = 0; i < windows; ++i)
        sim::Build::Window(walls[0], 2.0 * i + 0.5, 0.8, 1.2, 0.9);
    for (int j = 0; j < tees; ++j) {
        const double x = 2.0 * (j * windows / tees) + 1.6;
        walls.push_back(sim::Build::Wall({x, j % 2 == 0 ? -3.0 : 3.0}, {x, 0}, 0.3, 0.15));
    }
    return walls;
}

// Every component of the element's model, as the add-on's reader takes them.
void ReadModel(const API_Guid& element)
{
    API_ElemInfo3D info{};
    if (Info(element, &info) != NoError)
        return;
    for (Int32 b = info.fbody; b <= info.lbody; ++b) {
        API_Component3D c{};
        c.header.typeID = API_BodyID;
        c.header.index = b;
        Component(&c);
        const API_3DTypeID kinds[] = {API_VertID, API_EdgeID, API_PedgID, API_PgonID, API_VectID};
        const Int32 counts[] = {c.body.nVert, c.body.nEdge, c.body.nPedg, c.body.nPgon, c.body.nVect};
        for (int k = 0; k < 5; ++k)
            for (Int32 i = 1; i <= counts[k]; ++i) {
                API_Component3D item{};
                item.header.typeID = kinds[k];
                item.header.index = i;
                Component(&item);
                benchmark::DoNotOptimize(item.vert.x);
            }
    }
}

// One vertex of a served body.
void BM_ReadOneComponent(benchmark::State& state)
{
    const API_Guid wall = WallWithNeighbours(100, 8)[0];
    API_ElemInfo3D info{};
    Info(wall, &info);
    API_Component3D body{};
    body.header.typeID = API_BodyID;
    body.header.index = info.fbody;
    Component(&body);
    Int32 i = 0;
    for (auto _ : state) {
        API_Component3D c{};
        c.header.typeID = API_VertID;
        c.header.index = i % body.body.nVert + 1;
        ++i;
        benchmark::DoNotOptimize(Component(&c));
        benchmark::DoNotOptimize(c.vert.x);
    }
    sim::Reset();
}

void FaceQueryReads(benchmark::State& state, bool kept)
{
    const std::vector<API_Guid> walls = WallWithNeighbours(int(state.range(0)), int(state.range(1)));
    sim::ModelCache::SetEnabled(kept);
    const std::size_t builtBefore = sim::ModelCache::Taken().built;
    for (auto _ : state)
        for (const API_Guid& wall : walls)
            ReadModel(wall);
    state.counters["models_built"] = benchmark::Counter(double(sim::ModelCache::Taken().built - builtBefore),
                                                        benchmark::Counter::kAvgIterations);
    sim::Reset();
}

void BM_FaceQueryReadsKept(benchmark::State& state) { FaceQueryReads(state, true); }
void BM_FaceQueryReadsBuiltAfresh(benchmark::State& state) { FaceQueryReads(state, false); }

}  // namespace

BENCHMARK(BM_ReadOneComponent);
BENCHMARK(BM_FaceQueryReadsKept)->Args({100, 8})->Args({10, 2})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FaceQueryReadsBuiltAfresh)->Args({100, 8})->Args({10, 2})->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
