#include "scenario/pictures/WallSides.hpp"

#include <cmath>

namespace scenario::pictures {

bool WallSides::Of(const API_WallType& wall, WallSides& sides)
{
    const double dx = wall.endC.x - wall.begC.x, dy = wall.endC.y - wall.begC.y;
    const double length = std::hypot(dx, dy);
    if (!(length > 0) || !std::isfinite(length) || !std::isfinite(wall.thickness) || !std::isfinite(wall.offset))
        return false;
    sides.beg = wall.begC;
    sides.end = wall.endC;
    sides.u = {dx / length, dy / length};
    sides.n = {-sides.u.y, sides.u.x};
    sides.length = length;
    // The modeller's band across the wall: side 1 at the offset, side 0 on the
    // other side of the reference line; flipping swaps which is left.
    if (wall.flipped) {
        sides.lo = -wall.offset;
        sides.hi = wall.thickness - wall.offset;
    } else {
        sides.lo = -(wall.thickness - wall.offset);
        sides.hi = wall.offset;
    }
    return true;
}

}  // namespace scenario::pictures
