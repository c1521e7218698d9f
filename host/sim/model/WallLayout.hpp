// Walls in plan: each wall's frame, its junctions with the walls of its story,
// the trimmed end corners and the five relation lists.
#pragma once

#include "ACAPI_WallRelations.h"
#include "Plan.hpp"

#include <map>
#include <vector>

namespace sim::model {

struct WallFrame {
    API_Guid guid{};
    short story = 0;
    bool flipped = false;
    API_Coord beg{}, end{};
    API_Coord u{}, n{};   // unit direction, and its left normal
    double length = 0;
    double lo = 0, hi = 0;  // lateral band at the base: right (lo) and left (hi) faces
    double z0 = 0, z1 = 0;
    // Lateral lean of the right and left faces per metre of height (0: vertical).
    double kRight = 0, kLeft = 0;

    double Along(API_Coord p) const { return Dot(Sub(p, beg), u); }
    double Lateral(API_Coord p) const { return Dot(Sub(p, beg), n); }
    Line Side(bool left) const { return Line{Add(beg, Scale(n, left ? hi : lo)), u}; }
    API_Coord Endpoint(int which) const { return which == 0 ? beg : end; }
};

// One end of a wall in plan: its corners on the right (lo) and left (hi) faces.
struct WallEnd {
    bool trimmed = false;
    API_Coord right{}, left{};
};

enum RelationList { kBeginList = 0, kEndList = 1, kRefLineList = 2, kSide0List = 3, kSide1List = 4 };

struct WallLayout {
    WallFrame frame;
    WallEnd ends[2];  // 0 begin, 1 end
    std::vector<API_ConnectedWallItem> lists[5];
};

// The frame of a wall record; false when the wall cannot be modelled (zero
// length, thickness or height; non-finite numbers; a story the project does
// not have).
bool MakeFrame(const API_Guid& guid, WallFrame& frame);

// Layouts of the live, modellable walls of the story, keyed by GUID.
std::map<API_Guid, WallLayout> LayoutStory(short story);

// The layout of one wall (with its story resolved); false when it is not a
// live, modellable wall.
bool LayoutOf(const API_Guid& wall, WallLayout& layout);

// The plan outline ring of the wall (without the closing repeat), in the
// order the wall's switches ask for.
std::vector<API_Coord> OutlineRing(const WallLayout& layout);

}  // namespace sim::model
