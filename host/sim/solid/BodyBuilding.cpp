// The body-building functions: a morph's body put together vertex by vertex.
#include "Morphs.hpp"

#include "PolyMesh.hpp"
#include "Vec3.hpp"

#include "APIdefs_Errors.h"
#include "sim/Attributes.hpp"
#include "sim/Journal.hpp"
#include "sim/Memory.hpp"

#include <cmath>
#include <cstdint>
#include <set>

namespace sim::solid {
namespace {

// references holds 1-based edge numbers whose sign gives the direction, with 0 starting the next
// loop. normal is a 1-based index into the builder's normals.
struct BuildPolygon {
    std::vector<Int32> references;
    Int32 normal;  // 0: from the outer loop's turning
    Int32 material;
};

// A body under construction (the object behind the caller's void*).
struct BodyUnderConstruction {
    // Callers number vertices, edges, normals and polygons from 1. Each Add call returns the
    // vector's size after its push.
    std::vector<API_Coord3D> vertices;
    std::vector<MeshBody::Edge> edges;
    std::vector<API_Coord3D> normals;
    std::vector<BuildPolygon> polygons;
    // Used for polygons whose own material has no value.
    Int32 defaultMaterial = 0;
};

std::set<const void*>& LiveBuilders()
{
    // Registry of the builders handed out, used to check the caller's void* before casting it.
    // Never freed.
    static auto* live = new std::set<const void*>;
    return *live;
}

BodyUnderConstruction* Builder(void* bodyData)
{
    // A null, disposed or foreign pointer yields nullptr instead of a cast.
    return LiveBuilders().count(bodyData) != 0 ? static_cast<BodyUnderConstruction*>(bodyData) : nullptr;
}

Int32 MaterialOf(const API_OverriddenAttribute& material)
{
    return material.HasValue() ? Attributes::IndexValue(material.Get()) : 0;
}

bool Finite(const API_Coord3D& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The loops of a polygon as vertex numbers (0-based), or false when an edge
// is unknown, a loop is empty or does not chain.
GSErrCode Loops(const BodyUnderConstruction& b, const std::vector<Int32>& references,
                std::vector<std::vector<Int32>>& loops)
{
    // Starts with a single open loop. Each 0 reference opens another, so a leading, trailing or
    // doubled 0 leaves an empty loop and yields APIERR_BADPOLY.
    loops.assign(1, {});
    std::vector<std::vector<Int32>> ends(1);
    for (Int32 r : references) {
        if (r == 0) {
            loops.emplace_back();
            ends.emplace_back();
            continue;
        }
        // Negated in 64 bits, so the most negative Int32 cannot overflow. A negative reference
        // walks its edge from vert2 to vert1.
        const std::int64_t e = r < 0 ? -std::int64_t(r) : std::int64_t(r);
        // Here e is at least 1, so only references past the last edge fail.
        if (e > std::int64_t(b.edges.size()))
            return APIERR_BADINDEX;
        const MeshBody::Edge& edge = b.edges[std::size_t(e - 1)];
        loops.back().push_back((r > 0 ? edge.vert1 : edge.vert2) - 1);
        ends.back().push_back((r > 0 ? edge.vert2 : edge.vert1) - 1);
    }
    // Each edge must end where the next one in its loop starts, wrapping around. With edges
    // 1:(1,2), 2:(2,3), 3:(3,1), the references {1,2,3} chain, but {1,-2,3} fail because edge -2
    // starts at vertex 3 while edge 1 ends at vertex 2.
    for (std::size_t l = 0; l < loops.size(); ++l) {
        if (loops[l].empty())
            return APIERR_BADPOLY;
        for (std::size_t i = 0; i < loops[l].size(); ++i)
            if (ends[l][i] != loops[l][(i + 1) % loops[l].size()])
                return APIERR_BADPOLY;
    }
    return NoError;
}

// The body in the host's numbering: the given normals first, then one per
// polygon added without a normal.
Solid::MorphShape Finished(const BodyUnderConstruction& b)
{
    Solid::MorphShape shape;
    MeshBody& body = shape.body;
    body.vertices = b.vertices;
    body.edges = b.edges;
    body.vectors = b.normals;
    for (const BuildPolygon& p : b.polygons) {
        Int32 normal = p.normal;
        // Sums the cross products of consecutive outer-loop vertices. The square
        // (0,0,0),(1,0,0),(1,1,0),(0,1,0) gives (0,0,2), which becomes (0,0,1), so a
        // counter-clockwise outer loop faces the viewer.
        if (normal == 0) {
            std::vector<std::vector<Int32>> loops;
            Loops(b, p.references, loops);
            API_Coord3D s{0, 0, 0};
            const auto& outer = loops.front();
            for (std::size_t i = 0; i < outer.size(); ++i) {
                const API_Coord3D& u = b.vertices[std::size_t(outer[i])];
                const API_Coord3D& v = b.vertices[std::size_t(outer[(i + 1) % outer.size()])];
                s = Add(s, Cross(u, v));
            }
            body.vectors.push_back(Unit(s));
            // Computed normals go after the given ones, so the index is the new size.
            normal = Int32(body.vectors.size());
        }
        // Polygons index consecutive pedges ranges, including the 0 loop separators. A first
        // polygon with 4 references gets 1..4, and a next one with 3 references gets 5..7.
        MeshBody::Polygon polygon{normal, Int32(body.pedges.size()) + 1, 0};
        body.pedges.insert(body.pedges.end(), p.references.begin(), p.references.end());
        polygon.lpedg = Int32(body.pedges.size());
        body.polygons.push_back(polygon);
        // One material per polygon, in polygon order.
        shape.materials.push_back(p.material);
    }
    return shape;
}

}  // namespace
}  // namespace sim::solid

using sim::solid::Builder;

GSErrCode ACAPI_Body_Create(const API_MorphBodyData* source, const API_OverriddenAttribute* bodyMaterial,
                            void** bodyData)
{
    if (GSErrCode err = sim::Enter("ACAPI_Body_Create"))
        return err;
    // A non-null source must be live body data.
    if (bodyData == nullptr || (source != nullptr && !sim::solid::IsLiveBodyData(source)))
        return APIERR_BADPARS;
    auto* b = new sim::solid::BodyUnderConstruction;
    if (bodyMaterial != nullptr)
        b->defaultMaterial = sim::solid::MaterialOf(*bodyMaterial);
    if (source != nullptr) {
        const sim::MeshBody& from = source->shape.body;
        b->vertices = from.vertices;
        b->edges = from.edges;
        b->normals = from.vectors;
        for (std::size_t i = 0; i < from.polygons.size(); ++i) {
            const sim::MeshBody::Polygon& p = from.polygons[i];
            // Copies the source polygon's normal index. The material falls back to 0 when the
            // source has fewer materials than polygons.
            sim::solid::BuildPolygon polygon{{}, p.iVect, 0};
            if (i < source->shape.materials.size())
                polygon.material = source->shape.materials[i];
            // Walks fpedg..lpedg, staying within 1 and the pedges count. An inverted range gives
            // no references.
            for (Int32 k = p.fpedg; k >= 1 && k <= p.lpedg && std::size_t(k) <= from.pedges.size(); ++k)
                polygon.references.push_back(from.pedges[std::size_t(k - 1)]);
            b->polygons.push_back(std::move(polygon));
        }
    }
    // Registered before it is handed out. The object count pairs with CountObjectDestroyed in
    // ACAPI_Body_Dispose.
    sim::solid::LiveBuilders().insert(b);
    sim::Memory::CountObjectCreated();
    *bodyData = b;
    return NoError;
}

GSErrCode ACAPI_Body_AddVertex(void* bodyData, const API_Coord3D& coord, UInt32& index)
{
    if (GSErrCode err = sim::Enter("ACAPI_Body_AddVertex"))
        return err;
    sim::solid::BodyUnderConstruction* b = Builder(bodyData);
    if (b == nullptr || !sim::solid::Finite(coord))
        return APIERR_BADPARS;
    b->vertices.push_back(coord);
    // The first vertex gets index 1.
    index = UInt32(b->vertices.size());
    return NoError;
}

GSErrCode ACAPI_Body_AddEdge(void* bodyData, UInt32 vertex1, UInt32 vertex2, Int32& index)
{
    if (GSErrCode err = sim::Enter("ACAPI_Body_AddEdge"))
        return err;
    sim::solid::BodyUnderConstruction* b = Builder(bodyData);
    if (b == nullptr)
        return APIERR_BADPARS;
    const std::size_t n = b->vertices.size();
    // Unsigned, so the < 1 test only rejects 0. Both ends must be existing, distinct vertices, but
    // repeated edges are accepted.
    if (vertex1 < 1 || vertex1 > n || vertex2 < 1 || vertex2 > n || vertex1 == vertex2)
        return APIERR_BADINDEX;
    b->edges.push_back({Int32(vertex1), Int32(vertex2)});
    index = Int32(b->edges.size());
    return NoError;
}

GSErrCode ACAPI_Body_AddPolyNormal(void* bodyData, const API_Coord3D& normal, Int32& index)
{
    if (GSErrCode err = sim::Enter("ACAPI_Body_AddPolyNormal"))
        return err;
    sim::solid::BodyUnderConstruction* b = Builder(bodyData);
    // Rejects zero-length and non-finite normals, and stores the rest scaled to unit length.
    if (b == nullptr || !sim::solid::Finite(normal) || !(sim::solid::Norm(normal) > 0))
        return APIERR_BADPARS;
    b->normals.push_back(sim::solid::Unit(normal));
    index = Int32(b->normals.size());
    return NoError;
}

GSErrCode ACAPI_Body_AddPolygon(void* bodyData, const GS::Array<Int32>& edges, Int32 polyNormal,
                                const API_OverriddenAttribute& material, UInt32& index)
{
    if (GSErrCode err = sim::Enter("ACAPI_Body_AddPolygon"))
        return err;
    sim::solid::BodyUnderConstruction* b = Builder(bodyData);
    if (b == nullptr)
        return APIERR_BADPARS;
    if (edges.IsEmpty())
        return APIERR_BADPOLY;
    // 0 asks Finish to compute the normal. Otherwise the index must name an already added normal.
    if (polyNormal < 0 || std::size_t(polyNormal) > b->normals.size())
        return APIERR_BADINDEX;
    std::vector<Int32> references(edges.begin(), edges.end());
    std::vector<std::vector<Int32>> loops;
    // Checked against the edges that exist when the polygon is added.
    if (GSErrCode err = sim::solid::Loops(*b, references, loops))
        return err;
    const Int32 m = material.HasValue() ? sim::solid::MaterialOf(material) : b->defaultMaterial;
    b->polygons.push_back({std::move(references), polyNormal, m});
    index = UInt32(b->polygons.size());
    return NoError;
}

GSErrCode ACAPI_Body_Finish(void* bodyData, API_MorphBodyData** body, API_MorphMaterialMapTable** materialTable)
{
    if (GSErrCode err = sim::Enter("ACAPI_Body_Finish"))
        return err;
    const sim::solid::BodyUnderConstruction* b = Builder(bodyData);
    if (b == nullptr || body == nullptr || materialTable == nullptr)
        return APIERR_BADPARS;
    // The builder stays live, so more parts can be added and Finish called again.
    sim::Solid::MorphShape shape = sim::solid::Finished(*b);
    // Whatever the caller's pointers held is released before they are overwritten.
    sim::solid::Release(*body);
    sim::solid::Release(*materialTable);
    *materialTable = sim::solid::NewMaterialTable(shape.materials);
    *body = sim::solid::NewBodyData(std::move(shape));
    return NoError;
}

GSErrCode ACAPI_Body_Dispose(void** bodyData)
{
    if (GSErrCode err = sim::Enter("ACAPI_Body_Dispose"))
        return err;
    if (bodyData == nullptr)
        return APIERR_BADPARS;
    sim::solid::BodyUnderConstruction* b = Builder(*bodyData);
    if (b == nullptr)
        return *bodyData == nullptr ? NoError : APIERR_BADPARS;
    // Removed from the registry before deletion, so Builder never returns the freed pointer.
    sim::solid::LiveBuilders().erase(b);
    delete b;
    sim::Memory::CountObjectDestroyed();
    *bodyData = nullptr;
    return NoError;
}
