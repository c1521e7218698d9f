/*
 * Bodies hold a model's vertex, edge, polygon and normal lists, and each geometric operation is
 * handed to every item in turn, list by list. ZV_Body2D builds its lists by converting items
 * through small view helpers that drop z, and turns back into 3D with Extend. The matrix read from
 * the host travels unchanged with every copy, view and extension.
 */
#include "geometry/3d/Body.h"

#include "geometry/3d/TransformationMatrices.h"

#include <utility>

namespace {

// Visits every item by reference, so the callable can change it in place.
template <class T, class F>
void ForEach(std::vector<T>& items, F&& f)
{
    for (auto& item : items) {
        f(item);
    }
}

// Converts each item, in order, by constructing a To from it; used to lift the 2D lists into the
// base's 3D types.
template <class To, class From>
std::vector<To> CopyAs(const std::vector<From>& items)
{
    return std::vector<To>(items.begin(), items.end());
}

// f applied to every item, in order.
template <class To, class From, class F>
std::vector<To> Map(const std::vector<From>& items, F&& f)
{
    // Reserved up front so the result is allocated once.
    std::vector<To> mapped;
    mapped.reserve(items.size());
    for (const auto& item : items) {
        mapped.push_back(f(item));
    }
    return mapped;
}

// The 2D views of the items (z dropped).
ZV_Vertex2D VertexView(const ZV_Vertex3D& v)
{
    // Each view builds the 2D type from the 3D one; for example, the vertex (1, 2, 5) gives the
    // point (1, 2).
    return ZV_Vertex2D(v.x, v.y);
}

ZV_Vector2D NormalView(const ZV_Vector3D& n)
{
    return ZV_Vector2D(n.x, n.y);
}

ZV_Edge2D EdgeView(const ZV_Edge3D& e)
{
    return ZV_Edge2D(e);
}

ZV_Polygon2D_with_Openings PolygonView(const ZV_Polygon3D_with_Openings& p)
{
    return ZV_Polygon2D_with_Openings(p);
}

}  // namespace

// --- ZV_Body3D -----------------------------------------------------------------

ZV_Body3D::ZV_Body3D(std::vector<ZV_Vertex3D> verticesIn, std::vector<ZV_Edge3D> edgesIn,
                     std::vector<ZV_Polygon3D_with_Openings> polygonsIn, std::vector<ZV_Vector3D> normalsIn,
                     const API_Tranmat& tranmatIn)
    : vertices(std::move(verticesIn)),
      normals(std::move(normalsIn)),
      edges(std::move(edgesIn)),
      polygons(std::move(polygonsIn)),
      tranmat(tranmatIn)
{
}

const std::vector<ZV_Vertex3D>& ZV_Body3D::GetVertices() const
{
    return vertices;
}

const std::vector<ZV_Vector3D>& ZV_Body3D::GetNormals() const
{
    return normals;
}

const std::vector<ZV_Edge3D>& ZV_Body3D::GetEdges() const
{
    return edges;
}

const std::vector<ZV_Polygon3D_with_Openings>& ZV_Body3D::GetPolygons() const
{
    return polygons;
}

const API_Tranmat& ZV_Body3D::GetTranMat() const
{
    return tranmat;
}

std::vector<std::vector<std::vector<ZV_Vertex3D>>> ZV_Body3D::GetContourPolygonVertices(const ZV_Plane& plane) const
{
    std::vector<std::vector<std::vector<ZV_Vertex3D>>> result;
    // A body with no polygon in the plane yields an empty list.
    for (const auto& polygon : polygons) {
        if (polygon.IsInPlane(plane)) {
            result.push_back(polygon.GetContourPolyVertices());
        }
    }
    return result;
}

std::vector<ZV_Polygon3D_with_Openings> ZV_Body3D::GetPolygonInPlane(const ZV_Plane& plane) const
{
    std::vector<ZV_Polygon3D_with_Openings> result;
    for (const auto& polygon : polygons) {
        if (polygon.IsInPlane(plane)) {
            result.push_back(polygon);
        }
    }
    return result;
}

void ZV_Body3D::Transform(const linalg::mat<double, 4, 4>& m)
{
    // Items are changed in place, and the lists keep their sizes and order, so host number k still
    // maps to index k - 1.
    ForEach(vertices, [&](ZV_Vertex3D& v) { v.Transform(m); });
    ForEach(edges, [&](ZV_Edge3D& e) { e.Transform(m); });
    ForEach(polygons, [&](ZV_Polygon3D_with_Openings& p) { p.Transform(m); });
    ForEach(normals, [&](ZV_Vector3D& n) { n.Transform(m); });
}

void ZV_Body3D::Move(double dx, double dy, double dz)
{
    // Normals are left out because a shift does not change a direction.
    ForEach(vertices, [&](ZV_Vertex3D& v) { v.Move(dx, dy, dz); });
    ForEach(edges, [&](ZV_Edge3D& e) { e.Move(dx, dy, dz); });
    ForEach(polygons, [&](ZV_Polygon3D_with_Openings& p) { p.Move(dx, dy, dz); });
}

void ZV_Body3D::MoveThenTurnZ(double dx, double dy, double dz, const linalg::mat<double, 4, 4>& turn)
{
    ForEach(vertices, [&](ZV_Vertex3D& v) { v.MoveThenTurnZ(dx, dy, dz, turn); });
    ForEach(edges, [&](ZV_Edge3D& e) { e.MoveThenTurnZ(dx, dy, dz, turn); });
    ForEach(polygons, [&](ZV_Polygon3D_with_Openings& p) { p.MoveThenTurnZ(dx, dy, dz, turn); });
    // Normals only turn: the shift applies to positions, not to directions.
    ForEach(normals, [&](ZV_Vector3D& n) { n.Transform(turn); });
}

// A rotation is the transform by its matrix, built once here rather than for
// every point (which would take a sine and a cosine each time).
void ZV_Body3D::RotateX(double angle)
{
    // The qualified call binds to this class's Transform without virtual dispatch, so an override
    // in a derived class is not reached from here.
    ZV_Body3D::Transform(RotationXMatrix(angle));
}

void ZV_Body3D::RotateY(double angle)
{
    ZV_Body3D::Transform(RotationYMatrix(angle));
}

void ZV_Body3D::RotateZ(double angle)
{
    ZV_Body3D::Transform(RotationZMatrix(angle));
}

void ZV_Body3D::Project(const API_Coord3D& axisX, const API_Coord3D& axisY, const API_Coord3D& origin)
{
    ForEach(vertices, [&](ZV_Vertex3D& v) { v.Project(axisX, axisY, origin); });
    ForEach(edges, [&](ZV_Edge3D& e) { e.Project(axisX, axisY, origin); });
    ForEach(polygons, [&](ZV_Polygon3D_with_Openings& p) { p.Project(axisX, axisY, origin); });
    // The lambda ignores the projection frame: each normal is overwritten with the same unit z
    // vector.
    ForEach(normals, [](ZV_Vector3D& n) { n = ZV_Vector3D(0.0, 0.0, 1.0); });
}

// --- ZV_Body2D -----------------------------------------------------------------

ZV_Body2D::ZV_Body2D(const std::vector<ZV_Vertex2D>& verticesIn, const std::vector<ZV_Edge2D>& edgesIn,
                     const std::vector<ZV_Polygon2D_with_Openings>& polygonsIn,
                     const std::vector<ZV_Vector2D>& normalsIn, const API_Tranmat& tranmatIn)
    : ZV_Body3D(CopyAs<ZV_Vertex3D>(verticesIn), CopyAs<ZV_Edge3D>(edgesIn),
                CopyAs<ZV_Polygon3D_with_Openings>(polygonsIn), CopyAs<ZV_Vector3D>(normalsIn), tranmatIn)
{
}

// Each list passes through its view helper, so the new body is flat while the source body is left
// as it was; the matrix is copied unchanged.
ZV_Body2D::ZV_Body2D(const ZV_Body3D& body)
    : ZV_Body3D(Map<ZV_Vertex3D>(body.GetVertices(), VertexView), Map<ZV_Edge3D>(body.GetEdges(), EdgeView),
                Map<ZV_Polygon3D_with_Openings>(body.GetPolygons(), PolygonView),
                Map<ZV_Vector3D>(body.GetNormals(), NormalView), body.GetTranMat())
{
}

void ZV_Body2D::Rotate2D(API_Coord centre, double angle)
{
    // Each item is flattened, turned as a 2D item, then assigned back over its 3D slot, so any z
    // the slot held is replaced by the view's.
    ForEach(vertices, [&](ZV_Vertex3D& v) {
        ZV_Vertex2D view = VertexView(v);
        view.Rotate2D(centre, angle);
        v = view;
    });
    ForEach(edges, [&](ZV_Edge3D& e) {
        ZV_Edge2D view = EdgeView(e);
        view.Rotate2D(centre, angle);
        e = view;
    });
    ForEach(polygons, [&](ZV_Polygon3D_with_Openings& p) {
        ZV_Polygon2D_with_Openings view = PolygonView(p);
        view.Rotate2D(centre, angle);
        p = view;
    });
    ForEach(normals, [&](ZV_Vector3D& n) {
        ZV_Vector2D view = NormalView(n);
        view.Rotate2D(centre, angle);
        n = view;
    });
}

ZV_Body3D ZV_Body2D::Extend(const API_Coord3D& axisX, const API_Coord3D& axisY, const API_Coord3D& origin) const
{
    // Builds the new body from this body's lists without changing them; each item is flattened
    // first, so any z it holds has no effect on the result.
    return ZV_Body3D(
        Map<ZV_Vertex3D>(vertices, [&](const ZV_Vertex3D& v) { return VertexView(v).Extend(axisX, axisY, origin); }),
        Map<ZV_Edge3D>(edges, [&](const ZV_Edge3D& e) { return EdgeView(e).Extend(axisX, axisY, origin); }),
        Map<ZV_Polygon3D_with_Openings>(
            polygons, [&](const ZV_Polygon3D_with_Openings& p) { return PolygonView(p).Extend(axisX, axisY, origin); }),
        Map<ZV_Vector3D>(normals, [&](const ZV_Vector3D& n) { return NormalView(n).Extend(axisX, axisY, origin); }),
        tranmat);
}
