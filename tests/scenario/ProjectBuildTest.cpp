// A scenario's project reaches the simulated host field by field, each element
// under its name.
#include "scenario/Scenario.hpp"
#include "sim/Attributes.hpp"
#include "sim/Elements.hpp"
#include "sim/Library.hpp"
#include "sim/Sim.hpp"
#include "sim/Stories.hpp"

#include <gtest/gtest.h>

namespace {

// Checks that a project written in scenario JSON is built into the simulated host with every field
// it gives, and with the builder's defaults for those it leaves out. Build wraps the project text
// in a scenario with an empty action list, parses it, keeps the parsed description in spec and
// hands it to BuildProject. BuildProject records each element's guid under its name in names.
// Built turns a name back into the stored element, so the checks read the host's records rather
// than the description. The simulated host is reset before and after every test, so each test
// starts from the reset state.
class ProjectBuild : public ::testing::Test {
protected:
    void SetUp() override { sim::Reset(); }
    void TearDown() override { sim::Reset(); }

    // A missing name or element records a failure instead of aborting, because an ASSERT cannot
    // return a reference. The caller then reads a default-constructed element held in a static,
    // which stays valid after the call, so its own checks fail on default values instead of
    // dereferencing null.
    const sim::StoredElement& Built(const std::string& name)
    {
        auto guid = names.Find(name);
        EXPECT_TRUE(guid.has_value()) << name;
        const sim::StoredElement* e = guid ? sim::Elements::Find(*guid) : nullptr;
        EXPECT_NE(e, nullptr) << name;
        static const sim::StoredElement none{};
        return e != nullptr ? *e : none;
    }

    void Build(const std::string& project)
    {
        // The empty action list is needed because a scenario without "actions" is refused. spec
        // stays a member so a test can query it after the build, as StoryName is below.
        spec = scenario::ParseScenario("{\"actions\": [], \"project\": " + project + "}").project;
        scenario::BuildProject(spec, names);
    }

    scenario::ProjectDescription spec;
    scenario::Names names;
};

}  // namespace

TEST_F(ProjectBuild, WallsTakeEveryFieldOfTheBuilder)
{
    Build(R"({
      "lowestStory": -1,
      "stories": [{"name": "cellar", "level": -3}, {"name": "ground", "level": 0}, {"name": "first", "level": 3.2}],
      "composites": [{"name": "thin", "skins": [{"thickness": 0.05}]},
                     {"name": "brick", "skins": [{"thickness": 0.1}, {"thickness": 0.2, "core": true}, {"thickness": 0.02, "flags": 4}]}],
      "walls": [
        {"name": "plain", "from": [0, 0], "to": [5, 0]},
        {"name": "full", "from": [1, 2], "to": [3, 4], "thickness": 0.25, "offset": 0.1, "height": 2.5,
         "bottomOffset": 0.3, "flipped": true, "story": "first", "slantAlpha": 1.4, "slantBeta": 1.5,
         "arcAngle": 0.7, "composite": "brick"}
      ]
    })");
    const API_WallType& plain = Built("plain").record.wall;
    // The plain wall gives only its ends, so what follows are the builder's defaults: 0.3 thick, 3
    // high, upright (a slant of π/2), on story index 0 and of basic structure.
    EXPECT_EQ(sim::Elements::TypeOf(Built("plain").record), API_WallID);
    EXPECT_DOUBLE_EQ(plain.endC.x, 5);
    EXPECT_DOUBLE_EQ(plain.thickness, 0.3);
    EXPECT_DOUBLE_EQ(plain.height, 3);
    EXPECT_DOUBLE_EQ(plain.slantAlpha, 1.5707963267948966);
    EXPECT_EQ(plain.head.floorInd, 0);
    EXPECT_EQ(plain.modelElemStructureType, API_BasicStructure);

    const API_WallType& w = Built("full").record.wall;
    EXPECT_DOUBLE_EQ(w.begC.x, 1);
    EXPECT_DOUBLE_EQ(w.begC.y, 2);
    EXPECT_DOUBLE_EQ(w.endC.x, 3);
    EXPECT_DOUBLE_EQ(w.endC.y, 4);
    EXPECT_DOUBLE_EQ(w.thickness, 0.25);
    EXPECT_DOUBLE_EQ(w.offset, 0.1);
    EXPECT_DOUBLE_EQ(w.height, 2.5);
    EXPECT_DOUBLE_EQ(w.bottomOffset, 0.3);
    EXPECT_TRUE(w.flipped);
    EXPECT_EQ(w.head.floorInd, 1);  // the third story from -1
    EXPECT_DOUBLE_EQ(w.slantAlpha, 1.4);
    EXPECT_DOUBLE_EQ(w.slantBeta, 1.5);
    EXPECT_DOUBLE_EQ(w.angle, 0.7);
    EXPECT_EQ(w.modelElemStructureType, API_CompositeStructure);
    // brick is the second composite listed, and the test expects composite attributes to be
    // indexed in list order from 1, so thin gets 1 and brick 2.
    EXPECT_TRUE(w.composite == API_AttributeIndex(2));
    EXPECT_TRUE(sim::Attributes::Exists(API_CompWallID, 2));

    const auto stories = sim::Stories::All();
    // lowestStory -1 numbers the three stories -1, 0 and 1 from the bottom, and each keeps the
    // level it was given.
    ASSERT_EQ(stories.size(), 3u);
    EXPECT_EQ(stories[0].index, -1);
    EXPECT_DOUBLE_EQ(stories[2].level, 3.2);
    // StoryName maps an index back to its story's name; an index no story has, such as 7, comes
    // back written as a number.
    EXPECT_EQ(spec.StoryName(1), "first");
    EXPECT_EQ(spec.StoryName(7), "7");
}

TEST_F(ProjectBuild, OpeningsSlabsRoofsAndColumns)
{
    Build(R"({
      "walls": [{"name": "w", "from": [0, 0], "to": [6, 0]}],
      "windows": [{"name": "win", "wall": "w", "position": 1, "width": 1.2, "height": 1.4, "sill": 0.9}],
      "doors": [{"name": "door", "wall": "w", "position": 3, "width": 0.9, "height": 2.1}],
      "openings": [{"name": "hole", "wall": "w", "position": 5, "width": 0.5, "height": 0.5, "sill": 1}],
      "slabs": [{"name": "floor", "level": 0.1, "offsetFromTop": 0.02, "thickness": 0.25,
                 "rings": [[[0, 0], [4, 0], [4, 3], [0, 3]], [[1, 1], [2, 1], [2, 2]]],
                 "arcs": [{"vertex": 1, "angle": 0.5}, {"ring": 1, "vertex": 2, "angle": -0.25}]}],
      "roofs": [{"name": "roof", "thickness": 0.3}],
      "columns": [{"name": "post", "at": [2, 2], "height": 2.8}]
    })");
    const API_Guid wall = *names.Find("w");
    struct Opening {
        const char* name;
        API_ElemTypeID type;
        double position, width, height, sill;
    };
    for (const Opening& o : {Opening{"win", API_WindowID, 1, 1.2, 1.4, 0.9}, Opening{"door", API_DoorID, 3, 0.9, 2.1, 0},
                             Opening{"hole", API_OpeningID, 5, 0.5, 0.5, 1}}) {
        SCOPED_TRACE(o.name);
        const sim::StoredElement& e = Built(o.name);
        EXPECT_EQ(sim::Elements::TypeOf(e.record), o.type);
        // All three kinds are read through the window member's openingBase, so the loop expects
        // windows, doors and openings to be filled in the same fields.
        const API_OpeningBase& b = e.record.window.openingBase;
        EXPECT_TRUE(b.owner == wall);
        EXPECT_DOUBLE_EQ(b.position, o.position);
        EXPECT_DOUBLE_EQ(b.width, o.width);
        EXPECT_DOUBLE_EQ(b.height, o.height);
        EXPECT_DOUBLE_EQ(b.sill, o.sill);
    }

    const sim::StoredElement& slab = Built("floor");
    EXPECT_DOUBLE_EQ(slab.record.slab.level, 0.1);
    EXPECT_DOUBLE_EQ(slab.record.slab.offsetFromTop, 0.02);
    EXPECT_DOUBLE_EQ(slab.record.slab.thickness, 0.25);
    // Memo numbering from 1, each ring closed by a repeat of its first point.
    ASSERT_EQ(slab.polygon.coords.size(), 10u);
    // Worked through: the outline's 4 points and their repeat take indices 1 to 5, and the hole's
    // 3 points and their repeat take 6 to 9. That gives 10 coordinates with index 0 unused, and
    // pends lists each ring's last index after a leading 0.
    EXPECT_EQ(slab.polygon.pends, (std::vector<Int32>{0, 5, 9}));
    EXPECT_DOUBLE_EQ(slab.polygon.coords[6].x, 1);
    ASSERT_EQ(slab.polygon.parcs.size(), 2u);
    // An arc that names no ring belongs to the outline: vertex 1 is coordinate 2, and the arc runs
    // to the next coordinate, 3.
    EXPECT_EQ(slab.polygon.parcs[0].begIndex, 2);
    EXPECT_EQ(slab.polygon.parcs[0].endIndex, 3);
    EXPECT_DOUBLE_EQ(slab.polygon.parcs[0].arcAngle, 0.5);
    // The hole's last vertex: its arc ends on the ring's closing repeat.
    EXPECT_EQ(slab.polygon.parcs[1].begIndex, 8);
    EXPECT_EQ(slab.polygon.parcs[1].endIndex, 9);

    EXPECT_EQ(sim::Elements::TypeOf(Built("roof").record), API_RoofID);
    EXPECT_DOUBLE_EQ(Built("roof").record.roof.thickness, 0.3);
    EXPECT_EQ(sim::Elements::TypeOf(Built("post").record), API_ColumnID);
    EXPECT_DOUBLE_EQ(Built("post").record.column.origoPos.x, 2);
    EXPECT_DOUBLE_EQ(Built("post").record.column.height, 2.8);
}

TEST_F(ProjectBuild, PartsAreLoadedWithTheirParameters)
{
    Build(R"({"parts": [{"name": "Chair", "id": "{C}-{0}", "a": 0.5, "b": 0.6,
                         "parameters": {"zp_x": 2, "zp_on": true, "zp_label": "seat", "zp_coords": [[0, 1, 2], [3, 4, 5]]}}]})");
    // IndexOf gives the library index the part was loaded under; 0 would mean no part has that id.
    const Int32 index = sim::Library::IndexOf("{C}-{0}");
    ASSERT_NE(index, 0);
    const sim::Library::PartSpec* part = sim::Library::FindPart(index);
    ASSERT_NE(part, nullptr);
    EXPECT_DOUBLE_EQ(part->a, 0.5);
    EXPECT_DOUBLE_EQ(part->b, 0.6);
    // Parameters come back in the order written, each typed by its JSON value: a number as a real,
    // true as a boolean, a string as a C string and a list of rows as an array.
    ASSERT_EQ(part->params.size(), 4u);
    EXPECT_DOUBLE_EQ(part->params[0].record.value.real, 2);
    EXPECT_EQ(part->params[1].record.typeID, APIParT_Boolean);
    EXPECT_EQ(part->params[2].record.typeID, APIParT_CString);
    EXPECT_EQ(part->params[3].record.typeMod, API_ParArray);
    // 2 rows of 3 give dim1 2 and dim2 3, with the values flattened row after row.
    EXPECT_EQ(part->params[3].record.dim1, 2);
    EXPECT_EQ(part->params[3].record.dim2, 3);
    EXPECT_EQ(part->params[3].array, (std::vector<double>{0, 1, 2, 3, 4, 5}));
}
