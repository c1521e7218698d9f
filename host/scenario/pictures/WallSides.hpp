// A wall's two long sides as the pictures name them, from its record and the
// modeller's rules (sim/Model.hpp): side A is the face right of the reference
// line (the first edge of the host's outline, which the tile command takes
// for side A), side B the face left of it, whether or not the wall is
// flipped.
#pragma once

#include "APIdefs_Elements.h"

namespace scenario::pictures {

struct WallSides {
    API_Coord beg{}, end{};
    API_Coord u{};      // unit direction of the reference line (its chord for a curved wall)
    API_Coord n{};      // u turned left
    double lo = 0;      // side A's distance along n at the base (negative: right)
    double hi = 0;      // side B's
    double length = 0;  // of the chord

    // False for a wall without a direction (zero or not finite length).
    static bool Of(const API_WallType& wall, WallSides& sides);

    API_Coord At(double along, double across) const
    {
        return {beg.x + u.x * along + n.x * across, beg.y + u.y * along + n.y * across};
    }
    // Out of the wall through side A or B.
    API_Coord Outward(bool sideA) const { return sideA ? API_Coord{-n.x, -n.y} : n; }
    // The face frame of a side, as the add-on's tiles have it: x from the end
    // of the reference line on the right of a viewer in front of the face
    // (the end point for side A, the begin point for B), growing to the
    // viewer's left.
    API_Coord FaceOrigin(bool sideA) const { return sideA ? end : beg; }
    API_Coord FaceAxis(bool sideA) const { return sideA ? API_Coord{-u.x, -u.y} : u; }
};

}  // namespace scenario::pictures
