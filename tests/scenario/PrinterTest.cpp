// The printer tells what changed in the simulated host since it last looked:
// tiles (named after the element they cover), links, observers, the undo
// history and the selection, each once.
#include "scenario/Printer.hpp"
#include "scenario/Scenario.hpp"
#include "sim/Elements.hpp"
#include "sim/Linking.hpp"
#include "sim/Observers.hpp"
#include "sim/Selection.hpp"
#include "sim/Sim.hpp"
#include "sim/Undo.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace {

class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim::Reset();
        spec = scenario::ParseScenario(R"({"actions": [], "project": {
            "stories": [{"name": "ground", "level": 0}],
            "walls": [{"name": "south", "from": [0, 0], "to": [5, 0]}],
            "slabs": [{"name": "floor", "rings": [[[0, 0], [5, 0], [5, 4]]]}]}})")
                   .project;
        scenario::BuildProject(spec, names);
        printer = std::make_unique<scenario::Printer>(spec, names);
        Look();  // the project as built is no news
        wall = *names.Find("south");
        slab = *names.Find("floor");
    }
    void TearDown() override { sim::Reset(); }

    // The text of what changed since the last look.
    std::string Look(bool project = true)
    {
        scenario::Block block;
        block.headline = "look";
        printer->Collect(block, project);
        std::ostringstream out;
        scenario::MakeTextWriter(out)->Action(block);
        return out.str().substr(5);
    }

    API_Guid Tile(double x, std::vector<double> coords)
    {
        API_Element e{};
        sim::Elements::SetType(e.header, API_ObjectID, APIVarId_Object);
        e.object.pos = {x, -0.15};
        e.object.angle = 1.5;
        e.object.level = 0.5;
        const Int32 rows = Int32(coords.size() / 3);
        return sim::Elements::Add(e, {sim::RealParam("A", 1), sim::RealParam("zp_wall_length", 5),
                                      sim::ArrayParam("zp_coords", rows, 3, std::move(coords))});
    }

    scenario::ProjectDescription spec;
    scenario::Names names;
    std::unique_ptr<scenario::Printer> printer;
    API_Guid wall{}, slab{};
};

}  // namespace

TEST_F(PrinterTest, NewTilesAreNamedAfterTheirHostAndSideWithTheirLinksAndObservers)
{
    const API_Guid a = Tile(5, {0, 0, 0, 0, 5, 0, 0, 5, 3, -1, 0, 0});
    const API_Guid b = Tile(0, {0, 0, 0, -1, 0, 0});
    const API_Guid s = Tile(0, {0, 0, 0, -1, 0, 0});
    sim::Linking::Add(wall, a, 3);
    sim::Linking::Add(a, wall, 5);
    sim::Linking::Add(wall, b, 3);
    sim::Linking::Add(b, wall, 5);
    sim::Linking::Add(slab, s, 4);
    sim::Linking::Add(s, slab, 5);
    sim::Observers::Attach(wall);
    EXPECT_EQ(Look(), "  new tile \"south.B1\" on wall \"south\", side B, story \"ground\"\n"
                      "    part \"#0\", position (5, -0.15), level 0.5, angle 1.5\n"
                      "    zp_wall_length 5\n"
                      "    zp_coords: 4 x 3\n"
                      "      0 0 0\n"
                      "      0 5 0\n"
                      "      0 5 3\n"
                      "      -1 0 0\n"
                      "  new tile \"south.B2\" on wall \"south\", side B, story \"ground\"\n"
                      "    part \"#0\", position (0, -0.15), level 0.5, angle 1.5\n"
                      "    zp_wall_length 5\n"
                      "    zp_coords: 2 x 3\n"
                      "      0 0 0\n"
                      "      -1 0 0\n"
                      "  new tile \"floor.1\" on slab \"floor\", story \"ground\"\n"
                      "    part \"#0\", position (0, -0.15), level 0.5, angle 1.5\n"
                      "    zp_wall_length 5\n"
                      "    zp_coords: 2 x 3\n"
                      "      0 0 0\n"
                      "      -1 0 0\n"
                      "  new link: \"south\" -> \"south.B1\", flag 3\n"
                      "  new link: \"south.B1\" -> \"south\", flag 5\n"
                      "  new link: \"south\" -> \"south.B2\", flag 3\n"
                      "  new link: \"south.B2\" -> \"south\", flag 5\n"
                      "  new link: \"floor\" -> \"floor.1\", flag 4\n"
                      "  new link: \"floor.1\" -> \"floor\", flag 5\n"
                      "  new observer: \"south\"\n");
    EXPECT_EQ(Look(), "") << "nothing happened since";
    EXPECT_EQ(names.NameOf(b), "south.B2");
}

TEST_F(PrinterTest, ChangedAndRemovedTilesLinksAndObservers)
{
    const API_Guid a = Tile(5, {0, 0, 0, -1, 0, 0});
    sim::Linking::Add(wall, a, 2);
    sim::Observers::Attach(wall);
    Look();
    sim::Elements::Change(a)->params[1].record.value.real = 4;
    EXPECT_EQ(Look(false), "") << "a look that leaves the project out sees no change";
    EXPECT_EQ(Look(), "  changed tile \"south.A1\" on wall \"south\", side A, story \"ground\"\n"
                      "    part \"#0\", position (5, -0.15), level 0.5, angle 1.5\n"
                      "    zp_wall_length 4\n"
                      "    zp_coords: 2 x 3\n"
                      "      0 0 0\n"
                      "      -1 0 0\n");
    sim::Elements::Change(a)->deleted = true;
    sim::Elements::Change(wall)->observed = false;
    sim::Linking::Add(slab, wall, 1);
    EXPECT_EQ(Look(), "  removed tile \"south.A1\"\n"
                      "  new link: \"floor\" -> \"south\", flag 1\n"
                      "  removed observer: \"south\"\n");
    // The name is free again for the next tile on that side.
    const API_Guid c = Tile(1, {0, 0, 0, -1, 0, 0});
    sim::Linking::Add(wall, c, 2);
    EXPECT_TRUE(Look().find("new tile \"south.A2\"") != std::string::npos) << "names are never reused";
}

TEST_F(PrinterTest, UndoHistoryIsToldStepByStepWithoutRepeatingIt)
{
    for (const char* title : {"one", "two", "three"}) {
        sim::Undo::BeginUserEdit(title);
        sim::Undo::EndUserEdit();
    }
    EXPECT_EQ(Look(false), "  undo step 1: \"one\"\n  undo step 2: \"two\"\n  undo step 3: \"three\"\n");
    ASSERT_TRUE(sim::Undo::UndoLast());
    ASSERT_TRUE(sim::Undo::UndoLast());
    EXPECT_EQ(Look(false), "  undone: \"three\"\n  undone: \"two\"\n");
    // An undo and a new step between two looks leave the count as it was.
    ASSERT_TRUE(sim::Undo::UndoLast());
    sim::Undo::BeginUserEdit("four");
    sim::Undo::EndUserEdit();
    EXPECT_EQ(Look(false), "  undone: \"one\"\n  undo step 1: \"four\"\n");
    EXPECT_EQ(Look(false), "");
}

TEST_F(PrinterTest, SelectionIsToldWhenItChanges)
{
    sim::Selection::SelectElements({wall, slab});
    EXPECT_EQ(Look(false), "  selection: \"south\", \"floor\"\n");
    sim::Selection::SelectElements({wall, slab});
    EXPECT_EQ(Look(false), "");
    sim::Selection::SelectElements({});
    EXPECT_EQ(Look(false), "  selection: none\n");
}
