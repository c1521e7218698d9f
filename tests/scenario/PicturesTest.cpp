// The pictures of a project, drawn from the simulated host's model without
// the add-on: file names, safe text and numbers, and the faces and tiles of
// elevations where they stand.
#include "SvgChecks.h"

#include "scenario/pictures/FileNames.hpp"
#include "scenario/pictures/Pictures.hpp"
#include "scenario/pictures/Svg.hpp"
#include "sim/Builder.hpp"
#include "sim/Linking.hpp"
#include "sim/Memory.hpp"
#include "sim/Model.hpp"
#include "sim/Sim.hpp"
#include "sim/Stories.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

using scenario::pictures::FileNames;
using scenario::pictures::ReadScene;
using scenario::pictures::Scene;
using svg_checks::PathsByTitle;
using svg_checks::Rings;

namespace {

TEST(PictureFileNames, AreSafeOnAnyFileSystemAndNeverTheSameTwice)
{
    FileNames names;
    struct Case {
        const char* what;
        std::string wanted;
        std::string file;
    };
    const Case cases[] = {
        {"a plain name", "plan-ground", "plan-ground.svg"},
        {"dots, digits and underscores stay", "elevation-s0.h1.2_x-B", "elevation-s0.h1.2_x-B.svg"},
        {"a slash and a blank", "plan-a/b c", "plan-a_b_c.svg"},
        {"a letter of two UTF-8 bytes is one character", "plan-Erdgescho\xc3\x9f", "plan-Erdgescho_.svg"},
        {"a byte that continues no sequence", "plan-x\x80y", "plan-x_y.svg"},
        {"a name given before", "plan-ground", "plan-ground-2.svg"},
        {"the same name in other letters' case", "PLAN-GROUND", "PLAN-GROUND-3.svg"},
        {"a name that a clash made before", "plan-ground-2", "plan-ground-2-2.svg"},
        {"a long name is cut", "elevation-" + std::string(300, 'w'), "elevation-" + std::string(90, 'w') + ".svg"},
        {"the long name again", "elevation-" + std::string(200, 'w'), "elevation-" + std::string(90, 'w') + "-2.svg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(names.Take(c.wanted), c.file);
    }
}

TEST(PictureText, NumbersAndTextAreWrittenTheSameEverywhereAndSafely)
{
    using scenario::pictures::SvgNumber;
    using scenario::pictures::XmlText;
    const std::pair<double, const char*> numbers[] = {
        {0.1, "0.1"},        {-2.5, "-2.5"}, {5.0750351760, "5.075"}, {2.99996, "3"},
        {-0.00001, "0"},     {1e-5, "0"},    {4.25, "4.25"},          {NAN, "0"},
        {INFINITY, "0"},     {1e13, "0"},    {-123456.78901, "-123456.789"},
    };
    for (const auto& [value, text] : numbers)
        EXPECT_EQ(SvgNumber(value), text) << value;
    const std::pair<std::string, std::string> texts[] = {
        {"south", "south"},
        {"a<b & 'c' \"d\">", "a&lt;b &amp; &apos;c&apos; &quot;d&quot;&gt;"},
        {"bell\x07", "bell\\x07"},
        {"not\xff UTF-8", "not\\xFF UTF-8"},
        {"\xef\xbf\xbf", "\\uFFFF"},
        {"Erdgescho\xc3\x9f", "Erdgescho\xc3\x9f"},
    };
    for (const auto& [text, xml] : texts)
        EXPECT_EQ(XmlText(text), xml) << text;
}

// A project drawn without the add-on: tiles are made here as the add-on
// makes them (an object with its outline rows, linked both ways).
class PictureDrawing : public ::testing::Test {
protected:
    void SetUp() override { sim::Reset(); }
    void TearDown() override { sim::Reset(); }

    static API_Guid Tile(const API_Guid& host, UInt32 flag, API_Coord position, double angle,
                         std::vector<double> rows, short story = 0)
    {
        API_Element tile{};
        sim::Elements::SetType(tile.header, API_ObjectID, APIVarId_Object);
        tile.header.floorInd = story;
        tile.object.pos = position;
        tile.object.angle = angle;
        const Int32 count = Int32(rows.size() / 3);
        const API_Guid guid = sim::Elements::Add(tile, {sim::ArrayParam("zp_coords", count, 3, std::move(rows))});
        sim::Linking::Add(host, guid, flag);
        sim::Linking::Add(guid, host, 5);
        return guid;
    }

    // Names as the scenario printer would give them.
    std::map<API_Guid, std::string> names;
    Scene Read()
    {
        return ReadScene([this](const API_Guid& g) { return names.count(g) ? names[g] : std::string("unnamed"); },
                         [](short story) { return "story" + std::to_string(story); }, {});
    }
};

// A unit square in the tile's frame, from its x = 0 (the face's right end).
const std::vector<double> kSquare = {0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, -1, 0, 0};

TEST_F(PictureDrawing, AWallSideIsSeenFromInFrontWithItsTileAtTheFacesRightEnd)
{
    // Wall (0,0)->(4,0), 0.25 thick, reference line 0.0625 from side 1, with
    // a window at [0.5, 1.5] x [1, 2] along it. Side A is the right face,
    // side B the left one, flipped or not. From in front of side B the
    // begin point is on the right; from in front of side A the end point.
    // The page's x is minus the face's, its y minus z.
    struct Case {
        const char* what;
        bool flipped;
        bool sideA;
        API_Coord tilePosition;  // where the add-on puts a tile: the face's right end
        double tileAngle;
        Rings window;  // the face's hole on the page
    };
    const Rings fromBegin = {{"-0.5,-1", "-1.5,-1", "-1.5,-2", "-0.5,-2"}};
    const Rings fromEnd = {{"-2.5,-1", "-3.5,-1", "-3.5,-2", "-2.5,-2"}};
    const Case cases[] = {
        {"unflipped, side B (left, at +0.0625)", false, false, {0, 0.0625}, 0, fromBegin},
        {"unflipped, side A (right, at -0.1875)", false, true, {4, -0.1875}, M_PI, fromEnd},
        {"flipped, side B (left, at +0.1875)", true, false, {0, 0.1875}, 0, fromBegin},
        {"flipped, side A (right, at -0.0625)", true, true, {4, -0.0625}, M_PI, fromEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::Reset();
        sim::Build::WallSpec spec;
        spec.begC = {0, 0};
        spec.endC = {4, 0};
        spec.thickness = 0.25;
        spec.offset = 0.0625;
        spec.flipped = c.flipped;
        const API_Guid wall = sim::Build::Wall(spec);
        sim::Build::Window(wall, 0.5, 1, 1, 1);
        const API_Guid tile = Tile(wall, c.sideA ? 2 : 3, c.tilePosition, c.tileAngle, kSquare);
        names = {{wall, "w"}, {tile, "w.1"}};
        const std::size_t heldBefore = sim::Memory::Live();

        const Scene scene = Read();
        ASSERT_EQ(scene.walls.size(), 1u);
        ASSERT_EQ(scene.tiles.size(), 1u);
        const std::string svg = scenario::pictures::DrawWallSide(scene, scene.walls[0], c.sideA, {0});
        EXPECT_EQ(sim::Memory::Live(), heldBefore) << "drawing holds no host memory";
        EXPECT_EQ(svg_checks::XmlProblem(svg), "");
        EXPECT_TRUE(svg_checks::OutsideViewBox(svg).empty());

        const auto paths = PathsByTitle(svg);
        const std::string side = c.sideA ? "A" : "B";
        ASSERT_EQ(paths.count("side " + side + " of wall w"), 1u) << svg;
        const Rings& face = paths.at("side " + side + " of wall w");
        ASSERT_EQ(face.size(), 2u) << "the outline and the window's hole";
        EXPECT_TRUE(svg_checks::SameRings({face[0]}, {{"0,0", "-4,0", "-4,-3", "0,-3"}}));
        EXPECT_TRUE(svg_checks::SameRings({face[1]}, c.window));
        ASSERT_EQ(paths.count("tile w.1"), 1u);
        EXPECT_TRUE(svg_checks::SameRings(paths.at("tile w.1"), {{"0,0", "-1,0", "-1,-1", "0,-1"}}));
    }
}

TEST_F(PictureDrawing, ASlabIsSeenFromAboveWithItsArcAsTheHostModelsIt)
{
    sim::Build::SlabSpec spec;
    spec.rings = {{{0, 0}, {4, 0}, {4, 2}, {0, 2}}};
    // The edge (4,0)->(4,2), memo coordinates 2 and 3, an arc.
    spec.arcs = {API_PolyArc{2, 3, 0.5}};
    spec.level = 0.25;
    const API_Guid slab = sim::Build::Slab(spec);
    const API_Guid tile = Tile(slab, 4, {0, 0}, 0, kSquare);
    names = {{slab, "floor"}, {tile, "floor.1"}};
    const Scene scene = Read();
    ASSERT_EQ(scene.slabs.size(), 1u);
    const std::string svg = scenario::pictures::DrawSlabTop(scene, scene.slabs[0], {0});
    EXPECT_EQ(svg_checks::XmlProblem(svg), "");
    const auto paths = PathsByTitle(svg);
    ASSERT_EQ(paths.count("top of slab floor"), 1u) << svg;
    const Rings& top = paths.at("top of slab floor");
    ASSERT_EQ(top.size(), 1u);
    EXPECT_GT(top[0].size(), 4u) << "the arc comes as chords";
    EXPECT_TRUE(svg_checks::SameRings(paths.at("tile floor.1"), {{"0,0", "1,0", "1,-1", "0,-1"}}))
        << "seen from above: the page's y is minus the plan's";
}

TEST_F(PictureDrawing, BadNamesStoriesAndBodiesStillGiveWellFormedPictures)
{
    sim::Stories::Define(0, {0, 3});
    const API_Guid named = sim::Build::Wall({0, 0}, {4, 0}, 0.25);
    const API_Guid broken = sim::Build::Wall({0, 5}, {4, 5}, 0.25);
    // A body whose polygons point past its edges and vertices.
    sim::MeshBody body;
    body.vertices = {{0, 5, 0}, {4, 5, 0}, {4, 5, 3}};
    body.edges = {{1, 2}, {2, 7}, {3, 1}};
    body.pedges = {1, 2, 3, 0, 9};
    body.vectors = {{0, 1, 0}};
    body.polygons = {{1, 1, 5}, {-4, 2, 3}, {1, 0, 99}};
    sim::Model::InjectBodies(broken, {body});
    const API_Guid tileA = Tile(named, 3, {0, 0}, 0, kSquare);
    const API_Guid tileB = Tile(broken, 3, {0, 5}, 0, {0, NAN, 0, 0, 1, INFINITY, -1, 0, 0});
    const API_Guid upper = sim::Build::Wall([] {
        sim::Build::WallSpec s;
        s.story = 1;
        return s;
    }());
    names = {{named, "a<b&\"c\"/d"}, {broken, "broken"}, {tileA, "t\x01"}, {tileB, "t2"}, {upper, "UP"}};

    struct Sink : scenario::pictures::PictureSink {
        std::map<std::string, std::string> files;
        void Take(const std::string& file, const std::string& svg) override { files[file] = svg; }
    } sink;
    scenario::pictures::DrawPictures(ReadScene([this](const API_Guid& g) { return names[g]; },
                                               [](short story) { return story == 0 ? "x/y" : "X/Y"; }, {}),
                                     sink);
    std::vector<std::string> files;
    for (const auto& [file, svg] : sink.files) {
        files.push_back(file);
        SCOPED_TRACE(file);
        EXPECT_EQ(svg_checks::XmlProblem(svg), "");
        EXPECT_TRUE(svg_checks::OutsideViewBox(svg).empty());
    }
    // Story "X/Y" comes second and clashes with "x/y" on a file system that
    // ignores case.
    EXPECT_EQ(files, (std::vector<std::string>{"elevation-a_b__c__d-B.svg", "elevation-broken-B.svg",
                                               "plan-X_Y-2.svg", "plan-x_y.svg"}));
}

}  // namespace
