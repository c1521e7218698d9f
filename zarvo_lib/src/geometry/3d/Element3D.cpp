#include "geometry/3d/Element3D.h"

#include "APIdefs_Errors.h"
#include "ACAPI_Report.h"
#include "ErrorNames.h"
#include "generic/GenericHelpers.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

void Log(const std::string& text) { DBPrintf("%s", text.c_str()); }

template <typename T>
bool InList(std::int64_t number, const std::vector<T>& list)
{
    return number >= 1 && std::uint64_t(number) <= list.size();
}

// Reads the numbered items of one body; see the header for the rules on numbers.
class BodyReader {
public:
    BodyReader(API_Component3D& record, const API_BodyType& body) : c(record), counts(body) {}

    // The body's result: NoError or the first item query's error.
    GSErrCode ReadLists()
    {
        Log(" Vertice Indexes:\n");
        GSErrCode err = Vertices();
        Log("\n Edge Indexes:\n");
        if (err == NoError)
            err = Edges();
        Log(" Normal V Indexes:\n");
        if (err == NoError)
            err = Vectors();
        Log("\n Poly Edge Refs: ");
        if (err == NoError)
            err = References();
        Log("\n Poly Refs:\n");
        if (err == NoError)
            err = Polygons();
        return err;
    }

    ZV_Body3D Body() const { return ZV_Body3D(vertices, edges, polygons, vectors, counts.tranmat); }

private:
    GSErrCode Query(API_3DTypeID kind, Int32 number)
    {
        c.header.typeID = kind;
        c.header.index = number;
        return zarvo::Get3DComponent(c);
    }

    GSErrCode Vertices()
    {
        const double* t = counts.tranmat.tmx;
        for (Int32 i = 1; i <= counts.nVert; ++i) {
            const GSErrCode err = Query(API_VertID, i);
            const double x = c.vert.x, y = c.vert.y, z = c.vert.z;
            vertices.emplace_back(x, y, z);
            // The log shows the vertex moved by the body's matrix; the list keeps it as read.
            Log(std::to_string(i) + ": { " + std::to_string(t[0] * x + t[1] * y + t[2] * z + t[3]) + ", " +
                std::to_string(t[4] * x + t[5] * y + t[6] * z + t[7]) + ", " +
                std::to_string(t[8] * x + t[9] * y + t[10] * z + t[11]) + "},\n");
            if (err != NoError)
                return err;
        }
        return NoError;
    }

    GSErrCode Edges()
    {
        for (Int32 i = 1; i <= counts.nEdge; ++i) {
            const GSErrCode err = Query(API_EdgeID, i);
            const Int32 a = c.edge.vert1, b = c.edge.vert2;
            if (!InList(a, vertices) || !InList(b, vertices))
                return err;  // not a vertex read: the edge list ends here
            edges.emplace_back(vertices[size_t(a - 1)], vertices[size_t(b - 1)], false);
            if (err != NoError)
                return err;
        }
        return NoError;
    }

    GSErrCode Vectors()
    {
        for (Int32 i = 1; i <= counts.nVect; ++i) {
            const GSErrCode err = Query(API_VectID, i);
            vectors.emplace_back(c.vect.x, c.vect.y, c.vect.z);
            Log(std::to_string(i) + ": { " + std::to_string(c.vect.x) + ", " + std::to_string(c.vect.y) + ", " +
                std::to_string(c.vect.z) + "},\n");
            if (err != NoError)
                return err;
        }
        return NoError;
    }

    GSErrCode References()
    {
        for (Int32 i = 1; i <= counts.nPedg; ++i) {
            const GSErrCode err = Query(API_PedgID, i);
            references.push_back(c.pedg.pedg);
            Log(std::to_string(c.pedg.pedg) + " ");
            if (err != NoError)
                return err;
        }
        return NoError;
    }

    GSErrCode Polygons()
    {
        for (Int32 i = 1; i <= counts.nPgon; ++i) {
            const GSErrCode err = Query(API_PgonID, i);
            const Int32 n = c.pgon.iVect, f = c.pgon.fpedg, l = c.pgon.lpedg;
            std::string line = std::to_string(i) + "\n";
            if (f <= l && InList(f, references) && InList(l, references))
                for (Int32 k = l; k >= f; --k)
                    line += std::to_string(references[size_t(k - 1)]) + "\t";
            Log(line + "\n");
            Polygon(n, f, l);
            if (err != NoError)
                return err;
        }
        return NoError;
    }

    // Appends the polygon unless one of its numbers lies outside the lists.
    void Polygon(Int32 n, Int32 f, Int32 l)
    {
        const std::int64_t normalNumber = n < 0 ? -std::int64_t(n) : std::int64_t(n);
        if (!InList(normalNumber, vectors))
            return;
        if (f <= l && (!InList(f, references) || !InList(l, references)))
            return;
        std::vector<std::pair<ZV_Edge3D, bool>> ring;
        std::vector<std::vector<ZV_Vertex3D>> loops;
        std::vector<ZV_Vertex3D> current;
        for (Int32 k = f; k <= l; ++k) {
            const Int32 r = references[size_t(k - 1)];
            if (r == 0) {
                ring.emplace_back(ZV_Edge3D::GetHoleSeparator(), false);
                loops.push_back(current);
                current.clear();
                continue;
            }
            const std::int64_t e = r < 0 ? -std::int64_t(r) : std::int64_t(r);
            if (!InList(e, edges))
                return;
            const ZV_Edge3D& edge = edges[size_t(e - 1)];
            ring.emplace_back(edge, r < 0);
            current.push_back(edge.GetDirectedStartPoint(r < 0));
        }
        if (!current.empty())
            loops.push_back(current);
        const ZV_Vector3D& v = vectors[size_t(normalNumber - 1)];
        const ZV_Vector3D normal = n < 0 ? ZV_Vector3D(-v.x, -v.y, -v.z) : v;
        polygons.emplace_back(ring, loops, normal);
    }

    API_Component3D& c;
    const API_BodyType counts;
    std::vector<ZV_Vertex3D> vertices;
    std::vector<ZV_Edge3D> edges;
    std::vector<ZV_Vector3D> vectors;
    std::vector<Int32> references;
    std::vector<ZV_Polygon3D_with_Openings> polygons;
};

}  // namespace

ZV_Element3D::ZV_Element3D(const GS::Guid& elementGuid) : guid(elementGuid) { Read(); }

ZV_Element3D::ZV_Element3D(const API_ElemInfo3D&, const API_Component3D&) {}

ZV_Element3D::ZV_Element3D(const ZV_Element3D& other) : ZV_I3DTransformable(other), guid(other.guid) { Read(); }

ZV_Element3D& ZV_Element3D::operator=(const ZV_Element3D& other)
{
    if (this != &other) {
        bodies = other.bodies;
        guid = other.guid;
    }
    return *this;
}

void ZV_Element3D::Read()
{
    bodies.clear();
    API_Elem_Head head{};
    static_assert(sizeof(API_Guid) == sizeof(GS::Guid), "the two GUIDs share their layout");
    std::memcpy(&head.guid, guid.Bytes(), sizeof head.guid);
    API_ElemInfo3D info{};
    const GSErrCode infoErr = zarvo::Get3DInfo(head, info);
    if (infoErr != NoError) {
        Log(zarvo::ErrToString(infoErr));
        return;
    }
    for (Int32 i = info.fbody; i <= info.lbody; ++i) {
        API_Component3D c;
        std::memset(&c, 0, sizeof c);
        c.header.typeID = API_BodyID;
        c.header.index = i;
        GSErrCode err = zarvo::Get3DComponent(c);
        if (err == NoError) {
            BodyReader reader(c, c.body);
            err = reader.ReadLists();
            bodies.push_back(reader.Body());
        }
        if (err != NoError && err != APIERR_DELETED)
            break;
        if (i == INT32_MAX)
            break;
    }
}

const std::vector<ZV_Body3D>& ZV_Element3D::GetBodies() const { return bodies; }

std::vector<std::vector<std::vector<ZV_Vertex3D>>> ZV_Element3D::GetPolygonVerticesInPlane(const ZV_Plane& plane) const
{
    std::vector<std::vector<std::vector<ZV_Vertex3D>>> result;
    for (const ZV_Body3D& body : bodies) {
        auto part = body.GetContourPolygonVertices(plane);
        result.insert(result.end(), part.begin(), part.end());
    }
    return result;
}

std::vector<ZV_Polygon3D_with_Openings> ZV_Element3D::GetPolygonsInPlane(const ZV_Plane& plane) const
{
    std::vector<ZV_Polygon3D_with_Openings> result;
    for (const ZV_Body3D& body : bodies) {
        auto part = body.GetPolygonInPlane(plane);
        result.insert(result.end(), part.begin(), part.end());
    }
    return result;
}

void ZV_Element3D::Transform(const linalg::mat<double, 4, 4>& m)
{
    for (ZV_Body3D& b : bodies)
        b.Transform(m);
}

void ZV_Element3D::Move(double dx, double dy, double dz)
{
    for (ZV_Body3D& b : bodies)
        b.Move(dx, dy, dz);
}

void ZV_Element3D::RotateX(double angle)
{
    for (ZV_Body3D& b : bodies)
        b.RotateX(angle);
}

void ZV_Element3D::RotateY(double angle)
{
    for (ZV_Body3D& b : bodies)
        b.RotateY(angle);
}

void ZV_Element3D::RotateZ(double angle)
{
    for (ZV_Body3D& b : bodies)
        b.RotateZ(angle);
}

void ZV_Element3D::Project(const API_Coord3D& axisX, const API_Coord3D& axisY, const API_Coord3D& origin)
{
    for (ZV_Body3D& b : bodies)
        b.Project(axisX, axisY, origin);
}
