#include "WallLayout.hpp"

#include "KeptModels.hpp"
#include "ModelState.hpp"
#include "StoryIndex.hpp"
#include "sim/Elements.hpp"
#include "sim/WallOutline.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <set>

namespace sim::model {
namespace {

constexpr double kMeetTol = 1e-5;      // ends this close meet
constexpr double kParallelSin = 1e-5;  // walls closer to parallel (sine of the angle) run in line
constexpr double kSnap = 1e-9;         // coordinates this close are one
constexpr double kSagitta = 0.001;     // a curved wall's chords stay closer to its arcs
constexpr double kLongest = 1e11;      // the mesher's "beyond any wall" lies at 1e12 m along it
constexpr double kMostPieces = 1e5;    // a full circle of 100 km radius takes 22,215 chords
constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = kPi / 2;

using Poly = std::vector<API_Coord>;  // a convex polygon in plan, counter-clockwise

// The lean of a face per metre of height for a slant angle measured inside
// the wall from the base; out-of-range angles (a zeroed record) count as vertical.
double Lean(double slant)
{
    if (!std::isfinite(slant) || slant <= 1e-6 || slant >= 2 * kHalfPi - 1e-6 || slant == kHalfPi)
        return 0.0;
    return std::cos(slant) / std::sin(slant);
}

double SegmentDistance(API_Coord p, API_Coord a, API_Coord b)
{
    const API_Coord d = Sub(b, a);
    const double len2 = Dot(d, d);
    double f = len2 > 0 ? Dot(Sub(p, a), d) / len2 : 0;
    f = std::clamp(f, 0.0, 1.0);
    return Length(Sub(p, Add(a, Scale(d, f))));
}

// The part of the convex polygon on the side of the line where `sign` times
// the cross product of the line's direction and (point - line point) is positive.
Poly ClipHalf(const Poly& poly, const Line& line, double sign)
{
    Poly out;
    for (size_t i = 0; i < poly.size(); ++i) {
        const API_Coord& a = poly[i];
        const API_Coord& b = poly[(i + 1) % poly.size()];
        const double da = sign * Cross(line.dir, Sub(a, line.point));
        const double db = sign * Cross(line.dir, Sub(b, line.point));
        if (da >= 0)
            out.push_back(a);
        if ((da > 0 && db < 0) || (da < 0 && db > 0))
            out.push_back(Add(a, Scale(Sub(b, a), da / (da - db))));
    }
    return out;
}

// Keeps the side of the line on which `inside` lies.
Poly ClipToward(const Poly& poly, const Line& line, API_Coord inside)
{
    return ClipHalf(poly, line, Cross(line.dir, Sub(inside, line.point)) >= 0 ? 1.0 : -1.0);
}

// ---- one wall in the making ------------------------------------------------

using EndLines = std::array<Line, 2>;  // lines bounding a straight wall's box at its begin and end

struct Work {
    WallLayout layout;
};

const WallFrame& F(const Work& w) { return w.layout.frame; }

Line FaceLine(const WallFrame& f, bool left) { return Line{Add(f.beg, Scale(f.n, left ? f.hi : f.lo)), f.u}; }

// How far a point lies beyond the end `e` of the wall's reference line.
double Beyond(const WallFrame& f, int e, API_Coord p) { return e == 1 ? f.Along(p) - f.chord : -f.Along(p); }

bool Within(double v, double lo, double hi) { return v >= lo - kSnap && v <= hi + kSnap; }

// The wall's box: its band between the lines at its ends.
Poly Box(const WallFrame& f, const EndLines& ends)
{
    const double margin = 4 * (f.chord + f.thickness) + 10;
    const double lo = f.LoEnv(), hi = f.HiEnv();
    Poly box{f.Map(-margin, lo), f.Map(f.chord + margin, lo), f.Map(f.chord + margin, hi), f.Map(-margin, hi)};
    const API_Coord middle = f.Map(f.chord / 2, (lo + hi) / 2);
    for (const Line& end : ends)
        box = ClipToward(box, end, middle);
    return box;
}

Line SquareEnd(const WallFrame& f, int e) { return Line{f.Endpoint(e), f.n}; }
EndLines SquareEnds(const WallFrame& f) { return {SquareEnd(f, 0), SquareEnd(f, 1)}; }

bool Parallel(const WallFrame& a, const WallFrame& b) { return std::fabs(Cross(a.u, b.u)) < kParallelSin; }

// The ends `ea` and `eb` run on in line: their directions into the walls are opposite.
bool InLine(const WallFrame& a, int ea, const WallFrame& b, int eb)
{
    const API_Coord da = a.Into(ea), db = b.Into(eb);
    return std::fabs(Cross(da, db)) < kParallelSin && Dot(da, db) < 0;
}

// The two ends of a corner, earlier wall first: the earlier wall runs
// through, as far as the joint needs and never past the later wall's
// thickness; the later wall is cut back by it. Tries a butt joint (to the
// later wall's outer face) and a mitre (the line through the crossings of
// the inner faces and of the outer faces), in the order asked; when neither
// keeps within that bound, the earlier wall ends square just past the later
// wall's end.
struct Joint {
    API_WallJunctionKind kind = API_WallJunction_Butt;
    Line endA{};      // the earlier wall's new end line
    bool cutsB = false;  // a mitre: the later wall ends on the same line
};

Joint Corner(const WallFrame& fa, int ea, const WallFrame& fb, int eb, bool mitreFirst)
{
    Joint joint;
    const API_Coord intoA = fa.Into(ea), intoB = fb.Into(eb);
    const bool aInnerLeft = Dot(intoB, fa.n) > 0;
    const bool bInnerLeft = Dot(intoA, fb.n) > 0;
    const Line aIn = FaceLine(fa, aInnerLeft), aOut = FaceLine(fa, !aInnerLeft);
    const Line bIn = FaceLine(fb, bInnerLeft), bOut = FaceLine(fb, !bInnerLeft);
    const double ta = fa.thickness, tb = fb.thickness;

    auto butt = [&] {
        API_Coord p{}, q{};
        if (!Intersect(aIn, bOut, p) || !Intersect(aOut, bOut, q) || !Within(Beyond(fa, ea, p), 0, tb) ||
            !Within(Beyond(fa, ea, q), 0, tb))
            return false;
        joint.endA = bOut;
        return true;
    };
    auto mitre = [&] {
        API_Coord inner{}, outer{};
        if (!Intersect(aIn, bIn, inner) || !Intersect(aOut, bOut, outer) || Length(Sub(outer, inner)) < kSnap)
            return false;
        for (const API_Coord& p : {inner, outer})
            if (!Within(Beyond(fa, ea, p), -tb, tb) || !Within(Beyond(fb, eb, p), -ta, ta))
                return false;
        const Line cut{inner, Sub(outer, inner)};
        // What the cut takes from one wall's box the other's band must hold.
        const API_Coord insideA = fa.Map(fa.chord / 2, (fa.lo + fa.hi) / 2);
        const API_Coord insideB = fb.Map(fb.chord / 2, (fb.lo + fb.hi) / 2);
        auto held = [&](const WallFrame& f, int e, const WallFrame& other, API_Coord otherSide) {
            for (double t : {f.lo, f.hi}) {
                const API_Coord corner = f.Map(e == 0 ? 0 : f.chord, t);
                const bool taken = Cross(cut.dir, Sub(corner, cut.point)) * Cross(cut.dir, Sub(otherSide, cut.point)) > 0;
                const double lat = other.Lateral(corner);
                if (taken && (lat < other.lo - kSnap || lat > other.hi + kSnap))
                    return false;
            }
            return true;
        };
        if (!held(fa, ea, fb, insideB) || !held(fb, eb, fa, insideA))
            return false;
        joint.endA = cut;
        joint.cutsB = true;
        return true;
    };
    if (mitreFirst ? mitre() : butt()) {
        joint.kind = mitreFirst ? API_WallJunction_Mitre : API_WallJunction_Butt;
        return joint;
    }
    if (mitreFirst ? butt() : mitre()) {
        joint.kind = mitreFirst ? API_WallJunction_Butt : API_WallJunction_Mitre;
        return joint;
    }

    // Square end, just past whatever of the later wall's box lies in the earlier wall's band.
    const API_Coord insideA = fa.Map(fa.chord / 2, (fa.lo + fa.hi) / 2);
    const Poly part = ClipToward(ClipToward(Box(fb, SquareEnds(fb)), aIn, insideA), aOut, insideA);
    double beyond = 0;
    for (const API_Coord& p : part)
        beyond = std::max(beyond, Beyond(fa, ea, p));
    beyond = std::min(beyond, tb);
    joint.endA = Line{Sub(fa.Endpoint(ea), Scale(intoA, beyond)), fa.n};
    return joint;
}

// ---- meetings -------------------------------------------------------------

struct EndMeeting {
    int a, ea, b, eb;
};
struct TeeMeeting {
    int wall, end, through;
};
struct CrossMeeting {
    int a, b;
};

bool HeightsOverlap(const WallFrame& a, const WallFrame& b)
{
    return std::min(a.z1, b.z1) - std::max(a.z0, b.z0) > kMeetTol;
}

double EndS(const WallFrame& f, int e) { return e == 0 ? 0.0 : f.length; }

// The end `e` of wall n touches the end face `f` of wall w at the base.
bool EndTouchesEnd(const WallFrame& n, int e, const WallFrame& w, int f)
{
    return SegmentDistance(n.Endpoint(e), w.Map(EndS(w, f), w.lo), w.Map(EndS(w, f), w.hi)) <= kMeetTol;
}

// The end `e` of wall n lies on wall w between its faces, strictly inside its length.
bool Tee(const WallFrame& n, int e, const WallFrame& w)
{
    const API_Coord p = n.Endpoint(e);
    const double s = w.Along(p), t = w.Lateral(p);
    return t >= w.lo - kMeetTol && t <= w.hi + kMeetTol && s > kMeetTol && s < w.chord - kMeetTol;
}

bool RefLinesCross(const WallFrame& a, const WallFrame& b)
{
    API_Coord x{};
    if (!Intersect(Line{a.beg, a.u}, Line{b.beg, b.u}, x))
        return false;
    const double sa = a.Along(x), sb = b.Along(x);
    return sa > kMeetTol && sa < a.chord - kMeetTol && sb > kMeetTol && sb < b.chord - kMeetTol;
}

struct Ends {  // union-find over wall ends (2 per wall)
    std::vector<int> parent;
    explicit Ends(size_t walls) : parent(walls * 2) { std::iota(parent.begin(), parent.end(), 0); }
    int Find(int x) { return parent[size_t(x)] == x ? x : parent[size_t(x)] = Find(parent[size_t(x)]); }
    void Unite(int x, int y) { parent[size_t(Find(x))] = Find(y); }
};

void List(WallLayout& wall, int list, const API_Guid& other, API_WallJunctionKind kind)
{
    API_ConnectedWallItem item{};
    item.guid = other;
    item.junction = kind;
    wall.lists[list].push_back(item);
}

int SideList(const WallFrame& f, bool leftFace)
{
    // Side 0 is the right face of an unflipped wall, the left face of a flipped one.
    return leftFace == f.flipped ? kSide0List : kSide1List;
}

// Each connected wall once, in the first list that names it.
void KeepFirstListing(WallLayout& wall)
{
    std::set<API_Guid> seen;
    for (auto& list : wall.lists)
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const API_ConnectedWallItem& item) { return !seen.insert(item.guid).second; }),
                   list.end());
}

// ---- the plan -------------------------------------------------------------

using sweep::Pt;

// The span of a convex polygon (in the wall's coordinates) across the band
// [t0, t1] that no vertex lies strictly inside; false when it misses the band.
bool SpanOf(const std::vector<Pt>& poly, double t0, double t1, sweep::Span& span)
{
    const double tm = (t0 + t1) / 2;
    double sLo = HUGE_VAL, sHi = -HUGE_VAL;
    size_t lo = 0, hi = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Pt& p = poly[i];
        const Pt& q = poly[(i + 1) % poly.size()];
        if (!((p.y < tm && q.y > tm) || (p.y > tm && q.y < tm)))
            continue;
        const double s = p.x + (tm - p.y) * (q.x - p.x) / (q.y - p.y);
        if (s < sLo) {
            sLo = s;
            lo = i;
        }
        if (s > sHi) {
            sHi = s;
            hi = i;
        }
    }
    if (!(sHi > sLo))
        return false;
    auto at = [&](size_t i, double t) {
        const Pt& p = poly[i];
        const Pt& q = poly[(i + 1) % poly.size()];
        if (t == p.y)
            return p.x;
        if (t == q.y)
            return q.x;
        return p.x + (t - p.y) * (q.x - p.x) / (q.y - p.y);
    };
    span = {{at(lo, t0), at(lo, t1)}, {at(hi, t0), at(hi, t1)}};
    return true;
}

std::vector<sweep::Band> PlanOf(const WallFrame& f, const Poly& box, const std::vector<Poly>& obstacles)
{
    const double loEnv = f.LoEnv(), hiEnv = f.HiEnv();
    auto local = [&](const Poly& poly) {
        std::vector<Pt> pts;
        for (const API_Coord& p : poly)
            pts.push_back({f.Along(p), f.Lateral(p)});
        return pts;
    };
    std::vector<std::vector<Pt>> polys{local(box)};
    for (const Poly& o : obstacles)
        polys.push_back(local(o));
    // Heights across the band where something changes, close ones taken as one.
    std::vector<double> ts{loEnv, hiEnv};
    for (const auto& poly : polys)
        for (const Pt& p : poly)
            if (p.y > loEnv && p.y < hiEnv)
                ts.push_back(p.y);
    std::sort(ts.begin(), ts.end());
    std::vector<double> levels;
    for (double t : ts)
        if (levels.empty() || t - levels.back() > kSnap)
            levels.push_back(t);
    levels.back() = std::max(levels.back(), hiEnv);
    if (levels.size() > 1 && levels[levels.size() - 2] >= hiEnv - kSnap)
        levels.erase(levels.end() - 2);
    levels.front() = loEnv;
    levels.back() = hiEnv;
    for (auto& poly : polys)
        for (Pt& p : poly) {
            auto it = std::lower_bound(levels.begin(), levels.end(), p.y - kSnap);
            if (it != levels.end() && std::fabs(*it - p.y) <= kSnap)
                p.y = *it;
        }

    std::vector<sweep::Band> bands;
    for (size_t k = 0; k + 1 < levels.size(); ++k) {
        sweep::Span own{};
        if (!SpanOf(polys[0], levels[k], levels[k + 1], own))
            continue;
        std::vector<sweep::Span> cut;
        for (size_t i = 1; i < polys.size(); ++i) {
            sweep::Span span{};
            if (SpanOf(polys[i], levels[k], levels[k + 1], span))
                cut.push_back(span);
        }
        sweep::Subtract(levels[k], levels[k + 1], {own}, cut, bands);
    }
    return bands;
}

// The corners of a wall's tiers: a point (t, s) of a band that comes within
// kSnap of one of a tier below takes its values, so that tiers meet at their
// shared corners exactly (each tier's box is clipped anew, which may move
// them by a rounding step).
class TierCorners {
public:
    void Snap(std::vector<sweep::Band>& bands) const
    {
        for (sweep::Band& band : bands) {
            band.y0 = Level(band.y0);
            band.y1 = Level(band.y1);
            for (sweep::Span& span : band.spans)
                for (sweep::End* end : {&span.l, &span.r}) {
                    end->x0 = Along(band.y0, end->x0);
                    end->x1 = Along(band.y1, end->x1);
                }
        }
    }
    void Add(const std::vector<sweep::Band>& bands)
    {
        for (const sweep::Band& band : bands)
            for (const sweep::Span& span : band.spans) {
                at[band.y0].insert({span.l.x0, span.r.x0});
                at[band.y1].insert({span.l.x1, span.r.x1});
            }
    }

private:
    double Level(double t) const
    {
        auto it = at.lower_bound(t - kSnap);
        return it != at.end() && it->first <= t + kSnap ? it->first : t;
    }
    double Along(double t, double s) const
    {
        auto level = at.find(t);
        if (level == at.end())
            return s;
        auto it = level->second.lower_bound(s - kSnap);
        return it != level->second.end() && *it <= s + kSnap ? *it : s;
    }
    std::map<double, std::set<double>> at;  // s values by t
};

// Two plans with the same outline, loop by loop (loops may start anywhere).
bool SameOutline(const WallPlan& a, const WallPlan& b)
{
    auto same = [](const sweep::Loop& p, const sweep::Loop& q) {
        if (p.size() != q.size())
            return false;
        for (size_t shift = 0; shift < q.size(); ++shift) {
            bool all = true;
            for (size_t i = 0; i < p.size() && all; ++i) {
                const Pt& r = q[(i + shift) % q.size()];
                all = p[i].x == r.x && p[i].y == r.y;
            }
            if (all)
                return true;
        }
        return p.empty();
    };
    if (a.polygons.size() != b.polygons.size())
        return false;
    for (size_t i = 0; i < a.polygons.size(); ++i) {
        if (a.polygons[i].size() != b.polygons[i].size())
            return false;
        for (size_t l = 0; l < a.polygons[i].size(); ++l)
            if (!same(a.polygons[i][l], b.polygons[i][l]))
                return false;
    }
    return true;
}

// ---- heights ----------------------------------------------------------------

// A range of heights between two of the story's levels.
struct Range {
    double lo, hi;
    bool Holds(double z) const { return lo < z && z < hi; }
};

// The parts of the ranges outside `less`.
std::vector<Range> Without(const std::vector<Range>& ranges, const std::vector<Range>& less)
{
    std::vector<Range> left = ranges;
    for (const Range& cut : less) {
        std::vector<Range> next;
        for (const Range& r : left) {
            if (cut.lo > r.lo)
                next.push_back({r.lo, std::min(r.hi, cut.lo)});
            if (cut.hi < r.hi)
                next.push_back({std::max(r.lo, cut.hi), r.hi});
        }
        left.clear();
        for (const Range& r : next)
            if (r.hi > r.lo)
                left.push_back(r);
    }
    return left;
}

// The walls' bases and tops as levels: heights closer than kMeetTol (in a
// chain) are one level, the lowest of them, so that no band between levels
// is thinner than that.
std::vector<Range> LevelsOf(const std::vector<Work>& walls)
{
    std::vector<double> zs;
    for (const Work& w : walls) {
        zs.push_back(F(w).z0);
        zs.push_back(F(w).z1);
    }
    std::sort(zs.begin(), zs.end());
    std::map<double, double> level;
    double current = 0, previous = 0;
    for (size_t i = 0; i < zs.size(); ++i) {
        if (i == 0 || zs[i] - previous > kMeetTol)
            current = zs[i];
        level[zs[i]] = current;
        previous = zs[i];
    }
    std::vector<Range> result;
    for (const Work& w : walls)
        result.push_back({level[F(w).z0], level[F(w).z1]});
    return result;
}

// ---- one meeting point ----------------------------------------------------

// What a meeting point settles among the walls there: the corner joint's
// end lines, who gives way to whom, and the junction kinds it makes.
struct Settlement {
    struct EndLine {
        int wall, end;
        Line line;
    };
    std::vector<EndLine> ends;
    std::vector<std::pair<int, int>> yields;  // (winner, loser)
    using Kinds = std::map<std::pair<int, int>, API_WallJunctionKind>;
    Kinds kinds;  // (earlier, later) ends' walls
};

// Walls the ends run on (T) come first; then a parallel pair (running on in
// line, else folded back); else the first two ends form a corner. Every later
// end is cut back by the boxes of those before it. `ends` (wall, end) and
// `through` are sorted.
Settlement Settle(const std::vector<Work>& walls, const std::vector<std::pair<int, int>>& ends,
                  const std::vector<int>& through)
{
    Settlement settled;
    std::vector<int> order(through.begin(), through.end());
    size_t firstLoser = order.size();
    std::vector<std::pair<int, int>> rest = ends;
    if (through.empty()) {
        // Parallel walls never trim each other: a pair running on in line,
        // else one folded back over (or drawn on) the other.
        size_t p = 0, q = 0;
        bool parallel = false, inLine = false;
        for (bool continuing : {true, false})
            for (size_t x = 0; x < rest.size() && !parallel; ++x)
                for (size_t y = x + 1; y < rest.size() && !parallel; ++y) {
                    const WallFrame& fx = F(walls[size_t(rest[x].first)]);
                    const WallFrame& fy = F(walls[size_t(rest[y].first)]);
                    if (continuing ? InLine(fx, rest[x].second, fy, rest[y].second) : Parallel(fx, fy)) {
                        p = x;
                        q = y;
                        parallel = true;
                        inLine = continuing;
                    }
                }
        if (parallel) {
            // The others end on the pair's run.
            for (const auto& end : rest)
                for (size_t x : {p, q})
                    if (inLine && end.first != rest[x].first)
                        settled.kinds[std::minmax(end.first, rest[x].first)] = API_WallJunction_T;
            order.push_back(rest[p].first);
            order.push_back(rest[q].first);
            rest.erase(rest.begin() + std::ptrdiff_t(q));
            rest.erase(rest.begin() + std::ptrdiff_t(p));
            firstLoser = 2;
        } else if (rest.size() >= 2) {
            const auto [wa, ea] = rest[0];
            const auto [wb, eb] = rest[1];
            const WallFrame& fa = F(walls[size_t(wa)]);
            const WallFrame& fb = F(walls[size_t(wb)]);
            const Joint joint = Corner(fa, ea, fb, eb, IsMitre(fa.guid, fb.guid));
            settled.ends.push_back({wa, ea, joint.endA});
            if (joint.cutsB)
                settled.ends.push_back({wb, eb, joint.endA});
            settled.kinds[{wa, wb}] = joint.kind;
            order.push_back(wa);
            order.push_back(wb);
            rest.erase(rest.begin(), rest.begin() + 2);
            firstLoser = joint.kind == API_WallJunction_Mitre ? 2 : 1;
        }
    }
    for (const auto& end : rest)
        order.push_back(end.first);
    for (size_t k = std::max<size_t>(firstLoser, 1); k < order.size(); ++k)
        for (size_t j = 0; j < k; ++j)
            if (order[j] != order[k])
                settled.yields.emplace_back(order[j], order[k]);
    return settled;
}

// The story's trimming, settled per meeting point and per height band
// between the levels of the walls there, among the walls that stand over
// the whole band; and each wall's tiers from it.
class Trimming {
public:
    explicit Trimming(const std::vector<Work>& walls)
        : walls(walls), heights(LevelsOf(walls)), endRules(walls.size()), winners(walls.size())
    {
    }

    // The meeting point of these ends (wall, end) and through walls, both
    // sorted. Its junction kinds go to `kinds` unless known: those of the
    // band where most of its walls stand (the lowest of those) come first.
    void SettlePoint(const std::vector<std::pair<int, int>>& ends, const std::vector<int>& through,
                     std::map<std::pair<int, int>, API_WallJunctionKind>& kinds)
    {
        std::vector<double> levels;
        for (const auto& [wall, end] : ends)
            levels.insert(levels.end(), {heights[size_t(wall)].lo, heights[size_t(wall)].hi});
        for (int wall : through)
            levels.insert(levels.end(), {heights[size_t(wall)].lo, heights[size_t(wall)].hi});
        std::sort(levels.begin(), levels.end());
        levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
        std::vector<std::pair<size_t, Settlement::Kinds>> bandKinds;  // (walls standing, kinds)
        for (size_t k = 0; k + 1 < levels.size(); ++k) {
            const Range band{levels[k], levels[k + 1]};
            auto stands = [&](int wall) {
                return heights[size_t(wall)].lo <= band.lo && heights[size_t(wall)].hi >= band.hi;
            };
            std::vector<std::pair<int, int>> standingEnds;
            for (const auto& end : ends)
                if (stands(end.first))
                    standingEnds.push_back(end);
            std::vector<int> standingThrough;
            for (int wall : through)
                if (stands(wall))
                    standingThrough.push_back(wall);
            const Settlement settled = Settle(walls, standingEnds, standingThrough);
            for (const Settlement::EndLine& e : settled.ends)
                endRules[size_t(e.wall)].push_back({e.end, band, e.line});
            for (const auto& pair : settled.yields)
                yields[pair].push_back(band);
            bandKinds.emplace_back(standingEnds.size() + standingThrough.size(), settled.kinds);
        }
        std::stable_sort(bandKinds.begin(), bandKinds.end(),
                         [](const auto& x, const auto& y) { return x.first > y.first; });
        for (const auto& band : bandKinds)
            kinds.insert(band.second.begin(), band.second.end());
    }

    // At a crossing the later wall is cut by the earlier one where both stand.
    void Cross(int earlier, int later)
    {
        const Range& a = heights[size_t(earlier)];
        const Range& b = heights[size_t(later)];
        const Range shared{std::max(a.lo, b.lo), std::min(a.hi, b.hi)};
        if (shared.hi > shared.lo)
            yields[{earlier, later}].push_back(shared);
    }

    // Walls that meet twice and would each give way to the other (one folded
    // back over the other): the earlier one stands.
    void EarlierStands()
    {
        for (auto& [pair, ranges] : yields) {
            if (pair.first > pair.second) {
                auto other = yields.find({pair.second, pair.first});
                if (other != yields.end())
                    ranges = Without(ranges, other->second);
            }
            for (const Range& r : ranges)
                winners[size_t(pair.second)].emplace_back(pair.first, r);
        }
    }

    // The wall's box less the boxes of the walls it gives way to, per band
    // where either changes; neighbouring bands with one outline are one tier.
    std::vector<WallTier> TiersOf(int wall) const
    {
        const WallFrame& f = F(walls[size_t(wall)]);
        std::vector<WallTier> tiers;
        if (f.curved) {
            WallTier tier{f.z0, f.z1, {}};
            sweep::Subtract(f.LoEnv(), f.HiEnv(), {sweep::FixedSpan(0, f.length)}, {}, tier.plan.bands);
            tier.plan.polygons = sweep::Trace(tier.plan.bands);
            tiers.push_back(std::move(tier));
            return tiers;
        }
        const Range own = heights[size_t(wall)];
        std::vector<double> levels{own.lo, own.hi};
        auto bounds = [&](const Range& r) {
            for (double z : {r.lo, r.hi})
                if (z > own.lo && z < own.hi)
                    levels.push_back(z);
        };
        for (const EndRule& rule : endRules[size_t(wall)])
            bounds(rule.range);
        for (const auto& [winner, range] : winners[size_t(wall)]) {
            bounds(range);
            for (const EndRule& rule : endRules[size_t(winner)])
                bounds(rule.range);
        }
        std::sort(levels.begin(), levels.end());
        levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
        // A wall thinner than the level tolerance meets nothing: one band.
        const size_t bands = std::max<size_t>(levels.size(), 2) - 1;
        TierCorners corners;
        for (size_t k = 0; k < bands; ++k) {
            const double z = levels.size() < 2 ? own.lo : (levels[k] + levels[k + 1]) / 2;
            std::vector<Poly> obstacles;
            for (const auto& [winner, range] : winners[size_t(wall)])
                if (range.Holds(z))
                    obstacles.push_back(Box(F(walls[size_t(winner)]), EndsAt(winner, z)));
            WallPlan plan{PlanOf(f, Box(f, EndsAt(wall, z)), obstacles), {}};
            corners.Snap(plan.bands);
            corners.Add(plan.bands);
            plan.polygons = sweep::Trace(plan.bands);
            const double top = k + 1 == bands ? f.z1 : levels[k + 1];
            if (!tiers.empty() && SameOutline(tiers.back().plan, plan))
                tiers.back().z1 = top;
            else
                tiers.push_back({k == 0 ? f.z0 : levels[k], top, std::move(plan)});
        }
        return tiers;
    }

private:
    struct EndRule {
        int end;
        Range range;
        Line line;
    };

    EndLines EndsAt(int wall, double z) const
    {
        EndLines lines = SquareEnds(F(walls[size_t(wall)]));
        for (const EndRule& rule : endRules[size_t(wall)])
            if (rule.range.Holds(z))
                lines[size_t(rule.end)] = rule.line;
        return lines;
    }

    const std::vector<Work>& walls;
    std::vector<Range> heights;  // of each wall, between levels
    std::vector<std::vector<EndRule>> endRules;  // per wall: its joints' end lines, where they hold
    std::map<std::pair<int, int>, std::vector<Range>> yields;  // (winner, loser): where
    std::vector<std::vector<std::pair<int, Range>>> winners;  // per loser, once settled
};

// One value for points that are one: the first point found near another stands for both.
class Canon {
public:
    API_Coord operator()(API_Coord p)
    {
        for (const API_Coord& q : points)
            if (std::fabs(q.x - p.x) <= kSnap && std::fabs(q.y - p.y) <= kSnap)
                return q;
        points.push_back(p);
        return p;
    }

private:
    std::vector<API_Coord> points;
};

}  // namespace

// ---- frames -----------------------------------------------------------------

API_Coord WallFrame::Map(double s, double t) const
{
    if (!curved)
        return Add(Add(beg, Scale(u, s)), Scale(n, t));
    const double sign = arc > 0 ? 1.0 : -1.0;
    const double r = radius - sign * t;
    const double start = std::atan2(beg.y - centre.y, beg.x - centre.x);
    auto angle = [&](double at) { return start + sign * at / radius; };
    auto onArc = [&](double theta) { return Add(centre, {r * std::cos(theta), r * std::sin(theta)}); };
    const double step = length / pieces;
    const int k = std::clamp(int(std::floor(s / step)), 0, pieces - 1);
    const double s0 = Bend(k), s1 = Bend(k + 1);
    if (s == s0)
        return onArc(angle(s0));
    if (s == s1)
        return onArc(angle(s1));
    // On the chord between the bends, along the radius through s.
    const double a0 = angle(s0), a1 = angle(s1), theta = angle(s);
    const double half = (a1 - a0) / 2;
    const double rho = r * std::cos(half) / std::cos(theta - (a0 + half));
    return Add(centre, {rho * std::cos(theta), rho * std::sin(theta)});
}

API_Coord WallFrame::Tangent(double s) const
{
    if (!curved)
        return u;
    const double sign = arc > 0 ? 1.0 : -1.0;
    const double theta = std::atan2(beg.y - centre.y, beg.x - centre.x) + sign * s / radius;
    return {-sign * std::sin(theta), sign * std::cos(theta)};
}

API_Coord WallFrame::Into(int which) const { return which == 0 ? Tangent(0) : Scale(Tangent(length), -1); }

bool MakeFrame(const API_Guid& guid, WallFrame& f)
{
    const StoredElement* e = Elements::Find(guid);
    if (e == nullptr || Elements::TypeOf(e->record) != API_WallID)
        return false;
    const API_WallType& w = e->record.wall;
    f = WallFrame{};
    f.guid = guid;
    f.story = w.head.floorInd;
    f.flipped = w.flipped;
    f.beg = w.begC;
    f.end = w.endC;
    const API_Coord d = Sub(w.endC, w.begC);
    f.chord = Length(d);
    if (!Finite(w.begC) || !Finite(w.endC) || !std::isfinite(f.chord) || f.chord < kMeetTol)
        return false;
    if (!std::isfinite(w.thickness) || !std::isfinite(w.offset) || !std::isfinite(w.height) ||
        !std::isfinite(w.bottomOffset) || !std::isfinite(w.angle) || w.thickness <= 0 || w.height <= 0)
        return false;
    double storyLevel = 0;
    if (!StoryLevel(w.head.floorInd, storyLevel))
        return false;  // a story the project does not have
    f.thickness = w.thickness;
    f.u = Scale(d, 1.0 / f.chord);
    f.n = Left(f.u);
    const sim::Model::WallBand band = sim::Model::WallBandOf(w);
    f.lo = band.right;
    f.hi = band.left;
    f.z0 = storyLevel + w.bottomOffset;
    f.z1 = f.z0 + w.height;
    if (!(f.z1 > f.z0))
        return false;  // far from the origin the height is lost to rounding (or the sum overflows)
    // Side 0 takes slantAlpha, side 1 slantBeta; an inward lean narrows the wall upwards.
    const double lean0 = Lean(w.slantAlpha), lean1 = Lean(w.slantBeta);
    f.kRight = w.flipped ? lean1 : lean0;
    f.kLeft = -(w.flipped ? lean0 : lean1);
    const double topWidth = (f.hi + f.kLeft * w.height) - (f.lo + f.kRight * w.height);
    if (!(topWidth > 1e-6)) {
        // Faces that would cross below the top: the wall is modelled upright.
        f.kRight = 0;
        f.kLeft = 0;
    }
    f.length = f.chord;
    if (!(f.length <= kLongest))
        return false;
    if (std::fabs(w.angle) > 1e-9 && std::fabs(w.angle) < 2 * kPi) {
        f.curved = true;
        f.arc = w.angle;
        const double half = w.angle / 2;
        f.radius = f.chord / (2 * std::fabs(std::sin(half)));
        const API_Coord middle = Scale(Add(w.begC, w.endC), 0.5);
        f.centre = Add(middle, Scale(Left(d), (f.chord / 2) / std::tan(half) / f.chord));
        f.length = f.radius * std::fabs(w.angle);
        if (!(f.length <= kLongest))
            return false;
        const double sign = w.angle > 0 ? 1.0 : -1.0;
        const double rMin = std::min(f.radius - sign * f.LoEnv(), f.radius - sign * f.HiEnv());
        const double rMax = std::max(f.radius - sign * f.LoEnv(), f.radius - sign * f.HiEnv());
        if (!(rMin > 1e-6) || !std::isfinite(rMax))
            return false;  // the faces would pass the arc's centre
        if (!(rMax > rMin))
            return false;  // on so large a radius the thickness is lost to rounding
        // The sagitta r (1 - cos(d / 2)) as 2 r sin^2(d / 4): 1 - cos cancels
        // to 0 on a radius past some 2e13 m, and the step with it.
        auto sagitta = [rMax](double step) {
            const double s = std::sin(step / 4);
            return 2 * rMax * s * s;
        };
        const double maxStep = kSagitta < 2 * rMax ? 4 * std::asin(std::sqrt(kSagitta / (2 * rMax))) : kPi;
        // Counted before it becomes an int: a thick wall's count may pass any int.
        const double pieces = std::ceil(std::fabs(w.angle) / maxStep);
        if (!(pieces <= kMostPieces))
            return false;
        f.pieces = std::max(1, int(pieces));
        while (sagitta(std::fabs(w.angle) / f.pieces) >= kSagitta)
            ++f.pieces;
    }
    return true;
}

namespace {

// The pairs (i, j), i < j, of the boxes that overlap, in that order: walls
// whose boxes do not overlap cannot meet. The boxes are swept along x, so
// that a story of walls that each meet a few costs what its meetings cost.
std::vector<std::pair<int, int>> OverlappingPairs(const std::vector<Reach>& boxes)
{
    std::vector<int> byX(boxes.size());
    std::iota(byX.begin(), byX.end(), 0);
    std::sort(byX.begin(), byX.end(), [&boxes](int a, int b) { return boxes[size_t(a)].x0 < boxes[size_t(b)].x0; });
    std::vector<std::pair<int, int>> pairs;
    for (size_t k = 0; k < byX.size(); ++k) {
        const Reach& a = boxes[size_t(byX[k])];
        for (size_t m = k + 1; m < byX.size() && boxes[size_t(byX[m])].x0 <= a.x1; ++m)
            if (a.Overlaps(boxes[size_t(byX[m])]))
                pairs.push_back(std::minmax(byX[k], byX[m]));
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

}  // namespace

std::map<API_Guid, WallLayout> LayoutStory(short story, const API_Guid* focus, bool* complete)
{
    // The story's live walls in creation order; with a focus, those within
    // three meetings of it: those it meets, those they meet (whose corners
    // shape the boxes that cut it) and the next ring (so that every point
    // where they meet is complete).
    bool closed = focus == nullptr;
    const std::vector<API_Guid> order =
        focus != nullptr ? WallsNear(story, *focus, 3, &closed) : StoryWalls(story);
    if (complete != nullptr)
        *complete = closed;
    std::vector<Work> walls;
    std::vector<Reach> reaches;
    walls.reserve(order.size());
    reaches.reserve(order.size());
    for (const API_Guid& guid : order) {
        Work w;
        if (!MakeFrame(guid, w.layout.frame) || w.layout.frame.story != story)
            continue;
        walls.push_back(std::move(w));
        reaches.push_back(ReachOf(Elements::FindAny(guid)->record.wall));
    }

    // Which walls meet, and how.
    std::vector<EndMeeting> endMeetings;
    std::vector<TeeMeeting> tees;
    std::vector<CrossMeeting> crossings;
    Ends ends(walls.size());
    for (const auto& [i, j] : OverlappingPairs(reaches)) {
        const WallFrame& a = F(walls[size_t(i)]);
        const WallFrame& b = F(walls[size_t(j)]);
        if (!HeightsOverlap(a, b))
            continue;
        bool metA[2] = {false, false}, metB[2] = {false, false};
        for (int ea = 0; ea < 2; ++ea)
            for (int eb = 0; eb < 2; ++eb)
                if (EndTouchesEnd(a, ea, b, eb) || EndTouchesEnd(b, eb, a, ea)) {
                    endMeetings.push_back({i, ea, j, eb});
                    ends.Unite(2 * i + ea, 2 * j + eb);
                    metA[ea] = metB[eb] = true;
                }
        if (a.curved || b.curved || Parallel(a, b))
            continue;
        bool joined = metA[0] || metA[1];
        for (int e = 0; e < 2; ++e) {
            if (!metB[e] && Tee(b, e, a)) {
                tees.push_back({j, e, i});
                joined = true;
            }
            if (!metA[e] && Tee(a, e, b)) {
                tees.push_back({i, e, j});
                joined = true;
            }
        }
        if (!joined && RefLinesCross(a, b))
            crossings.push_back({i, j});
    }

    // The walls meeting at each point: their ends, and the walls they end on.
    struct Node {
        std::vector<std::pair<int, int>> ends;  // (wall, end), in creation order
        std::vector<int> through;
    };
    std::map<int, Node> nodes;
    auto addEnd = [&](int wall, int end) {
        auto& list = nodes[ends.Find(2 * wall + end)].ends;
        if (std::find(list.begin(), list.end(), std::make_pair(wall, end)) == list.end())
            list.emplace_back(wall, end);
    };
    for (const EndMeeting& m : endMeetings) {
        addEnd(m.a, m.ea);
        addEnd(m.b, m.eb);
    }
    for (const TeeMeeting& t : tees) {
        addEnd(t.wall, t.end);
        auto& through = nodes[ends.Find(2 * t.wall + t.end)].through;
        if (std::find(through.begin(), through.end(), t.through) == through.end())
            through.push_back(t.through);
    }

    // Who gives way to whom: trimming acts only where walls share height.
    Trimming trimming(walls);
    std::map<std::pair<int, int>, API_WallJunctionKind> pairKinds;
    for (auto& [root, node] : nodes) {
        std::sort(node.ends.begin(), node.ends.end());
        std::sort(node.through.begin(), node.through.end());
        bool curved = false;
        for (const auto& [wall, end] : node.ends)
            curved = curved || F(walls[size_t(wall)]).curved;
        if (curved)
            continue;  // curved walls are listed but not trimmed
        trimming.SettlePoint(node.ends, node.through, pairKinds);
    }
    for (const CrossMeeting& c : crossings)
        trimming.Cross(c.a, c.b);
    trimming.EarlierStands();

    // Relation lists.
    auto listOf = [](int end) { return end == 0 ? int(kBeginList) : int(kEndList); };
    for (const EndMeeting& m : endMeetings) {
        Work& a = walls[size_t(m.a)];
        Work& b = walls[size_t(m.b)];
        API_WallJunctionKind kind = API_WallJunction_Butt;
        auto known = pairKinds.find({m.a, m.b});
        if (InLine(F(a), m.ea, F(b), m.eb))
            kind = API_WallJunction_InLine;
        else if (known != pairKinds.end())
            kind = known->second;
        List(a.layout, listOf(m.ea), F(b).guid, kind);
        List(b.layout, listOf(m.eb), F(a).guid, kind);
    }
    for (const TeeMeeting& t : tees) {
        Work& n = walls[size_t(t.wall)];
        Work& w = walls[size_t(t.through)];
        const WallFrame& fw = F(w);
        List(n.layout, listOf(t.end), fw.guid, API_WallJunction_T);
        // Along the reference line when it ends on it, else by the face it comes from.
        const API_Coord p = F(n).Endpoint(t.end);
        const bool fromLeft = Dot(F(n).Into(t.end), fw.n) > 0;
        List(w.layout, std::fabs(fw.Lateral(p)) <= kMeetTol ? int(kRefLineList) : SideList(fw, fromLeft),
             F(n).guid, API_WallJunction_T);
    }
    for (const CrossMeeting& c : crossings) {
        List(walls[size_t(c.a)].layout, kRefLineList, F(walls[size_t(c.b)]).guid, API_WallJunction_Cross);
        List(walls[size_t(c.b)].layout, kRefLineList, F(walls[size_t(c.a)]).guid, API_WallJunction_Cross);
    }

    for (size_t i = 0; i < walls.size(); ++i)
        walls[i].layout.tiers = trimming.TiersOf(int(i));
    Canon canon;
    std::map<API_Guid, WallLayout> result;
    for (Work& w : walls) {
        WallLayout& layout = w.layout;
        const WallFrame& f = layout.frame;
        for (const WallTier& tier : layout.tiers)
            for (const sweep::Polygon& polygon : tier.plan.polygons)
                for (const sweep::Loop& loop : polygon)
                    for (const Pt& p : loop)
                        layout.corners.emplace_back(p, canon(f.Map(p.x, p.y)));
        KeepFirstListing(layout);
        result[f.guid] = std::move(layout);
    }
    return result;
}

const WallTier* WallLayout::OutlineTier() const
{
    for (const WallTier& tier : tiers)
        if (!tier.plan.polygons.empty())
            return &tier;
    return nullptr;
}

namespace {

std::shared_ptr<const WallLayout> Shared(WallLayout& layout)
{
    return layout.OutlineTier() == nullptr ? nullptr : std::make_shared<const WallLayout>(std::move(layout));
}

// The wall's layout; `others` gets those of the walls laid out with it when
// they are complete too (their neighbourhood was laid out whole).
std::shared_ptr<const WallLayout> LayOut(const API_Guid& wall, std::map<API_Guid, WallLayout>* others)
{
    WallFrame frame;
    if (!MakeFrame(wall, frame))
        return nullptr;
    bool complete = false;
    auto story = LayoutStory(frame.story, &wall, &complete);
    auto it = story.find(wall);
    if (it == story.end())
        return nullptr;
    std::shared_ptr<const WallLayout> layout = Shared(it->second);
    if (others != nullptr && complete) {
        story.erase(it);
        *others = std::move(story);
    }
    return layout;
}

}  // namespace

std::shared_ptr<const WallLayout> LayOutFresh(const API_Guid& wall) { return LayOut(wall, nullptr); }

std::shared_ptr<const WallLayout> LayoutOf(const API_Guid& wall)
{
    // A wall laid out with its whole neighbourhood leaves the layouts of its
    // neighbours kept too: a story of one wall with many meeting it (a wall
    // and its partitions) is laid out once, not once per wall.
    std::map<API_Guid, WallLayout> others;
    std::shared_ptr<const WallLayout> layout = KeptLayout(wall, [&wall, &others] { return LayOut(wall, &others); });
    for (auto& [guid, other] : others)
        KeepLayout(guid, Shared(other));
    return layout;
}

std::vector<std::vector<API_Coord>> OutlineRings(const WallLayout& w)
{
    const ModelPart& state = State();
    const WallFrame& f = w.frame;
    const bool extra = !f.curved && state.extraCorners.count(f.guid) != 0;
    auto order = state.outlineOrder.find(f.guid);
    const bool reversed = order != state.outlineOrder.end() && order->second == Model::OutlineOrder::Reversed;
    auto plan = [&](const Pt& p) {
        for (const auto& [at, coord] : w.corners)
            if (at.x == p.x && at.y == p.y)
                return coord;
        return f.Map(p.x, p.y);
    };
    const double loEnv = f.LoEnv(), hiEnv = f.HiEnv();

    std::vector<const sweep::Polygon*> polygons;
    if (const WallTier* tier = w.OutlineTier())
        for (const sweep::Polygon& polygon : tier->plan.polygons)
            polygons.push_back(&polygon);
    auto minS = [](const sweep::Polygon* p) {
        double s = HUGE_VAL;
        for (const Pt& q : (*p)[0])
            s = std::min(s, q.x);
        return s;
    };
    std::sort(polygons.begin(), polygons.end(), [&](auto* a, auto* b) { return minS(a) < minS(b); });

    std::vector<std::vector<API_Coord>> rings;
    for (const sweep::Polygon* polygon : polygons)
        for (sweep::Loop loop : *polygon) {
            // Start at the begin-right corner: the first corner on the right face.
            size_t start = 0;
            for (size_t i = 0; i < loop.size(); ++i) {
                const Pt& p = loop[i];
                const Pt& s = loop[start];
                const bool pRight = p.y == loEnv, sRight = s.y == loEnv;
                if ((pRight && !sRight) || (pRight == sRight && (p.x < s.x || (p.x == s.x && p.y < s.y))))
                    start = i;
            }
            std::rotate(loop.begin(), loop.begin() + std::ptrdiff_t(start), loop.end());
            if (reversed)
                std::reverse(loop.begin() + 1, loop.end());
            std::vector<API_Coord> ring;
            for (size_t i = 0; i < loop.size(); ++i) {
                const Pt& p = loop[i];
                const Pt& q = loop[(i + 1) % loop.size()];
                ring.push_back(plan(p));
                if (p.y != q.y)
                    continue;
                if (extra && (p.y == loEnv || p.y == hiEnv))
                    ring.push_back(Scale(Add(plan(p), plan(q)), 0.5));
            }
            rings.push_back(std::move(ring));
        }
    return rings;
}

}  // namespace sim::model
