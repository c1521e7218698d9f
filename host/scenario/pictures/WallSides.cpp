/*
 * Fills a WallSides from a wall record. The unit direction and its left normal come from the
 * reference line's chord, and the two side offsets come from the modeller's wall band.
 */
#include "scenario/pictures/WallSides.hpp"

#include "sim/WallOutline.hpp"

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
    const sim::Model::WallBand band = sim::Model::WallBandOf(wall);
    // Side A takes the band's right face and side B its left face.
    sides.lo = band.right;
    sides.hi = band.left;
    return true;
}

}  // namespace scenario::pictures
