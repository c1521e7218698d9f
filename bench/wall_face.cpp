// The face query of a wall with many windows and several walls butting into
// it, measured side by side in one run:
//   - the whole query (zarvo::Wall::GetFace);
//   - inside it, the host's calls (every host function the query calls is
//     metered here: calls and time);
//   - the clipping the query needs, alone: the same three clipper steps on the
//     same contours;
//   - the add-on's own work: the query less the host and the clipping.
// The goal is own <= 2 x clip. `reads_once` is 1 when the query read each 3D
// component of the wall and its neighbours exactly once; `page_faults` counts
// the pages a query touched afresh (bench/README.md says when there are any).
//
// Args: {windows, connected walls}. The connected walls butt into the wall at
// right angles, alternately from side 0 and side 1, between the windows.
#include "generic/GenericHelpers.h"
#include "geometry/3d/Element3D.h"
#include "geometry/3d/PolyClipper.h"
#include "geometry/element/Wall.h"

#include "ACAPinc.h"
#include "sim/Builder.hpp"
#include "sim/Journal.hpp"
#include "sim/Model.hpp"
#include "sim/Report.hpp"
#include "sim/Sim.hpp"

#include "clip_meter.h"
#include "fresh_run.h"
#include "host_meter.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

METERED(GSErrCode, ACAPI_Element_Get, (API_Element * element, UInt32 mask), (element, mask))
METERED(GSErrCode, ACAPI_DisposeWallRelationHdls, (API_WallRelation * relations), (relations))
#if PLIVET_HOST_VERSION >= 26
METERED(GSErrCode, ACAPI_Element_GetRelations,
        (const API_Guid& guid, const API_ElemType& otherType, void* relData, UInt32 mask),
        (guid, otherType, relData, mask))
#else
METERED(GSErrCode, ACAPI_Element_GetRelations,
        (const API_Guid& guid, API_ElemTypeID otherType, void* relData, UInt32 mask),
        (guid, otherType, relData, mask))
#endif
#if PLIVET_HOST_VERSION >= 27
METERED(GSErrCode, ACAPI_ModelAccess_Get3DInfo, (const API_Elem_Head& head, API_ElemInfo3D* info), (head, info))
METERED(GSErrCode, ACAPI_ModelAccess_GetComponent, (API_Component3D * component), (component))
METERED(GSErrCode, ACAPI_ProjectSetting_GetStorySettings, (API_StoryInfo * info, UInt32 mask), (info, mask))
#else
METERED(GSErrCode, ACAPI_Element_Get3DInfo, (const API_Elem_Head& head, API_ElemInfo3D* info), (head, info))
METERED(GSErrCode, ACAPI_3D_GetComponent, (API_Component3D * component), (component))
METERED(GSErrCode, ACAPI_Environment, (Int32 code, void* par1, void* par2, void* par3), (code, par1, par2, par3))
#endif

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

// The components the host serves for the element's model: each body and each
// item of its five lists.
std::size_t Components(const API_Guid& element)
{
    std::size_t n = 0;
    for (const sim::MeshBody& body : sim::Model::BuildBodies(element))
        n += 1 + body.vertices.size() + body.edges.size() + body.vectors.size() + body.pedges.size() +
             body.polygons.size();
    return n;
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
        for (const auto& p : model.GetPolygonVerticesInPlane(plane))
            in.same.push_back(p);
        for (const auto& p : model.GetPolygonVerticesInPlane(facing))
            in.opposite.push_back(p);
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

// The host records every call and the reader's dump; keep both from growing.
void TrimHostLogs()
{
    sim::Journal::Clear();
    sim::DebugLog::Clear();
}

// Pages the process has touched for the first time so far (memory the heap
// had given back to the system and takes again).
long MinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

void BM_FaceQuery(benchmark::State& state)
{
    const Scene s = Build(int(state.range(0)), int(state.range(1)));
    std::size_t components = Components(s.wall);
    for (const API_Guid& tee : s.tees)
        components += Components(tee);
    const ClipInput contours = Contours(s);
    const hostmeter::Cost meter = hostmeter::Calibrate();
    zarvo::Wall wall(s.wall);
    TrimHostLogs();

    double query = 0, host = 0, clip = 0;
    std::size_t hostCalls = 0, outerCalls = 0, journalled = 0, componentReads = 0, polygons = 0;
    long faults = 0;
    for (auto _ : state) {
        hostmeter::T() = {};
        const long faultsBefore = MinorFaults();
        const auto t0 = hostmeter::Clock::now();
        const auto face = wall.GetFace(zarvo::FaceSide0, zarvo::FaceLocalFrame, false);
        const auto t1 = hostmeter::Clock::now();
        faults += MinorFaults() - faultsBefore;
        benchmark::DoNotOptimize(face.data());
        const auto clipped = Clip(contours);
        const auto t2 = hostmeter::Clock::now();
        benchmark::DoNotOptimize(clipped.data());

        query += std::chrono::duration<double>(t1 - t0).count();
        clip += std::chrono::duration<double>(t2 - t1).count();
        host += std::chrono::duration<double>(hostmeter::T().time).count();
        hostCalls += hostmeter::T().calls;
        outerCalls += hostmeter::T().outer;
        journalled += sim::Journal::Total();
        componentReads += sim::Journal::Count(sim::Model::kGetComponent);
        polygons = face.size();
        TrimHostLogs();
    }
    const double n = double(state.iterations());
    const double calls = double(hostCalls) / n;
    const double outer = double(outerCalls) / n;
    const double hostTime = host / n - outer * meter.inside;
    const double ownTime = query / n - host / n - outer * meter.outside - clip / n;
    state.counters["query_us"] = 1e6 * query / n;
    state.counters["host_us"] = 1e6 * hostTime;
    state.counters["host_calls"] = calls;
    state.counters["clip_us"] = 1e6 * clip / n;
    state.counters["own_us"] = 1e6 * ownTime;
    state.counters["own_per_clip"] = ownTime / (clip / n);
    state.counters["reads_once"] = componentReads == components * state.iterations() ? 1 : 0;
    state.counters["polygons"] = double(polygons);
    state.counters["page_faults"] = double(faults) / n;
    // Every host call of the query must be metered, or its time would count as the add-on's.
    if (journalled != hostCalls)
        state.SkipWithError("a host call of the query is not metered");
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

void Sizes(benchmark::internal::Benchmark* b)
{
    for (int windows : {1, 10, 100})
        for (int tees : {0, 2, 8})
            b->Args({windows, tees});
    b->Unit(benchmark::kMicrosecond);
}

// ---- the first query of a fresh process ----------------------------------------

// One query with its split: the clipping is the Clipper library's runs inside
// the query (clip_meter.h), so a cold query's clipping is measured cold too.
struct Split {
    double query = 0, host = 0, clip = 0, own = 0;
    long faults = 0;
};

Split MeteredQuery(zarvo::Wall& wall, const hostmeter::Cost& meter)
{
    TrimHostLogs();
    hostmeter::T() = {};
    clipmeter::T() = {};
    const long faultsBefore = MinorFaults();
    const auto t0 = hostmeter::Clock::now();
    const auto face = wall.GetFace(zarvo::FaceSide0, zarvo::FaceLocalFrame, false);
    const auto t1 = hostmeter::Clock::now();
    benchmark::DoNotOptimize(face.data());
    Split split;
    split.faults = MinorFaults() - faultsBefore;
    split.query = std::chrono::duration<double>(t1 - t0).count();
    const double outer = double(hostmeter::T().outer);
    const double host = std::chrono::duration<double>(hostmeter::T().time).count();
    split.host = host - outer * meter.inside;
    split.clip = std::chrono::duration<double>(clipmeter::T().time).count();
    split.own = split.query - host - outer * meter.outside - split.clip;
    return split;
}

constexpr int kWarmQueries = 20;

// The simulated host builds an element's 3D model when it is first asked for
// it; a host holds the models of its project already. So the scene's models
// are asked for once before the add-on's first query.
void BuildHostModels(const Scene& s)
{
    std::vector<API_Guid> elements = s.tees;
    elements.push_back(s.wall);
    for (const API_Guid& element : elements) {
        API_Elem_Head head{};
        head.guid = element;
        API_ElemInfo3D info{};
        zarvo::Get3DInfo(head, info);
    }
}

// A heap that has served this much before: pages the process has touched
// already, kept by the C library (its trim threshold raised) when freed.
void TouchHeap()
{
    constexpr std::size_t kBlock = 512, kBytes = std::size_t(8) << 20;
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    std::vector<char*> blocks;
    blocks.reserve(kBytes / kBlock);
    for (std::size_t i = 0; i < kBytes / kBlock; ++i) {
        blocks.push_back(static_cast<char*>(std::malloc(kBlock)));
        std::memset(blocks.back(), 1, kBlock);
    }
    for (char* block : blocks)
        std::free(block);
}

// `--first-query W T H` (the measured run of BM_FirstFaceQuery): the scene and
// its host models, with H = 1 a touched heap, then the first face query of this
// process and kWarmQueries more; writes the first's split and the mean of the
// others'.
int FirstQueryRun(int windows, int tees, bool touchedHeap)
{
    const Scene s = Build(windows, tees);
    const hostmeter::Cost meter = hostmeter::Calibrate();
    BuildHostModels(s);
    if (touchedHeap)
        TouchHeap();
    zarvo::Wall wall(s.wall);
    const Split cold = MeteredQuery(wall, meter);
    Split warm;
    for (int i = 0; i < kWarmQueries; ++i) {
        const Split one = MeteredQuery(wall, meter);
        warm.query += one.query / kWarmQueries;
        warm.host += one.host / kWarmQueries;
        warm.clip += one.clip / kWarmQueries;
        warm.own += one.own / kWarmQueries;
        warm.faults += one.faults;
    }
    for (const Split& split : {cold, warm})
        std::printf("%.9f %.9f %.9f %.9f %ld\n", split.query, split.host, split.clip, split.own, split.faults);
    TrimHostLogs();
    sim::Reset();
    return 0;
}

// Runs FirstQueryRun in a fresh process (this program again, with its
// symbols bound at start, as in a host that has run for a while) and reads
// its figures.
bool FreshProcessSplits(int windows, int tees, bool touchedHeap, Split& cold, Split& warm)
{
    const std::optional<std::string> text = freshrun::Output(
        {"--first-query", std::to_string(windows), std::to_string(tees), touchedHeap ? "1" : "0"}, {"LD_BIND_NOW=1"});
    return text && std::sscanf(text->c_str(), "%lf %lf %lf %lf %ld %lf %lf %lf %lf %ld", &cold.query, &cold.host,
                               &cold.clip, &cold.own, &cold.faults, &warm.query, &warm.host, &warm.clip, &warm.own,
                               &warm.faults) == 10;
}

// The face query as the first of a fresh process ("cold": the add-on's code
// and the memory it takes used for the first time; with the third arg 1 in a
// process whose heap has served 8 MB before, so that its memory is not new to
// the process) and, in the same process, the mean of the next kWarmQueries
// ("warm"); one fresh process per iteration.
void BM_FirstFaceQuery(benchmark::State& state)
{
    Split cold, warm;
    for (auto _ : state) {
        Split c, w;
        if (!FreshProcessSplits(int(state.range(0)), int(state.range(1)), state.range(2) != 0, c, w)) {
            state.SkipWithError("the measuring run failed");
            return;
        }
        for (auto [sum, one] : {std::pair<Split*, Split*>{&cold, &c}, {&warm, &w}}) {
            sum->query += one->query;
            sum->host += one->host;
            sum->clip += one->clip;
            sum->own += one->own;
            sum->faults += one->faults;
        }
    }
    const double n = double(state.iterations());
    for (auto [name, sum, queries] : {std::tuple<const char*, Split*, double>{"cold_", &cold, 1.0},
                                      {"warm_", &warm, double(kWarmQueries)}}) {
        const std::string prefix = name;
        state.counters[prefix + "query_us"] = 1e6 * sum->query / n;
        state.counters[prefix + "host_us"] = 1e6 * sum->host / n;
        state.counters[prefix + "clip_us"] = 1e6 * sum->clip / n;
        state.counters[prefix + "own_us"] = 1e6 * sum->own / n;
        state.counters[prefix + "own_per_clip"] = sum->own / sum->clip;
        state.counters[prefix + "page_faults"] = double(sum->faults) / n / queries;
    }
}

BENCHMARK(BM_FaceQuery)->Apply(Sizes);
BENCHMARK(BM_ClipOnly)->Apply(Sizes);
BENCHMARK(BM_FirstFaceQuery)->Args({100, 8, 0})->Args({100, 8, 1})->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], "--first-query") == 0)
        return FirstQueryRun(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]) != 0);
    return freshrun::RunBenchmarks(argc, argv);
}
