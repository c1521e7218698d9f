// Throughput of the geometry layer's hot paths: turning a whole body into a
// face frame, and point-in-face tests with and without the bounding-box reject.
#include "geometry/3d/Body.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

// A regular n-gon face in the x-y plane with its ring, centred on the origin.
ZV_Polygon3D_with_Openings NGon(int n, double radius)
{
    std::vector<ZV_Vertex3D> loop;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * 3.14159265358979323846 * i / n;
        loop.emplace_back(radius * std::cos(a), radius * std::sin(a), 0.0);
    }
    std::vector<std::pair<ZV_Edge3D, bool>> ring;
    for (int i = 0; i < n; ++i) {
        ring.emplace_back(ZV_Edge3D(loop[i], loop[(i + 1) % n]), false);
    }
    return ZV_Polygon3D_with_Openings(ring, {loop}, ZV_Vector3D(0, 0, 1));
}

ZV_Body3D MakeBody(int polygons)
{
    std::vector<ZV_Vertex3D> vertices;
    std::vector<ZV_Edge3D> edges;
    std::vector<ZV_Polygon3D_with_Openings> faces;
    std::vector<ZV_Vector3D> normals;
    for (int i = 0; i < polygons; ++i) {
        faces.push_back(NGon(8, 1.0 + i));
        vertices.emplace_back(i, 0, 0);
        edges.emplace_back(ZV_Vertex3D(i, 0, 0), ZV_Vertex3D(i, 1, 0));
        normals.emplace_back(0, 0, 1);
    }
    return ZV_Body3D(vertices, edges, faces, normals, API_Tranmat{});
}

void BM_BodyMoveAndTurn(benchmark::State& state)
{
    ZV_Body3D body = MakeBody(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        body.Move(-1, -2, -3);
        body.RotateZ(0.1);
        body.RotateX(-0.2);
        benchmark::DoNotOptimize(body.GetVertices().data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BodyMoveAndTurn)->Arg(16)->Arg(256);

void BM_PointInFace(benchmark::State& state)
{
    const ZV_Polygon3D_with_Openings face = NGon(static_cast<int>(state.range(0)), 10.0);
    const ZV_Vertex3D inside(1, 1, 0);
    const ZV_Vertex3D outsideTheBox(50, 50, 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(face.isVertexInside(inside));
        benchmark::DoNotOptimize(face.isVertexInside(outsideTheBox));
    }
}
BENCHMARK(BM_PointInFace)->Arg(8)->Arg(1024);

}  // namespace

BENCHMARK_MAIN();
