// Morph elements rebuilt from an element model's bodies.
#include "geometry/3d/Element3D.h"

#include "ACAPI_Report.h"
#include "generic/AttributeIndex.h"
#include "geometry/element/morph/MorphCreation.h"

#include <cmath>
#include <string>

namespace {

constexpr double kMatch = 0.001;

bool Near(double a, double b) { return std::fabs(a - b) < kMatch; }
bool Near(const ZV_Vertex3D& a, const ZV_Vertex3D& b) { return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z); }

// What was handed to the host for one body, with the identifiers it gave.
class LookUp {
public:
    explicit LookUp(zarvo::MorphBody& body) : body(body) {}

    void AddVertex(const ZV_Vertex3D& v) { vertices.push_back({v, body.AddVertex({v.x, v.y, v.z})}); }

    // Left out when an end matches no vertex.
    void AddEdge(const ZV_Edge3D& edge)
    {
        const Vertex* start = FindVertex(edge.startPoint);
        const Vertex* end = FindVertex(edge.endPoint);
        if (start == nullptr || end == nullptr)
            return;
        edges.push_back({edge.startPoint, edge.endPoint, body.AddEdge(start->id, end->id)});
    }

    Int32 AddNormal(const ZV_Vector3D& n)
    {
        normals.push_back({n, body.AddPolyNormal({n.x, n.y, n.z})});
        return normals.back().id;
    }

    // The first normal within the tolerance, or a new one.
    Int32 NormalFor(const ZV_Vector3D& n)
    {
        for (const Normal& entry : normals)
            if (Near(entry.normal, n))
                return entry.id;
        return AddNormal(n);
    }

    // The edge's identifier, negated when the stored edge runs the other way; 0 when none matches.
    Int32 EdgeFor(const ZV_Edge3D& e) const
    {
        for (const Edge& entry : edges)
            if (Near(entry.start, e.startPoint) && Near(entry.end, e.endPoint))
                return entry.id;
        for (const Edge& entry : edges)
            if (Near(entry.start, e.endPoint) && Near(entry.end, e.startPoint))
                return -entry.id;
        return 0;
    }

private:
    struct Vertex {
        ZV_Vertex3D point;
        UInt32 id;
    };
    struct Edge {
        ZV_Vertex3D start;
        ZV_Vertex3D end;
        Int32 id;
    };
    struct Normal {
        ZV_Vector3D normal;
        Int32 id;
    };

    const Vertex* FindVertex(const ZV_Vertex3D& p) const
    {
        for (const Vertex& entry : vertices)
            if (Near(entry.point, p))
                return &entry;
        return nullptr;
    }

    zarvo::MorphBody& body;
    std::vector<Vertex> vertices;
    std::vector<Edge> edges;
    std::vector<Normal> normals;
};

// The polygon's edge identifiers, loop by loop with a single 0 between the
// loops; loops that give none are left out, and so is the whole polygon when
// its outer loop gives none.
GS::Array<Int32> EdgeList(const LookUp& lookUp, const ZV_Polygon3D& polygon)
{
    GS::Array<Int32> list;
    bool outer = true;
    for (const std::vector<ZV_Edge3D>& loop : polygon.GetEdges()) {
        GS::Array<Int32> ids;
        for (const ZV_Edge3D& edge : loop)
            if (const Int32 id = lookUp.EdgeFor(edge))
                ids.Push(id);
        if (outer && ids.IsEmpty())
            return {};
        outer = false;
        if (ids.IsEmpty())
            continue;
        if (!list.IsEmpty())
            list.Push(0);
        for (Int32 id : ids)
            list.Push(id);
    }
    return list;
}

}  // namespace

std::vector<API_Guid> ZV_Element3D::CreateMorphFromThis() const
{
    std::vector<API_Guid> created;
    for (const ZV_Body3D& body : bodies) {
        API_Element element = zarvo::MorphDefaults();
        element.morph.tranmat = body.GetTranMat();
        zarvo::MorphBody morph;
        const API_OverriddenAttribute material(zarvo::CreateAttributeIndex(1));
        LookUp lookUp(morph);
        for (const ZV_Vertex3D& v : body.GetVertices())
            lookUp.AddVertex(v);
        for (const ZV_Edge3D& e : body.GetEdges())
            lookUp.AddEdge(e);
        for (const ZV_Vector3D& n : body.GetNormals())
            lookUp.AddNormal(n);
        for (const ZV_Polygon3D_with_Openings& polygon : body.GetPolygons()) {
            const Int32 normal = lookUp.NormalFor(polygon.GetNormal());
            const GS::Array<Int32> edges = EdgeList(lookUp, polygon);
            std::string log = "Created edges: ";
            for (Int32 id : edges)
                log += std::to_string(id) + "\t";
            DBPrintf("%s\n", log.c_str());
            if (!edges.IsEmpty())
                morph.AddPolygon(edges, normal, material);
        }
        zarvo::MemoOwner memo;
        morph.FinishInto(memo.Get());
        const zarvo::MorphCreated result = zarvo::CreateMorph("cmd", element, memo.Get());
        if (result.ran)
            created.push_back(result.guid);
    }
    return created;
}
