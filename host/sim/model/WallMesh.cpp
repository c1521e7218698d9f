#include "Bodies.hpp"

#include "MeshBuilder.hpp"
#include "StoryIndex.hpp"
#include "sim/Elements.hpp"

#include <algorithm>
#include <cmath>

namespace sim::model {
namespace {

using sweep::Band;
using sweep::FixedSpan;
using sweep::Pt;
using sweep::Span;

constexpr double kTol = 1e-5;
constexpr double kSnap = 1e-9;
constexpr double kFar = 1e12;  // beyond any wall

// An opening through the wall: its range along the reference line from begC
// and its heights, clipped to the wall's.
struct Cut {
    double a, b, zb, zt;
};

std::vector<Cut> Cuts(const WallFrame& f)
{
    std::vector<Cut> cuts;
    for (const API_Guid& guid : WallOpenings(f.story, f.guid)) {
        const StoredElement* e = Elements::Find(guid);
        if (e == nullptr)
            continue;
        const API_OpeningBase& o = e->record.window.openingBase;  // same layout for all three
        if (!std::isfinite(o.position) || !std::isfinite(o.width) || !std::isfinite(o.height) ||
            !std::isfinite(o.sill) || o.width <= kTol || o.height <= kTol)
            continue;
        Cut c{o.position, o.position + o.width, f.z0 + o.sill, f.z0 + o.sill + o.height};
        if (c.zb <= f.z0 + kTol)
            c.zb = f.z0;
        if (c.zt >= f.z1 - kTol)
            c.zt = f.z1;
        if (c.zt - c.zb > kTol && c.b > 0 && c.a < f.length)
            cuts.push_back(c);
    }
    return cuts;
}

// Sorted heights with the ones closer than kSnap taken as one; the first and
// last stay as given.
std::vector<double> Levels(std::vector<double> zs, double from, double to)
{
    std::sort(zs.begin(), zs.end());
    std::vector<double> levels{from};
    for (double z : zs)
        if (z - levels.back() > kSnap && to - z > kSnap)
            levels.push_back(z);
    levels.push_back(to);
    return levels;
}

API_Coord3D Sub3(const API_Coord3D& a, const API_Coord3D& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
API_Coord3D Cross3(const API_Coord3D& a, const API_Coord3D& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

class WallMesher {
public:
    explicit WallMesher(const WallLayout& w) : w(w), f(w.frame), cuts(Cuts(w.frame))
    {
        for (size_t k = 1; k < w.tiers.size(); ++k)
            steps.push_back(w.tiers[k].z0);
        // An opening's edge near a step is on it.
        for (Cut& c : cuts)
            for (double z : steps)
                for (double* edge : {&c.zb, &c.zt})
                    if (std::fabs(*edge - z) <= kTol)
                        *edge = z;
    }

    bool Build(MeshBody& body)
    {
        if (w.OutlineTier() == nullptr)
            return false;
        // The outline's corners are the points the walls around share: the
        // faces take them as they stand.
        std::vector<double> heights{f.z0};
        heights.insert(heights.end(), steps.begin(), steps.end());
        heights.push_back(f.z1);
        for (const auto& [at, coord] : w.corners)
            for (double z : heights)
                if (at.y >= f.Lat(false, z) - kSnap && at.y <= f.Lat(true, z) + kSnap)
                    mesh.Anchor(At(coord, z));
        Sides(false);
        Sides(true);
        Flat(false);
        Flat(true);
        Steps();
        Curtains();
        Reveals();
        body = mesh.Finish();
        return !body.polygons.empty();
    }

private:
    API_Coord3D Point(double s, double t, double z) const { return At(f.Map(s, t), z); }

    // One face from polygons in the face's own coordinates.
    template <typename ToPoint>
    void Faces(const std::vector<sweep::Polygon>& polygons, const API_Coord3D& normal, ToPoint toPoint)
    {
        for (const sweep::Polygon& polygon : polygons) {
            std::vector<std::vector<Int32>> loops;
            for (const sweep::Loop& loop : polygon) {
                loops.emplace_back();
                for (const Pt& p : loop)
                    loops.back().push_back(mesh.Vertex(toPoint(p)));
            }
            mesh.Face(normal, std::move(loops));
        }
    }

    // The plan of the tier that holds height z; at a step, the tier below
    // it (`above` false) or above it.
    const WallPlan& PlanAt(double z, bool above = false) const
    {
        for (const WallTier& tier : w.tiers)
            if (above ? z < tier.z1 : z <= tier.z1)
                return tier.plan;
        return w.tiers.back().plan;
    }

    // The plan's band across lateral t; a t on a band's edge takes the band on
    // the side `above` names.
    static const Band* PlanBand(const WallPlan& plan, double t, bool above)
    {
        for (const Band& b : plan.bands)
            if (above ? (b.y0 <= t && t < b.y1) : (b.y0 < t && t <= b.y1))
                return &b;
        return nullptr;
    }

    // The plan's spans along s clipped to the lateral range [ta, tb] of one band.
    void PlanSpans(const Band& band, double ta, double tb, std::vector<Span>& spans) const
    {
        for (const Span& sp : band.spans)
            spans.push_back({{sweep::At(sp.l, band.y0, band.y1, ta), sweep::At(sp.l, band.y0, band.y1, tb)},
                             {sweep::At(sp.r, band.y0, band.y1, ta), sweep::At(sp.r, band.y0, band.y1, tb)}});
    }

    // Spans outside the faces of the curved wall's piece k (none for a straight wall).
    void OutsidePiece(int k, std::vector<Span>& out) const
    {
        if (!f.curved)
            return;
        out.push_back(FixedSpan(-kFar, f.Bend(k)));
        out.push_back(FixedSpan(f.Bend(k + 1), kFar));
    }

    void Openings(double za, double zb, std::vector<Span>& out) const
    {
        for (const Cut& c : cuts)
            if (c.zb <= za && c.zt >= zb)
                out.push_back(FixedSpan(c.a, c.b));
    }

    // Heights where the face at lateral position t(z) of side `left` crosses
    // the given lateral positions.
    void Crossings(bool left, const std::vector<double>& ts, std::vector<double>& zs) const
    {
        const double k = left ? f.kLeft : f.kRight;
        if (k == 0)
            return;
        for (double t : ts) {
            const double z = f.z0 + (t - f.Lat(left, f.z0)) / k;
            if (z > f.z0 && z < f.z1)
                zs.push_back(z);
        }
    }

    std::vector<double> CutHeights() const
    {
        std::vector<double> zs;
        for (const Cut& c : cuts) {
            zs.push_back(c.zb);
            zs.push_back(c.zt);
        }
        return zs;
    }

    // The right (lo) or left (hi) face, one per piece of a curved wall.
    void Sides(bool left)
    {
        std::vector<double> zs = CutHeights();
        zs.insert(zs.end(), steps.begin(), steps.end());
        std::vector<double> bounds;
        for (const WallTier& tier : w.tiers)
            for (const Band& b : tier.plan.bands) {
                bounds.push_back(b.y0);
                bounds.push_back(b.y1);
            }
        Crossings(left, bounds, zs);
        const std::vector<double> levels = Levels(zs, f.z0, f.z1);
        for (int piece = 0; piece < f.pieces; ++piece) {
            std::vector<Band> bands;
            for (size_t k = 0; k + 1 < levels.size(); ++k) {
                const double za = levels[k], zb = levels[k + 1], zm = (za + zb) / 2;
                const Band* band = PlanBand(PlanAt(zm), f.Lat(left, zm), !left);
                if (band == nullptr)
                    continue;
                std::vector<Span> own, cut;
                PlanSpans(*band, f.Lat(left, za), f.Lat(left, zb), own);
                Openings(za, zb, cut);
                OutsidePiece(piece, cut);
                sweep::Subtract(za, zb, own, cut, bands);
            }
            // The face's normal from its own corners, pointing out of the wall.
            const double s0 = f.Bend(piece), s1 = f.Bend(piece + 1);
            const API_Coord3D p = Point(s0, f.Lat(left, f.z0), f.z0);
            API_Coord3D normal = Cross3(Sub3(Point(s1, f.Lat(left, f.z0), f.z0), p),
                                        Sub3(Point(s0, f.Lat(left, f.z1), f.z1), p));
            if (left)
                normal = {-normal.x, -normal.y, -normal.z};
            Faces(sweep::Trace(bands), normal,
                  [&](const Pt& q) { return Point(q.x, f.Lat(left, q.y), q.y); });
        }
    }

    // A level face at height z: the plan less the other plan (when given)
    // and less the given spans along s.
    void LevelFace(double z, const WallPlan& plan, const WallPlan* other, const std::vector<Span>& less,
                   const API_Coord3D& normal)
    {
        const double lo = f.Lat(false, z), hi = f.Lat(true, z);
        for (int piece = 0; piece < f.pieces; ++piece) {
            std::vector<Band> bands;
            for (const Band& band : plan.bands) {
                const double ta = std::max(band.y0, lo), tb = std::min(band.y1, hi);
                if (!(tb > ta))
                    continue;
                // Split where the other plan's bands begin and end.
                std::vector<double> ts{ta, tb};
                if (other != nullptr)
                    for (const Band& o : other->bands)
                        for (double t : {o.y0, o.y1})
                            if (t > ta && t < tb)
                                ts.push_back(t);
                std::sort(ts.begin(), ts.end());
                ts.erase(std::unique(ts.begin(), ts.end()), ts.end());
                for (size_t k = 0; k + 1 < ts.size(); ++k) {
                    std::vector<Span> own, cut = less;
                    PlanSpans(band, ts[k], ts[k + 1], own);
                    if (other != nullptr)
                        if (const Band* o = PlanBand(*other, (ts[k] + ts[k + 1]) / 2, true))
                            PlanSpans(*o, ts[k], ts[k + 1], cut);
                    OutsidePiece(piece, cut);
                    sweep::Subtract(ts[k], ts[k + 1], own, cut, bands);
                }
            }
            Faces(sweep::Trace(bands), normal, [&](const Pt& q) { return Point(q.x, q.y, z); });
        }
    }

    // The base or the top, less the openings that reach it.
    void Flat(bool top)
    {
        std::vector<Span> reaching;
        for (const Cut& c : cuts)
            if (top ? c.zt >= f.z1 : c.zb <= f.z0)
                reaching.push_back(FixedSpan(c.a, c.b));
        LevelFace(top ? f.z1 : f.z0, top ? w.tiers.back().plan : w.tiers.front().plan, nullptr, reaching,
                  {0, 0, top ? 1.0 : -1.0});
    }

    // Where the plan changes with height: the tier below's plan that the one
    // above does not cover faces up, the reverse faces down. Openings that
    // reach the step leave it to their sills and heads.
    void Steps()
    {
        for (size_t k = 1; k < w.tiers.size(); ++k) {
            const double z = w.tiers[k].z0;
            const WallPlan& below = w.tiers[k - 1].plan;
            const WallPlan& above = w.tiers[k].plan;
            std::vector<Span> open;
            for (const Cut& c : cuts)
                if (c.zb <= z && c.zt >= z)
                    open.push_back(FixedSpan(c.a, c.b));
            LevelFace(z, below, &above, open, {0, 0, 1});
            LevelFace(z, above, &below, open, {0, 0, -1});
        }
    }

    // An outline edge p -> q of a tier's plan, standing from z0 to z1.
    struct Edge {
        Pt p, q;
        double z0, z1;
    };
    // Edges of the tiers on one line, running the same way: one upright face.
    struct Curtain {
        Pt p, q;  // the first edge found
        std::vector<Edge> edges;
    };

    static bool OnLine(const Curtain& c, const Pt& p, const Pt& q)
    {
        const Pt d{c.q.x - c.p.x, c.q.y - c.p.y}, e{q.x - p.x, q.y - p.y};
        const double len = std::hypot(d.x, d.y), lenE = std::hypot(e.x, e.y);
        const double cross = d.x * e.y - d.y * e.x, dot = d.x * e.x + d.y * e.y;
        const double off = d.x * (p.y - c.p.y) - d.y * (p.x - c.p.x);
        return dot > 0 && std::fabs(cross) <= kSnap * len * lenE && std::fabs(off) <= kSnap * len;
    }

    // The upright faces standing on the outline edges that are not a side's
    // foot: a wall's ends, and where it is cut back by another wall.
    void Curtains()
    {
        std::vector<Curtain> curtains;
        for (const WallTier& tier : w.tiers)
            for (const sweep::Polygon& polygon : tier.plan.polygons)
                for (const sweep::Loop& loop : polygon)
                    for (size_t i = 0; i < loop.size(); ++i) {
                        const Pt& p = loop[i];
                        const Pt& q = loop[(i + 1) % loop.size()];
                        if (p.y == q.y && (p.y == f.LoEnv() || p.y == f.HiEnv()))
                            continue;
                        const Edge edge{p, q, tier.z0, tier.z1};
                        auto it = std::find_if(curtains.begin(), curtains.end(),
                                               [&](const Curtain& c) { return OnLine(c, p, q); });
                        if (it == curtains.end())
                            curtains.push_back({p, q, {edge}});
                        else
                            it->edges.push_back(edge);
                    }
        for (const Curtain& c : curtains)
            Upright(c);
    }

    void Upright(const Curtain& c)
    {
        const Pt& p = c.p;
        const Pt& q = c.q;
        const Pt d{q.x - p.x, q.y - p.y};
        const double len = std::hypot(d.x, d.y);
        if (!(len > 0))
            return;
        const API_Coord from = f.Map(p.x, p.y), to = f.Map(q.x, q.y);
        const API_Coord3D normal{to.y - from.y, from.x - to.x, 0};  // to the right: out of the plan
        // w runs from 0 at p to len at q.
        auto wAt = [&](double t) { return (t - p.y) / d.y * len; };
        auto wOf = [&](const Pt& r) {
            if (r.x == p.x && r.y == p.y)
                return 0.0;
            if (r.x == q.x && r.y == q.y)
                return len;
            return std::fabs(d.y) >= std::fabs(d.x) ? wAt(r.y) : (r.x - p.x) / d.x * len;
        };
        std::vector<std::pair<double, Pt>> known;  // edge ends by w, mapped back as they are
        std::vector<double> zs = CutHeights(), ts;
        for (const Edge& e : c.edges) {
            known.emplace_back(wOf(e.p), e.p);
            known.emplace_back(wOf(e.q), e.q);
            ts.insert(ts.end(), {e.p.y, e.q.y});
            zs.insert(zs.end(), {e.z0, e.z1});
        }
        Crossings(false, ts, zs);
        Crossings(true, ts, zs);
        const std::vector<double> levels = Levels(zs, f.z0, f.z1);
        std::vector<Band> bands;
        for (size_t k = 0; k + 1 < levels.size(); ++k) {
            const double za = levels[k], zb = levels[k + 1], zm = (za + zb) / 2;
            std::vector<Span> own, cut;
            for (const Edge& e : c.edges)
                if (e.z0 < zm && zm < e.z1)
                    own.push_back(FixedSpan(wOf(e.p), wOf(e.q)));
            if (d.y == 0) {
                if (!(f.Lat(false, zm) <= p.y && p.y <= f.Lat(true, zm)))
                    own.clear();
            } else {
                // Outside the wall's lateral band at that height.
                const sweep::End lo{wAt(f.Lat(false, za)), wAt(f.Lat(false, zb))};
                const sweep::End hi{wAt(f.Lat(true, za)), wAt(f.Lat(true, zb))};
                cut.push_back({sweep::Fixed(-kFar), d.y > 0 ? lo : hi});
                cut.push_back({d.y > 0 ? hi : lo, sweep::Fixed(kFar)});
            }
            for (const Cut& o : cuts) {
                if (!(o.zb <= za && o.zt >= zb))
                    continue;
                if (d.x != 0) {
                    const double wa = (o.a - p.x) / d.x * len, wb = (o.b - p.x) / d.x * len;
                    cut.push_back(FixedSpan(std::min(wa, wb), std::max(wa, wb)));
                } else {
                    // Across the wall: gone where the opening takes the material behind it.
                    const double s = p.x - kSnap * (d.y > 0 ? 1 : -1);
                    if (o.a < s && s < o.b)
                        cut.push_back(FixedSpan(-kFar, kFar));
                }
            }
            sweep::Subtract(za, zb, own, cut, bands);
        }
        Faces(sweep::Trace(bands), normal, [&](const Pt& r) {
            for (const auto& [at, end] : known)
                if (r.x == at)
                    return Point(end.x, end.y, r.y);
            return Point(p.x + d.x * (r.x / len), p.y + d.y * (r.x / len), r.y);
        });
    }

    // The lateral ranges of the plan along s = sc, seen from the material on
    // the side `sign` points to.
    static std::vector<std::pair<double, double>> PlanAcross(const WallPlan& plan, double sc, double sign)
    {
        const double probe = sc + sign * kSnap;
        std::vector<double> ts;
        for (const sweep::Polygon& polygon : plan.polygons)
            for (const sweep::Loop& loop : polygon)
                for (size_t i = 0; i < loop.size(); ++i) {
                    const Pt& a = loop[i];
                    const Pt& b = loop[(i + 1) % loop.size()];
                    if ((a.x < probe) == (b.x < probe))
                        continue;
                    const double t = a.y + (sc - a.x) * (b.y - a.y) / (b.x - a.x);
                    ts.push_back(std::clamp(t, std::min(a.y, b.y), std::max(a.y, b.y)));
                }
        std::sort(ts.begin(), ts.end());
        std::vector<std::pair<double, double>> ranges;
        for (size_t i = 0; i + 1 < ts.size(); i += 2)
            ranges.emplace_back(ts[i], ts[i + 1]);
        return ranges;
    }

    // The faces around the openings: sills, heads and jambs, along the
    // outline of the openings' union.
    void Reveals()
    {
        const std::vector<double> levels = Levels(CutHeights(), f.z0, f.z1);
        std::vector<Band> union_;
        for (size_t k = 0; k + 1 < levels.size(); ++k) {
            std::vector<Span> open;
            Openings(levels[k], levels[k + 1], open);
            sweep::Subtract(levels[k], levels[k + 1], open, {}, union_);
        }
        for (const sweep::Polygon& polygon : sweep::Trace(union_))
            for (const sweep::Loop& loop : polygon)
                for (size_t i = 0; i < loop.size(); ++i) {
                    const Pt& p = loop[i];
                    const Pt& q = loop[(i + 1) % loop.size()];
                    if (p.y == q.y)
                        Level(std::min(p.x, q.x), std::max(p.x, q.x), p.y, q.x > p.x);
                    else
                        Jamb(p.x, std::min(p.y, q.y), std::max(p.y, q.y), q.y > p.y);
                }
    }

    // A sill (openings above it, the material below) or a head (openings
    // below it) at height z.
    void Level(double s1, double s2, double z, bool sill)
    {
        if (z > f.z0 && z < f.z1)
            LevelFace(z, PlanAt(z, !sill), nullptr, {FixedSpan(-kFar, s1), FixedSpan(s2, kFar)},
                      {0, 0, sill ? 1.0 : -1.0});
    }

    // A jamb at s = sc over [za, zb]; `openingBefore` when the opening lies
    // at s < sc (the material after it).
    void Jamb(double sc, double za, double zb, bool openingBefore)
    {
        const double sign = openingBefore ? 1.0 : -1.0;
        std::vector<double> pieces{za};
        for (double z : steps)
            if (z > za && z < zb)
                pieces.push_back(z);
        pieces.push_back(zb);
        std::vector<Band> bands;
        for (size_t piece = 0; piece + 1 < pieces.size(); ++piece) {
            const double pa = pieces[piece], pb = pieces[piece + 1];
            const auto ranges = PlanAcross(PlanAt((pa + pb) / 2), sc, sign);
            if (ranges.empty())
                continue;
            std::vector<double> zs, ts;
            for (const auto& r : ranges) {
                ts.push_back(r.first);
                ts.push_back(r.second);
            }
            Crossings(false, ts, zs);
            Crossings(true, ts, zs);
            zs.erase(std::remove_if(zs.begin(), zs.end(), [&](double z) { return z <= pa || z >= pb; }), zs.end());
            const std::vector<double> levels = Levels(zs, pa, pb);
            for (size_t k = 0; k + 1 < levels.size(); ++k) {
                const double z0 = levels[k], z1 = levels[k + 1];
                std::vector<Span> own{{{f.Lat(false, z0), f.Lat(false, z1)}, {f.Lat(true, z0), f.Lat(true, z1)}}};
                std::vector<Span> cut{FixedSpan(-kFar, ranges.front().first)};
                for (size_t r = 0; r + 1 < ranges.size(); ++r)
                    cut.push_back(FixedSpan(ranges[r].second, ranges[r + 1].first));
                cut.push_back(FixedSpan(ranges.back().second, kFar));
                sweep::Subtract(z0, z1, own, cut, bands);
            }
        }
        const API_Coord tangent = f.Tangent(sc);
        const API_Coord3D normal{-sign * tangent.x, -sign * tangent.y, 0};
        Faces(sweep::Trace(bands), normal, [&](const Pt& q) { return Point(sc, q.x, q.y); });
    }

    const WallLayout& w;
    const WallFrame& f;
    std::vector<Cut> cuts;
    std::vector<double> steps;  // heights where one tier ends and the next begins
    MeshBuilder mesh;
};

}  // namespace

bool WallBody(const WallLayout& layout, MeshBody& body) { return WallMesher(layout).Build(body); }

}  // namespace sim::model
