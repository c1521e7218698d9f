// The modeller's per-project switches (undo restores them with the project).
#pragma once

#include "sim/Model.hpp"
#include "sim/Project.hpp"

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace sim::model {

struct ModelPart : CopyablePart<ModelPart> {
    std::map<API_Guid, Model::OutlineOrder> outlineOrder;
    std::set<API_Guid> extraCorners;
    std::set<std::pair<API_Guid, API_Guid>> mitres;  // ordered pair, smaller GUID first
    std::map<std::pair<API_Guid, int>, std::vector<API_Guid>> listOverrides;
    std::map<API_Guid, API_Tranmat> matrices;
    std::map<API_Guid, std::vector<MeshBody>> injected;
};

const ModelPart& State();
// The level of one of the project's stories; false when it has no such story.
bool StoryLevel(short story, double& level);
bool IsMitre(const API_Guid& a, const API_Guid& b);

}  // namespace sim::model
