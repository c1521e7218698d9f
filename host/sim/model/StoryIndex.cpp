#include "StoryIndex.hpp"

#include "../core/Changes.hpp"

#include "sim/Elements.hpp"
#include "sim/Sim.hpp"

#include <algorithm>
#include <map>
#include <utility>

namespace sim::model {
namespace {

bool IsOpening(API_ElemTypeID type) { return type == API_WindowID || type == API_DoorID || type == API_OpeningID; }

// Valid while the story's model generation holds: every change of a wall or
// opening of the story (an opening's change counts for its wall's story too)
// moves it on.
struct StoryEntry {
    UInt64 generation = 0;
    std::vector<API_Guid> walls;
    std::map<API_Guid, std::vector<API_Guid>> openings;  // by owner wall
};

std::map<short, StoryEntry>& Index()
{
    static auto* index = new std::map<short, StoryEntry>;
    return *index;
}

const bool registered = [] {
    RegisterResetHook([] { Index().clear(); });
    return true;
}();

using Serial = std::pair<UInt64, API_Guid>;

std::vector<API_Guid> InOrder(std::vector<Serial>& items)
{
    std::sort(items.begin(), items.end(), [](const Serial& a, const Serial& b) { return a.first < b.first; });
    std::vector<API_Guid> guids;
    guids.reserve(items.size());
    for (const Serial& item : items)
        guids.push_back(item.second);
    return guids;
}

const StoryEntry& Entry(short story)
{
    const UInt64 generation = changes::ModelGeneration(story);
    StoryEntry& entry = Index()[story];
    if (entry.generation == generation && generation != 0)
        return entry;
    std::vector<Serial> walls;
    std::map<API_Guid, std::vector<Serial>> openings;
    const auto& elements = Elements::Store().elements;
    for (const auto& [guid, e] : elements) {
        if (e.deleted)
            continue;
        const API_ElemTypeID type = Elements::TypeOf(e.record);
        if (type == API_WallID) {
            if (e.record.header.floorInd == story)
                walls.emplace_back(e.creationSerial, guid);
        } else if (IsOpening(type)) {
            // The same layout for all three opening types.
            const API_Guid& owner = e.record.window.openingBase.owner;
            auto wall = elements.find(owner);
            if (wall != elements.end() && wall->second.record.header.floorInd == story)
                openings[owner].emplace_back(e.creationSerial, guid);
        }
    }
    entry = StoryEntry{};
    entry.generation = generation;
    entry.walls = InOrder(walls);
    for (auto& [owner, items] : openings)
        entry.openings[owner] = InOrder(items);
    return entry;
}

}  // namespace

std::vector<API_Guid> StoryWalls(short story) { return Entry(story).walls; }

std::vector<API_Guid> WallOpenings(short story, const API_Guid& wall)
{
    const StoryEntry& entry = Entry(story);
    auto it = entry.openings.find(wall);
    return it == entry.openings.end() ? std::vector<API_Guid>{} : it->second;
}

}  // namespace sim::model
