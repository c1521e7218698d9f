#include "WallLayout.hpp"

#include "ModelState.hpp"
#include "sim/Elements.hpp"

#include <cmath>

namespace sim::model {
namespace {

constexpr double kMeetTol = 1e-5;      // ends this close meet
constexpr double kParallelSin = 1e-9;  // sine of the angle below which walls run in line
constexpr double kHalfPi = 1.57079632679489661923;

// The lean of a face per metre of height for a slant angle measured inside
// the wall from the base; out-of-range angles (a zeroed record) count as vertical.
double Lean(double slant)
{
    if (!std::isfinite(slant) || slant <= 1e-6 || slant >= 2 * kHalfPi - 1e-6 || slant == kHalfPi)
        return 0.0;
    return std::cos(slant) / std::sin(slant);
}

bool Parallel(const WallFrame& a, const WallFrame& b) { return std::fabs(Cross(a.u, b.u)) < kParallelSin; }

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
    const bool side0 = leftFace == f.flipped;
    return side0 ? kSide0List : kSide1List;
}

// Butt joint: the earlier wall a runs through to b's outer face, b stops at a's inner face.
void Butt(WallLayout& a, int ea, WallLayout& b, int eb)
{
    const WallFrame& fa = a.frame;
    const WallFrame& fb = b.frame;
    const API_Coord intoA = ea == 0 ? fa.u : Scale(fa.u, -1);
    const API_Coord intoB = eb == 0 ? fb.u : Scale(fb.u, -1);
    const bool aInnerLeft = Dot(intoB, fa.n) > 0;
    const bool bOuterLeft = !(Dot(intoA, fb.n) > 0);
    const Line aInner = fa.Side(aInnerLeft), aOuter = fa.Side(!aInnerLeft);
    const Line bOuter = fb.Side(bOuterLeft), bInner = fb.Side(!bOuterLeft);

    API_Coord shared{}, aOuterCorner{}, bInnerCorner{};
    if (!Intersect(aInner, bOuter, shared) || !Intersect(aOuter, bOuter, aOuterCorner) ||
        !Intersect(bInner, aInner, bInnerCorner))
        return;
    WallEnd& endA = a.ends[ea];
    (aInnerLeft ? endA.left : endA.right) = shared;
    (aInnerLeft ? endA.right : endA.left) = aOuterCorner;
    endA.trimmed = true;
    WallEnd& endB = b.ends[eb];
    (bOuterLeft ? endB.left : endB.right) = shared;
    (bOuterLeft ? endB.right : endB.left) = bInnerCorner;
    endB.trimmed = true;
}

// Mitre: both ends cut on the line through the inner and the outer face crossings.
void Mitre(WallLayout& a, int ea, WallLayout& b, int eb)
{
    const WallFrame& fa = a.frame;
    const WallFrame& fb = b.frame;
    const API_Coord intoA = ea == 0 ? fa.u : Scale(fa.u, -1);
    const API_Coord intoB = eb == 0 ? fb.u : Scale(fb.u, -1);
    const bool aInnerLeft = Dot(intoB, fa.n) > 0;
    const bool bInnerLeft = Dot(intoA, fb.n) > 0;
    API_Coord inner{}, outer{};
    if (!Intersect(fa.Side(aInnerLeft), fb.Side(bInnerLeft), inner) ||
        !Intersect(fa.Side(!aInnerLeft), fb.Side(!bInnerLeft), outer))
        return;
    WallEnd& endA = a.ends[ea];
    (aInnerLeft ? endA.left : endA.right) = inner;
    (aInnerLeft ? endA.right : endA.left) = outer;
    endA.trimmed = true;
    WallEnd& endB = b.ends[eb];
    (bInnerLeft ? endB.left : endB.right) = inner;
    (bInnerLeft ? endB.right : endB.left) = outer;
    endB.trimmed = true;
}

// Ends of the two walls that meet end to end; true when any did.
bool EndToEnd(WallLayout& a, WallLayout& b, bool met[2][2])
{
    bool any = false;
    for (int ea = 0; ea < 2; ++ea)
        for (int eb = 0; eb < 2; ++eb) {
            if (Length(Sub(a.frame.Endpoint(ea), b.frame.Endpoint(eb))) > kMeetTol)
                continue;
            met[0][ea] = met[1][eb] = true;
            any = true;
            const bool inLine = Parallel(a.frame, b.frame);
            const bool mitre = !inLine && IsMitre(a.frame.guid, b.frame.guid);
            const API_WallJunctionKind kind =
                inLine ? API_WallJunction_InLine : mitre ? API_WallJunction_Mitre : API_WallJunction_Butt;
            List(a, ea == 0 ? kBeginList : kEndList, b.frame.guid, kind);
            List(b, eb == 0 ? kBeginList : kEndList, a.frame.guid, kind);
            if (inLine || a.ends[ea].trimmed || b.ends[eb].trimmed)
                continue;
            if (mitre)
                Mitre(a, ea, b, eb);
            else
                Butt(a, ea, b, eb);
        }
    return any;
}

// The end `en` of wall n butting into wall w along its length; true when it does.
bool TJunction(WallLayout& n, int en, WallLayout& w)
{
    const WallFrame& fn = n.frame;
    const WallFrame& fw = w.frame;
    if (Parallel(fn, fw))
        return false;
    const API_Coord p = fn.Endpoint(en);
    const double s = fw.Along(p), lat = fw.Lateral(p);
    if (!(s > kMeetTol && s < fw.length - kMeetTol && lat >= fw.lo - kMeetTol && lat <= fw.hi + kMeetTol))
        return false;
    const API_Coord intoN = en == 0 ? fn.u : Scale(fn.u, -1);
    const bool fromLeft = Dot(intoN, fw.n) > 0;
    // Listed once: along the reference line when it ends on it, else by the face it comes from.
    List(w, std::fabs(lat) <= kMeetTol ? int(kRefLineList) : SideList(fw, fromLeft), fn.guid, API_WallJunction_T);
    List(n, en == 0 ? kBeginList : kEndList, fw.guid, API_WallJunction_T);
    if (n.ends[en].trimmed)
        return true;
    const Line face = fw.Side(fromLeft);
    API_Coord right{}, left{};
    if (Intersect(fn.Side(false), face, right) && Intersect(fn.Side(true), face, left)) {
        n.ends[en].right = right;
        n.ends[en].left = left;
        n.ends[en].trimmed = true;
    }
    return true;
}

void Crossing(WallLayout& a, WallLayout& b)
{
    const WallFrame& fa = a.frame;
    const WallFrame& fb = b.frame;
    if (Parallel(fa, fb))
        return;
    API_Coord x{};
    if (!Intersect(Line{fa.beg, fa.u}, Line{fb.beg, fb.u}, x))
        return;
    const double sa = fa.Along(x), sb = fb.Along(x);
    if (sa > kMeetTol && sa < fa.length - kMeetTol && sb > kMeetTol && sb < fb.length - kMeetTol) {
        List(a, kRefLineList, fb.guid, API_WallJunction_Cross);
        List(b, kRefLineList, fa.guid, API_WallJunction_Cross);
    }
}

void FreeEnds(WallLayout& w)
{
    const WallFrame& f = w.frame;
    for (int e = 0; e < 2; ++e) {
        if (w.ends[e].trimmed)
            continue;
        const API_Coord p = f.Endpoint(e);
        w.ends[e].right = Add(p, Scale(f.n, f.lo));
        w.ends[e].left = Add(p, Scale(f.n, f.hi));
    }
}

}  // namespace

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
    f.length = Length(d);
    if (!Finite(w.begC) || !Finite(w.endC) || !std::isfinite(f.length) || f.length < kMeetTol)
        return false;
    if (!std::isfinite(w.thickness) || !std::isfinite(w.offset) || !std::isfinite(w.height) ||
        !std::isfinite(w.bottomOffset) || w.thickness <= 0 || w.height <= 0)
        return false;
    f.u = Scale(d, 1.0 / f.length);
    f.n = Left(f.u);
    if (w.flipped) {
        f.lo = -w.offset;
        f.hi = w.thickness - w.offset;
    } else {
        f.lo = -(w.thickness - w.offset);
        f.hi = w.offset;
    }
    double storyLevel = 0;
    if (!StoryLevel(w.head.floorInd, storyLevel))
        return false;  // a story the project does not have
    f.z0 = storyLevel + w.bottomOffset;
    f.z1 = f.z0 + w.height;
    // Side 0 takes slantAlpha, side 1 slantBeta; an inward lean narrows the wall upwards.
    const double lean0 = Lean(w.slantAlpha), lean1 = Lean(w.slantBeta);
    const double leanRight = w.flipped ? lean1 : lean0;
    const double leanLeft = w.flipped ? lean0 : lean1;
    f.kRight = leanRight;
    f.kLeft = -leanLeft;
    const double topWidth = (f.hi + f.kLeft * w.height) - (f.lo + f.kRight * w.height);
    if (!(topWidth > 1e-6)) {
        // Faces that would cross below the top: the wall is modelled upright.
        f.kRight = 0;
        f.kLeft = 0;
    }
    return true;
}

std::map<API_Guid, WallLayout> LayoutStory(short story)
{
    std::vector<API_Guid> order;
    std::map<API_Guid, WallLayout> walls;
    for (const API_Guid& guid : Elements::AllLive()) {
        WallLayout layout;
        if (!MakeFrame(guid, layout.frame) || layout.frame.story != story)
            continue;
        order.push_back(guid);
        walls[guid] = layout;
    }
    for (size_t i = 0; i < order.size(); ++i)
        for (size_t j = i + 1; j < order.size(); ++j) {
            WallLayout& a = walls[order[i]];
            WallLayout& b = walls[order[j]];
            bool met[2][2] = {{false, false}, {false, false}};
            bool joined = EndToEnd(a, b, met);
            for (int e = 0; e < 2; ++e) {
                if (!met[1][e])
                    joined = TJunction(b, e, a) || joined;
                if (!met[0][e])
                    joined = TJunction(a, e, b) || joined;
            }
            if (!joined)
                Crossing(a, b);
        }
    for (auto& item : walls)
        FreeEnds(item.second);
    return walls;
}

bool LayoutOf(const API_Guid& wall, WallLayout& layout)
{
    WallFrame frame;
    if (!MakeFrame(wall, frame))
        return false;
    auto story = LayoutStory(frame.story);
    auto it = story.find(wall);
    if (it == story.end())
        return false;
    layout = it->second;
    return true;
}

std::vector<API_Coord> OutlineRing(const WallLayout& w)
{
    const ModelPart& state = State();
    const WallEnd& b = w.ends[0];
    const WallEnd& e = w.ends[1];
    const bool extra = state.extraCorners.count(w.frame.guid) != 0;
    const API_Coord midRight = Scale(Add(b.right, e.right), 0.5);
    const API_Coord midLeft = Scale(Add(b.left, e.left), 0.5);
    std::vector<API_Coord> ring;
    auto it = state.outlineOrder.find(w.frame.guid);
    const bool reversed = it != state.outlineOrder.end() && it->second == Model::OutlineOrder::Reversed;
    if (!reversed) {
        ring = {b.right, e.right, e.left, b.left};
        if (extra)
            ring = {b.right, midRight, e.right, e.left, midLeft, b.left};
    } else {
        ring = {b.right, b.left, e.left, e.right};
        if (extra)
            ring = {b.right, b.left, midLeft, e.left, e.right, midRight};
    }
    return ring;
}

}  // namespace sim::model
