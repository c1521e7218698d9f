/*
 * Turns faces given as loops of vertex numbers into one MeshBody with shared, one-based vertices,
 * edges, normals and signed polygon edges. Vertex welds each new point to any earlier one within
 * kWeld on every axis, found through a grid of kCell-sized cells, so callers can share points
 * between faces just by passing the same coordinates. Face normalises the normal, cleans each loop
 * and turns it to agree with that normal. Finish then adds every used vertex lying inside an edge
 * to that edge, renumbers the used vertices in order of first use and emits edges and normals
 * without duplicates. All points and faces must be given before Finish, which leaves the builder
 * unchanged.
 */
#include "MeshBuilder.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

namespace sim::model {
namespace {

// Per-axis distance under which two points are one vertex, and the largest distance off an edge at
// which a vertex still counts as lying on it.
constexpr double kWeld = 1e-9;
// Much larger than kWeld, so two points that weld lie in the same cell or in neighbouring cells on
// each axis, and Find needs to search only 27 cells.
constexpr double kCell = 1e-6;

// Newell's sum: a vector normal to the loop whose length is twice the loop's area and whose sign
// follows the loop's winding, so its dot product with the face normal tells whether the loop runs
// counter-clockwise seen from the normal's side.
API_Coord3D Newell(const std::vector<API_Coord3D>& pts, const std::vector<Int32>& loop)
{
    API_Coord3D s{0, 0, 0};
    for (size_t i = 0; i < loop.size(); ++i) {
        const API_Coord3D& a = pts[size_t(loop[i])];
        const API_Coord3D& b = pts[size_t(loop[(i + 1) % loop.size()])];
        s.x += (a.y - b.y) * (a.z + b.z);
        s.y += (a.z - b.z) * (a.x + b.x);
        s.z += (a.x - b.x) * (a.y + b.y);
    }
    return s;
}

double Dot3(const API_Coord3D& a, const API_Coord3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
API_Coord3D Sub3(const API_Coord3D& a, const API_Coord3D& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// Cell numbers are held well inside a long long (which floors of values past
// 9.2e18 overflow): points past 1e9 m share the last cells, found apart by
// their distance as every other point.
constexpr double kMaxCellNumber = 1e15;

// Example: v = 2.5e-6 gives floor(2.5) = 2; v = -0.5e-6 gives -1, so cells stay contiguous across
// zero.
long long CellOf(double v)
{
    const double cell = std::floor(v / kCell);
    if (!(cell > -kMaxCellNumber))  // also a value that is not a number
        return -(long long)kMaxCellNumber;
    return cell < kMaxCellNumber ? (long long)cell : (long long)kMaxCellNumber;
}

double Coordinate(const API_Coord3D& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

}  // namespace

// Looks through the point's cell and its 26 neighbours for the first stored vertex within kWeld on
// each axis (a box test, not a sphere), and returns -1 when there is none.
Int32 MeshBuilder::Find(const API_Coord3D& p) const
{
    const long long cx = CellOf(p.x), cy = CellOf(p.y), cz = CellOf(p.z);
    for (long long x = cx - 1; x <= cx + 1; ++x)
        for (long long y = cy - 1; y <= cy + 1; ++y)
            for (long long z = cz - 1; z <= cz + 1; ++z) {
                auto it = cells.find({x, y, z});
                if (it == cells.end())
                    continue;
                for (Int32 v : it->second) {
                    const API_Coord3D& q = vertices[size_t(v)];
                    if (std::fabs(q.x - p.x) <= kWeld && std::fabs(q.y - p.y) <= kWeld && std::fabs(q.z - p.z) <= kWeld)
                        return v;
                }
            }
    return -1;
}

// Only adds the point, so later points within kWeld take this exact position; an anchor no face
// uses is left out of the body in Finish.
void MeshBuilder::Anchor(const API_Coord3D& p) { Vertex(p); }

// A point that welds returns the earlier vertex's number and keeps its coordinates. So any two
// distinct vertices differ by more than kWeld on some axis, and no edge Finish sees has zero
// length.
Int32 MeshBuilder::Vertex(const API_Coord3D& p)
{
    const Int32 found = Find(p);
    if (found >= 0)
        return found;
    // Numbers follow insertion order; these are the builder's own numbers, which Finish maps to
    // the body's.
    const Int32 number = Int32(vertices.size());
    vertices.push_back(p);
    cells[{CellOf(p.x), CellOf(p.y), CellOf(p.z)}].push_back(number);
    return number;
}

void MeshBuilder::Face(API_Coord3D normal, std::vector<std::vector<Int32>> loops)
{
    // A zero or non-numeric normal drops the whole face, since it gives no orientation.
    const double len = std::sqrt(Dot3(normal, normal));
    if (!(len > 0))
        return;
    normal = {normal.x / len, normal.y / len, normal.z / len};
    FaceRec face{normal, {}};
    for (size_t i = 0; i < loops.size(); ++i) {
        std::vector<Int32>& loop = loops[i];
        // Removes consecutive repeats and then a closing repeat of the first vertex, so a loop
        // such as 4,5,5,6,4 becomes 4,5,6.
        loop.erase(std::unique(loop.begin(), loop.end()), loop.end());
        while (loop.size() > 1 && loop.front() == loop.back())
            loop.pop_back();
        // A degenerate outer contour drops the face with all its holes; a degenerate hole is
        // skipped alone.
        if (loop.size() < 3) {
            if (i == 0)
                return;
            continue;
        }
        const bool agrees = Dot3(Newell(vertices, loop), normal) > 0;
        // The outer loop must agree with the normal and each hole must oppose it; a loop that does
        // not is reversed in place.
        if (agrees != (i == 0))
            std::reverse(loop.begin(), loop.end());
        face.loops.push_back(std::move(loop));
    }
    faces.push_back(std::move(face));
}

MeshBody MeshBuilder::Finish() const
{
    // Vertices lying on an edge of a face go into that edge. Candidates come
    // from the axis along which the edge is shortest.
    std::set<Int32> usedSet;
    // Only vertices some face uses can be put into edges; unused anchors are not.
    for (const FaceRec& face : faces)
        for (const auto& loop : face.loops)
            usedSet.insert(loop.begin(), loop.end());
    // For each axis, every used vertex sorted by that coordinate, so the vertices inside an edge's
    // box can be found by a binary search on one axis.
    std::array<std::vector<std::pair<double, Int32>>, 3> byAxis;
    for (Int32 v : usedSet)
        for (int axis = 0; axis < 3; ++axis)
            byAxis[size_t(axis)].emplace_back(Coordinate(vertices[size_t(v)], axis), v);
    for (auto& list : byAxis)
        std::sort(list.begin(), list.end());
    // Edges are split on a copy, so Finish stays const and vertices added to one loop are not
    // searched for again within the same pass.
    std::vector<FaceRec> split = faces;
    for (FaceRec& face : split)
        for (auto& loop : face.loops) {
            std::vector<Int32> out;
            for (size_t i = 0; i < loop.size(); ++i) {
                const Int32 a = loop[i], b = loop[(i + 1) % loop.size()];
                out.push_back(a);
                const API_Coord3D& pa = vertices[size_t(a)];
                const API_Coord3D& pb = vertices[size_t(b)];
                const API_Coord3D d = Sub3(pb, pa);
                const double len2 = Dot3(d, d);
                double lo[3], hi[3];
                int axis = 0;
                for (int k = 0; k < 3; ++k) {
                    lo[k] = std::min(Coordinate(pa, k), Coordinate(pb, k)) - kWeld;
                    hi[k] = std::max(Coordinate(pa, k), Coordinate(pb, k)) + kWeld;
                    // Chooses the axis on which the edge's box is thinnest. An edge along x, for
                    // example, has a box only 2*kWeld wide in y and z, so scanning one of those
                    // axes touches the fewest candidates.
                    if (hi[k] - lo[k] < hi[axis] - lo[axis])
                        axis = k;
                }
                const auto& list = byAxis[size_t(axis)];
                std::vector<std::pair<double, Int32>> on;
                // The pair with -1 sorts before any real vertex at lo[axis], so lower_bound finds
                // the first candidate at that coordinate.
                for (auto it = std::lower_bound(list.begin(), list.end(), std::make_pair(lo[axis], Int32(-1)));
                     it != list.end() && it->first <= hi[axis]; ++it) {
                    const Int32 v = it->second;
                    const API_Coord3D& q = vertices[size_t(v)];
                    if (v == a || v == b || q.x < lo[0] || q.x > hi[0] || q.y < lo[1] || q.y > hi[1] || q.z < lo[2] ||
                        q.z > hi[2])
                        continue;
                    const API_Coord3D pv = Sub3(q, pa);
                    // Position of the projection along the edge: with a = (0,0,0), b = (2,0,0) and
                    // a vertex at (1,0,0), f = 0.5 and the offset is zero, so the vertex is put
                    // between a and b.
                    const double f = Dot3(pv, d) / len2;
                    // Only vertices strictly between the ends count; f is also false for a
                    // non-numeric result.
                    if (!(f > 0 && f < 1))
                        continue;
                    const API_Coord3D off{pv.x - d.x * f, pv.y - d.y * f, pv.z - d.z * f};
                    if (Dot3(off, off) <= kWeld * kWeld)
                        on.emplace_back(f, v);
                }
                // Sorting by f puts the inserted vertices in order from a towards b.
                std::sort(on.begin(), on.end());
                for (const auto& item : on)
                    out.push_back(item.second);
            }
            loop = std::move(out);
        }

    // Only the vertices the faces use, in the order first used.
    std::vector<Int32> number(vertices.size(), -1);
    MeshBody body;
    for (const FaceRec& face : split)
        for (const auto& loop : face.loops)
            for (Int32 v : loop)
                if (number[size_t(v)] < 0) {
                    number[size_t(v)] = Int32(body.vertices.size());
                    body.vertices.push_back(vertices[size_t(v)]);
                }
    // Each edge is stored once, directed as the first loop to use it walks it; its ends are
    // one-based body vertex numbers.
    std::map<std::pair<Int32, Int32>, Int32> edgeOf;  // (smaller, larger) vertex -> 1-based edge
    // Equal unit normals, compared exactly, share one one-based vector.
    std::map<std::tuple<double, double, double>, Int32> vectorOf;
    for (const FaceRec& face : split) {
        auto key = std::make_tuple(face.normal.x, face.normal.y, face.normal.z);
        auto vit = vectorOf.find(key);
        if (vit == vectorOf.end()) {
            body.vectors.push_back(face.normal);
            vit = vectorOf.emplace(key, Int32(body.vectors.size())).first;
        }
        // fpedg is the one-based index of the polygon's first entry in pedges; lpedg is filled in
        // once its loops are written.
        MeshBody::Polygon pgon{vit->second, Int32(body.pedges.size()) + 1, 0};
        for (size_t l = 0; l < face.loops.size(); ++l) {
            // A zero in pedges separates each hole from the loop before it. Example: a square with
            // a triangular hole, starting at an empty pedges, gets fpedg 1 and lpedg 8: four
            // edges, a 0, then three edges.
            if (l > 0)
                body.pedges.push_back(0);
            const auto& loop = face.loops[l];
            for (size_t i = 0; i < loop.size(); ++i) {
                const Int32 a = number[size_t(loop[i])], b = number[size_t(loop[(i + 1) % loop.size()])];
                auto ekey = std::make_pair(std::min(a, b), std::max(a, b));
                auto eit = edgeOf.find(ekey);
                if (eit == edgeOf.end()) {
                    body.edges.push_back({a + 1, b + 1});
                    eit = edgeOf.emplace(ekey, Int32(body.edges.size())).first;
                }
                const MeshBody::Edge& e = body.edges[size_t(eit->second - 1)];
                // Positive when the loop walks the edge from vert1 to vert2, negative when it
                // walks it the other way, so two faces that meet refer to their common edge with
                // opposite signs.
                body.pedges.push_back(e.vert1 == a + 1 ? eit->second : -eit->second);
            }
        }
        pgon.lpedg = Int32(body.pedges.size());
        body.polygons.push_back(pgon);
    }
    return body;
}

}  // namespace sim::model
