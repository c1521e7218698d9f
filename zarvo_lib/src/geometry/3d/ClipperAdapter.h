// The one place that talks to the Clipper library (ClipperLib).
#pragma once

#include "geometry/3d/PolyClipper.h"

namespace zarvo_clipper {

enum class Operation { Union, Difference };

// Runs one operation with the non-zero fill rule on closed paths (one path
// list per polygon) and turns the polygon tree back into polygons of closed
// loops (y = 0; only the tree's first two levels). False, with an empty
// result, when the engine refuses a coordinate as out of its range.
bool Run(Operation op, const std::vector<ZV_IntPaths>& subjects, const std::vector<ZV_IntPaths>& clips,
         ZV_ClipPolygons& result);

}  // namespace zarvo_clipper
