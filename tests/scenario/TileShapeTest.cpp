// A tile's rings split from its zp_coords rows, and placed in the project.
#include "scenario/TileShape.hpp"

#include "sim/Sim.hpp"
#include "sim/Stories.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

using scenario::PlaceTileRing;
using scenario::SplitTileRings;
using scenario::TileKind;
using scenario::TilePlacement;
using scenario::TileRing;

namespace {

// Renders rings as "[(x,y)...]" text so a mismatch prints both layouts in full; std::to_string
// prints six decimals, so coordinates that differ only past the sixth decimal compare equal.
std::string Show(const std::vector<TileRing>& rings)
{
    std::string text;
    for (const TileRing& ring : rings) {
        text += "[";
        for (const API_Coord& c : ring)
            text += "(" + std::to_string(c.x) + "," + std::to_string(c.y) + ")";
        text += "]";
    }
    return text;
}

TEST(TileShape, RowsSplitIntoRingsWithoutTheClosingPoint)
{
    struct Case {
        const char* what;
        std::vector<double> rows;
        std::vector<TileRing> rings;
    };
    // Rows are triples of (flag, x, y): flag 0 adds the vertex and -1 ends the ring, its own point
    // dropped. The first case reads 0,0,0 | 0,4,0 | 0,4,3 | 0,0,3 | -1,0,0 into
    // (0,0),(4,0),(4,3),(0,3), then 0,1,1 | 0,2,1 | 0,2,2 | -1,1,1 into the hole. In the second, a
    // fifth vertex equal to the first, (0,3), is dropped too; in the fourth, the lone trailing 0
    // is ignored while the two vertices after the last end still form a ring.
    const Case cases[] = {
        {"a slab outline and its hole, as the slab gives them",
         {0, 0, 0, 0, 4, 0, 0, 4, 3, 0, 0, 3, -1, 0, 0,  //
          0, 1, 1, 0, 2, 1, 0, 2, 2, -1, 1, 1},
         {{{0, 0}, {4, 0}, {4, 3}, {0, 3}}, {{1, 1}, {2, 1}, {2, 2}}}},
        {"a wall face repeating its first vertex before the ring end",
         {0, 0, 3, 0, 4, 3, 0, 4, 0, 0, 0, 0, 0, 0, 3, -1, 0, 3},
         {{{0, 3}, {4, 3}, {4, 0}, {0, 0}}}},
        {"a ring end with no vertex before it",
         {-1, 0, 0, 0, 1, 1, 0, 2, 1, 0, 2, 2, -1, 1, 1, -1, 1, 1},
         {{{1, 1}, {2, 1}, {2, 2}}}},
        {"vertices after the last ring end, and a value short of a row",
         {0, 0, 0, 0, 1, 0, 0, 1, 1, -1, 0, 0, 0, 5, 5, 0, 6, 5, 0},
         {{{0, 0}, {1, 0}, {1, 1}}, {{5, 5}, {6, 5}}}},
        {"a one-point ring keeps its point", {0, 7, 8, -1, 7, 8}, {{{7, 8}}}},
        {"no rows", {}, {}},
    };
    for (const Case& c : cases) {
        // Names the failing case, since every case shares one EXPECT.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Show(SplitTileRings(c.rows)), Show(c.rings));
    }
}

TEST(TileShape, WallTilesStandUprightAlongTheirAngleAndSlabTilesLieFlat)
{
    struct Case {
        const char* what;
        TilePlacement placement;
        API_Coord point;
        API_Coord3D placed;
    };
    const double quarter = 1.5707963267948966;  // what atan2 gives for +y
    // A wall maps its point (u, v) to (x0 + u cos a, y0 + u sin a, level + v); a slab turns it in
    // plan to (x0 + u cos a - v sin a, y0 + u sin a + v cos a) at the level. For the
    // quarter-turned slab, (2, 1) from (1, 1) gives (1 - 1, 1 + 2, 2) = (0, 3, 2); for the wall
    // along -y, (3, 0) from (3.25, 3) gives y = 3 - 3 = 0.
    const Case cases[] = {
        {"wall along +x", {TileKind::Wall, {0, 0.1}, 0, 0}, {2, 1.5}, {2, 0.1, 1.5}},
        {"wall along +y, raised", {TileKind::Wall, {4.9, 0}, quarter, 3.25}, {1, 2}, {4.9, 1, 5.25}},
        {"wall against x, from its end point", {TileKind::Wall, {4, -0.0625}, M_PI, 0}, {0.5, 1}, {3.5, -0.0625, 1}},
        {"wall along -y", {TileKind::Wall, {3.25, 3}, -quarter, 0}, {3, 0}, {3.25, 0, 0}},
        {"slab unturned", {TileKind::Slab, {0.125, 0.125}, 0, 0.15}, {4.75, 3.75}, {4.875, 3.875, 0.15}},
        {"slab turned a quarter", {TileKind::Slab, {1, 1}, quarter, 2}, {2, 1}, {0, 3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<API_Coord3D> placed = PlaceTileRing({c.point}, c.placement);
        ASSERT_EQ(placed.size(), 1u);
        // Quarter and half turns are exact.
        EXPECT_EQ(placed[0].x, c.placed.x);
        EXPECT_EQ(placed[0].y, c.placed.y);
        EXPECT_EQ(placed[0].z, c.placed.z);
    }
    // An angle of 0.5 is no quarter turn, so the result is compared within a few ulps rather than
    // exactly.
    const TilePlacement slanted{TileKind::Slab, {0, 0}, 0.5, 0};
    const std::vector<API_Coord3D> turned = PlaceTileRing({{1, 0}}, slanted);
    EXPECT_DOUBLE_EQ(turned[0].x, std::cos(0.5));
    EXPECT_DOUBLE_EQ(turned[0].y, std::sin(0.5));
}

class TileShapeOnStories : public ::testing::Test {
protected:
    // Resets the simulated host at both ends so stories and elements do not leak between tests.
    void SetUp() override
    {
        sim::Reset();
        sim::Stories::Define(-1, {-3, 0, 3.25});
    }
    void TearDown() override { sim::Reset(); }

    // The zp_coords array is 2 rows of 3, vertex (1, 2) then a ring end, so the tile has one
    // one-point ring; position, angle and level are the same for every call.
    static sim::StoredElement Tile(short story)
    {
        sim::StoredElement tile;
        tile.record.header.floorInd = story;
        tile.record.object.pos = {2, 1};
        tile.record.object.angle = 0.25;
        tile.record.object.level = 0.5;
        sim::StoredParam coords;
        std::strcpy(coords.record.name, "zp_coords");
        coords.record.typeMod = API_ParArray;
        coords.record.dim1 = 2;
        coords.record.dim2 = 3;
        coords.array = {0, 1, 2, -1, 1, 2};
        tile.params.push_back(coords);
        return tile;
    }
};

// Stories -1, 0 and 1 stand at -3, 0 and 3.25; the tile's level is 0.5 and
// its one point (1, 2) in its own frame.
TEST_F(TileShapeOnStories, TheLevelIsTakenAboveTheTilesStory)
{
    const struct {
        const char* what;
        short story;
        TileKind kind;
        double z;
    } cases[] = {
        {"upright on story 1: 3.25 + 0.5, and the point 2 up", 1, TileKind::Wall, 5.75},
        {"flat on story 1", 1, TileKind::Slab, 3.75},
        {"flat on story -1, the first", -1, TileKind::Slab, -2.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const sim::StoredElement tile = Tile(c.story);
        // Story 1 at 3.25 plus level 0.5 gives 3.75 for a slab; a wall adds the point's v of 2 for
        // 5.75; story -1 gives -3 + 0.5 = -2.5.
        const auto placement = scenario::TilePlacementOf(tile, c.kind);
        ASSERT_TRUE(placement.has_value());
        const std::vector<TileRing> rings = scenario::TileRingsOf(tile);
        ASSERT_EQ(rings.size(), 1u);
        const std::vector<API_Coord3D> placed = PlaceTileRing(rings[0], *placement);
        ASSERT_EQ(placed.size(), 1u);
        EXPECT_EQ(placed[0].z, c.z);
    }
    // Only stories -1 to 1 are defined, so a tile on 2 or -2 gets no placement at all.
    for (short story : {2, -2})
        EXPECT_FALSE(scenario::TilePlacementOf(Tile(story), TileKind::Wall).has_value()) << "no story " << story;
}

TEST_F(TileShapeOnStories, TheRingsComeFromTheCoordinatesParameterOnly)
{
    sim::StoredElement tile = Tile(0);
    EXPECT_EQ(Show(scenario::TileRingsOf(tile)), Show({{{1, 2}}}));
    // The name must match exactly and the array must be three wide; either mismatch yields no
    // rings rather than a misread.
    tile.params[0].record.dim2 = 2;
    EXPECT_TRUE(scenario::TileRingsOf(tile).empty()) << "rows not three wide";
    std::strcpy(tile.params[0].record.name, "zp_coordsX");
    tile.params[0].record.dim2 = 3;
    EXPECT_TRUE(scenario::TileRingsOf(tile).empty()) << "another name";
}

}  // namespace
