// Models and wall layouts kept until what they are built from changes. A
// model is built from the element, the walls of its story it may join, the
// openings they hold and the project parts that feed models; a wall's layout
// from the walls of its story and those parts. The host's change clock tells
// when any of that changed (changes::ModelGeneration), so what is kept is
// never stale and a project that does not change is not modelled twice.
#pragma once

#include "WallLayout.hpp"
#include "sim/Model.hpp"

#include <functional>
#include <memory>
#include <vector>

namespace sim::model {

using Bodies = std::shared_ptr<const std::vector<MeshBody>>;
using Layout = std::shared_ptr<const WallLayout>;

// The element's bodies: kept ones while their inputs stand, else those
// `build` makes now (and keeps).
Bodies KeptBodies(const API_Guid& element, const std::function<std::vector<MeshBody>()>& build);
// The same for a wall's layout (null: the wall has none).
Layout KeptLayout(const API_Guid& wall, const std::function<Layout()>& layOut);
// Keeps the wall's layout, laid out now with another wall's.
void KeepLayout(const API_Guid& wall, const Layout& layout);

// The element's model through the cache, and built afresh past it (its
// walls laid out afresh too, when `freshLayouts`).
Bodies ModelOf(const API_Guid& element);
std::vector<MeshBody> BuildFresh(const API_Guid& element, bool freshLayouts);

}  // namespace sim::model
