// The undo history keeps what each step changed: random runs of the add-on's
// commands (some of them failing) and the user's edits, with undos and redos
// between them, are undone back to the very start and redone to the very end;
// the history keeps a bounded number of steps.
#include "ACAPinc.h"
#include "sim/Builder.hpp"
#include "sim/Changes.hpp"
#include "sim/Edits.hpp"
#include "sim/ElementRules.hpp"
#include "sim/Elements.hpp"
#include "sim/Library.hpp"
#include "sim/Linking.hpp"
#include "sim/Memory.hpp"
#include "sim/Selection.hpp"
#include "sim/Sim.hpp"
#include "sim/Undo.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A short label for failure messages: time_low in hex and the last two node bytes. std::hex stays
// set on the stream, so the node bytes are written in hex too.
std::string Text(const API_Guid& guid)
{
    std::ostringstream text;
    text << std::hex << guid.time_low << "-" << int(guid.node[4]) << "-" << int(guid.node[5]);
    return text.str();
}

// Everything the project holds that the steps below can change, with a
// readable first difference.
struct ProjectState {
    // Keyed by GUID in a std::map, so Difference looks each element up by GUID whatever order the
    // store holds them in.
    std::map<API_Guid, sim::StoredElement> elements;
    UInt64 nextSerial = 0;
    std::vector<sim::Linking::Link> links;
    std::map<API_Guid, std::vector<char>> userData;
    std::vector<API_Guid> selection;

    // Takes a copy of the store's elements and GUID counter, the links, the user data bytes of
    // each element that has some, and the selected GUIDs in selection order.
    static ProjectState Now()
    {
        ProjectState state;
        state.elements.insert(sim::Elements::Store().elements.begin(), sim::Elements::Store().elements.end());
        state.nextSerial = sim::Elements::Store().nextSerial;
        state.links = sim::Linking::All();
        for (const auto& [guid, e] : state.elements)
            if (sim::Elements::HasUserData(guid))
                state.userData[guid] = sim::Elements::UserDataBytes(guid);
        for (const API_Neig& item : sim::Selection::Items())
            state.selection.push_back(item.guid);
        return state;
    }
};

// Records and parameter records are compared by raw bytes, so padding bytes count as well; then
// the flags, the creation serial, each parameter's array, and the polygon's coordinates, ends and
// arcs.
bool SameElement(const sim::StoredElement& a, const sim::StoredElement& b)
{
    if (std::memcmp(&a.record, &b.record, sizeof a.record) != 0 || a.params.size() != b.params.size() ||
        a.deleted != b.deleted || a.observed != b.observed || a.locked != b.locked ||
        a.creationSerial != b.creationSerial)
        return false;
    for (std::size_t i = 0; i < a.params.size(); ++i)
        if (std::memcmp(&a.params[i].record, &b.params[i].record, sizeof a.params[i].record) != 0 ||
            a.params[i].array != b.params[i].array)
            return false;
    // Empty vectors are matched before memcmp, whose pointers must not be null even for zero
    // length, and data() on an empty vector may be null.
    auto sameBytes = [](const auto& x, const auto& y) {
        return x.size() == y.size() && (x.empty() || std::memcmp(x.data(), y.data(), x.size() * sizeof x[0]) == 0);
    };
    return sameBytes(a.polygon.coords, b.polygon.coords) && sameBytes(a.polygon.pends, b.polygon.pends) &&
           sameBytes(a.polygon.parcs, b.polygon.parcs);
}

// Empty when equal.
std::string Difference(const ProjectState& a, const ProjectState& b)
{
    // Returns only the first difference, in a fixed order: an element of a missing from b, an
    // element that differs, an element new in b, then the GUID counter, the links, the user data
    // and the selection.
    for (const auto& [guid, e] : a.elements) {
        auto it = b.elements.find(guid);
        if (it == b.elements.end())
            return "element " + Text(guid) + " is missing";
        if (!SameElement(e, it->second))
            return "element " + Text(guid) + " differs";
    }
    for (const auto& [guid, e] : b.elements)
        if (a.elements.count(guid) == 0)
            return "element " + Text(guid) + " is new";
    if (a.nextSerial != b.nextSerial)
        return "the GUID counter differs";
    if (a.links.size() != b.links.size())
        return "the number of links differs";
    // Links are compared by position, so the same links in a different order count as different.
    for (std::size_t i = 0; i < a.links.size(); ++i)
        if (a.links[i].from != b.links[i].from || a.links[i].to != b.links[i].to ||
            a.links[i].flags != b.links[i].flags)
            return "link " + std::to_string(i) + " differs";
    if (a.userData != b.userData)
        return "user data differs";
    if (a.selection != b.selection)
        return "the selection differs";
    return "";
}

// A random run against a small building: a room of four walls with a window
// and a floor slab.
class RandomRun {
public:
    // Builds a 6 by 4 room: (i + 1) % 4 closes the fourth wall back to the first corner. It adds a
    // window in the first wall, a slab over the same rectangle, and loads the tile part whose
    // index the object commands use. The same seed gives the same run each time.
    explicit RandomRun(unsigned seed) : random(seed)
    {
        const API_Coord corners[] = {{0, 0}, {6, 0}, {6, 4}, {0, 4}};
        for (int i = 0; i < 4; ++i)
            sim::Build::Wall(corners[i], corners[(i + 1) % 4], 0.3);
        // Only walls exist at this point, so the first live element is a wall.
        sim::Build::Window(sim::Elements::AllLive()[0], 1, 1.2, 1.2, 0.9);
        sim::Build::SlabSpec slab;
        slab.rings = {{{0, 0}, {6, 0}, {6, 4}, {0, 4}}};
        sim::Build::Slab(slab);
        sim::Library::PartSpec tile;
        tile.unId = "{7A7E0000-0000-4000-8000-000000000001}-{7A7E0000-0000-4000-8000-000000000001}";
        tile.documentName = u"tile";
        part = sim::Library::AddLoadedPart(tile);
    }

    Int32 Part() const { return part; }

    // One action: a command of the add-on or an edit, an undo or a redo.
    void Act()
    {
        // Out of ten: 0 to 3 run a command, 4 to 7 an edit, 8 an undo and 9 a redo.
        const int what = Pick(10);
        if (what < 4)
            Command();
        else if (what < 8)
            Edit();
        else if (what == 8)
            sim::Edits::Undo();
        else
            sim::Edits::Redo();
    }

private:
    // Uniform over 0 to n - 1 from the seeded generator; n must be at least 1.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
    // Uniform over -2 up to 8, a span that reaches past the 6 by 4 room on each side.
    double Coordinate() { return std::uniform_real_distribution<double>(-2, 8)(random); }

    // API_ZombieElemID is used as a stand-for-any-type value: with it, each live element is
    // returned.
    std::vector<API_Guid> Live(API_ElemTypeID type = API_ZombieElemID)
    {
        std::vector<API_Guid> found;
        for (const API_Guid& guid : sim::Elements::AllLive())
            if (type == API_ZombieElemID || sim::Elements::TypeOf(sim::Elements::Find(guid)->record) == type)
                found.push_back(guid);
        return found;
    }

    // Returns false and leaves guid as it was when no live element of that type exists.
    bool Any(API_ElemTypeID type, API_Guid& guid)
    {
        const std::vector<API_Guid> found = Live(type);
        if (found.empty())
            return false;
        guid = found[std::size_t(Pick(int(found.size())))];
        return true;
    }

    // The add-on's undoable command: a few changes through the host's
    // functions; some commands fail or throw after changing the project.
    void Command()
    {
        // One to four changes per command. One ending in ten returns an error and one in ten
        // throws, both after the changes are made, so the host must roll back a half-done command.
        const int changes = 1 + Pick(4);
        const int ending = Pick(10);
        ACAPI_CallUndoableCommand("command", [&]() -> GSErrCode {
            for (int i = 0; i < changes; ++i)
                CommandChange();
            if (ending == 0)
                return APIERR_GENERAL;
            if (ending == 1)
                throw std::runtime_error("fails half-way");
            return NoError;
        });
    }

    void CommandChange()
    {
        API_Guid a{}, b{};
        // Seven outcomes: cases 0 to 5, with 6 going to default.
        switch (Pick(7)) {
            case 0: {
                API_Element tile{};
                sim::Elements::SetType(tile.header, API_ObjectID);
                tile.object.libInd = part;
                tile.object.pos = {Coordinate(), Coordinate()};
                // A tile object at a random spot, created through the host call inside the
                // command.
                EXPECT_EQ(ACAPI_Element_Create(&tile, nullptr), NoError);
                break;
            }
            case 1:
                if (Any(API_ObjectID, a))
                    sim::Elements::Change(a)->record.object.pos.x += 0.5;
                break;
            case 2:
                if (Any(API_ObjectID, a))
                    ACAPI_Element_Delete(GS::Array<API_Guid>{a});
                break;
            case 3:
                // Both picks can land on the same element, so a link is only added between two
                // different ones, with flags from 1 to 5.
                if (Any(API_ZombieElemID, a) && Any(API_ZombieElemID, b) && a != b)
                    sim::Linking::Add(a, b, UInt32(1 + Pick(5)));
                break;
            case 4:
                if (Any(API_ZombieElemID, a)) {
                    // The first byte is random from 0 to 99, so a new set usually differs from the
                    // last one.
                    char bytes[3] = {char(Pick(100)), 'x', 'y'};
                    GSHandle handle = BMAllocateHandle(sizeof bytes, ALLCLEAR, 0);
                    std::memcpy(*handle, bytes, sizeof bytes);
                    API_UserData data{};
                    data.dataVersion = 1;
                    data.dataHdl = handle;
                    API_Elem_Head head{};
                    head.guid = a;
                    ACAPI_Element_SetUserData(&head, &data);
                    // Freed right after the call; the fixture's live-memory check counts any
                    // handle the test leaves behind.
                    BMKillHandle(&handle);
                }
                break;
            case 5:
                if (Any(API_ZombieElemID, a))
                    sim::Selection::SelectElements({a});
                break;
            default:
                if (Any(API_ZombieElemID, a))
                    sim::Elements::Change(a)->observed = true;
                break;
        }
    }

    void Edit()
    {
        API_Guid a{};
        switch (Pick(6)) {
            case 0:
                if (Any(API_WallID, a))
                    sim::Edits::Move({a}, {0.25, -0.5});
                break;
            case 1: {
                sim::Build::WallSpec spec;
                spec.begC = {Coordinate(), Coordinate()};
                // A wall 2 to the right and 1 up from a random start.
                spec.endC = {spec.begC.x + 2, spec.begC.y + 1};
                sim::Edits::CreateWall(spec);
                break;
            }
            case 2:
                if (Any(API_WallID, a)) {
                    sim::Edits::OpeningSpec spec;
                    spec.type = API_DoorID;
                    spec.owner = a;
                    spec.position = 0.5;
                    spec.width = 0.9;
                    spec.height = 2.1;
                    sim::Edits::CreateOpening(spec);
                }
                break;
            case 3:
                if (Any(API_SlabID, a)) {
                    sim::Edits::SlabChange change;
                    change.level = Coordinate();
                    sim::Edits::ChangeSlab(a, change);
                }
                break;
            case 4:
                if (Any(API_ZombieElemID, a))
                    sim::Edits::Delete({a});
                break;
            default:
                if (Any(API_WallID, a))
                    sim::Edits::Copy({a}, {0, 5});
                break;
        }
    }

    // Seeded in the constructor; each call to Pick or Coordinate advances it.
    std::mt19937 random;
    Int32 part = 0;
};

// TearDown resets before counting, so memory the project and the undo history still hold is
// released before the comparison.
class UndoHistoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim::Reset();
        liveAtStart = sim::Memory::Live();
    }
    void TearDown() override
    {
        sim::Reset();
        EXPECT_EQ(sim::Memory::Live(), liveAtStart) << "host memory left behind";
    }
    std::size_t liveAtStart = 0;
};

TEST_F(UndoHistoryTest, UndoingEverythingBringsBackTheStartAndRedoingEverythingTheEnd)
{
    // Twelve seeds, each on a fresh simulator with a depth of 1000 against 40 actions, so no step
    // of a run is forgotten.
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        sim::Reset();
        sim::Undo::SetDepth(1000);
        RandomRun run(seed);
        // The room built by RandomRun is part of start: undoing every step must come back to it
        // and no further.
        const ProjectState start = ProjectState::Now();
        for (int i = 0; i < 40; ++i)
            run.Act();
        const ProjectState end = ProjectState::Now();
        const std::size_t steps = sim::Undo::StepCount();
        // Steps undone during the run and not redone by its end.
        const std::size_t redoable = sim::Undo::RedoTitles().size();

        // Undo until it returns an error, which happens once the history has nothing left to undo.
        while (sim::Edits::Undo() == NoError) {
        }
        EXPECT_EQ(Difference(start, ProjectState::Now()), "");
        // After undoing everything, the redo list holds the undone steps plus those that were
        // already redoable at the end of the run.
        EXPECT_EQ(sim::Undo::RedoTitles().size(), steps + redoable);
        // Redo just the run's own steps; the earlier redoable ones stay undone, which brings back
        // the end state.
        for (std::size_t i = 0; i < steps; ++i)
            EXPECT_EQ(sim::Edits::Redo(), NoError);
        EXPECT_EQ(Difference(end, ProjectState::Now()), "");
        EXPECT_EQ(sim::Undo::StepCount(), steps);
    }
}

TEST_F(UndoHistoryTest, AFailedCommandLeavesTheProjectAsItWas)
{
    // The depth comes from the reset in SetUp; ten actions make the project less trivial before
    // the failing commands.
    RandomRun run(7);
    for (int i = 0; i < 10; ++i)
        run.Act();
    const ProjectState before = ProjectState::Now();
    const std::size_t steps = sim::Undo::StepCount();
    // The first live element is one of RandomRun's walls.
    const API_Guid wall = sim::Elements::AllLive()[0];
    for (bool throws : {false, true}) {
        SCOPED_TRACE(throws ? "throws" : "returns an error");
        // A thrown exception is reported as APIERR_GENERAL, and a returned error is passed back as
        // it is.
        EXPECT_EQ(ACAPI_CallUndoableCommand("fails", [&]() -> GSErrCode {
                      API_Element tile{};
                      sim::Elements::SetType(tile.header, API_ObjectID);
                      tile.object.libInd = run.Part();
                      EXPECT_EQ(ACAPI_Element_Create(&tile, nullptr), NoError);
                      sim::Linking::Add(wall, tile.header.guid, 2);
                      sim::Elements::Change(wall)->record.wall.height = 9;
                      sim::Selection::SelectElements({tile.header.guid});
                      if (throws)
                          throw std::runtime_error("half-way");
                      return APIERR_CANCEL;
                  }),
                  throws ? APIERR_GENERAL : APIERR_CANCEL);
        // Creation, link, wall height and selection are all rolled back, and the failed command
        // adds no step.
        EXPECT_EQ(Difference(before, ProjectState::Now()), "");
        EXPECT_EQ(sim::Undo::StepCount(), steps);
    }
}

// A step that changes one link or one element's user data, among many made
// before it, is undone and redone exactly: what the step keeps of them is its
// own, whatever it shares with the project.
TEST_F(UndoHistoryTest, OneLinkOrUserDataChangedAmongManyIsUndoneAndRedone)
{
    // Sixty walls spaced 2 apart along the x axis.
    std::vector<API_Guid> walls;
    for (int i = 0; i < 60; ++i)
        walls.push_back(sim::Build::Wall({2.0 * i, 0}, {2.0 * i + 1, 0}, 0.3));
    // Frees its handle after the call and returns the host's error, so the command below can stop
    // at the first failure.
    auto setUserData = [](const API_Guid& guid, char byte) {
        GSHandle handle = BMAllocateHandle(1, ALLCLEAR, 0);
        **handle = byte;
        API_UserData data{};
        data.dataHdl = handle;
        API_Elem_Head head{};
        head.guid = guid;
        const GSErrCode err = ACAPI_Element_SetUserData(&head, &data);
        BMKillHandle(&handle);
        return err;
    };
    // One command links wall i to wall i + 1, with wall 59 linked to wall 0, and gives wall i the
    // single byte i as user data.
    ASSERT_EQ(ACAPI_CallUndoableCommand("many",
                                        [&] {
                                            for (std::size_t i = 0; i < walls.size(); ++i) {
                                                sim::Linking::Add(walls[i], walls[(i + 1) % walls.size()], 1);
                                                if (GSErrCode err = setUserData(walls[i], char(i)))
                                                    return err;
                                            }
                                            return NoError;
                                        }),
              NoError);
    struct Case {
        const char* name;
        std::function<GSErrCode()> change;
    };
    // "a link's flags changed" adds the existing link 3 to 4 again with flags 5 in place of 1.
    const Case cases[] = {
        {"a link added", [&] { return (sim::Linking::Add(walls[3], walls[9], 2), NoError); }},
        {"a link's flags changed", [&] { return (sim::Linking::Add(walls[3], walls[4], 5), NoError); }},
#if PLIVET_HOST_VERSION >= 27
        {"a link removed", [&] { return ACAPI_ElementLink_Unlink(walls[5], walls[6]); }},
#else
        {"a link removed", [&] { return ACAPI_Element_Unlink(walls[5], walls[6]); }},
#endif
        {"user data set", [&] { return setUserData(walls[7], 'z'); }},
        {"user data deleted",
         [&] {
             API_Elem_Head head{};
             head.guid = walls[8];
#if PLIVET_HOST_VERSION >= 27
             return ACAPI_UserData_DeleteUserData(&head);
#else
             return ACAPI_Element_DeleteUserData(&head);
#endif
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProjectState before = ProjectState::Now();
        // Each case is its own command, and so its own undo step.
        ASSERT_EQ(ACAPI_CallUndoableCommand(c.name, c.change), NoError);
        const ProjectState after = ProjectState::Now();
        // The change has to show in the snapshot, or the undo and redo checks below would pass
        // without proving anything.
        ASSERT_NE(Difference(before, after), "");
        ASSERT_EQ(sim::Edits::Undo(), NoError);
        EXPECT_EQ(Difference(before, ProjectState::Now()), "");
        ASSERT_EQ(sim::Edits::Redo(), NoError);
        EXPECT_EQ(Difference(after, ProjectState::Now()), "");
        // The final undo puts the project back as it was before this case, so each case starts
        // from the "many" command's state.
        ASSERT_EQ(sim::Edits::Undo(), NoError);
    }
}

// The history forgets its oldest steps past its depth: their changes stay.
TEST_F(UndoHistoryTest, TheHistoryKeepsItsDepthAndForgetsTheOldestSteps)
{
    // A fresh reset gives the default depth.
    EXPECT_EQ(sim::Undo::Depth(), sim::Undo::kDefaultDepth);
    sim::Undo::SetDepth(3);
    const API_Guid wall = sim::Build::Wall({0, 0}, {4, 0}, 0.3);
    // Five moves of 1 each with a depth of 3: the wall's begC.x goes from 0 to 5, and the first
    // two steps are forgotten.
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(sim::Edits::Move({wall}, {1, 0}), NoError);
    EXPECT_EQ(sim::Undo::StepCount(), 3u);
    const UInt64 changes = sim::Undo::HistoryChanges();

    while (sim::Edits::Undo() == NoError) {
    }
    // Undoing the three kept steps gives 5 - 3 = 2.0; the two forgotten moves stay.
    EXPECT_DOUBLE_EQ(sim::Elements::Find(wall)->record.wall.begC.x, 2.0);
    EXPECT_EQ(sim::Undo::RedoTitles().size(), 3u);

    std::vector<sim::Undo::HistoryEvent> events;
    // The events after the mark are the three undos, one per step.
    ASSERT_TRUE(sim::Undo::HistoryEventsSince(changes, events));
    ASSERT_EQ(events.size(), 3u);
    for (const auto& event : events)
        EXPECT_EQ(event.kind, sim::Undo::HistoryEvent::Undone);

    // A smaller depth forgets at once, also what could be redone.
    sim::Undo::SetDepth(1);
    // Cutting the depth from 3 to 1 leaves one redoable step.
    EXPECT_EQ(sim::Undo::RedoTitles().size(), 1u);
    sim::Reset();
    // The reset brings back the default depth as well.
    EXPECT_EQ(sim::Undo::Depth(), sim::Undo::kDefaultDepth);
}

TEST_F(UndoHistoryTest, HistoryEventsTellWhatCameAndWentInOrder)
{
    // Depth 2: adding Delete as the third step pushes Move out, which shows as a Forgotten event.
    // A redo shows as Added again.
    sim::Undo::SetDepth(2);
    const API_Guid wall = sim::Build::Wall({0, 0}, {4, 0}, 0.3);
    ASSERT_EQ(sim::Edits::Move({wall}, {1, 0}), NoError);
    sim::Edits::WallChange thinner;
    thinner.thickness = 0.2;
    ASSERT_EQ(sim::Edits::ChangeWall(wall, thinner), NoError);
    ASSERT_EQ(sim::Edits::Delete({wall}), NoError);
    ASSERT_EQ(sim::Edits::Undo(), NoError);
    ASSERT_EQ(sim::Edits::Redo(), NoError);

    using Kind = sim::Undo::HistoryEvent::Kind;
    std::vector<sim::Undo::HistoryEvent> events;
    ASSERT_TRUE(sim::Undo::HistoryEventsSince(0, events));
    std::vector<std::pair<Kind, std::string>> told;
    for (const auto& event : events)
        told.emplace_back(event.kind, event.title);
    const std::vector<std::pair<Kind, std::string>> expected = {
        {Kind::Added, "Move"},       {Kind::Added, "Change Wall"}, {Kind::Added, "Delete"},
        {Kind::Forgotten, "Move"},   {Kind::Undone, "Delete"},     {Kind::Added, "Delete"},
    };
    EXPECT_EQ(told, expected);
    // The change counter equals the number of events, 6.
    EXPECT_EQ(sim::Undo::HistoryChanges(), expected.size());
    events.clear();
    // A mark past the counter is refused.
    EXPECT_FALSE(sim::Undo::HistoryEventsSince(expected.size() + 1, events));
}

// Only the elements a step wrote are told to a watcher, however large the project.
TEST_F(UndoHistoryTest, TheChangeFeedTellsTheElementsWrittenSinceAMark)
{
    std::vector<API_Guid> walls;
    for (int i = 0; i < 50; ++i)
        walls.push_back(sim::Build::Wall({0, double(i)}, {4, double(i)}, 0.3));
    // The mark is taken after the 50 walls are built, so building them is not reported.
    const UInt64 mark = sim::Changes::Mark();
    ASSERT_EQ(sim::Edits::Move({walls[3]}, {1, 0}), NoError);
    ASSERT_EQ(sim::Edits::Move({walls[3]}, {1, 0}), NoError);
    // The undo writes walls[3] again, so each reported GUID is walls[3], possibly more than once.
    ASSERT_EQ(sim::Edits::Undo(), NoError);
    std::vector<API_Guid> changed;
    ASSERT_TRUE(sim::Changes::ElementsChangedSince(mark, changed));
    for (const API_Guid& guid : changed)
        EXPECT_EQ(guid, walls[3]);
    EXPECT_FALSE(changed.empty());

    // Nothing is written after this mark, so the list stays empty.
    const UInt64 later = sim::Changes::Mark();
    changed.clear();
    ASSERT_TRUE(sim::Changes::ElementsChangedSince(later, changed));
    EXPECT_TRUE(changed.empty());

    sim::Reset();
    // After a reset, a mark taken before it is refused.
    EXPECT_FALSE(sim::Changes::ElementsChangedSince(later, changed));
}

}  // namespace
