// Walls in plan: each wall's frame, its junctions with the walls of its
// story, its ground plan after joint trimming (per height range where that
// differs) and its five relation lists.
//
// A wall's own coordinates: s along its reference line from begC (the arc
// length for a curved wall), t across it, to the left.
#pragma once

#include "ACAPI_WallRelations.h"
#include "Plan.hpp"
#include "Sweep.hpp"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace sim::model {

struct WallFrame {
    API_Guid guid{};
    short story = 0;
    bool flipped = false;
    API_Coord beg{}, end{};
    API_Coord u{}, n{};  // unit direction of the chord begC -> endC, and its left normal
    double chord = 0;    // |endC - begC|
    double thickness = 0;
    double lo = 0, hi = 0;  // lateral band at the base: right (lo) and left (hi) faces
    double z0 = 0, z1 = 0;
    // Lateral lean of the right and left faces per metre of height (0: vertical).
    double kRight = 0, kLeft = 0;
    // A curved wall's reference line is the arc of signed angle `arc`
    // (counter-clockwise positive) about `centre`; its faces are chords of
    // `pieces` equal parts of the arc.
    bool curved = false;
    double arc = 0;
    API_Coord centre{};
    double radius = 0;
    int pieces = 1;
    double length = 0;  // of the reference line: the chord, or the arc

    double Along(API_Coord p) const { return Dot(Sub(p, beg), u); }
    double Lateral(API_Coord p) const { return Dot(Sub(p, beg), n); }
    API_Coord Endpoint(int which) const { return which == 0 ? beg : end; }
    // The right (lo) or left (hi) face's lateral position at height z.
    double Lat(bool left, double z) const { return left ? hi + (z - z0) * kLeft : lo + (z - z0) * kRight; }
    // The lateral band the faces sweep over the wall's height.
    double LoEnv() const { return std::min(Lat(false, z0), Lat(false, z1)); }
    double HiEnv() const { return std::max(Lat(true, z0), Lat(true, z1)); }
    // s where a curved wall's faces bend (0 and length included); {0, length} for a straight wall.
    double Bend(int k) const { return k >= pieces ? length : length * k / pieces; }
    // The plan point of the wall's coordinates (s, t).
    API_Coord Map(double s, double t) const;
    // Unit direction of the reference line at s, and from the end `which` into the wall.
    API_Coord Tangent(double s) const;
    API_Coord Into(int which) const;
};

enum RelationList { kBeginList = 0, kEndList = 1, kRefLineList = 2, kSide0List = 3, kSide1List = 4 };

// The ground plan in the wall's own coordinates: bands across t, each with
// its spans along s, and their outline.
struct WallPlan {
    std::vector<sweep::Band> bands;
    std::vector<sweep::Polygon> polygons;
};

// The plan over one height range of the wall (absolute heights). Junctions
// trim a wall only where the walls share height, so a wall's plan may change
// with height: its body is then a stack of prisms.
struct WallTier {
    double z0, z1;
    WallPlan plan;
};

struct WallLayout {
    WallFrame frame;
    // From the base (frame.z0) up to the top (frame.z1), each tier starting
    // where the one below ends; neighbouring tiers have different plans.
    std::vector<WallTier> tiers;
    // The outline corners (s, t) of every tier's loops and their project
    // coordinates: one computed point for a corner that walls share.
    std::vector<std::pair<sweep::Pt, API_Coord>> corners;
    std::vector<API_ConnectedWallItem> lists[5];

    // The lowest tier that holds anything: the plan the relation record
    // outlines; null when the wall is trimmed away at every height.
    const WallTier* OutlineTier() const;
};

// The frame of a wall record; false when the wall cannot be modelled (zero
// length, thickness or height; non-finite numbers; a story the project does
// not have; longer than 1e11 m; a height lost to rounding; a curved wall
// needing more than 100,000 chords).
bool MakeFrame(const API_Guid& guid, WallFrame& frame);

// Layouts of the live, modellable walls of the story, keyed by GUID. With a
// focus wall, only the walls near enough to shape its layout are laid out
// (its own layout is the same; the others' may be incomplete), so that one
// wall's query costs what its neighbourhood costs, not the whole story's.
// `complete`, when given, tells whether every layout given is what the
// whole story gives (the focus's neighbourhood meets no further wall).
std::map<API_Guid, WallLayout> LayoutStory(short story, const API_Guid* focus = nullptr, bool* complete = nullptr);

// The layout of one wall (with its story resolved), kept while its story's
// model generation holds; null when it is not a live, modellable wall.
std::shared_ptr<const WallLayout> LayoutOf(const API_Guid& wall);
// The same, laid out now past what is kept.
std::shared_ptr<const WallLayout> LayOutFresh(const API_Guid& wall);

// The plan outline rings of the wall's outline tier (without the closing
// repeat), in the order the wall's switches ask for. A curved wall's ring is its four
// corners: its long sides are arcs, which a host keeps in an arc list that
// this record does not carry.
std::vector<std::vector<API_Coord>> OutlineRings(const WallLayout& layout);

}  // namespace sim::model
