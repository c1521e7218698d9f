#include "MeshBuilder.hpp"

#include <algorithm>
#include <cmath>

namespace sim::model {
namespace {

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

}  // namespace

Int32 MeshBuilder::Vertex(const API_Coord3D& p)
{
    auto key = std::make_tuple(p.x, p.y, p.z);
    auto it = index.find(key);
    if (it != index.end())
        return it->second;
    const Int32 number = Int32(vertices.size());
    vertices.push_back(p);
    index.emplace(key, number);
    return number;
}

void MeshBuilder::Face(API_Coord3D normal, std::vector<std::vector<Int32>> loops)
{
    const double len = std::sqrt(Dot3(normal, normal));
    if (!(len > 0))
        return;
    normal = {normal.x / len, normal.y / len, normal.z / len};
    FaceRec face{normal, {}};
    for (size_t i = 0; i < loops.size(); ++i) {
        std::vector<Int32>& loop = loops[i];
        loop.erase(std::unique(loop.begin(), loop.end()), loop.end());
        while (loop.size() > 1 && loop.front() == loop.back())
            loop.pop_back();
        if (loop.size() < 3) {
            if (i == 0)
                return;
            continue;
        }
        const bool agrees = Dot3(Newell(vertices, loop), normal) > 0;
        if (agrees != (i == 0))
            std::reverse(loop.begin(), loop.end());
        face.loops.push_back(std::move(loop));
    }
    faces.push_back(std::move(face));
}

MeshBody MeshBuilder::Finish() const
{
    MeshBody body;
    body.vertices = vertices;
    std::map<std::pair<Int32, Int32>, Int32> edgeOf;  // (smaller, larger) vertex -> 1-based edge
    std::map<std::tuple<double, double, double>, Int32> vectorOf;
    for (const FaceRec& face : faces) {
        auto key = std::make_tuple(face.normal.x, face.normal.y, face.normal.z);
        auto vit = vectorOf.find(key);
        if (vit == vectorOf.end()) {
            body.vectors.push_back(face.normal);
            vit = vectorOf.emplace(key, Int32(body.vectors.size())).first;
        }
        MeshBody::Polygon pgon{vit->second, Int32(body.pedges.size()) + 1, 0};
        for (size_t l = 0; l < face.loops.size(); ++l) {
            if (l > 0)
                body.pedges.push_back(0);
            const auto& loop = face.loops[l];
            for (size_t i = 0; i < loop.size(); ++i) {
                const Int32 a = loop[i], b = loop[(i + 1) % loop.size()];
                auto ekey = std::make_pair(std::min(a, b), std::max(a, b));
                auto eit = edgeOf.find(ekey);
                if (eit == edgeOf.end()) {
                    body.edges.push_back({a + 1, b + 1});
                    eit = edgeOf.emplace(ekey, Int32(body.edges.size())).first;
                }
                const MeshBody::Edge& e = body.edges[size_t(eit->second - 1)];
                body.pedges.push_back(e.vert1 == a + 1 ? eit->second : -eit->second);
            }
        }
        pgon.lpedg = Int32(body.pedges.size());
        body.polygons.push_back(pgon);
    }
    return body;
}

}  // namespace sim::model
