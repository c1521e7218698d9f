/*
 * Subtracts moving spans band by band and traces the resulting bands into outlines. Subtract finds
 * every height where two span ends cross and splits the band there, so that within each sub-band
 * no two ends change order. It then cuts `b` out of `a` by walking a cursor along the merged spans
 * of `a`. Trace turns each span's sides and each level's uncovered stretches into directed edges
 * that keep the material on their left. It chains these edges into loops and gives each clockwise
 * hole to the smallest counter-clockwise outer loop around it.
 */
#include "Sweep.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace sim::model::sweep {
namespace {

constexpr double kNarrow = 1e-9;  // spans this narrow at both heights are dropped

// A span evaluated over one sub-band: x at its bottom, top and middle.
struct Eval {
    double s, e, m;
};
// The middle values order ends within a sub-band, where no two ends cross.
struct EvalSpan {
    Eval l, r;
};

// Going through At keeps the values at the band's own bottom and top bit-exact.
Eval Evaluate(const End& end, double y0, double y1, double ya, double yb)
{
    const double s = At(end, y0, y1, ya), e = At(end, y0, y1, yb);
    return {s, e, (s + e) / 2};
}

// Both heights must be narrow: a span that closes to a point at only one height, a triangle, is
// kept.
bool Narrow(const Eval& l, const Eval& r) { return r.s - l.s <= kNarrow && r.e - l.e <= kNarrow; }

// Sorted union of spans that overlap or touch.
std::vector<EvalSpan> Merge(std::vector<EvalSpan> spans)
{
    std::sort(spans.begin(), spans.end(), [](const EvalSpan& p, const EvalSpan& q) { return p.l.m < q.l.m; });
    std::vector<EvalSpan> merged;
    for (const EvalSpan& sp : spans) {
        // Uses `<=`, so touching spans join too: [0,2] and [2,3] become [0,3].
        if (!merged.empty() && sp.l.m <= merged.back().r.m) {
            if (sp.r.m > merged.back().r.m)
                merged.back().r = sp.r;
            continue;
        }
        merged.push_back(sp);
    }
    return merged;
}

double Cross(const Pt& a, const Pt& b) { return a.x * b.y - a.y * b.x; }
Pt Minus(const Pt& a, const Pt& b) { return {a.x - b.x, a.y - b.y}; }

bool Inside(const Loop& loop, const Pt& p)
{
    bool in = false;
    // `j` starts at the last point, so the closing edge is tested as well.
    for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
        const Pt& a = loop[i];
        const Pt& b = loop[j];
        // Even-odd ray cast towards +x; the first test skips horizontal edges, so the division
        // never has a zero denominator.
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
            in = !in;
    }
    return in;
}

// Drops points where the loop runs straight on or turns straight back.
void Simplify(Loop& loop)
{
    auto straight = [&](size_t i) {
        const Pt& p = loop[(i + loop.size() - 1) % loop.size()];
        const Pt& q = loop[i];
        const Pt& r = loop[(i + 1) % loop.size()];
        const Pt d1 = Minus(q, p), d2 = Minus(r, q);
        const double l1 = std::hypot(d1.x, d1.y), l2 = std::hypot(d2.x, d2.y);
        // The turn's sine is compared to 1e-11, scaled by both edge lengths; a repeated point
        // gives a zero-length edge and counts as straight.
        return l1 == 0 || l2 == 0 || std::fabs(Cross(d1, d2)) <= 1e-11 * l1 * l2;
    };
    bool changed = true;
    // Repeats, because dropping one point can make its neighbours straight; the loop is never cut
    // below three points.
    while (changed && loop.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < loop.size() && loop.size() >= 3;) {
            if (straight(i)) {
                loop.erase(loop.begin() + std::ptrdiff_t(i));
                changed = true;
            } else {
                ++i;
            }
        }
    }
}

}  // namespace

double At(const End& e, double y0, double y1, double y)
{
    // Exact at the band's heights and for fixed ends. For example, x0=0, x1=2 over [0,4] gives 0.5
    // at y=1.
    if (y == y0 || e.x0 == e.x1)
        return e.x0;
    if (y == y1)
        return e.x1;
    return e.x0 + (e.x1 - e.x0) * ((y - y0) / (y1 - y0));
}

void Subtract(double y0, double y1, const std::vector<Span>& a, const std::vector<Span>& b, std::vector<Band>& out)
{
    // An empty or inverted band adds nothing; an empty `b` only copies `a`, split where its own
    // ends cross.
    if (!(y1 > y0) || a.empty())
        return;
    std::vector<const End*> ends;
    for (const auto* list : {&a, &b})
        for (const Span& sp : *list) {
            ends.push_back(&sp.l);
            ends.push_back(&sp.r);
        }
    // Where two ends cross, as a fraction of the band.
    std::vector<double> cuts{0.0, 1.0};
    for (size_t i = 0; i < ends.size(); ++i)
        for (size_t j = i + 1; j < ends.size(); ++j) {
            const End& p = *ends[i];
            const End& q = *ends[j];
            if (p.x0 == p.x1 && q.x0 == q.x1)
                continue;
            // Signed gaps at the bottom and top; a sign change is a crossing at f = d0/(d0-d1).
            // For p 0→2 and q 2→0, d0=-2 and d1=2, so f=0.5.
            const double d0 = p.x0 - q.x0, d1 = p.x1 - q.x1;
            if ((d0 < 0 && d1 > 0) || (d0 > 0 && d1 < 0)) {
                const double f = d0 / (d0 - d1);
                // Crossings within 1e-12 of either height would only make slivers.
                if (f > 1e-12 && f < 1 - 1e-12)
                    cuts.push_back(f);
            }
        }
    std::sort(cuts.begin(), cuts.end());
    std::vector<double> ys;
    for (double f : cuts) {
        // Fractions 0 and 1 map to y0 and y1 exactly, and heights that do not rise are dropped.
        const double y = f == 0.0 ? y0 : f == 1.0 ? y1 : y0 + f * (y1 - y0);
        if (ys.empty() || y > ys.back())
            ys.push_back(y);
    }
    // Forces the top to be exactly y1, because a cut near 1 could round to y1 or past it.
    ys.back() = y1;
    for (size_t k = 0; k + 1 < ys.size(); ++k) {
        const double ya = ys[k], yb = ys[k + 1];
        std::vector<EvalSpan> ea, eb;
        for (const Span& sp : a)
            ea.push_back({Evaluate(sp.l, y0, y1, ya, yb), Evaluate(sp.r, y0, y1, ya, yb)});
        for (const Span& sp : b) {
            EvalSpan e{Evaluate(sp.l, y0, y1, ya, yb), Evaluate(sp.r, y0, y1, ya, yb)};
            // Narrow spans of `b` are left out so that they do not split `a`.
            if (!Narrow(e.l, e.r))
                eb.push_back(e);
        }
        ea = Merge(ea);
        eb = Merge(eb);
        Band band{ya, yb, {}};
        auto keep = [&](Eval l, Eval r) {
            if (Narrow(l, r))
                return;
            // An end where the span closes to a point (or its ends pass by a
            // rounding step) is one point.
            if (r.s - l.s <= kNarrow)
                l.s = r.s = (l.s + r.s) / 2;
            if (r.e - l.e <= kNarrow)
                l.e = r.e = (l.e + r.e) / 2;
            if (!band.spans.empty()) {
                Span& last = band.spans.back();
                // Joins a piece onto the previous one when it starts where that one ended at both
                // heights.
                if (std::fabs(last.r.x0 - l.s) <= kNarrow && std::fabs(last.r.x1 - l.e) <= kNarrow) {
                    last.r = {r.s, r.e};
                    return;
                }
            }
            band.spans.push_back({{l.s, l.e}, {r.s, r.e}});
        };
        for (const EvalSpan& sa : ea) {
            // The cursor starts at the left end of `a`; each overlapping span of `b` (merged and
            // sorted) emits the gap before it and moves the cursor past it.
            Eval cursor = sa.l;
            for (const EvalSpan& sb : eb) {
                // Skips spans of `b` that lie wholly left of the cursor or right of the span of
                // `a`.
                if (sb.r.m <= cursor.m || sb.l.m >= sa.r.m)
                    continue;
                if (sb.l.m > cursor.m)
                    keep(cursor, sb.l);
                cursor = sb.r;
            }
            if (cursor.m < sa.r.m)
                keep(cursor, sa.r);
        }
        // Sub-bands where nothing is left are omitted.
        if (!band.spans.empty())
            out.push_back(std::move(band));
    }
}

double SignedArea(const Loop& loop)
{
    // Shoelace sum: positive for a counter-clockwise loop.
    double a = 0;
    for (size_t i = 0; i < loop.size(); ++i)
        a += Cross(loop[i], loop[(i + 1) % loop.size()]);
    return a / 2;
}

std::vector<Polygon> Trace(const std::vector<Band>& bands)
{
    struct Edge {
        Pt a, b;
        bool used;
    };
    std::vector<Edge> edges;
    auto add = [&](Pt a, Pt b) {
        // Zero-length sides, where a span closes to a point, are skipped.
        if (a.x != b.x || a.y != b.y)
            edges.push_back({a, b, false});
    };
    // For each height, the intervals covered just below it (bands ending there) and just above it
    // (bands starting there).
    std::map<double, std::pair<std::vector<std::pair<double, double>>, std::vector<std::pair<double, double>>>> levels;
    for (const Band& band : bands)
        for (const Span& sp : band.spans) {
            add({sp.l.x1, band.y1}, {sp.l.x0, band.y0});
            add({sp.r.x0, band.y0}, {sp.r.x1, band.y1});
            levels[band.y1].first.emplace_back(sp.l.x1, sp.r.x1);   // covered below the level
            levels[band.y0].second.emplace_back(sp.l.x0, sp.r.x0);  // covered above it
        }
    for (const auto& [y, cover] : levels) {
        std::vector<double> xs;
        for (const auto* list : {&cover.first, &cover.second})
            for (const auto& iv : *list) {
                xs.push_back(iv.first);
                xs.push_back(iv.second);
            }
        std::sort(xs.begin(), xs.end());
        // Elementary intervals between all breakpoints, each tested at its middle.
        xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
        auto covers = [](const std::vector<std::pair<double, double>>& list, double m) {
            return std::any_of(list.begin(), list.end(), [m](const auto& iv) { return iv.first < m && m < iv.second; });
        };
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            const double m = (xs[i] + xs[i + 1]) / 2;
            const bool below = covers(cover.first, m), above = covers(cover.second, m);
            // Covered only below gives a top edge, run right to left; covered only above gives a
            // bottom edge, run left to right; both or neither gives no edge.
            if (below && !above)
                add({xs[i + 1], y}, {xs[i], y});
            else if (above && !below)
                add({xs[i], y}, {xs[i + 1], y});
        }
    }

    // Start points are matched by exact equality, which relies on bands agreeing bit for bit.
    std::map<std::pair<double, double>, std::vector<size_t>> starts;
    for (size_t i = 0; i < edges.size(); ++i)
        starts[{edges[i].a.x, edges[i].a.y}].push_back(i);
    std::vector<Loop> loops;
    for (size_t first = 0; first < edges.size(); ++first) {
        if (edges[first].used)
            continue;
        Loop loop;
        size_t cur = first;
        while (true) {
            Edge& e = edges[cur];
            e.used = true;
            loop.push_back(e.a);
            if (e.b.x == edges[first].a.x && e.b.y == edges[first].a.y)
                break;
            // Where outlines touch at a point, turn most to the left: each loop
            // then keeps to its own part of the region.
            const Pt in = Minus(e.b, e.a);
            size_t next = edges.size();
            // Below atan2's range of [-π, π], so any unused candidate beats it.
            double best = -10;
            auto it = starts.find({e.b.x, e.b.y});
            if (it != starts.end())
                for (size_t cand : it->second) {
                    if (edges[cand].used)
                        continue;
                    const Pt d = Minus(edges[cand].b, edges[cand].a);
                    // The signed turn angle from the incoming direction; the largest value is the
                    // leftmost turn.
                    const double turn = std::atan2(Cross(in, d), in.x * d.x + in.y * d.y);
                    if (turn > best) {
                        best = turn;
                        next = cand;
                    }
                }
            if (next == edges.size())
                break;  // cannot happen for bands that meet exactly; the loop is closed as it stands
            cur = next;
        }
        Simplify(loop);
        // Loops that simplifying reduced to a line or point are dropped.
        if (loop.size() >= 3 && SignedArea(loop) != 0)
            loops.push_back(std::move(loop));
    }

    // Polygons, and holes within each, in the order of their first point along x.
    auto first = [](const Loop& loop) {
        Pt low = loop[0];
        for (const Pt& p : loop)
            if (p.x < low.x || (p.x == low.x && p.y < low.y))
                low = p;
        return low;
    };
    // Stable ordering by each loop's lowest-left point keeps the output independent of edge order.
    std::stable_sort(loops.begin(), loops.end(), [&](const Loop& a, const Loop& b) {
        const Pt pa = first(a), pb = first(b);
        return pa.x < pb.x || (pa.x == pb.x && pa.y < pb.y);
    });
    std::vector<Polygon> polygons;
    std::vector<double> areas;
    std::vector<const Loop*> holes;
    for (const Loop& loop : loops) {
        const double area = SignedArea(loop);
        // Positive area means an outer loop; anything else is a clockwise hole.
        if (area > 0) {
            areas.push_back(area);
            polygons.push_back({loop});
        } else {
            holes.push_back(&loop);
        }
    }
    for (const Loop* hole : holes) {
        const Loop& loop = *hole;
        // A point just off the hole's first edge, on the material's side.
        const Pt d = Minus(loop[1], loop[0]);
        const double len = std::hypot(d.x, d.y);
        // Offset 1e-7 along the left normal of the first edge; for a clockwise hole, that side is
        // material.
        const Pt probe{(loop[0].x + loop[1].x) / 2 - d.y / len * 1e-7, (loop[0].y + loop[1].y) / 2 + d.x / len * 1e-7};
        size_t owner = polygons.size();
        // The smallest containing outer loop is the innermost one, so it owns the hole.
        for (size_t i = 0; i < polygons.size(); ++i)
            if (Inside(polygons[i][0], probe) && (owner == polygons.size() || areas[i] < areas[owner]))
                owner = i;
        // A hole that no outer loop contains is dropped.
        if (owner < polygons.size())
            polygons[owner].push_back(loop);
    }
    return polygons;
}

}  // namespace sim::model::sweep
