/*
 * Implements the planar polygon classes. The 3D polygon stores its loops and a normal. The variant
 * with openings adds the directed edge ring, and the 2D variants hold the same data flattened to
 * the x-y plane with normal (0, 0, 1). Point queries end in pn, an even-odd crossing test on two
 * chosen coordinates; isVertexInside chooses those coordinates from the loop's flattest extent.
 * Geometric operations walk the loops through shared helpers, and the ring variants repeat the
 * same operation on every ring edge so both outline descriptions move together. 2D and 3D forms
 * convert through FlatLoops, FlatRing and the Extend helpers, which rebuild every vertex and edge.
 */
#include "geometry/3d/Polygon.h"

#include "geometry/3d/TransformationMatrices.h"

#include <algorithm>
#include <cmath>

namespace {

using Loops = std::vector<std::vector<ZV_Vertex3D>>;
using Ring = std::vector<std::pair<ZV_Edge3D, bool>>;

// Tolerance of the plane comparison and of the flattest-extent choice.
constexpr double PlaneTolerance = 0.001;

// Both point tests run this on each vertex, so a loop holding a NaN or an infinite coordinate
// contains no point.
bool IsFinite(const ZV_Vertex3D& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Visits vertices by reference, so f edits the stored loops in place; Move, Transform,
// MoveThenTurnZ and Project all go through it.
template <class F>
void ForEachVertex(Loops& loops, F&& f)
{
    for (auto& loop : loops) {
        for (auto& vertex : loop) {
            f(vertex);
        }
    }
}

// Hands f only the edge of each pair, so every reversed flag stays as it was.
template <class F>
void ForEachRingEdge(Ring& ring, F&& f)
{
    for (auto& pair : ring) {
        f(pair.first);
    }
}

// f applied to every vertex, loop by loop.
template <class Vertex, class F>
Loops MapLoops(const std::vector<std::vector<Vertex>>& loops, F&& f)
{
    // Builds new loops instead of editing in place, so the source, which may hold another vertex
    // type, is left untouched; each result vertex is whatever f returns, stored as ZV_Vertex3D.
    Loops mapped;
    mapped.reserve(loops.size());
    for (const auto& loop : loops) {
        std::vector<ZV_Vertex3D> mappedLoop;
        mappedLoop.reserve(loop.size());
        for (const auto& v : loop) {
            mappedLoop.push_back(f(v));
        }
        mapped.push_back(std::move(mappedLoop));
    }
    return mapped;
}

// Every vertex (x, y, z) as (x, y, 0).
template <class Vertex>
Loops FlatLoops(const std::vector<std::vector<Vertex>>& loops)
{
    return MapLoops(loops, [](const ZV_Vertex3D& v) { return ZV_Vertex2D(v.x, v.y); });
}

// Each vertex is rebuilt from its x and y alone, so any z it carries is ignored before it is
// extended into the frame.
Loops ExtendLoops(const Loops& loops, const API_Coord3D& axisX, const API_Coord3D& axisY, const API_Coord3D& origin)
{
    return MapLoops(loops,
                    [&](const ZV_Vertex3D& v) { return ZV_Vertex2D(v.x, v.y).Extend(axisX, axisY, origin); });
}

// Rotates a flat copy built from x and y and assigns it back whole, so the stored vertex is
// replaced rather than updated.
void RotateLoops2D(Loops& loops, const API_Coord& centre, double angle)
{
    ForEachVertex(loops, [&](ZV_Vertex3D& v) {
        ZV_Vertex2D flat(v.x, v.y);
        flat.Rotate2D(centre, angle);
        v = flat;
    });
}

// The normal of the plane frame: the 2D unit axes extended into it, crossed.
ZV_Vector3D FrameNormal(const API_Coord3D& axisX, const API_Coord3D& axisY, const API_Coord3D& origin)
{
    // Both axes go through ZV_Vector2D::Extend, which subtracts the extended origin, so the normal
    // does not depend on where the frame sits; the cross product is not normalised here.
    return ZV_Vector3D::cross(ZV_Vector2D(1.0, 0.0).Extend(axisX, axisY, origin),
                              ZV_Vector2D(0.0, 1.0).Extend(axisX, axisY, origin));
}

ZV_Vector3D UpNormal()
{
    return ZV_Vector3D(0.0, 0.0, 1.0);
}

}  // namespace

// --- ZV_Polygon3D ------------------------------------------------------------

ZV_Polygon3D::ZV_Polygon3D(Loops loopsIn, const ZV_Vector3D& normalIn) : loops(std::move(loopsIn)), normal(normalIn) {}

const ZV_Vector3D& ZV_Polygon3D::GetNormal() const
{
    return normal;
}

const Loops& ZV_Polygon3D::GetAllVertices() const
{
    return loops;
}

std::vector<ZV_Vertex3D> ZV_Polygon3D::GetMainVertices() const
{
    return loops.empty() ? std::vector<ZV_Vertex3D>() : loops.front();
}

std::vector<std::vector<ZV_Edge3D>> ZV_Polygon3D::GetEdges() const
{
    // An empty loop still gets its own empty list, so edge lists keep the loop indices. A
    // two-vertex loop gives one edge and no closing edge, which would only repeat it backwards; a
    // one-vertex loop gives none.
    std::vector<std::vector<ZV_Edge3D>> edges;
    edges.reserve(loops.size());
    for (const auto& loop : loops) {
        std::vector<ZV_Edge3D> loopEdges;
        const std::size_t n = loop.size();
        for (std::size_t k = 1; k < n; ++k) {
            loopEdges.emplace_back(loop[k - 1], loop[k]);
        }
        if (n >= 3) {
            loopEdges.emplace_back(loop[n - 1], loop[0]);
        }
        edges.push_back(std::move(loopEdges));
    }
    return edges;
}

Geometry::PlaneEq ZV_Polygon3D::GetPlane() const
{
    if (loops.empty() || loops.front().empty()) {
        return {0.0, 0.0, 0.0, 0.0};
    }
    const ZV_Vertex3D& f = loops.front().front();
    // ZV_Vector3D::angle is the dot product, so d = -(n . f); e.g. normal (0, 0, 1) and first
    // vertex (2, 3, 5) give (0, 0, 1, -5), the plane z = 5.
    return {normal.x, normal.y, normal.z, -ZV_Vector3D::angle(normal, f)};
}

bool ZV_Polygon3D::IsInPlane(const ZV_Plane& plane) const
{
    const ZV_Vector3D& n = plane.GetNormal();
    if (!ZV_Vector3D::isInTheSameDirection(n, normal)) {
        return false;
    }
    // The given plane's equation is formed exactly like GetPlane's, from its own normal and point,
    // so ArePlanesEqual compares two equations in the same form.
    const Geometry::PlaneEq given = {n.x, n.y, n.z, -ZV_Vector3D::angle(n, plane.GetPoint())};
    return Geometry::ArePlanesEqual(given, GetPlane(), PlaneTolerance);
}

bool ZV_Polygon3D::isVertexInside(const ZV_Vertex3D& point) const
{
    // The outer loop decides first: a point outside it is outside whatever the holes say. After
    // that, any single hole containing the point excludes it.
    if (!isVertexInside(point, 0)) {
        return false;
    }
    for (std::size_t hole = 1; hole < loops.size(); ++hole) {
        if (isVertexInside(point, hole)) {
            return false;
        }
    }
    return true;
}

bool ZV_Polygon3D::isVertexInside(const ZV_Vertex3D& point, std::size_t loopIndex) const
{
    if (loopIndex >= loops.size() || loops[loopIndex].empty()) {
        return false;
    }
    const auto& loop = loops[loopIndex];
    // The box is seeded from the first vertex, so a loop whose vertices all coincide gives zero
    // extents.
    double minX = loop.front().x, maxX = minX;
    double minY = loop.front().y, maxY = minY;
    double minZ = loop.front().z, maxZ = minZ;
    for (const auto& v : loop) {
        // A broken loop (non-finite coordinates) contains nothing.
        if (!IsFinite(v)) {
            return false;
        }
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
        minZ = std::min(minZ, v.z);
        maxZ = std::max(maxZ, v.z);
    }
    // A cheap reject before the crossing test; a point lying exactly on the box boundary passes
    // and is left to pn.
    if (point.x < minX || point.x > maxX || point.y < minY || point.y > maxY || point.z < minZ || point.z > maxZ) {
        return false;
    }

    const double ex = std::fabs(maxX - minX);
    const double ey = std::fabs(maxY - minY);
    const double ez = std::fabs(maxZ - minZ);
    // The axis of smallest extent is dropped, checked in the order z, x, y, each within
    // PlaneTolerance of the minimum. E.g. a wall loop with extents x 10, y 0, z 3 has t = 0. Only
    // ey matches, so the test runs on x and z.
    const double t = std::min({ex, ey, ez});
    if (std::fabs(t - ez) < PlaneTolerance) {
        return pn(point, &ZV_Vertex3D::x, &ZV_Vertex3D::y, loopIndex);
    }
    if (std::fabs(t - ex) < PlaneTolerance) {
        return pn(point, &ZV_Vertex3D::y, &ZV_Vertex3D::z, loopIndex);
    }
    if (std::fabs(t - ey) < PlaneTolerance) {
        return pn(point, &ZV_Vertex3D::x, &ZV_Vertex3D::z, loopIndex);
    }
    // Unreachable with finite extents: one of them is the smallest.
    return false;
}

bool ZV_Polygon3D::isVertexIn2DProjection(const ZV_Vertex2D& point) const
{
    if (!isVertexIn2DProjection(point, 0)) {
        return false;
    }
    for (std::size_t hole = 1; hole < loops.size(); ++hole) {
        if (isVertexIn2DProjection(point, hole)) {
            return false;
        }
    }
    return true;
}

bool ZV_Polygon3D::isVertexIn2DProjection(const ZV_Vertex2D& point, std::size_t loopIndex) const
{
    return pn(point, &ZV_Vertex3D::x, &ZV_Vertex3D::y, loopIndex);
}

bool ZV_Polygon3D::pn(const ZV_Vertex3D& point, double ZV_Vertex3D::*abscissa, double ZV_Vertex3D::*ordinate,
                      std::size_t loopIndex) const
{
    if (loopIndex >= loops.size() || loops[loopIndex].empty()) {
        return false;
    }
    const auto& loop = loops[loopIndex];
    const double pa = point.*abscissa;
    const double pb = point.*ordinate;
    bool inside = false;
    // j trails k by one and starts at the last vertex, so the first pair tested is the closing
    // edge (last, first) of the open loop.
    std::size_t j = loop.size() - 1;
    for (std::size_t k = 0; k < loop.size(); ++k) {
        // Every vertex is checked once as loop[k] before the walk ends, so a non-finite vertex
        // still yields false even after an earlier pair has already used it as loop[j].
        if (!IsFinite(loop[k])) {
            return false;
        }
        const double ka = loop[k].*abscissa;
        const double kb = loop[k].*ordinate;
        const double ja = loop[j].*abscissa;
        const double jb = loop[j].*ordinate;
        // Only edges whose ends lie strictly on opposite sides of the line ordinate = pb count,
        // which also keeps jb - kb non-zero below. s is where the edge crosses that line, and
        // crossings beyond the point flip the state. E.g. for the square (0,0), (10,0), (10,10),
        // (0,10) and the point (5,5), the edges crossing at s = 10 and s = 0 straddle the line.
        // Only s = 10 > 5 flips, so the point is inside.
        if ((kb > pb) != (jb > pb)) {
            const double s = (pb - kb) * (ja - ka) / (jb - kb) + ka;
            if (s > pa) {
                inside = !inside;
            }
        }
        j = k;
    }
    return inside;
}

void ZV_Polygon3D::Transform(const linalg::mat<double, 4, 4>& m)
{
    ForEachVertex(loops, [&](ZV_Vertex3D& v) { v.Transform(m); });
    normal.Transform(m);
}

void ZV_Polygon3D::Move(double dx, double dy, double dz)
{
    ForEachVertex(loops, [&](ZV_Vertex3D& v) { v.Move(dx, dy, dz); });
}

void ZV_Polygon3D::MoveThenTurnZ(double dx, double dy, double dz, const linalg::mat<double, 4, 4>& turn)
{
    ForEachVertex(loops, [&](ZV_Vertex3D& v) { v.MoveThenTurnZ(dx, dy, dz, turn); });
    normal.Transform(turn);
}

// A rotation is the transform by its matrix, built once here rather than for
// every point (which would take a sine and a cosine each time).
void ZV_Polygon3D::RotateX(double angle)
{
    // The qualified call bypasses virtual dispatch, so only the loops and the normal turn; the
    // ring variant overrides RotateX to reach its edges too.
    ZV_Polygon3D::Transform(RotationXMatrix(angle));
}

void ZV_Polygon3D::RotateY(double angle)
{
    ZV_Polygon3D::Transform(RotationYMatrix(angle));
}

void ZV_Polygon3D::RotateZ(double angle)
{
    ZV_Polygon3D::Transform(RotationZMatrix(angle));
}

void ZV_Polygon3D::Project(const API_Coord3D& axisX, const API_Coord3D& axisY, const API_Coord3D& origin)
{
    ForEachVertex(loops, [&](ZV_Vertex3D& v) { v.Project(axisX, axisY, origin); });
    normal = UpNormal();
}

// --- ZV_Polygon3D_with_Openings ----------------------------------------------

ZV_Polygon3D_with_Openings::ZV_Polygon3D_with_Openings(Ring ring, Loops loopsIn, const ZV_Vector3D& normalIn)
    : ZV_Polygon3D(std::move(loopsIn), normalIn), directedEdges(std::move(ring))
{
}

Ring ZV_Polygon3D_with_Openings::GetDirectedEdges() const
{
    return directedEdges;
}

Loops ZV_Polygon3D_with_Openings::GetContourPolyVertices() const
{
    Loops result;
    std::vector<ZV_Vertex3D> current;
    // Each loop is sized up front: its edges up to the next separator, plus the repeat.
    auto startLoop = [&](std::size_t from) {
        // Example: the ring A B C | D E gives 3 + 1 = 4 for the first loop and 2 + 1 = 3 for the
        // second, the exact sizes after closeCurrent adds the repeat.
        std::size_t n = 1;
        for (std::size_t k = from; k < directedEdges.size() && !directedEdges[k].first.IsSeparator(); ++k)
            ++n;
        current.reserve(n);
    };
    auto closeCurrent = [&]() {
        // An empty loop only comes from a malformed ring; it has no first vertex to repeat.
        if (!current.empty()) {
            current.push_back(current.front());
            result.push_back(std::move(current));
        }
        // A moved-from vector is valid but unspecified, so it is cleared before the next loop
        // reuses it.
        current.clear();
    };
    startLoop(0);
    for (std::size_t k = 0; k < directedEdges.size(); ++k) {
        const auto& [edge, reversed] = directedEdges[k];
        if (edge.IsSeparator()) {
            closeCurrent();
            startLoop(k + 1);
        } else {
            // Each edge adds only the start of its walk, chosen by the reversed flag; the closing
            // repeat is added by closeCurrent.
            current.push_back(edge.GetDirectedStartPoint(reversed));
        }
    }
    // The last loop has no separator after it, so it is closed here.
    closeCurrent();
    return result;
}

void ZV_Polygon3D_with_Openings::Transform(const linalg::mat<double, 4, 4>& m)
{
    ZV_Polygon3D::Transform(m);
    // Loops and ring take the same matrix, so both descriptions of the outline stay in step.
    ForEachRingEdge(directedEdges, [&](ZV_Edge3D& e) { e.Transform(m); });
}

void ZV_Polygon3D_with_Openings::Move(double dx, double dy, double dz)
{
    ZV_Polygon3D::Move(dx, dy, dz);
    ForEachRingEdge(directedEdges, [&](ZV_Edge3D& e) { e.Move(dx, dy, dz); });
}

void ZV_Polygon3D_with_Openings::MoveThenTurnZ(double dx, double dy, double dz,
                                               const linalg::mat<double, 4, 4>& turn)
{
    ZV_Polygon3D::MoveThenTurnZ(dx, dy, dz, turn);
    ForEachRingEdge(directedEdges, [&](ZV_Edge3D& e) { e.MoveThenTurnZ(dx, dy, dz, turn); });
}

void ZV_Polygon3D_with_Openings::RotateX(double angle)
{
    // Qualified to this class's Transform, so the loops, the normal and the ring edges all turn
    // with one matrix.
    ZV_Polygon3D_with_Openings::Transform(RotationXMatrix(angle));
}

void ZV_Polygon3D_with_Openings::RotateY(double angle)
{
    ZV_Polygon3D_with_Openings::Transform(RotationYMatrix(angle));
}

void ZV_Polygon3D_with_Openings::RotateZ(double angle)
{
    ZV_Polygon3D_with_Openings::Transform(RotationZMatrix(angle));
}

void ZV_Polygon3D_with_Openings::Project(const API_Coord3D& axisX, const API_Coord3D& axisY,
                                         const API_Coord3D& origin)
{
    ZV_Polygon3D::Project(axisX, axisY, origin);
    ForEachRingEdge(directedEdges, [&](ZV_Edge3D& e) { e.Project(axisX, axisY, origin); });
}

// --- ZV_Polygon2D --------------------------------------------------------------

ZV_Polygon2D::ZV_Polygon2D(const std::vector<std::vector<ZV_Vertex2D>>& loopsIn)
    : ZV_Polygon3D(FlatLoops(loopsIn), UpNormal())
{
}

ZV_Polygon2D::ZV_Polygon2D(const ZV_Polygon3D& polygon) : ZV_Polygon3D(FlatLoops(polygon.GetAllVertices()), UpNormal())
{
}

void ZV_Polygon2D::Rotate2D(const API_Coord& centre, double angle)
{
    RotateLoops2D(loops, centre, angle);
}

ZV_Polygon3D ZV_Polygon2D::Extend(const API_Coord3D& axisX, const API_Coord3D& axisY, const API_Coord3D& origin) const
{
    // The normal is computed from the frame, not carried over from (0, 0, 1).
    return ZV_Polygon3D(ExtendLoops(loops, axisX, axisY, origin), FrameNormal(axisX, axisY, origin));
}

// --- ZV_Polygon2D_with_Openings ------------------------------------------------

namespace {

Ring FlatRing(const std::vector<std::pair<ZV_Edge2D, bool>>& ring)
{
    // Relies on each pair converting element by element from (ZV_Edge2D, bool) to (ZV_Edge3D,
    // bool).
    return Ring(ring.begin(), ring.end());
}

Ring FlatRing(const Ring& ring)
{
    Ring flat;
    flat.reserve(ring.size());
    for (const auto& [edge, reversed] : ring) {
        // Each edge passes through ZV_Edge2D before being stored again as ZV_Edge3D, the edge
        // counterpart of FlatLoops; the flag is copied unchanged.
        flat.emplace_back(ZV_Edge2D(edge), reversed);
    }
    return flat;
}

}  // namespace

ZV_Polygon2D_with_Openings::ZV_Polygon2D_with_Openings(const std::vector<std::pair<ZV_Edge2D, bool>>& ring,
                                                       const std::vector<std::vector<ZV_Vertex2D>>& loopsIn)
    : ZV_Polygon3D_with_Openings(FlatRing(ring), FlatLoops(loopsIn), UpNormal())
{
}

ZV_Polygon2D_with_Openings::ZV_Polygon2D_with_Openings(const ZV_Polygon3D_with_Openings& polygon)
    : ZV_Polygon3D_with_Openings(FlatRing(polygon.GetDirectedEdges()), FlatLoops(polygon.GetAllVertices()), UpNormal())
{
}

void ZV_Polygon2D_with_Openings::Rotate2D(const API_Coord& centre, double angle)
{
    for (auto& pair : directedEdges) {
        // A flat copy is rotated and assigned back, with the same centre and angle as the loops
        // below.
        ZV_Edge2D flat(pair.first);
        flat.Rotate2D(centre, angle);
        pair.first = flat;
    }
    RotateLoops2D(loops, centre, angle);
}

ZV_Polygon3D_with_Openings ZV_Polygon2D_with_Openings::Extend(const API_Coord3D& axisX, const API_Coord3D& axisY,
                                                              const API_Coord3D& origin) const
{
    Ring ring;
    ring.reserve(directedEdges.size());
    for (const auto& [edge, reversed] : directedEdges) {
        // Each edge is extended on its own with its flag copied, so the order and the separator
        // positions of the ring are kept.
        ring.emplace_back(ZV_Edge2D(edge).Extend(axisX, axisY, origin), reversed);
    }
    return ZV_Polygon3D_with_Openings(std::move(ring), ExtendLoops(loops, axisX, axisY, origin),
                                      FrameNormal(axisX, axisY, origin));
}
