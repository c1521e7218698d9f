// The modeller's bodies per element type.
#pragma once

#include "WallLayout.hpp"
#include "sim/Elements.hpp"
#include "sim/Model.hpp"

namespace sim::model {

// The wall's solid, trimmed at its junctions and cut by its openings; false
// when nothing is left to model.
bool WallBody(const WallLayout& layout, MeshBody& body);

// The slab's outline with its holes (arcs segmented) extruded from its top
// (story level + level) down by its thickness; false for a broken polygon or
// a story the project does not have.
bool SlabBody(const StoredElement& slab, MeshBody& body);

}  // namespace sim::model
