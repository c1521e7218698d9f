// The plan outline of a wall as the host's wall relation query gives it, read
// without the query (no journal entry, no host memory), for pictures of the
// project.
#pragma once

#include "APIdefs_Elements.h"

#include <vector>

namespace sim::Model {

// The wall's outline rings in plan (metres, project coordinates), without the
// closing repeat, in the order and with the corners the relation query gives:
// begin-right, end-right, end-left, begin-left for a plain wall (see
// OutlineOrder in sim/Model.hpp). Empty for anything that is not a live wall
// the modeller can lay out.
std::vector<std::vector<API_Coord>> WallOutline(const API_Guid& wall);

// Where the wall's two long faces stand across its reference line at the
// base, as distances along the line's left normal: side 1 at the offset, side
// 0 beyond the line from it; flipping swaps which of them is left. `right` is
// the right-hand face's (negative unless the offset puts it left), `left` the
// left-hand face's.
struct WallBand {
    double right = 0, left = 0;
};
WallBand WallBandOf(const API_WallType& wall);

}  // namespace sim::Model
