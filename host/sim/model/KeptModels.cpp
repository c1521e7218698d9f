/*
 * Keeps built mesh bodies and wall layouts per element, so they are rebuilt only after the
 * element's story changes. An entry is reused while both its story and that story's model
 * generation still match; otherwise the build function runs and its result is stored. Counters
 * record how often values were made and how often they were served. Switching the cache off
 * empties it.
 */
#include "KeptModels.hpp"

#include "../core/Changes.hpp"

#include "sim/Elements.hpp"
#include "sim/ModelCache.hpp"
#include "sim/Sim.hpp"

#include <unordered_map>

namespace sim::model {
namespace {

template <typename T>
struct Kept {
    short story = 0;
    UInt64 generation = 0;
    std::shared_ptr<const T> value;
};

// What is kept of deleted or long-gone elements is dropped all at once past this.
constexpr std::size_t kMaxKept = 100000;

// The single cache for the process, reset along with the host by the hook below.
struct Cache {
    bool enabled = true;
    std::unordered_map<API_Guid, Kept<std::vector<MeshBody>>, GuidHash> bodies;
    std::unordered_map<API_Guid, Kept<WallLayout>, GuidHash> layouts;
    ModelCache::Counts counts;
};

Cache& C()
{
    // Never destroyed, so it stays valid while other static objects are torn down.
    static Cache* cache = new Cache;
    return *cache;
}

const bool registered = [] {
    RegisterResetHook([] { C() = Cache(); });
    return true;
}();

// The kept value while the generation of the element's story holds, else
// the one `make` gives now (counted in `made`), kept.
template <typename T>
void Store(std::unordered_map<API_Guid, Kept<T>, GuidHash>& kept, const API_Guid& element, short story,
           UInt64 generation, std::shared_ptr<const T> value)
{
    // Reaching the limit clears the whole map, not just the oldest entries, before the new value
    // is stored.
    if (kept.size() >= kMaxKept)
        kept.clear();
    kept[element] = Kept<T>{story, generation, std::move(value)};
}

template <typename T, typename Make>
std::shared_ptr<const T> Keep(std::unordered_map<API_Guid, Kept<T>, GuidHash>& kept, const API_Guid& element, std::size_t& made,
                              std::size_t& served, const Make& make)
{
    const StoredElement* e = Elements::FindAny(element);
    // While the cache is disabled, every call builds anew and stores nothing, and each build still
    // counts as made.
    if (!C().enabled || e == nullptr) {
        // Without an element (a model a test injected for any GUID) there is nothing to key it on.
        ++made;
        return make();
    }
    // The element's current story picks the generation. An element moved to another story misses
    // its entry even when that generation is unchanged.
    const short story = e->record.header.floorInd;
    const UInt64 generation = changes::ModelGeneration(story);
    auto it = kept.find(element);
    if (it != kept.end() && it->second.story == story && it->second.generation == generation) {
        ++served;
        return it->second.value;
    }
    ++made;
    std::shared_ptr<const T> value = make();
    Store(kept, element, story, generation, value);
    return value;
}

}  // namespace

Bodies KeptBodies(const API_Guid& element, const std::function<std::vector<MeshBody>()>& build)
{
    Cache& cache = C();
    // Bodies count into built and kept, layouts into laidOut and layoutsKept.
    return Keep(cache.bodies, element, cache.counts.built, cache.counts.kept,
                [&build] { return std::make_shared<const std::vector<MeshBody>>(build()); });
}

Layout KeptLayout(const API_Guid& wall, const std::function<Layout()>& layOut)
{
    Cache& cache = C();
    return Keep(cache.layouts, wall, cache.counts.laidOut, cache.counts.layoutsKept, layOut);
}

void KeepLayout(const API_Guid& wall, const Layout& layout)
{
    // Stores a layout made elsewhere and counts nothing. Like Keep, it needs the cache enabled and
    // the element known.
    const StoredElement* e = Elements::FindAny(wall);
    if (!C().enabled || e == nullptr)
        return;
    const short story = e->record.header.floorInd;
    Store(C().layouts, wall, story, changes::ModelGeneration(story), layout);
}

}  // namespace sim::model

namespace sim::ModelCache {

std::vector<MeshBody> BuildFresh(const API_Guid& element) { return model::BuildFresh(element, true); }

// Returns a snapshot of the counters, which grow until a reset.
Counts Taken() { return model::C().counts; }

void SetEnabled(bool on)
{
    model::C().enabled = on;
    // Turning the cache off drops every kept value; the counters stay.
    if (!on) {
        model::C().bodies.clear();
        model::C().layouts.clear();
    }
}

}  // namespace sim::ModelCache
