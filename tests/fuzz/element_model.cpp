// Fuzzes the element 3D model reader over whatever bodies the host serves: any
// counts, any (also out-of-range or negative) numbers, any coordinates and
// matrices, with some component queries failing. What was read then goes
// through the plane queries, the transforms, a copy (which reads again) and,
// for a wall, the face query with its clipping. A crash, a sanitizer report or
// host memory left behind ends the run.
#include "geometry/3d/Element3D.h"
#include "geometry/element/Wall.h"

#include "APIdefs_Errors.h"
#include "sim/Builder.hpp"
#include "sim/Memory.hpp"
#include "sim/Model.hpp"
#include "sim/Sim.hpp"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Mostly values on a coarse lattice, so that polygons line up in the planes
// asked about; sometimes any bit pattern (NaN, infinities, huge values).
double Coordinate(FuzzedDataProvider& in)
{
    switch (in.ConsumeIntegralInRange<int>(0, 7)) {
        case 0: {
            const std::uint64_t bits = in.ConsumeIntegral<std::uint64_t>();
            double value;
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
        case 1:
            return in.ConsumeFloatingPointInRange<double>(-10, 10);
        default:
            return in.ConsumeIntegralInRange<int>(-6, 6) * 0.5;
    }
}

API_Coord3D Point(FuzzedDataProvider& in) { return {Coordinate(in), Coordinate(in), Coordinate(in)}; }

// A number into a list of `size` items: mostly in or near its range, sometimes
// anything at all.
Int32 Number(FuzzedDataProvider& in, std::size_t size)
{
    if (in.ConsumeIntegralInRange<int>(0, 15) == 0)
        return in.ConsumeIntegral<Int32>();
    const Int32 n = Int32(size);
    return in.ConsumeIntegralInRange<Int32>(-n - 2, n + 2);
}

sim::MeshBody Body(FuzzedDataProvider& in)
{
    sim::MeshBody body;
    body.vertices.resize(in.ConsumeIntegralInRange<std::size_t>(0, 24));
    for (auto& v : body.vertices)
        v = Point(in);
    body.edges.resize(in.ConsumeIntegralInRange<std::size_t>(0, 36));
    for (auto& e : body.edges)
        e = {Number(in, body.vertices.size()), Number(in, body.vertices.size())};
    body.vectors.resize(in.ConsumeIntegralInRange<std::size_t>(0, 8));
    for (auto& n : body.vectors)
        n = in.ConsumeBool() ? Point(in) : API_Coord3D{0, double(in.ConsumeIntegralInRange<int>(-1, 1)), 0};
    body.pedges.resize(in.ConsumeIntegralInRange<std::size_t>(0, 48));
    for (auto& p : body.pedges)
        p = in.ConsumeIntegralInRange<int>(0, 7) == 0 ? 0 : Number(in, body.edges.size());
    body.polygons.resize(in.ConsumeIntegralInRange<std::size_t>(0, 12));
    for (auto& p : body.polygons)
        p = {Number(in, body.vectors.size()), Number(in, body.pedges.size()), Number(in, body.pedges.size())};
    if (in.ConsumeIntegralInRange<int>(0, 3) == 0)
        for (double& t : body.tranmat.tmx)
            t = Coordinate(in);
    return body;
}

const API_3DTypeID kKinds[] = {API_BodyID, API_VertID, API_EdgeID, API_VectID, API_PedgID, API_PgonID};
const GSErrCode kErrors[] = {APIERR_GENERAL, APIERR_DELETED, APIERR_BADINDEX, APIERR_MEMFULL};

GS::Guid ToGS(const API_Guid& g)
{
    GS::Guid result;
    std::memcpy(result.Bytes(), &g, sizeof g);
    return result;
}

void Query(ZV_Element3D& model, FuzzedDataProvider& in)
{
    const ZV_Vector3D normals[] = {{0, -1, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const ZV_Vector3D& n : normals) {
        const ZV_Plane plane(n, ZV_Vertex3D(0, in.ConsumeIntegralInRange<int>(-6, 6) * 0.5, 0));
        model.GetPolygonVerticesInPlane(plane);
        for (const auto& polygon : model.GetPolygonsInPlane(plane))
            polygon.GetContourPolyVertices();
    }
    model.Move(Coordinate(in), Coordinate(in), Coordinate(in));
    model.RotateZ(Coordinate(in));
    model.GetPolygonVerticesInPlane(ZV_Plane(ZV_Vector3D(0, -1, 0), ZV_Vertex3D(0, 0, 0)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    sim::Reset();
    const std::size_t liveBefore = sim::Memory::Live();
    FuzzedDataProvider in(data, size);

    // A wall (whose face query also runs) or an element the host knows nothing of.
    const bool wall = in.ConsumeBool();
    const API_Guid guid = wall ? sim::Build::Wall({0, 0}, {4, 0}, 0.3, 0.15) : API_Guid{7, 7, 7, 7, 7, {7}};

    std::vector<sim::MeshBody> bodies(in.ConsumeIntegralInRange<std::size_t>(0, 3));
    for (auto& body : bodies)
        body = Body(in);
    const int faults = in.ConsumeIntegralInRange<int>(0, 2);
    for (int i = 0; i < faults; ++i)
        sim::Model::FailComponent(guid, in.ConsumeIntegralInRange<Int32>(1, 3), in.PickValueInArray(kKinds),
                                  in.ConsumeIntegralInRange<Int32>(1, 12), in.PickValueInArray(kErrors),
                                  in.ConsumeBool());
    sim::Model::InjectBodies(guid, std::move(bodies));

    {
        ZV_Element3D model(ToGS(guid));
        ZV_Element3D copy(model);
        Query(model, in);
        Query(copy, in);
        if (wall) {
            zarvo::Wall w(guid);
            w.GetFace(zarvo::FaceSide0, zarvo::FaceLocalFrame, true);
            w.GetFace(zarvo::FaceSide1, zarvo::WallLocalFrame, false);
        }
    }

    // Every host handle the reader took must be back.
    if (sim::Memory::Live() != liveBefore)
        std::abort();
    return 0;
}
