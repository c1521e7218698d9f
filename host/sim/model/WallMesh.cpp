#include "Bodies.hpp"

#include "MeshBuilder.hpp"
#include "sim/Elements.hpp"

#include <algorithm>
#include <cmath>

namespace sim::model {
namespace {

constexpr double kTol = 1e-5;

// An opening across the wall: along-range [a, b] from begC, heights [zb, zt].
struct Cut {
    double a, b, zb, zt;
    bool bottom, top;  // reaches the wall's base / top
};

bool IsOpeningType(API_ElemTypeID type) { return type == API_WindowID || type == API_DoorID || type == API_OpeningID; }

// The along-range both side faces share, clear of the (possibly trimmed) end faces.
void ClearRange(const WallLayout& w, const API_Coord (&top)[2][2], double& from, double& to)
{
    const WallFrame& f = w.frame;
    from = std::max({f.Along(w.ends[0].right), f.Along(w.ends[0].left), f.Along(top[0][0]), f.Along(top[0][1])});
    to = std::min({f.Along(w.ends[1].right), f.Along(w.ends[1].left), f.Along(top[1][0]), f.Along(top[1][1])});
}

std::vector<Cut> Cuts(const WallLayout& w, double from, double to)
{
    const WallFrame& f = w.frame;
    std::vector<Cut> cuts;
    for (const API_Guid& guid : Elements::AllLive()) {
        const StoredElement* e = Elements::Find(guid);
        if (e == nullptr || !IsOpeningType(Elements::TypeOf(e->record)))
            continue;
        const API_OpeningBase& o = e->record.window.openingBase;  // same layout for all three
        if (o.owner != f.guid)
            continue;
        if (!std::isfinite(o.position) || !std::isfinite(o.width) || !std::isfinite(o.height) ||
            !std::isfinite(o.sill) || o.width <= kTol || o.height <= kTol)
            continue;
        Cut c{o.position, o.position + o.width, f.z0 + o.sill, f.z0 + o.sill + o.height, false, false};
        if (c.a <= from + kTol || c.b >= to - kTol)
            continue;
        if (c.zb <= f.z0 + kTol) {
            c.zb = f.z0;
            c.bottom = true;
        }
        if (c.zt >= f.z1 - kTol) {
            c.zt = f.z1;
            c.top = true;
        }
        if (c.zt - c.zb <= kTol)
            continue;
        const bool overlaps = std::any_of(cuts.begin(), cuts.end(), [&](const Cut& other) {
            return c.a <= other.b + kTol && other.a <= c.b + kTol;
        });
        if (!overlaps)
            cuts.push_back(c);
    }
    std::sort(cuts.begin(), cuts.end(), [](const Cut& x, const Cut& y) { return x.a < y.a; });
    return cuts;
}

class WallMesher {
public:
    explicit WallMesher(const WallLayout& w) : w(w), f(w.frame)
    {
        for (int e = 0; e < 2; ++e) {
            top[e][0] = TopCorner(w.ends[e].right, w.ends[e].left, false);
            top[e][1] = TopCorner(w.ends[e].right, w.ends[e].left, true);
        }
    }

    bool Build(MeshBody& body)
    {
        double from = 0, to = 0;
        ClearRange(w, top, from, to);
        if (!(to > from))
            return false;
        cuts = Cuts(w, from, to);
        SideFaces(false);
        SideFaces(true);
        Flats(false);
        Flats(true);
        Caps();
        Reveals();
        body = mesh.Finish();
        return true;
    }

private:
    double Lat(bool left, double z) const
    {
        return (left ? f.hi : f.lo) + (z - f.z0) * (left ? f.kLeft : f.kRight);
    }

    API_Coord TopCorner(const API_Coord& right, const API_Coord& left, bool wantLeft) const
    {
        const API_Coord base = wantLeft ? left : right;
        if (f.kLeft == 0 && f.kRight == 0)
            return base;
        const Line side{Add(f.beg, Scale(f.n, Lat(wantLeft, f.z1))), f.u};
        API_Coord p{};
        return Intersect(side, Line{right, Sub(left, right)}, p) ? p : base;
    }

    // End corner of a face at the base or the top.
    Int32 Corner(int end, bool left, bool atTop)
    {
        const API_Coord p = atTop ? top[end][left ? 1 : 0] : (left ? w.ends[end].left : w.ends[end].right);
        return mesh.Vertex(At(p, atTop ? f.z1 : f.z0));
    }

    // A point of a face at distance s along the reference line, at height z.
    Int32 Point(bool left, double s, double z)
    {
        const API_Coord p = Add(Add(f.beg, Scale(f.u, s)), Scale(f.n, Lat(left, z)));
        return mesh.Vertex(At(p, z));
    }

    API_Coord3D SideNormal(bool left) const
    {
        if (left)
            return {f.n.x, f.n.y, -f.kLeft};
        return {-f.n.x, -f.n.y, f.kRight};
    }

    // A face boundary across the wall: an end of the wall, or an edge of a cut.
    struct Bound {
        int end;      // 0 or 1 for the wall's ends, -1 for a cut
        double s;     // the cut's along-coordinate
    };
    Int32 At_(bool left, const Bound& b, bool atTop)
    {
        return b.end >= 0 ? Corner(b.end, left, atTop) : Point(left, b.s, atTop ? f.z1 : f.z0);
    }

    void SideFaces(bool left)
    {
        Bound start{0, 0};
        for (size_t k = 0; k <= cuts.size(); ++k) {
            if (k < cuts.size() && !(cuts[k].bottom && cuts[k].top))
                continue;
            const Bound stop = k < cuts.size() ? Bound{-1, cuts[k].a} : Bound{1, 0};
            const double lo = start.end >= 0 ? -1e300 : start.s;
            const double hi = stop.end >= 0 ? 1e300 : stop.s;
            std::vector<std::vector<Int32>> loops(1);
            auto& outer = loops[0];
            outer.push_back(At_(left, start, false));
            for (const Cut& c : cuts)
                if (c.a > lo && c.b < hi && c.bottom && !c.top) {
                    outer.push_back(Point(left, c.a, f.z0));
                    outer.push_back(Point(left, c.a, c.zt));
                    outer.push_back(Point(left, c.b, c.zt));
                    outer.push_back(Point(left, c.b, f.z0));
                }
            outer.push_back(At_(left, stop, false));
            outer.push_back(At_(left, stop, true));
            for (auto it = cuts.rbegin(); it != cuts.rend(); ++it)
                if (it->a > lo && it->b < hi && it->top && !it->bottom) {
                    outer.push_back(Point(left, it->b, f.z1));
                    outer.push_back(Point(left, it->b, it->zb));
                    outer.push_back(Point(left, it->a, it->zb));
                    outer.push_back(Point(left, it->a, f.z1));
                }
            outer.push_back(At_(left, start, true));
            for (const Cut& c : cuts)
                if (c.a > lo && c.b < hi && !c.bottom && !c.top)
                    loops.push_back({Point(left, c.a, c.zb), Point(left, c.b, c.zb), Point(left, c.b, c.zt),
                                     Point(left, c.a, c.zt)});
            mesh.Face(SideNormal(left), std::move(loops));
            if (k < cuts.size())
                start = Bound{-1, cuts[k].b};
        }
    }

    // The base (atTop false) or top face, split by the cuts that reach it.
    void Flats(bool atTop)
    {
        Bound start{0, 0};
        for (size_t k = 0; k <= cuts.size(); ++k) {
            if (k < cuts.size() && !(atTop ? cuts[k].top : cuts[k].bottom))
                continue;
            const Bound stop = k < cuts.size() ? Bound{-1, cuts[k].a} : Bound{1, 0};
            mesh.Face({0, 0, atTop ? 1.0 : -1.0}, {{At_(false, start, atTop), At_(false, stop, atTop),
                                                    At_(true, stop, atTop), At_(true, start, atTop)}});
            if (k < cuts.size())
                start = Bound{-1, cuts[k].b};
        }
    }

    void Caps()
    {
        for (int e = 0; e < 2; ++e) {
            const API_Coord d = Sub(w.ends[e].left, w.ends[e].right);
            API_Coord normal{d.y, -d.x};
            const double len = Length(normal);
            if (!(len > 0))
                continue;
            normal = Scale(normal, 1.0 / len);
            if ((Dot(normal, f.u) < 0) != (e == 0))
                normal = Scale(normal, -1);
            mesh.Face({normal.x, normal.y, 0},
                      {{Corner(e, false, false), Corner(e, true, false), Corner(e, true, true), Corner(e, false, true)}});
        }
    }

    void Reveals()
    {
        for (const Cut& c : cuts) {
            if (!c.bottom)
                mesh.Face({0, 0, 1}, {{Point(false, c.a, c.zb), Point(false, c.b, c.zb), Point(true, c.b, c.zb),
                                       Point(true, c.a, c.zb)}});
            if (!c.top)
                mesh.Face({0, 0, -1}, {{Point(false, c.a, c.zt), Point(false, c.b, c.zt), Point(true, c.b, c.zt),
                                        Point(true, c.a, c.zt)}});
            mesh.Face({f.u.x, f.u.y, 0}, {{Point(false, c.a, c.zb), Point(false, c.a, c.zt), Point(true, c.a, c.zt),
                                           Point(true, c.a, c.zb)}});
            mesh.Face({-f.u.x, -f.u.y, 0}, {{Point(false, c.b, c.zb), Point(false, c.b, c.zt),
                                             Point(true, c.b, c.zt), Point(true, c.b, c.zb)}});
        }
    }

    const WallLayout& w;
    const WallFrame& f;
    API_Coord top[2][2];  // [end][right, left] corners at the top
    std::vector<Cut> cuts;
    MeshBuilder mesh;
};

}  // namespace

bool WallBody(const WallLayout& layout, MeshBody& body) { return WallMesher(layout).Build(body); }

}  // namespace sim::model
