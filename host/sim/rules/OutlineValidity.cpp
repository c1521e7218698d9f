// The rules of a slab's outline: its form in the memo, its arcs, and the
// shape of its rings with the arcs drawn.
#include "sim/Validity.hpp"

#include "../model/Arcs.hpp"
#include "../model/Plan.hpp"
#include "APIdefs_Errors.h"
#include "sim/Builder.hpp"

#include <algorithm>
#include <cmath>
#include <set>

namespace sim::Validity {
namespace {

using model::Cross;
using model::Dot;
using model::Sub;

constexpr double kPi = 3.14159265358979323846;

Refusal Refuse(const std::string& field, const std::string& why, int item = -1)
{
    return Refusal{APIERR_BADPOLY, field, item, why};
}

// One edge of a drawn ring, from its point `index` to the next.
struct Edge {
    API_Coord a, b;
    int ring;
    std::size_t index;  // within its ring
    double minX, maxX;
};

double PointSegmentDistance(API_Coord p, API_Coord a, API_Coord b)
{
    const API_Coord d = Sub(b, a);
    const double len2 = Dot(d, d);
    const double f = len2 > 0 ? std::clamp(Dot(Sub(p, a), d) / len2, 0.0, 1.0) : 0.0;
    return model::Length(Sub(p, model::Add(a, model::Scale(d, f))));
}

bool CrossStrictly(const Edge& e, const Edge& f)
{
    const double a1 = Cross(Sub(e.b, e.a), Sub(f.a, e.a)), a2 = Cross(Sub(e.b, e.a), Sub(f.b, e.a));
    const double b1 = Cross(Sub(f.b, f.a), Sub(e.a, f.a)), b2 = Cross(Sub(f.b, f.a), Sub(e.b, f.a));
    return ((a1 > 0 && a2 < 0) || (a1 < 0 && a2 > 0)) && ((b1 > 0 && b2 < 0) || (b1 < 0 && b2 > 0));
}

bool Meet(const Edge& e, const Edge& f)
{
    return CrossStrictly(e, f) || PointSegmentDistance(e.a, f.a, f.b) < kMinLength ||
           PointSegmentDistance(e.b, f.a, f.b) < kMinLength || PointSegmentDistance(f.a, e.a, e.b) < kMinLength ||
           PointSegmentDistance(f.b, e.a, e.b) < kMinLength;
}

// Two edges of one ring that follow each other: they meet at their common
// point, and must not fold back onto each other beyond it.
bool Fold(const Edge& first, const Edge& second)
{
    return PointSegmentDistance(second.b, first.a, first.b) < kMinLength ||
           PointSegmentDistance(first.a, second.a, second.b) < kMinLength;
}

bool Inside(API_Coord p, const std::vector<API_Coord>& ring)
{
    bool inside = false;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
        if ((ring[i].y > p.y) != (ring[j].y > p.y) &&
            p.x < ring[j].x + (ring[i].x - ring[j].x) * (p.y - ring[j].y) / (ring[i].y - ring[j].y))
            inside = !inside;
    return inside;
}

// Every point lies within kMinLength of the line through the ring's first
// point and the point farthest from it.
bool OnOneLine(const std::vector<API_Coord>& ring)
{
    API_Coord far = ring.front();
    for (const API_Coord& p : ring)
        if (model::Length(Sub(p, ring.front())) > model::Length(Sub(far, ring.front())))
            far = p;
    const API_Coord d = Sub(far, ring.front());
    const double length = model::Length(d);
    if (!(length > 0))
        return true;
    for (const API_Coord& p : ring)
        if (std::fabs(Cross(d, Sub(p, ring.front()))) / length >= kMinLength)
            return false;
    return true;
}

std::string RingName(int ring) { return ring == 0 ? "the outline" : "hole " + std::to_string(ring); }

// The memo's form: a contour-end list from 0, each ring at least three points
// closed by a repeat of its first; every point within the model space.
Refusal CheckForm(const StoredPolygon& poly)
{
    if (poly.pends.size() < 2 || poly.pends.front() != 0 || poly.coords.empty() ||
        std::size_t(poly.pends.back()) != poly.coords.size() - 1)
        return Refuse("rings", "an outline is a list of rings, each closed by a repeat of its first point");
    for (std::size_t j = 1; j < poly.pends.size(); ++j) {
        const int ring = int(j) - 1;
        const Int32 first = poly.pends[j - 1] + 1, last = poly.pends[j];
        if (last - first < 3)
            return Refuse("rings", "a ring is a list of at least three points", ring);
        for (Int32 i = first; i <= last; ++i)
            if (Refusal r = Point(poly.coords[std::size_t(i)], "rings")) {
                r.code = APIERR_BADPOLY;
                r.item = ring;
                return r;
            }
        const API_Coord a = poly.coords[std::size_t(first)], b = poly.coords[std::size_t(last)];
        if (a.x != b.x || a.y != b.y)
            return Refuse("rings", "a ring is closed by a repeat of its first point", ring);
        for (Int32 i = first; i < last; ++i)
            if (!(model::Length(Sub(poly.coords[std::size_t(i + 1)], poly.coords[std::size_t(i)])) >= kMinLength))
                return Refuse("rings", "an edge of a ring is at least 0.00001 m long (a ring does not repeat a point)",
                              ring);
    }
    return {};
}

// Arcs on edges of the rings, one per edge, less than a full turn, within the
// model space.
Refusal CheckArcs(const StoredPolygon& poly)
{
    std::set<Int32> arced;
    for (std::size_t k = 0; k < poly.parcs.size(); ++k) {
        const API_PolyArc& arc = poly.parcs[k];
        const int item = int(k);
        const bool startsAPoint = arc.begIndex >= 1 && std::size_t(arc.begIndex) < poly.coords.size() - 1 &&
                                  std::find(poly.pends.begin(), poly.pends.end(), arc.begIndex) == poly.pends.end();
        if (!startsAPoint || arc.endIndex != arc.begIndex + 1)
            return Refuse("arcs", "an arc runs from a point of a ring to the ring's next point", item);
        if (!arced.insert(arc.begIndex).second)
            return Refuse("arcs", "an edge has one arc at most", item);
        if (!(std::fabs(arc.arcAngle) < 2 * kPi))
            return Refuse("arcs", "an arc angle is less than a full turn", item);
        API_Coord low, high;
        model::ArcBox(poly.coords[std::size_t(arc.begIndex)], poly.coords[std::size_t(arc.endIndex)], arc.arcAngle,
                      low, high);
        if (Point(low, "arcs") || Point(high, "arcs"))
            return Refuse("arcs", "the arc leaves the model space", item);
    }
    return {};
}

// The rings with their arcs drawn, open (no repeat of the first point); the
// arcs are checked.
std::vector<std::vector<API_Coord>> Drawn(const StoredPolygon& poly)
{
    std::vector<const API_PolyArc*> arcFrom(poly.coords.size(), nullptr);
    for (const API_PolyArc& arc : poly.parcs)
        arcFrom[std::size_t(arc.begIndex)] = &arc;
    std::vector<std::vector<API_Coord>> rings;
    for (std::size_t j = 1; j < poly.pends.size(); ++j) {
        std::vector<API_Coord>& ring = rings.emplace_back();
        for (Int32 i = poly.pends[j - 1] + 1; i < poly.pends[j]; ++i) {
            ring.push_back(poly.coords[std::size_t(i)]);
            if (const API_PolyArc* arc = arcFrom[std::size_t(i)])
                model::ArcPoints(ring.back(), poly.coords[std::size_t(i + 1)], arc->arcAngle, ring);
        }
    }
    return rings;
}

bool Adjacent(const Edge& e, const Edge& f, const std::vector<std::vector<API_Coord>>& rings)
{
    if (e.ring != f.ring)
        return false;
    const std::size_t n = rings[std::size_t(e.ring)].size();
    return (e.index + 1) % n == f.index || (f.index + 1) % n == e.index;
}

// No two edges of any rings come closer than kMinLength, but for those that
// follow each other in a ring, which must not fold back.
Refusal CheckEdges(const std::vector<std::vector<API_Coord>>& rings)
{
    std::vector<Edge> edges;
    for (std::size_t r = 0; r < rings.size(); ++r)
        for (std::size_t i = 0; i < rings[r].size(); ++i) {
            const API_Coord a = rings[r][i], b = rings[r][(i + 1) % rings[r].size()];
            edges.push_back({a, b, int(r), i, std::min(a.x, b.x), std::max(a.x, b.x)});
        }
    // Edges sorted by their left end; each is tried against those that start
    // before its right end.
    std::sort(edges.begin(), edges.end(), [](const Edge& e, const Edge& f) { return e.minX < f.minX; });
    for (std::size_t i = 0; i < edges.size(); ++i)
        for (std::size_t j = i + 1; j < edges.size() && edges[j].minX <= edges[i].maxX + kMinLength; ++j) {
            const Edge& e = edges[i];
            const Edge& f = edges[j];
            if (std::min(e.a.y, e.b.y) > std::max(f.a.y, f.b.y) + kMinLength ||
                std::min(f.a.y, f.b.y) > std::max(e.a.y, e.b.y) + kMinLength)
                continue;
            if (Adjacent(e, f, rings)) {
                const std::size_t n = rings[std::size_t(e.ring)].size();
                const bool eFirst = (e.index + 1) % n == f.index;
                if (Fold(eFirst ? e : f, eFirst ? f : e))
                    return Refuse("rings", RingName(e.ring) + " crosses or touches itself", e.ring);
                continue;
            }
            const int low = std::min(e.ring, f.ring), high = std::max(e.ring, f.ring);
            if (!Meet(e, f))
                continue;
            if (low == high)
                return Refuse("rings", RingName(low) + " crosses or touches itself", low);
            return Refuse("rings", RingName(high) + " crosses or touches " + RingName(low), high);
        }
    return {};
}

}  // namespace

Refusal SlabOutline(const StoredPolygon& poly)
{
    if (Refusal r = CheckForm(poly))
        return r;
    if (Refusal r = CheckArcs(poly))
        return r;
    const std::vector<std::vector<API_Coord>> rings = Drawn(poly);
    std::size_t points = 0;
    for (const auto& ring : rings)
        points += ring.size();
    if (points > kMaxOutlinePoints)
        return Refuse("rings", "an outline has at most " + std::to_string(kMaxOutlinePoints) +
                                   " points, arcs drawn as chords of 10 degrees");
    for (std::size_t r = 0; r < rings.size(); ++r)
        if (OnOneLine(rings[r]))
            return Refuse("rings", RingName(int(r)) + " encloses no area: its points lie on one line", int(r));
    if (Refusal r = CheckEdges(rings))
        return r;
    // The rings neither cross nor touch: one point of a hole tells where it lies.
    for (std::size_t r = 1; r < rings.size(); ++r) {
        if (!Inside(rings[r].front(), rings[0]))
            return Refuse("rings", RingName(int(r)) + " lies outside the outline", int(r));
        for (std::size_t other = 1; other < rings.size(); ++other)
            if (other != r && Inside(rings[r].front(), rings[other]))
                return Refuse("rings", RingName(int(r)) + " lies inside " + RingName(int(other)), int(r));
    }
    return {};
}

Refusal SlabRings(const std::vector<std::vector<API_Coord>>& rings, const std::vector<API_PolyArc>& arcs)
{
    if (rings.empty())
        return Refuse("rings", "a slab has an outline");
    for (std::size_t r = 0; r < rings.size(); ++r)
        if (rings[r].size() < 3)
            return Refuse("rings", "a ring is a list of at least three points", int(r));
    return SlabOutline(Build::SlabPolygon(rings, arcs));
}

}  // namespace sim::Validity
