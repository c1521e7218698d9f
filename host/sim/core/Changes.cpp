#include "Changes.hpp"

#include "UndoRecord.hpp"

#include "sim/Changes.hpp"
#include "sim/Sim.hpp"

#include <algorithm>
#include <map>
#include <set>

namespace sim {
namespace changes {
namespace {

// Elements changed since the last mark are logged once each; a watcher
// further behind than the ring holds compares everything.
constexpr std::size_t kFeedCapacity = std::size_t(1) << 16;

struct FeedEntry {
    UInt64 time;
    API_Guid guid;
};

struct State {
    UInt64 clock = 0;
    // Feed: a ring of the last kFeedCapacity entries, oldest at `start`.
    std::vector<FeedEntry> feed;
    std::size_t start = 0;
    UInt64 lastMark = 0;
    UInt64 forgottenBefore = 0;  // entries older than this were dropped or reset
    // Model generations.
    std::map<short, UInt64> stories;
    UInt64 parts = 0;
    std::map<std::type_index, UInt64> partVersions;
    UInt64 replaced = 0;  // when the whole project was last replaced
    std::set<API_Guid> afterChange;  // their stories after the change are still to be bumped
    // For TakeTouched: what left afterChange since it was last called.
    std::set<API_Guid> touched;
    bool touchedLost = true;
};

State& S()
{
    static State* state = new State;
    return *state;
}

const bool registered = [] {
    RegisterResetHook([] {
        State& s = S();
        s.feed.clear();
        s.start = 0;
        s.forgottenBefore = ++s.clock;
        s.afterChange.clear();
        s.stories.clear();
        s.parts = s.clock;
        s.touched.clear();
        s.touchedLost = true;
    });
    return true;
}();

void Log(const API_Guid& guid)
{
    State& s = S();
    const FeedEntry entry{++s.clock, guid};
    if (s.feed.size() < kFeedCapacity) {
        s.feed.push_back(entry);
        return;
    }
    s.forgottenBefore = s.feed[s.start].time + 1;
    s.feed[s.start] = entry;
    s.start = (s.start + 1) % kFeedCapacity;
}

bool IsOpening(API_ElemTypeID type) { return type == API_WindowID || type == API_DoorID || type == API_OpeningID; }

const API_Guid& OwnerOf(const API_Element& record)
{
    switch (Elements::TypeOf(record)) {
        case API_DoorID:
            return record.door.openingBase.owner;
        case API_OpeningID:
            return record.opening.openingBase.owner;
        default:
            return record.window.openingBase.owner;
    }
}

// The models of the element's story change, and for a window, door or
// opening those of its wall's story.
void BumpStories(const StoredElement& e)
{
    const API_ElemTypeID type = Elements::TypeOf(e.record);
    if (!FeedsModels(type))
        return;
    State& s = S();
    const UInt64 now = ++s.clock;
    s.stories[e.record.header.floorInd] = now;
    if (IsOpening(type))
        if (const StoredElement* wall = Elements::FindAny(OwnerOf(e.record)))
            s.stories[wall->record.header.floorInd] = now;
}

// Bumps the stories the changed elements stand on after their change.
void Settle()
{
    State& s = S();
    for (const API_Guid& guid : s.afterChange)
        if (const StoredElement* e = Elements::FindAny(guid))
            BumpStories(*e);
    if (s.touched.size() + s.afterChange.size() > kFeedCapacity) {
        s.touched.clear();
        s.touchedLost = true;
    } else if (!s.touchedLost) {
        s.touched.insert(s.afterChange.begin(), s.afterChange.end());
    }
    s.afterChange.clear();
}

}  // namespace

UInt64 Tick() { return ++S().clock; }

bool FeedsModels(API_ElemTypeID type) { return type != API_ObjectID && type != API_LampID; }

void ElementWillChange(const API_Guid& guid, StoredElement* element, bool modelled)
{
    Undo::detail::RecordElement(guid, element);
    State& s = S();
    if (s.lastMark != 0 && (element == nullptr || element->version < s.lastMark))
        Log(guid);
    if (element != nullptr) {
        if (modelled)
            BumpStories(*element);
        element->version = ++s.clock;
        if (modelled && FeedsModels(Elements::TypeOf(element->record)))
            s.afterChange.insert(guid);
    } else {
        s.afterChange.insert(guid);
    }
}

void ElementRestored(const API_Guid& guid, const StoredElement* before)
{
    if (S().lastMark != 0)
        Log(guid);
    if (before != nullptr)
        BumpStories(*before);
    S().afterChange.insert(guid);
}

void PartChanged(std::type_index type, const ProjectPart* part)
{
    State& s = S();
    const UInt64 now = ++s.clock;
    s.partVersions[type] = now;
    if (part != nullptr && part->FeedsModels())
        s.parts = now;
}

UInt64 PartVersion(std::type_index type)
{
    const State& s = S();
    auto it = s.partVersions.find(type);
    return std::max(s.replaced, it == s.partVersions.end() ? 0 : it->second);
}

void ProjectReplaced()
{
    State& s = S();
    s.parts = s.replaced = ++s.clock;
    s.stories.clear();
    s.afterChange.clear();
    s.touched.clear();
    s.touchedLost = true;
}

UInt64 ModelGeneration(short story)
{
    Settle();
    State& s = S();
    auto it = s.stories.find(story);
    return std::max(s.parts, it == s.stories.end() ? 0 : it->second);
}

bool TakeTouched(std::vector<API_Guid>& touched)
{
    Settle();
    State& s = S();
    const bool kept = !s.touchedLost;
    touched.assign(s.touched.begin(), s.touched.end());
    s.touched.clear();
    s.touchedLost = false;
    return kept;
}

}  // namespace changes

namespace detail {

void PartWillChange(std::type_index type, const ProjectPart* before, const ProjectPart& part)
{
    Undo::detail::RecordPart(type, before);
    changes::PartChanged(type, &part);
}

}  // namespace detail

namespace Changes {

UInt64 Mark()
{
    changes::State& s = changes::S();
    s.lastMark = ++s.clock;
    return s.lastMark;
}

bool ElementsChangedSince(UInt64 mark, std::vector<API_Guid>& changed)
{
    const changes::State& s = changes::S();
    if (mark < s.forgottenBefore)
        return false;
    // The ring is in time order from `start`: find the first entry at or after the mark.
    const std::size_t n = s.feed.size();
    auto at = [&](std::size_t i) -> const changes::FeedEntry& { return s.feed[(s.start + i) % n]; };
    std::size_t lo = 0, hi = n;
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (at(mid).time < mark)
            lo = mid + 1;
        else
            hi = mid;
    }
    for (std::size_t i = lo; i < n; ++i)
        changed.push_back(at(i).guid);
    return true;
}

}  // namespace Changes
}  // namespace sim
