/*
 * Cuts a polygon mesh by a plane in three steps, which Split runs in this order on a copy of the
 * mesh. Sides labels each vertex by its side and snaps near-plane vertices of axis planes onto the
 * plane. Refine puts one shared vertex on every edge that crosses and splits each crossing face
 * along the line. Part gathers each side's faces and closes the opening with caps traced by the
 * region code. Cap faces get source −1.
 */
#include "PlaneCut.hpp"

#include "PlanarRegions.hpp"
#include "Vec3.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

namespace sim::solid {
namespace {

// Gives the signed distance when the normal has unit length, positive on the positive side.
double Distance(const CutPlane& plane, const API_Coord3D& p) { return Dot(plane.normal, p) - plane.d; }

// Even-odd test of a point of the face's plane against all its loops.
bool InsideFace(const std::vector<API_Coord3D>& vertices, const Face& face, const API_Coord3D& point)
{
    const PlaneFrame frame(face.normal);
    const double pu = frame.U(point), pv = frame.V(point);
    bool in = false;
    for (const auto& loop : face.loops)
        for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
            const API_Coord3D& a = vertices[std::size_t(loop[i])];
            const API_Coord3D& b = vertices[std::size_t(loop[j])];
            const double au = frame.U(a), av = frame.V(a), bu = frame.U(b), bv = frame.V(b);
            if ((av > pv) != (bv > pv) && pu < (bu - au) * (pv - av) / (bv - av) + au)
                in = !in;
        }
    return in;
}

// The pieces of a face whose loops cross the plane only at vertices on it.
void SplitFace(const std::vector<API_Coord3D>& vertices, const std::vector<int>& sides, const Face& face,
               const CutPlane& plane, std::vector<Face>& out)
{
    // The direction of the line where the face's plane meets the cut plane. It is zero when the
    // planes are parallel, and the face is then kept whole.
    const API_Coord3D along = Unit(Cross(face.normal, plane.normal));
    if (Norm(along) == 0) {
        out.push_back(face);
        return;
    }
    std::vector<DirectedEdge> negative, positive;
    std::set<std::pair<Int32, Int32>> boundary;
    std::vector<Int32> onLine;
    for (const auto& loop : face.loops)
        for (std::size_t i = 0; i < loop.size(); ++i) {
            const Int32 a = loop[i], b = loop[(i + 1) % loop.size()];
            const int sa = sides[std::size_t(a)], sb = sides[std::size_t(b)];
            boundary.insert(std::make_pair(std::min(a, b), std::max(a, b)));
            if (sa == 0)
                onLine.push_back(a);
            // Refine leaves no edge with ends on opposite sides, so an edge touching one side goes
            // wholly to that side's piece. An edge with both ends on the line goes to the side
            // where the face's interior lies.
            if (sa < 0 || sb < 0) {
                negative.push_back({a, b});
            } else if (sa > 0 || sb > 0) {
                positive.push_back({a, b});
            } else {
                // Along the line: the face lies on the edge's left.
                const API_Coord3D left =
                    Cross(face.normal, Sub(vertices[std::size_t(b)], vertices[std::size_t(a)]));
                (Dot(left, plane.normal) < 0 ? negative : positive).push_back({a, b});
            }
        }
    // The on-line vertices are deduplicated, then ordered along the line so that each consecutive
    // pair bounds one run.
    std::sort(onLine.begin(), onLine.end());
    onLine.erase(std::unique(onLine.begin(), onLine.end()), onLine.end());
    std::sort(onLine.begin(), onLine.end(), [&](Int32 a, Int32 b) {
        return Dot(along, vertices[std::size_t(a)]) < Dot(along, vertices[std::size_t(b)]);
    });
    // Runs of the line inside the face become an edge of each side's piece.
    const bool leftIsNegative = Dot(Cross(face.normal, along), plane.normal) < 0;
    for (std::size_t i = 0; i + 1 < onLine.size(); ++i) {
        const Int32 u = onLine[i], w = onLine[i + 1];
        if (boundary.count(std::make_pair(std::min(u, w), std::max(u, w))) != 0)
            continue;
        const API_Coord3D mid = Scale(Add(vertices[std::size_t(u)], vertices[std::size_t(w)]), 0.5);
        // Runs outside the face are skipped. For example, a line crossing a U-shaped face meets it
        // at a, b, c and d in order: a–b and c–d lie inside, while b–c crosses the notch.
        if (!InsideFace(vertices, face, mid))
            continue;
        // The run is added once in each direction, so both pieces get a closed boundary along the
        // cut.
        if (leftIsNegative) {
            negative.push_back({u, w});
            positive.push_back({w, u});
        } else {
            negative.push_back({w, u});
            positive.push_back({u, w});
        }
    }
    for (const auto* edges : {&negative, &positive})
        AppendRegions(vertices, *edges, face.normal, face.source, out);
}

// The faces of one side: those with a vertex on it, and those in the plane
// whose normal points away from it (they bound that side).
PolyMesh Part(const PolyMesh& mesh, const std::vector<int>& sides, const CutPlane& plane, int side)
{
    PolyMesh part;
    part.vertices = mesh.vertices;
    std::vector<DirectedEdge> uses;
    for (const Face& face : mesh.faces) {
        const int s = FaceSide(face, sides);
        // A face lying wholly in the plane goes to exactly one part: to the negative part when its
        // normal points toward the positive side, and to the positive part otherwise.
        const bool bounds = s == 0 && (Dot(face.normal, plane.normal) > 0) == (side < 0);
        if (s != side && !bounds)
            continue;
        part.faces.push_back(face);
        AppendEdges(face, uses);
    }
    // The cut: the part's open boundary lies in the plane.
    const API_Coord3D capNormal = side < 0 ? plane.normal : Scale(plane.normal, -1);
    // When the part is already closed, no edges are open and no cap faces are added.
    AppendRegions(part.vertices, CapEdges(uses), capNormal, -1, part.faces);
    Compact(part);
    return part;
}

}  // namespace

CutPlane AxisPlane(int axis, double sign, double value)
{
    CutPlane plane;
    plane.normal = {0, 0, 0};
    SetCoord(plane.normal, axis, sign < 0 ? -1.0 : 1.0);
    // value is the coordinate where the plane lies, and sign picks which side is positive. For
    // example, axis 0, sign −1 and value 2 give normal (−1, 0, 0) with d −2: the plane x = 2, with
    // x < 2 positive.
    plane.d = sign < 0 ? -value : value;
    plane.axis = axis;
    return plane;
}

std::vector<int> Sides(PolyMesh& mesh, const CutPlane& plane)
{
    std::vector<int> sides(mesh.vertices.size());
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        API_Coord3D& p = mesh.vertices[i];
        const double s = Distance(plane, p);
        if (std::fabs(s) <= kOnPlane) {
            sides[i] = 0;
            // d·normal[axis] is the plane's coordinate in either sign; for example, d −2 times −1
            // gives 2.
            if (plane.axis >= 0)
                SetCoord(p, plane.axis, plane.d * Coord(plane.normal, plane.axis));
        } else {
            sides[i] = s < 0 ? -1 : 1;
        }
    }
    return sides;
}

int FaceSide(const Face& face, const std::vector<int>& sides)
{
    for (const auto& loop : face.loops)
        for (Int32 v : loop)
            if (sides[std::size_t(v)] != 0)
                return sides[std::size_t(v)];
    return 0;
}

void Refine(PolyMesh& mesh, const CutPlane& plane)
{
    std::vector<int> sides = Sides(mesh, plane);
    std::map<std::pair<Int32, Int32>, Int32> cuts;
    auto cutPoint = [&](Int32 a, Int32 b) {
        // Keyed by the undirected edge, so both faces that share the edge get the same new vertex
        // number.
        const auto key = std::make_pair(std::min(a, b), std::max(a, b));
        auto it = cuts.find(key);
        if (it != cuts.end())
            return it->second;
        // From the smaller number, so that both faces of the edge get the same point.
        const API_Coord3D p = mesh.vertices[std::size_t(key.first)];
        const API_Coord3D q = mesh.vertices[std::size_t(key.second)];
        const double sp = Distance(plane, p), sq = Distance(plane, q);
        // Interpolates at t = sp / (sp − sq); for example, distances 1 and −3 give t = 1/4.
        API_Coord3D cut = Add(p, Scale(Sub(q, p), sp / (sp - sq)));
        if (plane.axis >= 0)
            SetCoord(cut, plane.axis, plane.d * Coord(plane.normal, plane.axis));
        mesh.vertices.push_back(cut);
        // The new vertex gets side 0, which keeps sides the same length as vertices.
        sides.push_back(0);
        const auto number = Int32(mesh.vertices.size() - 1);
        cuts.emplace(key, number);
        return number;
    };
    for (Face& face : mesh.faces)
        for (auto& loop : face.loops) {
            std::vector<Int32> withCuts;
            withCuts.reserve(loop.size());
            for (std::size_t i = 0; i < loop.size(); ++i) {
                const Int32 a = loop[i], b = loop[(i + 1) % loop.size()];
                withCuts.push_back(a);
                // A strictly negative product means the ends are on opposite sides. An edge with
                // an end on the plane is not cut.
                if (sides[std::size_t(a)] * sides[std::size_t(b)] < 0)
                    withCuts.push_back(cutPoint(a, b));
            }
            loop = std::move(withCuts);
        }
    std::vector<Face> faces;
    faces.reserve(mesh.faces.size());
    for (const Face& face : mesh.faces) {
        bool negative = false, positive = false;
        for (const auto& loop : face.loops)
            for (Int32 v : loop) {
                negative = negative || sides[std::size_t(v)] < 0;
                positive = positive || sides[std::size_t(v)] > 0;
            }
        if (negative && positive)
            SplitFace(mesh.vertices, sides, face, plane, faces);
        else
            faces.push_back(face);
    }
    mesh.faces = std::move(faces);
}

void Split(const PolyMesh& mesh, const CutPlane& plane, PolyMesh& negative, PolyMesh& positive)
{
    PolyMesh refined = mesh;
    Refine(refined, plane);
    // Sides is recomputed because Refine's labels are local to it and the refined mesh has extra
    // vertices.
    const std::vector<int> sides = Sides(refined, plane);
    negative = Part(refined, sides, plane, -1);
    positive = Part(refined, sides, plane, +1);
}

}  // namespace sim::solid
