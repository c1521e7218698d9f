/*
 * Builds a Scene from the simulated project in one pass. The stories come first, so that each
 * element can be filed under its story. Then every live element is sorted by type, the openings
 * are matched against the walls already read, and the clicks come last. The Scene's lists hold
 * each item once, and each SceneStory holds indexes into those lists rather than copies. Tiles are
 * objects that TileHosts finds linked from a wall or slab by a tile flag. Anything on a story the
 * project lacks is dropped.
 */
#include "scenario/pictures/Scene.hpp"

#include "scenario/TileShape.hpp"
#include "sim/Elements.hpp"
#include "sim/Linking.hpp"
#include "sim/Stories.hpp"

#include <map>

namespace scenario::pictures {
namespace {

// Link flags as the add-on uses them.
constexpr UInt32 kSideATile = 2;
constexpr UInt32 kSideBTile = 3;
constexpr UInt32 kSlabTile = 4;

// The tile's outline rings placed in the project; none when it has no
// outline or stands on a story the project does not have.
std::vector<std::vector<API_Coord3D>> PlacedRings(const sim::StoredElement& tile, UInt32 flag)
{
    // The slab flag places the outline as a slab tile, and both side flags place it as a wall
    // tile. Side A and side B differ only in the flag kept on the SceneTile.
    const std::optional<TilePlacement> placement =
        TilePlacementOf(tile, flag == kSlabTile ? TileKind::Slab : TileKind::Wall);
    std::vector<std::vector<API_Coord3D>> rings;
    if (placement)
        for (const TileRing& ring : TileRingsOf(tile))
            rings.push_back(PlaceTileRing(ring, *placement));
    return rings;
}

bool IsOpening(API_ElemTypeID type) { return type == API_WindowID || type == API_DoorID || type == API_OpeningID; }

// The host (wall or slab, live or not) and flag of every object a host links
// to as its tile.
std::map<API_Guid, std::pair<API_Guid, UInt32>> TileHosts()
{
    std::map<API_Guid, std::pair<API_Guid, UInt32>> hosts;
    for (const sim::Linking::Link& link : sim::Linking::All()) {
        if (link.flags != kSideATile && link.flags != kSideBTile && link.flags != kSlabTile)
            continue;
        const sim::StoredElement* host = sim::Elements::FindAny(link.from);
        // A slab flag needs a slab host and a side flag needs a wall host. FindAny also finds
        // hosts that are not live, so a tile keeps its host even when that host is not drawn. A
        // later link to the same object overwrites the earlier entry.
        const API_ElemTypeID wanted = link.flags == kSlabTile ? API_SlabID : API_WallID;
        if (host != nullptr && sim::Elements::TypeOf(host->record) == wanted)
            hosts[link.to] = {link.from, link.flags};
    }
    return hosts;
}

}  // namespace

// A linear search. It returns 0 both for a missing story and for a story at level 0.
double Scene::Level(short story) const
{
    for (const SceneStory& s : stories)
        if (s.index == story)
            return s.level;
    return 0;
}

Scene ReadScene(const NameOf& nameOf, const StoryNameOf& storyName, std::vector<Click> clicks)
{
    Scene scene;
    std::map<short, std::size_t> storyAt;
    for (const API_StoryType& story : sim::Stories::All()) {
        // storyAt maps a story index to its position in scene.stories, so lookups work for
        // negative or non-contiguous indexes.
        storyAt[story.index] = scene.stories.size();
        scene.stories.push_back({story.index, storyName(story.index), story.level, {}, {}, {}, {}, {}});
    }
    auto storyOf = [&](short index) -> SceneStory* {
        auto it = storyAt.find(index);
        return it == storyAt.end() ? nullptr : &scene.stories[it->second];
    };

    const std::map<API_Guid, std::pair<API_Guid, UInt32>> tileHosts = TileHosts();
    std::map<API_Guid, short> wallStory;
    std::vector<std::pair<API_Guid, const sim::StoredElement*>> openings;
    for (const API_Guid& guid : sim::Elements::AllLive()) {
        const sim::StoredElement* e = sim::Elements::Find(guid);
        const API_ElemTypeID type = sim::Elements::TypeOf(e->record);
        SceneStory* story = storyOf(e->record.header.floorInd);
        if (story == nullptr)
            continue;
        if (type == API_WallID) {
            story->walls.push_back(scene.walls.size());
            scene.walls.push_back({guid, nameOf(guid), e->record.wall});
            wallStory[guid] = story->index;
        } else if (type == API_SlabID) {
            story->slabs.push_back(scene.slabs.size());
            scene.slabs.push_back({guid, nameOf(guid), story->index});
        } else if (IsOpening(type)) {
            openings.emplace_back(guid, e);
        } else if (auto tile = tileHosts.find(guid); tile != tileHosts.end() && type == API_ObjectID) {
            story->tiles.push_back(scene.tiles.size());
            scene.tiles.push_back({guid, nameOf(guid), tile->second.first, tile->second.second, story->index,
                                   PlacedRings(*e, tile->second.second)});
        }
    }
    // Openings after the walls, so that an opening made before its wall
    // (the project allows it) still finds it.
    for (const auto& [guid, e] : openings) {
        const API_OpeningBase& base = e->record.window.openingBase;
        auto owner = wallStory.find(base.owner);
        if (owner == wallStory.end())
            continue;
        // storyOf cannot give null here, because wallStory only holds indexes that storyOf found
        // above.
        storyOf(owner->second)->openings.push_back(scene.openings.size());
        scene.openings.push_back({guid, nameOf(guid), sim::Elements::TypeOf(e->record), base});
    }
    // Clicks for a story the project lacks are dropped. The rest are moved in and keep their
    // order.
    for (Click& click : clicks)
        if (SceneStory* story = storyOf(click.story)) {
            story->clicks.push_back(scene.clicks.size());
            scene.clicks.push_back(std::move(click));
        }
    return scene;
}

}  // namespace scenario::pictures
