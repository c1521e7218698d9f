// The generated building: its plan (counts, names, each wall's left side in a
// room), the action's refusals, its stories, and the clicks beside selected walls.
#include "ScenarioTesting.h"
#include "scenario/actions/Building.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace scenario_testing;

namespace {

// The totals a plan should give: walls over all stories and outer walls, one window each.
struct PlanCase {
    long columns, rows, stories;
    std::size_t walls, windows;
};

TEST(BuildingPlan, CountsNamesAndEveryWallsLeftSideFacesARoom)
{
    // A story has columns·(rows + 1) + rows·(columns + 1) walls, 2·(columns + rows) of them outer;
    // e.g. 38x6 gives 266 + 234 = 500 walls and 88 outer ones, doubled over two stories to 1000
    // and 176.
    const PlanCase cases[] = {
        {1, 1, 1, 4, 4},       // one room: four outer walls
        {2, 1, 1, 7, 6},       // two rooms: one door between them
        {3, 1, 1, 10, 8},      //
        {2, 2, 1, 12, 8},      // four inner walls meet in the middle
        {3, 2, 3, 51, 30},     // 17 walls a story, 10 of them outer
        {38, 6, 2, 1000, 176}, //
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows) + "x" + std::to_string(c.stories));
        scenario::building::Plan plan;
        plan.columns = c.columns;
        plan.rows = c.rows;
        plan.stories = c.stories;
        // With rooms 4 by 3, every wall is 4 or 3 m long, as checked below.
        plan.roomWidth = 4;
        plan.roomDepth = 3;
        const auto layout = scenario::building::Layout(plan);
        ASSERT_EQ(layout.size(), c.walls);
        EXPECT_EQ(scenario::building::WallCount(plan), c.walls);
        std::size_t windows = 0;
        std::set<std::string> names;
        const double width = 4.0 * double(c.columns);
        const double depth = 3.0 * double(c.rows);
        for (const auto& wall : layout) {
            windows += wall.outer ? 1 : 0;
            EXPECT_TRUE(names.insert(wall.name).second) << wall.name;
            // Opening names go into the same set, so they must differ from every wall name too.
            EXPECT_TRUE(names.insert(scenario::building::OpeningName(wall)).second) << wall.name;
            const double dx = wall.to.x - wall.from.x;
            const double dy = wall.to.y - wall.from.y;
            const double length = std::hypot(dx, dy);
            EXPECT_TRUE(length == 4 || length == 3) << wall.name;
            // A point just left of the middle lies inside the building.
            const double x = (wall.from.x + wall.to.x) / 2 - dy / length * 0.5;
            const double y = (wall.from.y + wall.to.y) / 2 + dx / length * 0.5;
            EXPECT_TRUE(x > 0 && x < width && y > 0 && y < depth) << wall.name << " faces (" << x << ", " << y << ")";
            // Outer walls lie on the outline, inner ones inside it.
            const bool onOutline = (dy == 0 && (wall.from.y == 0 || wall.from.y == depth)) ||
                                   (dx == 0 && (wall.from.x == 0 || wall.from.x == width));
            EXPECT_EQ(wall.outer, onOutline) << wall.name;
        }
        EXPECT_EQ(windows, c.windows);
        // The layout's last wall must stand on the top story.
        EXPECT_EQ(layout.back().story, c.stories - 1);
    }
}

// Two stories at levels 0 and 3 m.
const std::string kTwoStories = R"("project": {"stories": [{"name": "ground", "level": 0}, {"name": "first", "level": 3}]})";

TEST(BuildingAction, BadMembersAreRefusedWithTheirLine)
{
    const std::pair<std::string, std::string> cases[] = {
        {R"("rooms": [0, 1])", "columns and rows are whole numbers from 1 to 1000"},
        {R"("rooms": [1.5, 1])", "columns and rows are whole numbers from 1 to 1000"},
        {R"("rooms": [2])", "expected [columns, rows]"},
        {R"("rooms": [1, 1], "room": [1, 4])", "a room's width and depth are from 2 to 100 m"},
        {R"("rooms": [1, 1], "height": 2)", "from 2.5 to 20 m: the doors are 2.25 m high"},
        {R"("rooms": [1, 1], "thickness": 0)", "from 0.05 to 1 m"},
        {R"("rooms": [1000, 1000])", "more than 100000 walls"},
        {R"("rooms": [1, 1], "floors": 2)", "has no member \"floors\""},
    };
    for (const auto& [members, why] : cases) {
        SCOPED_TRACE(members);
        const HostRun run = RunInProcess("{" + kTwoStories + ",\n\"actions\": [\n{\"do\": \"building\", " + members + "}]}");
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(Has(run.err, "test:3: ")) << run.err;
        EXPECT_TRUE(Has(run.err, why)) << run.err;
    }
}

TEST(BuildingAction, ARefusedBuildingMakesNothing)
{
    // A story count that does not match, and an existing wall holding a name the building wants;
    // either must be refused before any wall is made.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"stories": [{"name": "ground", "level": 0}]})", "the project has 1 story, the building 2"},
        {R"({"stories": [{"name": "ground", "level": 0}, {"name": "first", "level": 3}],
             "walls": [{"name": "s1.v1.0.door", "from": [20, 0], "to": [21, 0]}]})",
         "the name \"s1.v1.0.door\" is taken"},
    };
    for (const auto& [project, why] : cases) {
        SCOPED_TRACE(why);
        const HostRun run = RunInProcess("{\"project\": " + project +
                                         ",\n\"actions\": [{\"do\": \"building\", \"rooms\": [2, 1], \"stories\": 2}]}");
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(Has(run.err, why)) << run.err;
        // No wall may be made when the action is refused.
        EXPECT_FALSE(Has(run.out, "new wall")) << run.out;
    }
}

TEST(BuildingAction, EachStoryOfThePlanStandsOnItsStory)
{
    const HostRun run = RunInProcess("{" + kTwoStories +
                                     R"(, "actions": [{"do": "building", "rooms": [1, 1], "stories": 2, "prefix": "b."}]})");
    ASSERT_EQ(run.status, 0) << run.err;
    // One 1x1 story has four walls, all outer, with one window each: 8 walls and 8 windows over
    // two stories.
    EXPECT_TRUE(Has(run.out, "building: 8 walls, 8 windows, 0 doors on 2 stories\n")) << run.out;
    // The prefix is put in front of every generated name.
    EXPECT_TRUE(Has(run.out, "new wall \"b.s0.v1.0\", story \"ground\"\n")) << run.out;
    EXPECT_TRUE(Has(run.out, "new wall \"b.s1.h0.0\", story \"first\"\n")) << run.out;
    EXPECT_TRUE(Has(run.out, "new window \"b.s1.v1.0.window\", story \"first\"\n")) << run.out;
}

TEST(ClickWalls, OneClickBesideEachSelectedWallOnTheSideAsked)
{
    // Side A (right of the line) this time, 0.5 from it; the column in the
    // selection gets no click, and the command refuses it before asking.
    const HostRun run = RunInProcess(R"({"project": {"walls": [
        {"name": "a", "from": [0, 0], "to": [4, 0]}, {"name": "b", "from": [4, 0], "to": [4, 2]}],
        "columns": [{"name": "c", "at": [9, 9]}]},
      "actions": [
        {"do": "select", "elements": ["a", "c", "b"]},
        {"do": "menu", "menu": 32700, "item": 1},
        {"do": "clickWalls", "side": "right", "distance": 0.5}]})");
    ASSERT_EQ(run.status, 0) << run.err;
    // The menu command asks for no point: both queued clicks are left over.
    EXPECT_TRUE(Has(run.out, "unused answers: 2 \"clickWalls\"")) << run.out;

    const HostRun covered = RunInProcess(R"({"project": {"walls": [
        {"name": "a", "from": [0, 0], "to": [4, 0]}, {"name": "b", "from": [4, 0], "to": [4, 2]}]},
      "actions": [
        {"do": "menu", "menu": 32700, "item": 1},
        {"do": "select", "elements": ["a", "b"]},
        {"do": "pressTool", "tool": 1},
        {"do": "settings", "answer": "accept"},
        {"do": "clickWalls", "side": "right", "distance": 0.5}]})");
    ASSERT_EQ(covered.status, 0) << covered.err;
    // Right of a's line (0,0)→(4,0), 0.5 from its middle: (2, -0.5); right of b's (4,0)→(4,2):
    // (4.5, 1).
    EXPECT_TRUE(Has(covered.out, "click at (2, -0.5, 0)\n")) << covered.out;
    EXPECT_TRUE(Has(covered.out, "click at (4.5, 1, 0)\n")) << covered.out;
    EXPECT_TRUE(Has(covered.out, "new tile \"a.A1\"")) << covered.out;
    EXPECT_TRUE(Has(covered.out, "new tile \"b.A1\"")) << covered.out;
    // Both clicks are used up by the tile command, one per selected wall.
    EXPECT_FALSE(Has(covered.out, "unused answers")) << covered.out;
}

}  // namespace
