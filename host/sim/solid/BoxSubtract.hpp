// A closed mesh minus an axis-aligned box.
#pragma once

#include "PolyMesh.hpp"

namespace sim::solid {

// The part of the closed mesh outside the box [lo, hi]: the mesh's faces cut
// by the box's planes and kept where they lie outside it (a face lying in a
// side of the box stays when it faces the box), closed by caps on the box's
// sides where the box cuts into the solid. The pieces of one input face are
// joined again into one face where they meet. The result may be empty or
// hold several shells.
PolyMesh SubtractBox(const PolyMesh& target, const API_Coord3D& lo, const API_Coord3D& hi);

}  // namespace sim::solid
