/*
 * Keeps, per story, a plan grid of wall boxes and a list of openings per owner wall, updated from
 * the change log so queries need not scan every element. Current applies the GUIDs touched since
 * the last call, or rebuilds everything when the log was lost or nothing has been built. Update
 * first removes an element by what Placed recorded and then files it again as it stands.
 * StoryWalls, WallsNear and WallOpenings each call Current first and return walls and openings in
 * creation order.
 */
#include "StoryIndex.hpp"

#include "../core/Changes.hpp"
#include "Plan.hpp"

#include "sim/Elements.hpp"
#include "sim/Sim.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace sim::model {

// A plan box holding everything the wall can reach: its end points widened by thickness, offset
// and the lean of slanted faces, plus 1e-3. Example: a vertical wall from (0,0) to (4,0) that is
// 0.3 thick with no offset gives about (-0.301, -0.301) to (4.301, 0.301). Curved and non-finite
// walls reach everywhere.
Reach ReachOf(const API_WallType& w)
{
    constexpr Reach kEverywhere{-HUGE_VAL, -HUGE_VAL, HUGE_VAL, HUGE_VAL};
    const double lean = std::fabs(w.height) * (std::fabs(1 / std::tan(w.slantAlpha)) + std::fabs(1 / std::tan(w.slantBeta)));
    const double grow = std::fabs(w.thickness) + std::fabs(w.offset) + lean + 1e-3;
    if (std::fabs(w.angle) > 1e-9 || !std::isfinite(grow) || !Finite(w.begC) || !Finite(w.endC))
        return kEverywhere;
    return {std::min(w.begC.x, w.endC.x) - grow, std::min(w.begC.y, w.endC.y) - grow,
            std::max(w.begC.x, w.endC.x) + grow, std::max(w.begC.y, w.endC.y) + grow};
}

namespace {

bool IsOpening(API_ElemTypeID type) { return type == API_WindowID || type == API_DoorID || type == API_OpeningID; }

// Grid cells of kCell metres; a box over more than kMaxCells cells (a long,
// curved or odd wall) is listed apart and tried against every query.
constexpr double kCell = 2.0;
constexpr double kMaxCells = 64;
// Coordinates at or beyond 1e9, and non-numbers, keep a box out of the grid.
constexpr double kGridLimit = 1e9;  // cell numbers stay well inside 32 bits

using Cell = std::pair<long long, long long>;
struct CellHash {
    // Mixes both cell numbers so that cells in the same row or column spread over different
    // buckets.
    std::size_t operator()(const Cell& c) const { return std::hash<long long>()(c.first * 1000003LL ^ c.second); }
};

// The cells the box covers; false when it is listed apart.
bool CellsOf(const Reach& r, long long& cx0, long long& cy0, long long& cx1, long long& cy1)
{
    for (double v : {r.x0, r.y0, r.x1, r.y1})
        if (!(std::fabs(v) < kGridLimit))
            return false;
    cx0 = (long long)std::floor(r.x0 / kCell);
    cy0 = (long long)std::floor(r.y0 / kCell);
    cx1 = (long long)std::floor(r.x1 / kCell);
    cy1 = (long long)std::floor(r.y1 / kCell);
    // Example: the box (-0.301, -0.301) to (4.301, 0.301) covers x cells -1 to 2 and y cells -1 to
    // 0, which is 8 cells and fits the grid.
    return double(cx1 - cx0 + 1) * double(cy1 - cy0 + 1) <= kMaxCells;
}

struct WallEntry {
    UInt64 serial;
    Reach reach;
};

struct StoryWallsIndex {
    // Serials are unique per element, so iterating this map gives the story's walls in creation
    // order.
    std::map<UInt64, API_Guid> order;  // creation order
    std::unordered_map<API_Guid, WallEntry, GuidHash> walls;
    std::unordered_map<Cell, std::vector<API_Guid>, CellHash> grid;
    std::set<API_Guid> apart;  // boxes too large for the grid
};

// Where an element stands in the index, to take it out when it changes.
struct Placed {
    bool wall = false;
    short story = 0;       // a wall's
    API_Guid owner{};      // an opening's
    UInt64 serial = 0;
};

// A flag for whether the index has been filled, where each element was filed, and per-story wall
// data and openings by owner.
struct Index {
    bool built = false;
    std::unordered_map<API_Guid, Placed, GuidHash> placed;
    std::map<short, StoryWallsIndex> stories;
    std::unordered_map<API_Guid, std::map<UInt64, API_Guid>, GuidHash> openings;  // by owner wall, in creation order
};

// Never deleted, so it stays usable during static destruction; the reset hook empties it.
Index& I()
{
    static auto* index = new Index;
    return *index;
}

const bool registered = [] {
    RegisterResetHook([] { I() = Index(); });
    return true;
}();

// Visits nothing for a box kept apart; callers must handle such boxes themselves.
template <typename F>
void ForCells(const Reach& r, F&& f)
{
    long long cx0, cy0, cx1, cy1;
    if (!CellsOf(r, cx0, cy0, cx1, cy1))
        return;
    for (long long x = cx0; x <= cx1; ++x)
        for (long long y = cy0; y <= cy1; ++y)
            f(Cell{x, y});
}

void Remove(Index& index, const API_Guid& guid)
{
    auto it = index.placed.find(guid);
    if (it == index.placed.end())
        return;
    const Placed& p = it->second;
    if (p.wall) {
        StoryWallsIndex& story = index.stories[p.story];
        auto w = story.walls.find(guid);
        if (w != story.walls.end()) {
            // Uses the reach stored when the wall was filed, not the wall as it stands now, so it
            // clears exactly the cells the wall was added to, even after the wall has moved.
            ForCells(w->second.reach, [&](const Cell& c) {
                auto cell = story.grid.find(c);
                if (cell == story.grid.end())
                    return;
                auto& list = cell->second;
                list.erase(std::remove(list.begin(), list.end(), guid), list.end());
                // Empty cells are erased so the grid does not grow as walls move.
                if (list.empty())
                    story.grid.erase(cell);
            });
            story.apart.erase(guid);
            story.walls.erase(w);
        }
        story.order.erase(p.serial);
    } else {
        auto owned = index.openings.find(p.owner);
        if (owned != index.openings.end()) {
            owned->second.erase(p.serial);
            if (owned->second.empty())
                index.openings.erase(owned);
        }
    }
    index.placed.erase(it);
}

// Takes the element out of the index and puts it back as it stands now.
void Update(Index& index, const API_Guid& guid)
{
    Remove(index, guid);
    const StoredElement* e = Elements::FindAny(guid);
    // A missing or deleted element stays out once removed.
    if (e == nullptr || e->deleted)
        return;
    const API_ElemTypeID type = Elements::TypeOf(e->record);
    Placed p;
    p.serial = e->creationSerial;
    if (type == API_WallID) {
        p.wall = true;
        p.story = e->record.header.floorInd;
        StoryWallsIndex& story = index.stories[p.story];
        const Reach reach = ReachOf(e->record.wall);
        story.order[p.serial] = guid;
        story.walls[guid] = WallEntry{p.serial, reach};
        long long cx0, cy0, cx1, cy1;
        if (CellsOf(reach, cx0, cy0, cx1, cy1))
            ForCells(reach, [&](const Cell& c) { story.grid[c].push_back(guid); });
        else
            story.apart.insert(guid);
    } else if (IsOpening(type)) {
        p.owner = e->record.window.openingBase.owner;  // the same layout for all three opening types
        index.openings[p.owner][p.serial] = guid;
    } else {
        // Other element types are not indexed and get no Placed entry.
        return;
    }
    index.placed[guid] = p;
}

// The index as the project stands: changed elements put back, or everything
// when the change log was lost.
Index& Current()
{
    Index& index = I();
    std::vector<API_Guid> touched;
    // TakeTouched hands over the touched GUIDs once, so each call applies the changes since the
    // previous one; false means they are no longer known and everything is filed again.
    if (!changes::TakeTouched(touched) || !index.built) {
        index = Index();
        for (const auto& [guid, e] : Elements::Store().elements)
            Update(index, guid);
        index.built = true;
        return index;
    }
    for (const API_Guid& guid : touched)
        Update(index, guid);
    return index;
}

}  // namespace

std::vector<API_Guid> StoryWalls(short story)
{
    Index& index = Current();
    std::vector<API_Guid> walls;
    auto it = index.stories.find(story);
    if (it != index.stories.end())
        for (const auto& [serial, guid] : it->second.order)
            walls.push_back(guid);
    return walls;
}

// Breadth-first search from the focus wall over walls whose boxes overlap, up to `rings` steps: 0
// returns the focus alone, 1 adds the walls touching it. closed reports whether no further wall
// would overlap, that is whether the result is closed under overlap. A focus not on the story
// returns nothing with closed false.
std::vector<API_Guid> WallsNear(short story, const API_Guid& focus, int rings, bool* closed)
{
    if (closed != nullptr)
        *closed = false;
    Index& index = Current();
    auto s = index.stories.find(story);
    if (s == index.stories.end() || s->second.walls.count(focus) == 0)
        return {};
    const StoryWallsIndex& walls = s->second;
    // Calls `visit` for each wall whose box may overlap that of `from` (and some more).
    auto candidates = [&walls](const Reach& reach, const auto& visit) {
        long long cx0, cy0, cx1, cy1;
        // A query box kept apart is tried against every wall of the story.
        if (!CellsOf(reach, cx0, cy0, cx1, cy1)) {
            for (const auto& [other, entry] : walls.walls)
                visit(other);
            return;
        }
        ForCells(reach, [&](const Cell& c) {
            auto cell = walls.grid.find(c);
            if (cell != walls.grid.end())
                for (const API_Guid& other : cell->second)
                    visit(other);
        });
        // Walls kept apart may overlap any box, so every query tries them.
        for (const API_Guid& other : walls.apart)
            visit(other);
    };
    std::map<UInt64, API_Guid> kept{{walls.walls.at(focus).serial, focus}};
    std::unordered_set<API_Guid, GuidHash> seen{focus};
    std::vector<API_Guid> frontier{focus};
    for (int ring = 0; ring < rings && !frontier.empty(); ++ring) {
        std::vector<API_Guid> next;
        for (const API_Guid& from : frontier) {
            const Reach reach = walls.walls.at(from).reach;
            candidates(reach, [&](const API_Guid& other) {
                // Walls found through several cells, or in an earlier ring, are visited only once.
                if (seen.count(other) != 0)
                    return;
                const WallEntry& entry = walls.walls.at(other);
                // The grid gives only candidates; this test keeps just the walls whose boxes
                // really overlap.
                if (!entry.reach.Overlaps(reach))
                    return;
                seen.insert(other);
                kept.emplace(entry.serial, other);
                next.push_back(other);
            });
        }
        frontier = std::move(next);
    }
    if (closed != nullptr) {
        bool reachesMore = false;
        // An empty frontier, where the search ran out before `rings` steps, sets closed to true.
        for (const API_Guid& from : frontier) {
            const Reach reach = walls.walls.at(from).reach;
            candidates(reach, [&](const API_Guid& other) {
                reachesMore = reachesMore || (seen.count(other) == 0 && walls.walls.at(other).reach.Overlaps(reach));
            });
        }
        *closed = !reachesMore;
    }
    std::vector<API_Guid> result;
    result.reserve(kept.size());
    // Ordered by serial, so the result follows creation order whatever the search order was.
    for (const auto& [serial, guid] : kept)
        result.push_back(guid);
    return result;
}

std::vector<API_Guid> WallOpenings(short story, const API_Guid& wall)
{
    Index& index = Current();
    const StoredElement* owner = Elements::FindAny(wall);
    // Asking with the wrong story returns no openings, even for an existing wall.
    if (owner == nullptr || owner->record.header.floorInd != story)
        return {};
    std::vector<API_Guid> openings;
    auto it = index.openings.find(wall);
    if (it != index.openings.end())
        for (const auto& [serial, guid] : it->second)
            openings.push_back(guid);
    return openings;
}

}  // namespace sim::model
