#include "KeptModels.hpp"

#include "../core/Changes.hpp"

#include "sim/Elements.hpp"
#include "sim/ModelCache.hpp"
#include "sim/Sim.hpp"

#include <map>

namespace sim::model {
namespace {

struct Kept {
    short story = 0;
    UInt64 generation = 0;
    Bodies bodies;
};

// Models of deleted or long-gone elements are dropped all at once past this.
constexpr std::size_t kMaxKept = 100000;

struct Cache {
    bool enabled = true;
    std::map<API_Guid, Kept> kept;
    ModelCache::Counts counts;
};

Cache& C()
{
    static Cache* cache = new Cache;
    return *cache;
}

const bool registered = [] {
    RegisterResetHook([] { C() = Cache(); });
    return true;
}();

}  // namespace

Bodies KeptBodies(const API_Guid& element, const std::function<std::vector<MeshBody>()>& build)
{
    Cache& cache = C();
    const StoredElement* e = Elements::FindAny(element);
    if (!cache.enabled || e == nullptr) {
        // Without an element (a model a test injected for any GUID) there is nothing to key it on.
        ++cache.counts.built;
        return std::make_shared<const std::vector<MeshBody>>(build());
    }
    const short story = e->record.header.floorInd;
    const UInt64 generation = changes::ModelGeneration(story);
    auto it = cache.kept.find(element);
    if (it != cache.kept.end() && it->second.story == story && it->second.generation == generation) {
        ++cache.counts.kept;
        return it->second.bodies;
    }
    ++cache.counts.built;
    Bodies bodies = std::make_shared<const std::vector<MeshBody>>(build());
    if (cache.kept.size() >= kMaxKept)
        cache.kept.clear();
    cache.kept[element] = Kept{story, generation, bodies};
    return bodies;
}

}  // namespace sim::model

namespace sim::ModelCache {

std::vector<MeshBody> BuildFresh(const API_Guid& element) { return model::BuildFresh(element); }

Counts Taken() { return model::C().counts; }

void SetEnabled(bool on)
{
    model::C().enabled = on;
    if (!on)
        model::C().kept.clear();
}

}  // namespace sim::ModelCache
