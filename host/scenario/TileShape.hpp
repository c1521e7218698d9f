// A tile object's outline: the rings its `zp_coords` rows hold, and those
// rings placed in the project, so that output and pictures need not know the
// row layout.
#pragma once

#include "APIdefs_Base.h"
#include "sim/Elements.hpp"

#include <optional>
#include <vector>

namespace scenario {

// One ring in the tile's own frame (metres), its closing point not repeated.
using TileRing = std::vector<API_Coord>;

// Rows of (flag, x, y), one after another. A row of flag -1 ends a ring (its
// point, the ring's first, is not kept); any other row is a vertex. A ring
// whose last vertex equals its first (the wall faces' closing repeat) loses
// that last vertex. A ring end with no vertex before it gives no ring;
// vertices after the last ring end form a ring of their own; values short of
// a whole row are ignored.
std::vector<TileRing> SplitTileRings(const std::vector<double>& values);

// The rings of the tile's first `zp_coords` parameter; none when it has no
// such parameter or its rows are not three wide.
std::vector<TileRing> TileRingsOf(const sim::StoredElement& tile);

enum class TileKind {
    Wall,  // outline upright: x along the tile's angle, y up
    Slab,  // outline horizontal, turned by the tile's angle
};

struct TilePlacement {
    TileKind kind = TileKind::Wall;
    API_Coord position{};  // the object's position
    double angle = 0;      // the object's angle, radians
    double z = 0;          // the story's level plus the object's level
};

// The object record's placement; none when the project has no story of the
// tile's story index.
std::optional<TilePlacement> TilePlacementOf(const sim::StoredElement& tile, TileKind kind);

// The ring's points in project coordinates. Wall: (x, y) goes to
// position + x (cos angle, sin angle) at height z + y. Slab: (x, y) turned by
// the angle about the origin, moved by the position, at height z. An angle
// within 1e-12 of a multiple of a quarter turn counts as that multiple.
std::vector<API_Coord3D> PlaceTileRing(const TileRing& ring, const TilePlacement& placement);

}  // namespace scenario
