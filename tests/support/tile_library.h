// The tile library parts as the host loads them, built from the add-on's tile
// parameter set, for tests that register them in code.
#pragma once

#include "sim/Library.hpp"

#include <string>

namespace testsupport {

// The tile parameters with their declared types and defaults.
sim::StoredParams TileParameters();
// The wall-tile and slab-tile parts under their unique IDs.
sim::Library::PartSpec WallTilePart();
sim::Library::PartSpec SlabTilePart();
// A part that is not a tile, for the user to choose by mistake.
sim::Library::PartSpec OtherPart();
constexpr const char* kOtherPartId = "{0B5E1C2A-7F3D-4E28-9A61-2C4D8E0F1A3B}-{00000000-0000-0000-0000-000000000000}";

}  // namespace testsupport
