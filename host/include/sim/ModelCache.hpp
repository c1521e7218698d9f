// The simulated host keeps every element's 3D model, and every wall's layout
// (its joints, outline and relation lists), until the element, a wall of its
// story or an opening they hold, or a setting the modeller reads changes. Tests check a kept model against one built afresh; benchmarks
// switch the cache off to show what it saves.
#pragma once

#include "sim/Model.hpp"

#include <cstddef>
#include <vector>

namespace sim::ModelCache {

// The element's model built now, past the cache (its layout made afresh too).
std::vector<MeshBody> BuildFresh(const API_Guid& element);

struct Counts {
    std::size_t built = 0;  // models built (also with the cache off)
    std::size_t kept = 0;   // queries served by a kept model
    std::size_t laidOut = 0;      // wall layouts made (also with the cache off)
    std::size_t layoutsKept = 0;  // queries served by a kept layout
};
Counts Taken();

// On by default and after a reset.
void SetEnabled(bool on);

}  // namespace sim::ModelCache
