// Models kept until what they are built from changes. A model is built from
// the element, the walls of its story it may join, the openings they hold and
// the project parts that feed models; the host's change clock tells when any
// of that changed (changes::ModelGeneration), so a kept model is never stale
// and a project that does not change is not modelled twice.
#pragma once

#include "sim/Model.hpp"

#include <functional>
#include <memory>
#include <vector>

namespace sim::model {

using Bodies = std::shared_ptr<const std::vector<MeshBody>>;

// The element's bodies: kept ones while their inputs stand, else those
// `build` makes now (and keeps).
Bodies KeptBodies(const API_Guid& element, const std::function<std::vector<MeshBody>()>& build);

// The element's model through the cache, and built afresh past it.
Bodies ModelOf(const API_Guid& element);
std::vector<MeshBody> BuildFresh(const API_Guid& element);

}  // namespace sim::model
