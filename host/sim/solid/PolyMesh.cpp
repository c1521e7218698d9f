/*
 * Converts between MeshBody and PolyMesh, and measures PolyMeshes. A MeshBody holds 1-based edges
 * and per-polygon lists of signed edge references, with 0 between loops. A PolyMesh holds welded
 * vertices and faces given as loops of vertex numbers. FromBody welds vertices with identical
 * coordinates and recomputes each face's normal from its outer loop. ToBody compacts a copy first
 * and shares one edge between two opposite uses.
 */
#include "PolyMesh.hpp"

#include "Vec3.hpp"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <tuple>
#include <utility>

namespace sim::solid {
namespace {

API_Coord3D Newell(const std::vector<API_Coord3D>& vertices, const std::vector<Int32>& loop)
{
    // Newell's sum: a vector along the loop's normal whose length is twice the loop's area. For
    // example, (0,0,0), (1,0,0), (1,1,0), (0,1,0) gives (0, 0, 2).
    API_Coord3D s{0, 0, 0};
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const API_Coord3D& a = vertices[std::size_t(loop[i])];
        const API_Coord3D& b = vertices[std::size_t(loop[(i + 1) % loop.size()])];
        s.x += (a.y - b.y) * (a.z + b.z);
        s.y += (a.z - b.z) * (a.x + b.x);
        s.z += (a.x - b.x) * (a.y + b.y);
    }
    return s;
}

// Consecutive repeats (also across the loop's end) removed.
void DropRepeats(std::vector<Int32>& loop)
{
    // For example, {3, 3, 5, 7, 3} becomes {3, 5, 7, 3} and then {3, 5, 7}.
    loop.erase(std::unique(loop.begin(), loop.end()), loop.end());
    while (loop.size() > 1 && loop.front() == loop.back())
        loop.pop_back();
}

}  // namespace

bool FromBody(const MeshBody& body, PolyMesh& mesh)
{
    // The output is reset first; after a false return it may hold a partial mesh.
    mesh = PolyMesh{};
    std::vector<Int32> welded(body.vertices.size());
    std::map<std::tuple<double, double, double>, Int32> index;
    for (std::size_t i = 0; i < body.vertices.size(); ++i) {
        const API_Coord3D& p = body.vertices[i];
        // Only exactly equal coordinates are welded. A fresh insert shows up as a number equal to
        // the current size.
        auto it = index.emplace(std::make_tuple(p.x, p.y, p.z), Int32(mesh.vertices.size())).first;
        if (it->second == Int32(mesh.vertices.size()))
            mesh.vertices.push_back(p);
        welded[i] = it->second;
    }
    const auto nEdge = Int32(body.edges.size());
    const auto nVert = Int32(body.vertices.size());
    for (std::size_t pi = 0; pi < body.polygons.size(); ++pi) {
        const MeshBody::Polygon& p = body.polygons[pi];
        // Edge ranges are 1-based and inclusive; an empty or out-of-range range fails the whole
        // conversion.
        if (p.fpedg < 1 || p.lpedg > Int32(body.pedges.size()) || p.fpedg > p.lpedg)
            return false;
        std::vector<std::vector<Int32>> loops(1);
        std::vector<std::vector<Int32>> ends(1);  // where each reference leads, to check the chain
        for (Int32 k = p.fpedg; k <= p.lpedg; ++k) {
            const Int32 r = body.pedges[std::size_t(k - 1)];
            // A zero reference starts the next loop of the same polygon.
            if (r == 0) {
                loops.emplace_back();
                ends.emplace_back();
                continue;
            }
            const Int32 e = std::abs(r);
            if (e > nEdge)
                return false;
            const MeshBody::Edge& edge = body.edges[std::size_t(e - 1)];
            if (edge.vert1 < 1 || edge.vert1 > nVert || edge.vert2 < 1 || edge.vert2 > nVert)
                return false;
            // A positive reference runs its edge from vert1 to vert2, and a negative one from
            // vert2 to vert1.
            loops.back().push_back(welded[std::size_t((r > 0 ? edge.vert1 : edge.vert2) - 1)]);
            ends.back().push_back(welded[std::size_t((r > 0 ? edge.vert2 : edge.vert1) - 1)]);
        }
        // Each step must end where the next one starts, with the last wrapping round to the first,
        // or the body is rejected.
        for (std::size_t l = 0; l < loops.size(); ++l)
            for (std::size_t i = 0; i < loops[l].size(); ++i)
                if (ends[l][i] != loops[l][(i + 1) % loops[l].size()])
                    return false;
        Face face;
        face.source = Int32(pi);
        for (std::size_t l = 0; l < loops.size(); ++l) {
            // Loops with fewer than three vertices are skipped, and a degenerate outer loop drops
            // the whole face.
            DropRepeats(loops[l]);
            if (loops[l].size() >= 3)
                face.loops.push_back(std::move(loops[l]));
            else if (l == 0)
                break;
        }
        if (face.loops.empty())
            continue;
        // The normal comes from the outer loop only, and faces with almost no area are dropped.
        const API_Coord3D n = Newell(mesh.vertices, face.loops[0]);
        if (!(Norm(n) > 1e-18))
            continue;
        face.normal = Unit(n);
        mesh.faces.push_back(std::move(face));
    }
    return true;
}

MeshBody ToBody(const PolyMesh& source, const API_Tranmat& tranmat)
{
    PolyMesh mesh = source;
    Compact(mesh);
    MeshBody body;
    body.tranmat = tranmat;
    body.vertices = mesh.vertices;
    // Per vertex pair, the edges made so far with their free directions.
    struct Slot {
        Int32 edge;  // 1-based
        bool forwardFree;
        bool backwardFree;
    };
    std::map<std::pair<Int32, Int32>, std::vector<Slot>> slots;
    std::map<std::tuple<double, double, double>, Int32> vectorOf;
    auto reference = [&](Int32 a, Int32 b) {
        auto& list = slots[std::make_pair(std::min(a, b), std::max(a, b))];
        for (Slot& s : list) {
            const MeshBody::Edge& e = body.edges[std::size_t(s.edge - 1)];
            // Each edge serves at most once in each direction. The first use a→b makes edge k, a
            // later b→a gets −k, and a third a→b makes a new edge.
            if (e.vert1 == a + 1 && s.forwardFree) {
                s.forwardFree = false;
                return s.edge;
            }
            if (e.vert2 == a + 1 && s.backwardFree) {
                s.backwardFree = false;
                return -s.edge;
            }
        }
        body.edges.push_back({a + 1, b + 1});
        list.push_back({Int32(body.edges.size()), false, true});
        return Int32(body.edges.size());
    };
    for (const Face& face : mesh.faces) {
        auto key = std::make_tuple(face.normal.x, face.normal.y, face.normal.z);
        auto vit = vectorOf.find(key);
        // Equal normals share one vectors entry, matched by exact coordinates, and the polygon
        // stores that entry's 1-based number.
        if (vit == vectorOf.end()) {
            body.vectors.push_back(face.normal);
            vit = vectorOf.emplace(key, Int32(body.vectors.size())).first;
        }
        MeshBody::Polygon polygon{vit->second, Int32(body.pedges.size()) + 1, 0};
        for (std::size_t l = 0; l < face.loops.size(); ++l) {
            if (l > 0)
                body.pedges.push_back(0);
            const auto& loop = face.loops[l];
            for (std::size_t i = 0; i < loop.size(); ++i)
                body.pedges.push_back(reference(loop[i], loop[(i + 1) % loop.size()]));
        }
        polygon.lpedg = Int32(body.pedges.size());
        body.polygons.push_back(polygon);
    }
    return body;
}

bool IsClosed(const PolyMesh& mesh)
{
    std::map<std::pair<Int32, Int32>, int> balance;  // (smaller, larger): forward uses minus backward uses
    std::size_t uses = 0;
    for (const Face& face : mesh.faces)
        for (const auto& loop : face.loops)
            for (std::size_t i = 0; i < loop.size(); ++i) {
                const Int32 a = loop[i], b = loop[(i + 1) % loop.size()];
                // Direction is judged by vertex number, so a→b and b→a cancel. An edge used twice
                // the same way, or only once, leaves a non-zero balance.
                balance[std::make_pair(std::min(a, b), std::max(a, b))] += a < b ? 1 : -1;
                ++uses;
            }
    // A mesh with no edges counts as not closed.
    if (uses == 0)
        return false;
    for (const auto& entry : balance)
        if (entry.second != 0)
            return false;
    return true;
}

double Volume(const PolyMesh& mesh)
{
    API_Coord3D lo{}, hi{};
    if (!Bounds(mesh, lo, hi))
        return 0;
    // Measured from a corner of the bounds, so that far-away meshes keep their digits.
    double sixfold = 0;
    for (const Face& face : mesh.faces)
        for (const auto& loop : face.loops)
            for (std::size_t i = 1; i + 1 < loop.size(); ++i) {
                const API_Coord3D a = Sub(mesh.vertices[std::size_t(loop[0])], lo);
                const API_Coord3D b = Sub(mesh.vertices[std::size_t(loop[i])], lo);
                const API_Coord3D c = Sub(mesh.vertices[std::size_t(loop[i + 1])], lo);
                sixfold += Dot(a, Cross(b, c));
            }
    return sixfold / 6;
}

bool Bounds(const PolyMesh& mesh, API_Coord3D& lo, API_Coord3D& hi)
{
    bool any = false;
    for (const Face& face : mesh.faces)
        for (const auto& loop : face.loops)
            for (Int32 v : loop) {
                const API_Coord3D& p = mesh.vertices[std::size_t(v)];
                if (!any) {
                    // Bounds start at the first vertex a face uses; when no face has a vertex, lo
                    // and hi are left unchanged.
                    lo = hi = p;
                    any = true;
                    continue;
                }
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
            }
    return any;
}

void Compact(PolyMesh& mesh)
{
    std::vector<Int32> renumber(mesh.vertices.size(), -1);
    std::vector<API_Coord3D> kept;
    for (Face& face : mesh.faces)
        for (auto& loop : face.loops)
            for (Int32& v : loop) {
                Int32& n = renumber[std::size_t(v)];
                if (n < 0) {
                    // Vertices are numbered in order of first use in the faces. Unused vertices
                    // are dropped, and any vertex number held elsewhere stops being valid.
                    n = Int32(kept.size());
                    kept.push_back(mesh.vertices[std::size_t(v)]);
                }
                v = n;
            }
    mesh.vertices = std::move(kept);
}

}  // namespace sim::solid
