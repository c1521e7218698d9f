/*
 * Reads and edits the project's ModelPart: State reads it through Get, and the Model:: setters
 * write through Part. Mitre pairs are stored ordered, so SetMitre(a, b) and IsMitre(b, a) refer to
 * the same entry.
 */
#include "ModelState.hpp"

#include "sim/Stories.hpp"

namespace sim {

// Rows 1 0 0 0, 0 1 0 0, 0 0 1 0: no rotation and no translation.
API_Tranmat IdentityTranmat() { return API_Tranmat{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}}; }

namespace model {

const ModelPart& State() { return CurrentProject().Get<ModelPart>(); }

namespace {
ModelPart& Edit() { return CurrentProject().Part<ModelPart>(); }
}  // namespace

bool StoryLevel(short story, double& level) { return Stories::Level(story, level); }

namespace {
std::pair<API_Guid, API_Guid> Ordered(const API_Guid& a, const API_Guid& b)
{
    return b < a ? std::make_pair(b, a) : std::make_pair(a, b);
}
}  // namespace

bool IsMitre(const API_Guid& a, const API_Guid& b) { return State().mitres.count(Ordered(a, b)) != 0; }

}  // namespace model

namespace Model {

void SetOutlineOrder(const API_Guid& wall, OutlineOrder order) { model::Edit().outlineOrder[wall] = order; }

void SetOutlineExtraCorners(const API_Guid& wall, bool on)
{
    if (on)
        model::Edit().extraCorners.insert(wall);
    else
        model::Edit().extraCorners.erase(wall);
}

void SetMitre(const API_Guid& wallA, const API_Guid& wallB, bool on)
{
    auto key = model::Ordered(wallA, wallB);
    if (on)
        model::Edit().mitres.insert(key);
    else
        model::Edit().mitres.erase(key);
}

void OverrideRelationList(const API_Guid& wall, int list, const std::vector<API_Guid>& walls)
{
    // Only relation lists 0 to 4 can be overridden; other numbers are ignored without notice.
    if (list < 0 || list > 4)
        return;
    model::Edit().listOverrides[{wall, list}] = walls;
}

void SetBodyMatrix(const API_Guid& element, const API_Tranmat& tranmat) { model::Edit().matrices[element] = tranmat; }

void InjectBodies(const API_Guid& element, std::vector<MeshBody> bodies)
{
    model::Edit().injected[element] = std::move(bodies);
}

void ClearInjectedBodies(const API_Guid& element) { model::Edit().injected.erase(element); }

bool SetStoryLevel(short story, double level) { return Stories::SetLevel(story, level); }

}  // namespace Model
}  // namespace sim
