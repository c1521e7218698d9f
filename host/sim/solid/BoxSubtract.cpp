#include "BoxSubtract.hpp"

#include "PlanarRegions.hpp"
#include "PlaneCut.hpp"
#include "Vec3.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace sim::solid {
namespace {

// The box's six sides as planes whose positive side is outside the box:
// index 2k is the low side of axis k, 2k + 1 the high side.
std::array<CutPlane, 6> SidePlanes(const API_Coord3D& lo, const API_Coord3D& hi)
{
    std::array<CutPlane, 6> planes;
    for (int axis = 0; axis < 3; ++axis) {
        planes[std::size_t(2 * axis)] = AxisPlane(axis, -1, Coord(lo, axis));
        planes[std::size_t(2 * axis + 1)] = AxisPlane(axis, +1, Coord(hi, axis));
    }
    return planes;
}

double SegmentDistance(const API_Coord3D& p, const API_Coord3D& a, const API_Coord3D& b)
{
    const API_Coord3D ab = Sub(b, a);
    const double len2 = Dot(ab, ab);
    double t = len2 > 0 ? Dot(Sub(p, a), ab) / len2 : 0;
    t = std::min(1.0, std::max(0.0, t));
    return Norm(Sub(p, Add(a, Scale(ab, t))));
}

// Winding number of a point of the plane about directed edges that form
// closed loops in it (positive: inside a loop turning counter-clockwise about
// the normal).
int Winding(const std::vector<API_Coord3D>& vertices, const std::vector<DirectedEdge>& edges,
            const API_Coord3D& normal, const API_Coord3D& point)
{
    const PlaneFrame frame(normal);
    const double pu = frame.U(point), pv = frame.V(point);
    int winding = 0;
    for (const DirectedEdge& e : edges) {
        const API_Coord3D& a = vertices[std::size_t(e.from)];
        const API_Coord3D& b = vertices[std::size_t(e.to)];
        const double au = frame.U(a), av = frame.V(a), bu = frame.U(b), bv = frame.V(b);
        const double side = (bu - au) * (pv - av) - (pu - au) * (bv - av);
        if (av <= pv) {
            if (bv > pv && side > 0)
                ++winding;
        } else if (bv <= pv && side < 0) {
            --winding;
        }
    }
    return winding;
}

class Subtraction {
public:
    Subtraction(const PolyMesh& target, const API_Coord3D& lo, const API_Coord3D& hi)
        : mesh(target), lo(lo), hi(hi), planes(SidePlanes(lo, hi))
    {
    }

    PolyMesh Run()
    {
        for (const CutPlane& plane : planes)
            Refine(mesh, plane);
        for (std::size_t i = 0; i < planes.size(); ++i)
            sides[i] = Sides(mesh, planes[i]);

        PolyMesh result;
        std::map<Int32, std::vector<Face>> pieces;  // kept faces by source
        for (const Face& face : mesh.faces)
            if (Kept(face))
                pieces[face.source].push_back(face);
        for (auto& [source, faces] : pieces)
            for (Face& face : Joined(std::move(faces)))
                result.faces.push_back(std::move(face));
        for (std::size_t i = 0; i < planes.size(); ++i)
            Cap(i, result.faces);
        result.vertices = mesh.vertices;
        Compact(result);
        return result;
    }

private:
    // Outside the box, or in one of its sides facing the box (the solid
    // lies outside there).
    bool Kept(const Face& face) const
    {
        for (std::size_t i = 0; i < planes.size(); ++i)
            if (FaceSide(face, sides[i]) > 0)
                return true;
        for (std::size_t i = 0; i < planes.size(); ++i)
            if (FaceSide(face, sides[i]) == 0)
                return Dot(face.normal, planes[i].normal) < 0;
        return false;
    }

    // Pieces of one face joined where they meet.
    std::vector<Face> Joined(std::vector<Face> faces) const
    {
        if (faces.size() < 2)
            return faces;
        std::vector<DirectedEdge> edges;
        for (const Face& face : faces)
            AppendEdges(face, edges);
        std::vector<Face> joined;
        AppendRegions(mesh.vertices, Unmatched(edges), faces.front().normal, faces.front().source, joined);
        return joined;
    }

    // The vertex at a corner of the box: a vertex of the mesh lying there, or a new one.
    Int32 Corner(int bits)
    {
        auto it = corners.find(bits);
        if (it != corners.end())
            return it->second;
        const API_Coord3D p{(bits & 1) ? hi.x : lo.x, (bits & 2) ? hi.y : lo.y, (bits & 4) ? hi.z : lo.z};
        Int32 number = -1;
        const std::size_t known = sides[0].size();
        for (std::size_t v = 0; v < known && number < 0; ++v) {
            bool there = true;
            for (int axis = 0; axis < 3 && there; ++axis)
                there = sides[std::size_t(2 * axis + ((bits >> axis) & 1))][v] == 0;
            if (there)
                number = Int32(v);
        }
        if (number < 0) {
            number = Int32(mesh.vertices.size());
            mesh.vertices.push_back(p);
        }
        corners.emplace(bits, number);
        return number;
    }

    // The cap on side i: where the box's side runs through the solid.
    void Cap(std::size_t i, std::vector<Face>& out)
    {
        const CutPlane& plane = planes[i];
        const int axis = int(i / 2);
        const API_Coord3D inward = Scale(plane.normal, -1);

        // The solid's section in the plane, seen from the part outside the box:
        // the open boundary of that part's faces, run backwards.
        std::vector<DirectedEdge> uses;
        for (const Face& face : mesh.faces) {
            const int s = FaceSide(face, sides[i]);
            if (s > 0 || (s == 0 && Dot(face.normal, plane.normal) < 0))
                AppendEdges(face, uses);
        }
        const std::vector<DirectedEdge> section = CapEdges(uses);
        if (section.empty())
            return;

        // The side's rectangle: the other four planes.
        std::vector<std::size_t> bounding;
        for (std::size_t j = 0; j < planes.size(); ++j)
            if (int(j / 2) != axis)
                bounding.push_back(j);

        std::vector<DirectedEdge> cap;
        for (const DirectedEdge& e : section) {
            bool keep = true;
            for (std::size_t j : bounding) {
                const int sa = sides[j][std::size_t(e.from)], sb = sides[j][std::size_t(e.to)];
                if (sa > 0 || sb > 0) {
                    keep = false;
                } else if (sa == 0 && sb == 0) {
                    // Along the rectangle's edge: kept when the section lies inside.
                    const API_Coord3D left =
                        Cross(inward, Sub(mesh.vertices[std::size_t(e.to)], mesh.vertices[std::size_t(e.from)]));
                    keep = keep && Dot(left, planes[j].normal) < 0;
                }
            }
            if (keep)
                cap.push_back(e);
        }

        // The rectangle's edges, counter-clockwise about the inward normal, in
        // runs between the mesh's vertices on them; a run inside the section
        // belongs to the cap (and to the cap of the neighbouring side).
        const int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
        const int fixed = (i % 2) << axis;
        std::array<int, 4> ring{fixed, fixed | (1 << a1), fixed | (1 << a1) | (1 << a2), fixed | (1 << a2)};
        {
            // Turn the ring the inward normal's way.
            const API_Coord3D p0 = CornerPoint(ring[0]), p1 = CornerPoint(ring[1]), p2 = CornerPoint(ring[2]);
            if (Dot(Cross(Sub(p1, p0), Sub(p2, p1)), inward) < 0)
                std::swap(ring[1], ring[3]);
        }
        for (std::size_t k = 0; k < 4; ++k) {
            const int from = ring[k], to = ring[(k + 1) % 4];
            const int changing = (from ^ to) == (1 << a1) ? a1 : a2;
            const int held = changing == a1 ? a2 : a1;
            const std::size_t along = std::size_t(2 * held + ((from >> held) & 1));
            const Int32 start = Corner(from), end = Corner(to);
            const API_Coord3D ps = mesh.vertices[std::size_t(start)], pe = mesh.vertices[std::size_t(end)];
            const API_Coord3D dir = Sub(pe, ps);
            std::vector<std::pair<double, Int32>> stops{{0.0, start}, {1.0, end}};
            const double len2 = Dot(dir, dir);
            for (std::size_t v = 0; v < sides[i].size() && len2 > 0; ++v) {
                if (sides[i][v] != 0 || sides[along][v] != 0 || Int32(v) == start || Int32(v) == end)
                    continue;
                const double t = Dot(Sub(mesh.vertices[v], ps), dir) / len2;
                if (t > 0 && t < 1)
                    stops.emplace_back(t, Int32(v));
            }
            std::sort(stops.begin(), stops.end());
            for (std::size_t s = 0; s + 1 < stops.size(); ++s) {
                const Int32 u = stops[s].second, w = stops[s + 1].second;
                const API_Coord3D mid = Scale(Add(mesh.vertices[std::size_t(u)], mesh.vertices[std::size_t(w)]), 0.5);
                if (OnSection(section, mid) || Winding(mesh.vertices, section, inward, mid) <= 0)
                    continue;
                cap.push_back({u, w});
            }
        }

        AppendRegions(mesh.vertices, cap, inward, -1, out);
    }

    API_Coord3D CornerPoint(int bits) const
    {
        return {(bits & 1) ? hi.x : lo.x, (bits & 2) ? hi.y : lo.y, (bits & 4) ? hi.z : lo.z};
    }

    bool OnSection(const std::vector<DirectedEdge>& section, const API_Coord3D& p) const
    {
        for (const DirectedEdge& e : section)
            if (SegmentDistance(p, mesh.vertices[std::size_t(e.from)], mesh.vertices[std::size_t(e.to)]) <= kOnPlane)
                return true;
        return false;
    }

    PolyMesh mesh;
    API_Coord3D lo;
    API_Coord3D hi;
    std::array<CutPlane, 6> planes;
    std::array<std::vector<int>, 6> sides;
    std::map<int, Int32> corners;
};

}  // namespace

PolyMesh SubtractBox(const PolyMesh& target, const API_Coord3D& lo, const API_Coord3D& hi)
{
    return Subtraction(target, lo, hi).Run();
}

}  // namespace sim::solid
