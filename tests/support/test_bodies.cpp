/*
 * Builds meshes for tests from faces given as point loops, with the first loop of each face being
 * its outer loop. BodyFromFaces numbers vertices by exact coordinates, shares each edge between
 * the faces that use it and signs references by direction. It computes each face's normal from its
 * outer loop with Newell's sum. Prism extrudes rings between two heights, and Cuboid and Pyramid
 * are fixed shapes built on it or directly. FaultText joins MeshFaults into one string.
 */
#include "test_bodies.h"

#include "model_mesh_checks.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

namespace model_test {

sim::MeshBody BodyFromFaces(const std::vector<std::vector<Loop>>& faces)
{
    sim::MeshBody body;
    std::map<std::tuple<double, double, double>, Int32> vertexOf;
    std::map<std::pair<Int32, Int32>, Int32> edgeOf;
    // emplace proposes the next vertex number; if it comes back unchanged the point was new and is
    // appended, otherwise the earlier number is reused.
    auto vertex = [&](const API_Coord3D& p) {
        auto it = vertexOf.emplace(std::make_tuple(p.x, p.y, p.z), Int32(body.vertices.size() + 1)).first;
        if (it->second == Int32(body.vertices.size() + 1))
            body.vertices.push_back(p);
        return it->second;
    };
    for (const auto& face : faces) {
        API_Coord3D n{0, 0, 0};
        const Loop& outer = face.front();
        for (std::size_t i = 0; i < outer.size(); ++i) {
            const API_Coord3D& a = outer[i];
            const API_Coord3D& b = outer[(i + 1) % outer.size()];
            n.x += (a.y - b.y) * (a.z + b.z);
            n.y += (a.z - b.z) * (a.x + b.x);
            n.z += (a.x - b.x) * (a.y + b.y);
        }
        const double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        body.vectors.push_back({n.x / len, n.y / len, n.z / len});
        // The polygon uses the normal just pushed, and its references start at the next 1-based
        // pedge; lpedg is set once all loops are written.
        sim::MeshBody::Polygon polygon{Int32(body.vectors.size()), Int32(body.pedges.size()) + 1, 0};
        for (std::size_t l = 0; l < face.size(); ++l) {
            // A 0 separates each hole from the loop before it.
            if (l > 0)
                body.pedges.push_back(0);
            for (std::size_t i = 0; i < face[l].size(); ++i) {
                const Int32 a = vertex(face[l][i]), b = vertex(face[l][(i + 1) % face[l].size()]);
                const auto key = std::make_pair(std::min(a, b), std::max(a, b));
                auto it = edgeOf.find(key);
                if (it == edgeOf.end()) {
                    body.edges.push_back({a, b});
                    it = edgeOf.emplace(key, Int32(body.edges.size())).first;
                }
                // The first face to use an edge stores it in its own direction; the neighbour
                // traversing it the other way gets the negative number.
                body.pedges.push_back(body.edges[std::size_t(it->second - 1)].vert1 == a ? it->second : -it->second);
            }
        }
        polygon.lpedg = Int32(body.pedges.size());
        body.polygons.push_back(polygon);
    }
    return body;
}

sim::MeshBody Prism(const std::vector<std::vector<API_Coord>>& rings, double z0, double z1)
{
    std::vector<std::vector<Loop>> faces;
    std::vector<Loop> bottom, top;
    for (const auto& ring : rings) {
        Loop b, t;
        // The bottom runs the ring backwards so its normal points down, while the top keeps ring
        // order. With a counterclockwise ring, the step (0,0) to (1,0) gives a side face whose
        // normal is (0,-1,0), pointing outward.
        for (std::size_t i = ring.size(); i-- > 0;)
            b.push_back({ring[i].x, ring[i].y, z0});
        for (const API_Coord& p : ring)
            t.push_back({p.x, p.y, z1});
        // Each ring becomes one loop of the bottom and top faces, so rings after the first are
        // holes and must run clockwise.
        bottom.push_back(b);
        top.push_back(t);
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const API_Coord& a = ring[i];
            const API_Coord& c = ring[(i + 1) % ring.size()];
            faces.push_back({{{a.x, a.y, z0}, {c.x, c.y, z0}, {c.x, c.y, z1}, {a.x, a.y, z1}}});
        }
    }
    faces.push_back(bottom);
    faces.push_back(top);
    return BodyFromFaces(faces);
}

sim::MeshBody Cuboid(const API_Coord3D& lo, const API_Coord3D& hi)
{
    // The corners go counterclockwise, as Prism needs for outward faces.
    return Prism({{{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}}}, lo.z, hi.z);
}

sim::MeshBody Pyramid()
{
    // A 3 by 3 base at z = 0 runs clockwise from above so its normal points down; the apex at
    // height 2 gives a volume of 9 * 2 / 3 = 6.
    const API_Coord3D apex{1.5, 1.5, 2};
    return BodyFromFaces({{{{0, 0, 0}, {0, 3, 0}, {3, 3, 0}, {3, 0, 0}}},
                          {{{0, 0, 0}, {3, 0, 0}, apex}},
                          {{{3, 0, 0}, {3, 3, 0}, apex}},
                          {{{3, 3, 0}, {0, 3, 0}, apex}},
                          {{{0, 3, 0}, {0, 0, 0}, apex}}});
}

// One line per fault, each ending in a newline; empty when MeshFaults finds nothing.
std::string FaultText(const sim::MeshBody& body)
{
    std::string text;
    for (const std::string& f : MeshFaults(body))
        text += f + "\n";
    return text;
}

}  // namespace model_test
