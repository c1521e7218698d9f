/*
 * Projects vertices onto a frame of the plane, chains directed edges into closed loops, sorts the
 * loops by signed area into outer loops and holes, and attaches each hole to one outer loop.
 * Unmatched and CapEdges find where a set of faces is open by cancelling each edge against one
 * reverse use. They then turn that opening around so AppendRegions can fill it with new faces.
 * Only vertices used by some edge get projected.
 */
#include "PlanarRegions.hpp"

#include "Vec3.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace sim::solid {
namespace {

struct Pt {
    double u;
    double v;
};

double Area(const std::vector<Pt>& pts, const std::vector<Int32>& loop)
{
    // Shoelace sum, positive when the loop runs counter-clockwise in (u, v). For example, (0,0),
    // (1,0), (1,1), (0,1) gives twice = 2 and an area of 1.
    double twice = 0;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const Pt& a = pts[std::size_t(loop[i])];
        const Pt& b = pts[std::size_t(loop[(i + 1) % loop.size()])];
        twice += a.u * b.v - b.u * a.v;
    }
    return twice / 2;
}

// Even-odd crossing test; a point on the loop may come out either way.
bool Inside(const std::vector<Pt>& pts, const std::vector<Int32>& loop, const Pt& p)
{
    bool in = false;
    for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
        const Pt& a = pts[std::size_t(loop[i])];
        const Pt& b = pts[std::size_t(loop[j])];
        if ((a.v > p.v) != (b.v > p.v) && p.u < (b.u - a.u) * (p.v - a.v) / (b.v - a.v) + a.u)
            in = !in;
    }
    return in;
}

}  // namespace

std::vector<Region> TraceRegions(const std::vector<API_Coord3D>& vertices, const std::vector<DirectedEdge>& edges,
                                 const API_Coord3D& normal)
{
    const PlaneFrame frame(Unit(normal));
    std::vector<Pt> pts(vertices.size());
    std::vector<bool> placed(vertices.size(), false);
    // The edges leaving each vertex, used to choose the way on at the end of each edge.
    std::map<Int32, std::vector<std::size_t>> outgoing;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        outgoing[edges[i].from].push_back(i);
        for (Int32 v : {edges[i].from, edges[i].to})
            if (!placed[std::size_t(v)]) {
                pts[std::size_t(v)] = {frame.U(vertices[std::size_t(v)]), frame.V(vertices[std::size_t(v)])};
                placed[std::size_t(v)] = true;
            }
    }

    std::vector<bool> used(edges.size(), false);
    std::vector<std::vector<Int32>> loops;
    for (std::size_t start = 0; start < edges.size(); ++start) {
        if (used[start])
            continue;
        // Each edge joins at most one loop. The edges of a chain that dead-ends stay marked used,
        // so they are dropped.
        used[start] = true;
        std::vector<Int32> loop{edges[start].from};
        std::size_t current = start;
        bool closed = false;
        // A loop cannot have more vertices than there are edges, which stops a walk that never
        // returns to its start.
        while (loop.size() <= edges.size()) {
            const Int32 u = edges[current].from, v = edges[current].to;
            const Pt back{pts[std::size_t(u)].u - pts[std::size_t(v)].u, pts[std::size_t(u)].v - pts[std::size_t(v)].v};
            std::size_t best = edges.size();
            double bestTurn = 0;
            for (std::size_t candidate : outgoing[v]) {
                // The start edge stays a candidate, because reaching it again closes the loop.
                if (used[candidate] && candidate != start)
                    continue;
                const Int32 w = edges[candidate].to;
                const Pt ahead{pts[std::size_t(w)].u - pts[std::size_t(v)].u,
                               pts[std::size_t(w)].v - pts[std::size_t(v)].v};
                // Clockwise angle from the way back to the way ahead, in (0, 2pi]:
                // the smallest is the sharpest right turn.
                double turn = std::atan2(ahead.u * back.v - ahead.v * back.u, back.u * ahead.u + back.v * ahead.v);
                // Worked example, with the way back along −u: a step along +v scores π/2, straight
                // on along +u scores π, and along −v scores 3π/2. Going straight back scores 0,
                // which is moved to 2π so a reversal is taken last.
                if (turn <= 0)
                    turn += 2 * M_PI;
                if (best == edges.size() || turn < bestTurn) {
                    best = candidate;
                    bestTurn = turn;
                }
            }
            if (best == edges.size())
                break;
            if (best == start) {
                closed = true;
                break;
            }
            used[best] = true;
            // A vertex is pushed only when leaving it, so the start edge's first vertex is not
            // listed twice when the loop closes.
            loop.push_back(v);
            current = best;
        }
        if (closed && loop.size() >= 3)
            loops.push_back(std::move(loop));
    }

    // Outer loops and holes by their turning; loops of no area are dropped.
    std::vector<std::size_t> outers, holes;
    std::vector<double> areas(loops.size());
    for (std::size_t i = 0; i < loops.size(); ++i) {
        areas[i] = Area(pts, loops[i]);
        // A loop of zero signed area goes into neither list and is dropped.
        if (areas[i] > 0)
            outers.push_back(i);
        else if (areas[i] < 0)
            holes.push_back(i);
    }
    std::vector<Region> regions;
    std::vector<std::size_t> regionOf(loops.size());
    for (std::size_t o : outers) {
        regionOf[o] = regions.size();
        regions.push_back({loops[o]});
    }
    for (std::size_t h : holes) {
        const auto& hole = loops[h];
        const Pt& a = pts[std::size_t(hole[0])];
        const Pt& b = pts[std::size_t(hole[1])];
        // The midpoint of the hole's first edge stands for the whole hole when testing which outer
        // loop holds it.
        const Pt probe{(a.u + b.u) / 2, (a.v + b.v) / 2};
        std::size_t owner = loops.size();
        for (std::size_t o : outers)
            if (Inside(pts, loops[o], probe) && (owner == loops.size() || areas[o] < areas[owner]))
                owner = o;
        // A hole that lies inside no outer loop joins the first outer loop. When there are no
        // outer loops at all, the hole is dropped.
        if (owner == loops.size() && !outers.empty())
            owner = outers.front();
        if (owner != loops.size())
            regions[regionOf[owner]].push_back(hole);
    }
    return regions;
}

std::vector<DirectedEdge> Unmatched(const std::vector<DirectedEdge>& edges)
{
    // Per vertex pair, the uses of each direction not yet paired off.
    std::map<std::pair<Int32, Int32>, std::vector<std::size_t>> open;
    std::vector<bool> keep(edges.size(), true);
    for (std::size_t i = 0; i < edges.size(); ++i) {
        // Each edge is paired with the latest still-open use of its reverse. For example, (1,2),
        // (2,1), (1,2) leaves only the last (1,2).
        auto reverse = open.find(std::make_pair(edges[i].to, edges[i].from));
        if (reverse != open.end() && !reverse->second.empty()) {
            keep[reverse->second.back()] = false;
            keep[i] = false;
            reverse->second.pop_back();
            continue;
        }
        open[std::make_pair(edges[i].from, edges[i].to)].push_back(i);
    }
    std::vector<DirectedEdge> result;
    for (std::size_t i = 0; i < edges.size(); ++i)
        if (keep[i])
            result.push_back(edges[i]);
    return result;
}

void AppendEdges(const Face& face, std::vector<DirectedEdge>& edges)
{
    for (const auto& loop : face.loops)
        for (std::size_t i = 0; i < loop.size(); ++i)
            edges.push_back({loop[i], loop[(i + 1) % loop.size()]});
}

std::vector<DirectedEdge> CapEdges(const std::vector<DirectedEdge>& uses)
{
    std::vector<DirectedEdge> cap;
    for (const DirectedEdge& e : Unmatched(uses))
        cap.push_back({e.to, e.from});
    return cap;
}

void AppendRegions(const std::vector<API_Coord3D>& vertices, const std::vector<DirectedEdge>& edges,
                   const API_Coord3D& normal, Int32 source, std::vector<Face>& faces)
{
    for (Region& region : TraceRegions(vertices, edges, normal)) {
        Face face;
        face.normal = normal;
        face.source = source;
        face.loops = std::move(region);
        faces.push_back(std::move(face));
    }
}

}  // namespace sim::solid
