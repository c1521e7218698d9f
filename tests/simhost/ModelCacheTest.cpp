// A kept model is never stale: after every kind of change, and after undoing
// and redoing it, the model the host serves equals one built afresh; and a
// model whose inputs did not change is not built again.
#include "ACAPinc.h"
#include "sim/Builder.hpp"
#include "sim/Edits.hpp"
#include "sim/Elements.hpp"
#include "sim/Memory.hpp"
#include "sim/Model.hpp"
#include "sim/ModelCache.hpp"
#include "sim/Sim.hpp"
#include "sim/Stories.hpp"
#include "sim/Undo.hpp"
#include "sim/model/StoryIndex.hpp"
#include "sim/model/WallLayout.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Compares two vectors by raw bytes, so even -0.0 and 0.0 count as different. Two empty vectors
// are equal without memcmp being given their possibly null data.
template <typename T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// Bodies must match in count and then, body by body, in every array and in the transformation
// matrix, byte for byte.
bool SameModel(const std::vector<sim::MeshBody>& a, const std::vector<sim::MeshBody>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!SameBytes(a[i].vertices, b[i].vertices) || !SameBytes(a[i].edges, b[i].edges) ||
            !SameBytes(a[i].vectors, b[i].vectors) || !SameBytes(a[i].pedges, b[i].pedges) ||
            !SameBytes(a[i].polygons, b[i].polygons) ||
            std::memcmp(&a[i].tranmat, &b[i].tranmat, sizeof a[i].tranmat) != 0)
            return false;
    return true;
}

// The model as the add-on reads it: every vertex through the 3D functions.
std::vector<API_Coord3D> VerticesThroughTheApi(const API_Guid& element)
{
    // If any call fails, the vertices gathered so far are returned, so the comparison with a full
    // model fails.
    std::vector<API_Coord3D> vertices;
    API_Elem_Head head{};
    head.guid = element;
    API_ElemInfo3D info{};
#if PLIVET_HOST_VERSION >= 27
    if (ACAPI_ModelAccess_Get3DInfo(head, &info) != NoError)
        return vertices;
#else
    if (ACAPI_Element_Get3DInfo(head, &info) != NoError)
        return vertices;
#endif
    // Bodies run from fbody to lbody inclusive, and vertex indexes in each body run from 1 to its
    // nVert.
    for (Int32 b = info.fbody; b <= info.lbody; ++b) {
        API_Component3D c{};
        c.header.typeID = API_BodyID;
        c.header.index = b;
#if PLIVET_HOST_VERSION >= 27
        auto get = [](API_Component3D* component) { return ACAPI_ModelAccess_GetComponent(component); };
#else
        auto get = [](API_Component3D* component) { return ACAPI_3D_GetComponent(component); };
#endif
        if (get(&c) != NoError)
            return vertices;
        const Int32 count = c.body.nVert;
        for (Int32 v = 1; v <= count; ++v) {
            API_Component3D vert{};
            vert.header.typeID = API_VertID;
            vert.header.index = v;
            if (get(&vert) != NoError)
                return vertices;
            vertices.push_back({vert.vert.x, vert.vert.y, vert.vert.z});
        }
    }
    return vertices;
}

// What a wall's relation query is made of: its outline corners and its lists.
std::string LayoutText(const std::shared_ptr<const sim::model::WallLayout>& layout)
{
    // A missing layout prints as "none", so two missing layouts compare equal.
    if (layout == nullptr)
        return "none";
    std::string text;
    char buffer[160];
    for (const auto& [at, coord] : layout->corners) {
        // %.17g prints each double with enough digits to round-trip, so equal text means equal
        // coordinates.
        std::snprintf(buffer, sizeof buffer, "(%.17g %.17g)->(%.17g %.17g) ", at.x, at.y, coord.x, coord.y);
        text += buffer;
    }
    for (const auto& list : layout->lists) {
        text += "\n";
        // Each connection is written as the connected wall's creation serial and its junction
        // value.
        for (const API_ConnectedWallItem& item : list)
            text += std::to_string(sim::Elements::FindAny(item.guid)->creationSerial) + "/" +
                    std::to_string(int(item.junction)) + " ";
    }
    return text;
}

std::vector<API_Coord3D> Vertices(const std::vector<sim::MeshBody>& model)
{
    std::vector<API_Coord3D> vertices;
    for (const sim::MeshBody& body : model)
        vertices.insert(vertices.end(), body.vertices.begin(), body.vertices.end());
    return vertices;
}

// Two walls meeting in an L at (5, 0), a window in the first, a wall standing
// apart and a wall on the story above.
class ModelCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim::Reset();
        liveAtStart = sim::Memory::Live();
        sim::Stories::Define(0, {0, 3});
        // a runs along x to (5, 0), and b rises from there; apart starts 15 m beyond a's end, so
        // it touches neither.
        a = sim::Build::Wall({0, 0}, {5, 0}, 0.3);
        b = sim::Build::Wall({5, 0}, {5, 4}, 0.3);
        apart = sim::Build::Wall({20, 0}, {24, 0}, 0.3);
        sim::Build::WallSpec upper;
        upper.begC = {0, 0};
        upper.endC = {5, 0};
        upper.story = 1;
        // A wall with the same ends as a, but on story 1.
        above = sim::Build::Wall(upper);
        window = sim::Build::Window(a, 1, 1.2, 1.2, 0.9);
    }
    void TearDown() override
    {
        sim::Reset();
        EXPECT_EQ(sim::Memory::Live(), liveAtStart) << "host memory left behind";
    }

    // Every wall's served model and layout equal fresh ones, the model also
    // read through the API; the index of walls and openings the modeller
    // keeps up to date equals a pass over the project, and a wall laid out
    // from the walls it finds near equals the wall laid out with its story.
    void ExpectNothingStale()
    {
        // For each story, the GUIDs of its live walls are listed in AllLive order. The modeller's
        // story index must equal this list exactly, order included.
        for (short story : {0, 1}) {
            std::vector<API_Guid> walls;
            for (const API_Guid& guid : sim::Elements::AllLive()) {
                const sim::StoredElement* e = sim::Elements::Find(guid);
                if (sim::Elements::TypeOf(e->record) == API_WallID && e->record.header.floorInd == story)
                    walls.push_back(guid);
            }
            EXPECT_EQ(sim::model::StoryWalls(story), walls) << "story " << story;
            // The whole story is laid out once. Each wall's fresh layout must match its entry
            // there, or be absent when the story has no entry for it or the entry has no outline
            // tier.
            const auto whole = sim::model::LayoutStory(story);
            for (const API_Guid& wall : walls) {
                std::vector<API_Guid> openings;
                for (const API_Guid& guid : sim::Elements::AllLive()) {
                    const API_Element& r = sim::Elements::Find(guid)->record;
                    const API_ElemTypeID type = sim::Elements::TypeOf(r);
                    // A window or door belongs to the wall named as its owner; the list must match
                    // the modeller's opening index for that wall.
                    if ((type == API_WindowID || type == API_DoorID) && r.window.openingBase.owner == wall)
                        openings.push_back(guid);
                }
                EXPECT_EQ(sim::model::WallOpenings(story, wall), openings) << "wall " << Name(wall);
                auto it = whole.find(wall);
                EXPECT_EQ(LayoutText(sim::model::LayOutFresh(wall)),
                          LayoutText(it == whole.end() || it->second.OutlineTier() == nullptr
                                         ? nullptr
                                         : std::make_shared<const sim::model::WallLayout>(it->second)))
                    << "wall " << Name(wall) << " laid out from its neighbourhood";
            }
        }
        // For each fixture wall, three comparisons follow: the cached layout against a fresh one,
        // the served model against one built outside the cache, and the vertices read through the
        // API against the fresh model.
        for (const API_Guid& wall : {a, b, apart, above}) {
            EXPECT_EQ(LayoutText(sim::model::LayoutOf(wall)), LayoutText(sim::model::LayOutFresh(wall)))
                << "a stale layout of wall " << Name(wall);
            const std::vector<sim::MeshBody> served = sim::Model::BuildBodies(wall);
            const std::vector<sim::MeshBody> fresh = sim::ModelCache::BuildFresh(wall);
            EXPECT_TRUE(SameModel(served, fresh)) << "a stale model of wall " << Name(wall);
            EXPECT_TRUE(SameBytes(VerticesThroughTheApi(wall), Vertices(fresh)))
                << "a stale model read through the API, wall " << Name(wall);
        }
    }

    std::string Name(const API_Guid& wall) const
    {
        // Any GUID that is not a, b or apart is named "above".
        return wall == a ? "a" : wall == b ? "b" : wall == apart ? "apart" : "above";
    }

    std::size_t liveAtStart = 0;

public:
    // Public because the cases' lambdas reach these walls through a ModelCacheTest reference.
    API_Guid a{}, b{}, apart{}, above{}, window{};
};

TEST_F(ModelCacheTest, AKeptModelEqualsAFreshOneAfterEveryChangeAndItsUndo)
{
    struct Case {
        const char* name;
        std::function<GSErrCode(ModelCacheTest&)> change;
    };
    // Each case is one undoable change. The cases touch wall a itself, the wall joined to it, its
    // other end, its window, a new door, the story level, the corner mitre and a's story.
    const Case cases[] = {
        {"the wall moves", [](ModelCacheTest& t) { return sim::Edits::Move({t.a}, {0, 0.5}); }},
        {"the connected wall moves",
         [](ModelCacheTest& t) {
             sim::Edits::WallChange change;
             change.begC = API_Coord{4, 0};
             return sim::Edits::ChangeWall(t.b, change);
         }},
        {"the connected wall gets thicker",
         [](ModelCacheTest& t) {
             sim::Edits::WallChange change;
             change.thickness = 0.5;
             return sim::Edits::ChangeWall(t.b, change);
         }},
        {"the connected wall is deleted", [](ModelCacheTest& t) { return sim::Edits::Delete({t.b}); }},
        {"a new wall joins its other end",
         [](ModelCacheTest&) {
             sim::Build::WallSpec spec;
             spec.begC = {0, 0};
             spec.endC = {0, 4};
             return sim::Edits::CreateWall(spec);
         }},
        {"the window moves along", [](ModelCacheTest& t) { return sim::Edits::MoveOpening(t.window, 3); }},
        {"the window moves into the other wall",
         [](ModelCacheTest& t) { return sim::Edits::MoveOpening(t.window, 1, t.b); }},
        {"the window is deleted", [](ModelCacheTest& t) { return sim::Edits::Delete({t.window}); }},
        {"a door is made",
         [](ModelCacheTest& t) {
             sim::Edits::OpeningSpec spec;
             spec.type = API_DoorID;
             spec.owner = t.a;
             spec.position = 3;
             spec.width = 0.9;
             spec.height = 2.1;
             return sim::Edits::CreateOpening(spec);
         }},
        {"the story moves up",
         [](ModelCacheTest&) {
             // Changes made directly on the model are wrapped in an undoable command so that Undo
             // and Redo can reverse and repeat them.
             return ACAPI_CallUndoableCommand("story", [] {
                 sim::Model::SetStoryLevel(0, 0.5);
                 return NoError;
             });
         }},
        {"the corner is mitred",
         [](ModelCacheTest& t) {
             return ACAPI_CallUndoableCommand("mitre", [&t] {
                 sim::Model::SetMitre(t.a, t.b, true);
                 return NoError;
             });
         }},
        {"the wall goes to the story above",
         [](ModelCacheTest& t) {
             return ACAPI_CallUndoableCommand("to story 1", [&t] {
                 // Moves a to story 1 by editing its record inside the command.
                 sim::Elements::Change(t.a)->record.header.floorInd = 1;
                 return NoError;
             });
         }},
    };
    // Each case is checked before the change, after it, after undo and after redo. It is then
    // undone again, so the next case starts from the fixture's walls.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNothingStale();
        ASSERT_EQ(c.change(*this), NoError);
        ExpectNothingStale();
        ASSERT_EQ(sim::Edits::Undo(), NoError);
        ExpectNothingStale();
        ASSERT_EQ(sim::Edits::Redo(), NoError);
        ExpectNothingStale();
        ASSERT_EQ(sim::Edits::Undo(), NoError);
    }
}

TEST_F(ModelCacheTest, AChangeOutsideAnyStepIsSeenToo)
{
    // Non-strict undo allows direct edits outside any undoable step. The cache must still notice
    // these edits.
    sim::Undo::SetStrict(false);
    ExpectNothingStale();
    sim::Elements::Change(b)->record.wall.endC = {5, 6};
    ExpectNothingStale();
    sim::Elements::Change(window)->record.window.openingBase.position = 2.5;
    ExpectNothingStale();
    // A deletion made only by setting the flag must be noticed too.
    sim::Elements::Change(b)->deleted = true;
    ExpectNothingStale();
}

TEST_F(ModelCacheTest, OnlyTheStoryThatChangedIsModelledAgain)
{
    auto builtAfter = [](const std::function<void()>& reads) {
        // Counts the models built while the reads run, taken from the cache's built counter.
        const std::size_t before = sim::ModelCache::Taken().built;
        reads();
        return sim::ModelCache::Taken().built - before;
    };
    auto readAll = [this] {
        for (const API_Guid& wall : {a, b, apart, above})
            sim::Model::BuildBodies(wall);
    };
    // The first pass builds all four walls, and a second pass builds none.
    EXPECT_EQ(builtAfter(readAll), 4u);
    EXPECT_EQ(builtAfter(readAll), 0u) << "nothing changed";
    // The relation query takes the layouts the models were built from.
    const std::size_t laidOut = sim::ModelCache::Taken().laidOut;
    for (const API_Guid& wall : {a, b, apart, above}) {
        API_WallRelation rel{};
#if PLIVET_HOST_VERSION >= 26
        ASSERT_EQ(ACAPI_Element_GetRelations(wall, MakeElemType(API_WallID), &rel, 0), NoError);
#else
        ASSERT_EQ(ACAPI_Element_GetRelations(wall, API_WallID, &rel, 0), NoError);
#endif
        // The relation's handles are released here; otherwise TearDown's memory check would fail.
        ACAPI_DisposeWallRelationHdls(&rel);
    }
    EXPECT_EQ(sim::ModelCache::Taken().laidOut, laidOut) << "a wall laid out again";

    // Tiles (library objects) and their links change no model.
    ASSERT_EQ(ACAPI_CallUndoableCommand("tiles", [this] {
                  // A library object element linked to wall a, made inside one undoable command.
                  API_Element tile{};
                  sim::Elements::SetType(tile.header, API_ObjectID);
                  const API_Guid made = sim::Elements::Add(tile);
#if PLIVET_HOST_VERSION >= 27
                  return ACAPI_ElementLink_Link(a, made, 2);
#else
                  return ACAPI_Element_Link(a, made, 2);
#endif
              }),
              NoError);
    EXPECT_EQ(builtAfter(readAll), 0u) << "a tile changed a model";

    // Nor do an observer or a lock on a wall: no model reads those flags.
    ASSERT_EQ(ACAPI_CallUndoableCommand("observe and lock", [this] {
                  if (GSErrCode err = ACAPI_Element_AttachObserver(a, 0))
                      return err;
                  GS::Array<API_Guid> locked;
                  locked.Push(b);
#if PLIVET_HOST_VERSION >= 27
                  return ACAPI_Grouping_Tool(locked, APITool_Lock, nullptr);
#else
                  return ACAPI_Element_Tool(locked, APITool_Lock, nullptr);
#endif
              }),
              NoError);
    // Both flags really did change, so the zero build count that follows shows the cache ignores
    // them rather than missing them.
    EXPECT_TRUE(sim::Elements::Find(a)->observed);
    EXPECT_TRUE(sim::Elements::Find(b)->locked);
    EXPECT_EQ(builtAfter(readAll), 0u) << "an observer or a lock changed a model";
    // Undoing the command clears both flags, and nothing may be left stale afterwards.
    ASSERT_EQ(sim::Edits::Undo(), NoError);
    EXPECT_FALSE(sim::Elements::Find(a)->observed) << "the observer is undone";
    EXPECT_FALSE(sim::Elements::Find(b)->locked) << "the lock is undone";
    ExpectNothingStale();

    ASSERT_EQ(sim::Edits::Move({above}, {0, 1}), NoError);
    // Moving above rebuilds only above, since it is the only wall on story 1.
    EXPECT_EQ(builtAfter(readAll), 1u) << "only the wall on the story above";

    ASSERT_EQ(sim::Edits::Move({apart}, {0, 1}), NoError);
    // Moving apart rebuilds all three ground-story walls, although apart touches neither a nor b.
    EXPECT_EQ(builtAfter(readAll), 3u) << "the walls of the ground story";

    // With the cache off, every read builds the model again.
    sim::ModelCache::SetEnabled(false);
    EXPECT_EQ(builtAfter(readAll), 4u);
    EXPECT_EQ(builtAfter(readAll), 4u);
    // Reset also clears the cache's counters.
    sim::Reset();
    EXPECT_EQ(sim::ModelCache::Taken().built, 0u);
}

}  // namespace

// A wall with partitions butting into it from both sides, none of them near
// another wall: each one's neighbourhood is all of them.
TEST(WallNeighbourhoodLayoutTest, AWallAndItsPartitionsAreLaidOutOnceAfterEachChangeAndKeptRight)
{
    // Builds a 9 m wall along x, plus eight 0.1-thick partitions at x = 1 to 8. Even ones come
    // down from y = 3 and odd ones up from y = -3, each ending at ±0.15, the face of the 0.3 wall.
    sim::Reset();
    const API_Guid wall = sim::Build::Wall({0, 0}, {9, 0}, 0.3);
    std::vector<API_Guid> walls = {wall};
    for (int i = 1; i <= 8; ++i)
        walls.push_back(sim::Build::Wall({double(i), i % 2 == 0 ? 3.0 : -3.0}, {double(i), i % 2 == 0 ? 0.15 : -0.15},
                                         0.1));
    // Applies the change, then counts the layouts made while every wall's layout is read.
    auto laidOutAfter = [&walls](const std::function<void()>& change) {
        change();
        const std::size_t before = sim::ModelCache::Taken().laidOut;
        for (const API_Guid& guid : walls)
            sim::model::LayoutOf(guid);
        return sim::ModelCache::Taken().laidOut - before;
    };
    // The changes are: none at all, a longer main wall, and each end of one partition moved to x =
    // 3.25.
    const std::function<void()> changes[] = {
        [] {},
        [&] { sim::Elements::Change(wall)->record.wall.endC = {9.5, 0}; },
        [&] { sim::Elements::Change(walls[3])->record.wall.begC = {3.25, -3}; },
        [&] { sim::Elements::Change(walls[3])->record.wall.endC = {3.25, -0.15}; },
    };
    sim::Undo::SetStrict(false);
    for (std::size_t c = 0; c < std::size(changes); ++c) {
        SCOPED_TRACE(c);
        // After each change, reading all nine walls makes exactly one layout, and a second pass
        // makes none.
        EXPECT_EQ(laidOutAfter(changes[c]), 1u) << "laid out once per wall, not once for all";
        EXPECT_EQ(laidOutAfter([] {}), 0u);
        // Each wall's cached layout must equal its entry in the whole-story layout.
        const auto whole = sim::model::LayoutStory(0);
        for (const API_Guid& guid : walls) {
            auto it = whole.find(guid);
            ASSERT_NE(it, whole.end());
            EXPECT_EQ(LayoutText(sim::model::LayoutOf(guid)),
                      LayoutText(std::make_shared<const sim::model::WallLayout>(it->second)));
        }
    }
    // Leaves the host reset for whatever test runs next.
    sim::Reset();
}
