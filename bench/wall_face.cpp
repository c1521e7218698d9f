// The face query of a wall with many windows and several walls butting into
// it, against the clipping alone on the same contours.
//
// Args: {windows, connected walls}. The connected walls butt into the wall at
// right angles, alternately from side 0 and side 1, between the windows.
// BM_GetFace reports `clip_share`: the clipping's share of the query's time;
// BM_ReadModels times the host reads of the same models.
#include "geometry/3d/Element3D.h"
#include "geometry/3d/PolyClipper.h"
#include "geometry/element/Wall.h"

#include "sim/Builder.hpp"
#include "sim/Journal.hpp"
#include "sim/Report.hpp"
#include "sim/Sim.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

constexpr double kThickness = 0.3;
constexpr double kHeight = 3;

struct Scene {
    API_Guid wall{};
    std::vector<API_Guid> tees;
    double length = 0;
};

Scene Build(int windows, int tees)
{
    sim::Reset();
    Scene s;
    // Slots 2 m apart: a window in the first part of a slot, a tee in the rest.
    const int slots = std::max(windows, tees) + 1;
    s.length = 2.0 * slots;
    s.wall = sim::Build::Wall({0, 0}, {s.length, 0}, kThickness, kThickness / 2, kHeight);
    for (int i = 0; i < windows; ++i)
        sim::Build::Window(s.wall, 2.0 * i + 0.5, 0.8, 1.2, 0.9);
    for (int j = 0; j < tees; ++j) {
        const int slot = int((j + 0.5) * (slots - 1) / tees);
        const double x = 2.0 * slot + 1.6;
        const double from = j % 2 == 0 ? -3 : 3;
        s.tees.push_back(sim::Build::Wall({x, from}, {x, 0}, kThickness, kThickness / 2, kHeight));
    }
    return s;
}

GS::Guid ToGS(const API_Guid& g)
{
    GS::Guid result;
    std::memcpy(result.Bytes(), &g, sizeof g);
    return result;
}

// The contours that the face query of side 0 in the face-local frame hands to
// the clipper: this wall runs east from the origin on story 0, so the frame is
// the plan moved by -endC.
struct ClipInput {
    zarvo::WallFace own, same, opposite;
};

ClipInput Contours(const Scene& s)
{
    ClipInput in;
    const ZV_Plane plane(ZV_Vector3D(0, -1, 0), ZV_Vertex3D(0, -kThickness / 2, 0));
    const ZV_Plane facing(ZV_Vector3D(0, 1, 0), ZV_Vertex3D(0, -kThickness / 2, 0));
    ZV_Element3D own(ToGS(s.wall));
    own.Move(-s.length, 0, 0);
    in.own = own.GetPolygonVerticesInPlane(plane);
    for (const API_Guid& tee : s.tees) {
        ZV_Element3D model(ToGS(tee));
        model.Move(-s.length, 0, 0);
        for (const auto& p : model.GetPolygonsInPlane(plane))
            in.same.push_back(p.GetContourPolyVertices());
        for (const auto& p : model.GetPolygonsInPlane(facing))
            in.opposite.push_back(p.GetContourPolyVertices());
    }
    return in;
}

// The three clipper steps of the face query.
zarvo::WallFace Clip(const ClipInput& in)
{
    zarvo::WallFace face = in.own;
    if (!in.same.empty()) {
        ZV_PolyClipper c(face);
        c.Add(in.same);
        face = c.Union();
    }
    if (!in.opposite.empty()) {
        ZV_PolyClipper c(face);
        c.Add(in.opposite);
        face = c.Substract();
    }
    ZV_PolyClipper c(face);
    return c.Union();
}

double ClipSeconds(const ClipInput& in)
{
    constexpr int kReps = 20;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kReps; ++i)
        benchmark::DoNotOptimize(Clip(in));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / kReps;
}

// The host records every call; keep its journal and debug log from growing.
void TrimHostLogs()
{
    sim::Journal::Clear();
    sim::DebugLog::Clear();
}

void BM_GetFace(benchmark::State& state)
{
    const Scene s = Build(int(state.range(0)), int(state.range(1)));
    zarvo::Wall wall(s.wall);
    std::size_t polygons = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const auto face = wall.GetFace(zarvo::FaceSide0, zarvo::FaceLocalFrame, false);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        polygons = face.size();
        benchmark::DoNotOptimize(face.data());
        state.PauseTiming();
        TrimHostLogs();
        state.ResumeTiming();
    }
    const double clip = ClipSeconds(Contours(s));
    state.counters["polygons"] = double(polygons);
    state.counters["clip_share"] = clip / (seconds / double(state.iterations()));
    TrimHostLogs();
}

void BM_ClipOnly(benchmark::State& state)
{
    const Scene s = Build(int(state.range(0)), int(state.range(1)));
    const ClipInput in = Contours(s);
    TrimHostLogs();
    std::size_t polygons = 0;
    for (auto _ : state) {
        const auto face = Clip(in);
        polygons = face.size();
        benchmark::DoNotOptimize(face.data());
    }
    state.counters["polygons"] = double(polygons);
}

// Reading the models the query needs from the host, for the share of the rest.
void BM_ReadModels(benchmark::State& state)
{
    const Scene s = Build(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        ZV_Element3D own(ToGS(s.wall));
        benchmark::DoNotOptimize(own.GetBodies().data());
        for (const API_Guid& tee : s.tees) {
            ZV_Element3D model(ToGS(tee));
            benchmark::DoNotOptimize(model.GetBodies().data());
        }
        state.PauseTiming();
        TrimHostLogs();
        state.ResumeTiming();
    }
}

void Sizes(benchmark::internal::Benchmark* b)
{
    for (int windows : {1, 10, 100})
        for (int tees : {0, 2, 8})
            b->Args({windows, tees});
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_GetFace)->Apply(Sizes);
BENCHMARK(BM_ClipOnly)->Apply(Sizes);
BENCHMARK(BM_ReadModels)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
