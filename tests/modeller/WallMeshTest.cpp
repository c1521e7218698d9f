// The modeller's wall bodies: faces where the record puts them, openings as
// holes, notches and splits, every body a closed, consistent mesh.
#include "ModellerFixture.h"

#include "sim/Stories.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <tuple>

namespace {

using model_test::FacesInPlane;

struct SideCase {
    const char* name;
    bool flipped;
    double offset;
    double side0Y;  // plane of side 0 (normal sign below)
    double side0Ny;
    double side1Y;
};

// Wall (0,0)-(4,0), thickness 0.3: side 0 lies right (y < 0) unless flipped.
const SideCase kSideCases[] = {
    {"unflipped, offset 0.1", false, 0.1, -0.2, -1, 0.1},
    {"unflipped, offset 0", false, 0.0, -0.3, -1, 0.0},
    {"flipped, offset 0.1", true, 0.1, 0.2, 1, -0.1},
    {"flipped, offset 0.3", true, 0.3, 0.0, 1, -0.3},
};

TEST_F(ModellerTest, SideFacesLieWhereTheRecordSays)
{
    for (const SideCase& c : kSideCases) {
        SCOPED_TRACE(c.name);
        sim::Reset();
        sim::Build::WallSpec spec;
        spec.endC = {4, 0};
        spec.thickness = 0.3;
        spec.offset = c.offset;
        spec.height = 2.5;
        spec.flipped = c.flipped;
        const sim::MeshBody body = OneSoundBody(sim::Build::Wall(spec));
        EXPECT_EQ(body.polygons.size(), 6u);
        // A normal (0, s, 0) plane at y = Y has d = s * Y.
        const auto side0 = FacesInPlane(body, {0, c.side0Ny, 0}, c.side0Ny * c.side0Y);
        const auto side1 = FacesInPlane(body, {0, -c.side0Ny, 0}, -c.side0Ny * c.side1Y);
        ASSERT_EQ(side0.size(), 1u);
        ASSERT_EQ(side1.size(), 1u);
        const auto rect = [](double y) {
            return PointSet({{0, y, 0}, {4, y, 0}, {4, y, 2.5}, {0, y, 2.5}});
        };
        EXPECT_EQ(PointSet(side0[0].loops[0]), rect(c.side0Y));
        EXPECT_EQ(PointSet(side1[0].loops[0]), rect(c.side1Y));
        EXPECT_EQ(body.tranmat.tmx[0], 1);
        EXPECT_EQ(body.tranmat.tmx[3], 0);
    }
}

TEST_F(ModellerTest, BaseStandsOnStoryLevelPlusBottomOffset)
{
    sim::Stories::Define(0, {0.0, 2.0});
    ASSERT_TRUE(sim::Model::SetStoryLevel(1, 3.0));
    sim::Build::WallSpec spec;
    spec.story = 1;
    spec.bottomOffset = 0.5;
    spec.height = 2;
    const sim::MeshBody body = OneSoundBody(sim::Build::Wall(spec));
    double zMin = 1e9, zMax = -1e9;
    for (const auto& v : body.vertices) {
        zMin = std::min(zMin, v.z);
        zMax = std::max(zMax, v.z);
    }
    EXPECT_DOUBLE_EQ(zMin, 3.5);
    EXPECT_DOUBLE_EQ(zMax, 5.5);
}

TEST_F(ModellerTest, StoryLevelsComeFromTheStoryList)
{
    sim::Stories::Define(-1, {-3.0, 0.0, 2.8});
    sim::Build::WallSpec spec;
    spec.story = 1;
    spec.height = 2;
    const API_Guid wall = sim::Build::Wall(spec);
    EXPECT_EQ(FacesInPlane(OneSoundBody(wall), {0, 0, -1}, -2.8).size(), 1u);

    // A moved story moves the wall, and the story list reports the same level.
    ASSERT_TRUE(sim::Model::SetStoryLevel(1, 3.1));
    EXPECT_EQ(FacesInPlane(OneSoundBody(wall), {0, 0, -1}, -3.1).size(), 1u);
    EXPECT_EQ(sim::Stories::All()[2].level, 3.1);
}

TEST_F(ModellerTest, NoLevelForAStoryTheProjectDoesNotHave)
{
    sim::Stories::Define(-1, {-3.0, 0.0, 2.8});
    EXPECT_FALSE(sim::Model::SetStoryLevel(5, 9.0));
    const auto before = sim::Stories::All();
    ASSERT_EQ(before.size(), 3u);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(sim::Stories::All()[i].level, before[i].level);

    sim::Build::WallSpec spec;
    spec.story = 5;
    const API_Guid wall = sim::Build::Wall(spec);
    sim::Build::SlabSpec slab;
    slab.rings = {{{0, 0}, {1, 0}, {1, 1}}};
    slab.story = 5;
    EXPECT_TRUE(sim::Model::BuildBodies(wall).empty());
    EXPECT_TRUE(sim::Model::BuildBodies(sim::Build::Slab(slab)).empty());
}

// Wall (0,0)-(4,0), t 0.3, o 0.1, height 2.5: side 0 at y = -0.2, side 1 at y = 0.1.
class OpeningTest : public ModellerTest {
protected:
    void SetUp() override
    {
        ModellerTest::SetUp();
        wall = sim::Build::Wall({0, 0}, {4, 0}, 0.3, 0.1, 2.5);
    }
    std::vector<model_test::Face> Side0(const sim::MeshBody& b) const { return FacesInPlane(b, {0, -1, 0}, 0.2); }
    std::vector<model_test::Face> Side1(const sim::MeshBody& b) const { return FacesInPlane(b, {0, 1, 0}, 0.1); }
    std::vector<model_test::Face> Bottom(const sim::MeshBody& b) const { return FacesInPlane(b, {0, 0, -1}, 0); }
    std::vector<model_test::Face> Top(const sim::MeshBody& b) const { return FacesInPlane(b, {0, 0, 1}, 2.5); }
    API_Guid wall;
};

TEST_F(OpeningTest, WindowInsideCutsAHoleInBothSidesWithFourReveals)
{
    sim::Build::Window(wall, 1, 1, 1.2, 0.9);
    const sim::MeshBody body = OneSoundBody(wall);
    EXPECT_EQ(body.polygons.size(), 10u);
    for (const auto& side : {Side0(body), Side1(body)}) {
        ASSERT_EQ(side.size(), 1u);
        ASSERT_EQ(side[0].loops.size(), 2u);
        const double y = side[0].loops[0][0].y;
        EXPECT_EQ(PointSet(side[0].loops[1]), PointSet({{1, y, 0.9}, {2, y, 0.9}, {2, y, 2.1}, {1, y, 2.1}}));
    }
    EXPECT_EQ(FacesInPlane(body, {0, 0, 1}, 0.9).size(), 1u);   // sill reveal faces up
    EXPECT_EQ(FacesInPlane(body, {0, 0, -1}, -2.1).size(), 1u); // head reveal faces down
    EXPECT_EQ(FacesInPlane(body, {1, 0, 0}, 1).size(), 1u);
    EXPECT_EQ(FacesInPlane(body, {-1, 0, 0}, -2).size(), 1u);
}

TEST_F(OpeningTest, DoorOnTheBaseNotchesTheSidesAndSplitsTheBottom)
{
    sim::Build::Door(wall, 1, 1, 2.1);
    const sim::MeshBody body = OneSoundBody(wall);
    EXPECT_EQ(body.polygons.size(), 10u);
    const auto side = Side0(body);
    ASSERT_EQ(side.size(), 1u);
    ASSERT_EQ(side[0].loops.size(), 1u);
    EXPECT_EQ(PointSet(side[0].loops[0]), PointSet({{0, -0.2, 0}, {1, -0.2, 0}, {1, -0.2, 2.1}, {2, -0.2, 2.1},
                                                    {2, -0.2, 0}, {4, -0.2, 0}, {4, -0.2, 2.5}, {0, -0.2, 2.5}}));
    EXPECT_EQ(Bottom(body).size(), 2u);
    EXPECT_EQ(Top(body).size(), 1u);
}

TEST_F(OpeningTest, OpeningReachingTheTopNotchesFromAbove)
{
    sim::Build::Opening(wall, 2.5, 0.5, 1.0, 1.5);
    const sim::MeshBody body = OneSoundBody(wall);
    ASSERT_EQ(Side1(body).size(), 1u);
    EXPECT_EQ(Side1(body)[0].loops[0].size(), 8u);
    EXPECT_EQ(Top(body).size(), 2u);
    EXPECT_EQ(Bottom(body).size(), 1u);
}

TEST_F(OpeningTest, FullHeightOpeningSplitsEveryLongFace)
{
    sim::Build::Opening(wall, 1, 1, 2.5, 0);
    const sim::MeshBody body = OneSoundBody(wall);
    EXPECT_EQ(Side0(body).size(), 2u);
    EXPECT_EQ(Side1(body).size(), 2u);
    EXPECT_EQ(Top(body).size(), 2u);
    EXPECT_EQ(Bottom(body).size(), 2u);
}

// Openings reaching the wall's ends, stacked and overlapping: each case lists
// its openings (position, width, height, sill) and the outline of side 1 in
// (x, z), derived from the openings alone: the wall's 4 m x 2.5 m face less
// the union of the openings. Side 0 is the same outline at y = -0.2.
struct OpeningCase {
    const char* name;
    std::vector<std::array<double, 4>> openings;
    std::vector<std::vector<std::pair<double, double>>> loops;  // outer loops and holes, any order
    double cutArea;  // of the openings' union within the face
};

const OpeningCase kOpeningCases[] = {
    {"door flush with the begin",
     {{0, 0.9, 2.1, 0}},
     {{{0.9, 0}, {4, 0}, {4, 2.5}, {0, 2.5}, {0, 2.1}, {0.9, 2.1}}},
     0.9 * 2.1},
    {"door crossing the begin",
     {{-0.3, 1.2, 2.1, 0}},
     {{{0.9, 0}, {4, 0}, {4, 2.5}, {0, 2.5}, {0, 2.1}, {0.9, 2.1}}},
     0.9 * 2.1},
    {"window running into the end",
     {{3.5, 1, 1.2, 0.9}},
     {{{0, 0}, {4, 0}, {4, 0.9}, {3.5, 0.9}, {3.5, 2.1}, {4, 2.1}, {4, 2.5}, {0, 2.5}}},
     0.5 * 1.2},
    {"full-height opening past the end",
     {{3.5, 1, 2.5, 0}},
     {{{0, 0}, {3.5, 0}, {3.5, 2.5}, {0, 2.5}}},
     0.5 * 2.5},
    {"band across the whole wall",
     {{-1, 6, 1, 1}},
     {{{0, 0}, {4, 0}, {4, 1}, {0, 1}}, {{0, 2}, {4, 2}, {4, 2.5}, {0, 2.5}}},
     4 * 1},
    {"window above a door",
     {{1, 0.9, 2.1, 0}, {1.2, 0.5, 0.2, 2.2}},
     {{{0, 0}, {1, 0}, {1, 2.1}, {1.9, 2.1}, {1.9, 0}, {4, 0}, {4, 2.5}, {0, 2.5}},
      {{1.2, 2.2}, {1.7, 2.2}, {1.7, 2.4}, {1.2, 2.4}}},
     0.9 * 2.1 + 0.5 * 0.2},
    {"transom on a door",
     {{1, 0.9, 2.1, 0}, {1, 0.9, 0.3, 2.1}},
     {{{0, 0}, {1, 0}, {1, 2.4}, {1.9, 2.4}, {1.9, 0}, {4, 0}, {4, 2.5}, {0, 2.5}}},
     0.9 * 2.4},
    {"overlapping along the wall, not in height",
     {{1, 1, 0.6, 0.2}, {1.5, 1, 0.8, 1.2}},
     {{{0, 0}, {4, 0}, {4, 2.5}, {0, 2.5}},
      {{1, 0.2}, {2, 0.2}, {2, 0.8}, {1, 0.8}},
      {{1.5, 1.2}, {2.5, 1.2}, {2.5, 2}, {1.5, 2}}},
     0.6 + 0.8},
    {"overlapping in both",
     {{1, 1, 1.2, 0.9}, {1.5, 1, 1, 0.5}},
     {{{0, 0}, {4, 0}, {4, 2.5}, {0, 2.5}},
      {{1.5, 0.5}, {2.5, 0.5}, {2.5, 1.5}, {2, 1.5}, {2, 2.1}, {1, 2.1}, {1, 0.9}, {1.5, 0.9}}},
     1.2 + 1 - 0.5 * 0.6},
};

TEST_F(OpeningTest, OpeningsAtTheEndsAndOverlappingOnesCutTheirUnion)
{
    for (const OpeningCase& c : kOpeningCases) {
        SCOPED_TRACE(c.name);
        sim::Reset();
        wall = sim::Build::Wall({0, 0}, {4, 0}, 0.3, 0.1, 2.5);
        for (const auto& o : c.openings)
            sim::Build::Opening(wall, o[0], o[1], o[2], o[3]);
        const sim::MeshBody body = OneSoundBody(wall);
        for (const auto& [side, y] : {std::make_pair(Side1(body), 0.1), std::make_pair(Side0(body), -0.2)}) {
            std::vector<std::vector<std::tuple<double, double, double>>> actual, expected;
            for (const auto& face : side)
                for (const auto& loop : face.loops)
                    actual.push_back(PointSet(loop));
            for (const auto& loop : c.loops) {
                std::vector<API_Coord3D> pts;
                for (const auto& [x, z] : loop)
                    pts.push_back({x, y, z});
                expected.push_back(PointSet(pts));
            }
            std::sort(actual.begin(), actual.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(actual, expected) << "side at y = " << y;
        }
        EXPECT_NEAR(model_test::SignedVolume(body), 0.3 * (4 * 2.5 - c.cutArea), 1e-12);
        EXPECT_NEAR(model_test::UnionVolume({body}), 0.3 * (4 * 2.5 - c.cutArea), 1e-9);
    }
}

TEST_F(OpeningTest, SeveralOpeningsKeepTheMeshClosed)
{
    sim::Build::Door(wall, 0.2, 0.8, 2.0);
    sim::Build::Window(wall, 1.2, 0.6, 1.0, 1.0);
    sim::Build::Opening(wall, 2.0, 0.5, 2.5, 0);
    sim::Build::Opening(wall, 2.8, 0.5, 0.5, 2.0);
    sim::Build::Window(wall, 3.4, 0.4, 0.4, 0.3);
    const sim::MeshBody body = OneSoundBody(wall);
    EXPECT_EQ(Side0(body).size(), 2u);
    EXPECT_EQ(Bottom(body).size(), 3u);  // the door and the full-height opening reach the base
    EXPECT_EQ(Top(body).size(), 3u);     // the full-height opening and the top notch
}

TEST_F(OpeningTest, ModelFollowsTheCurrentRecords)
{
    EXPECT_EQ(OneSoundBody(wall).polygons.size(), 6u);
    const API_Guid window = sim::Build::Window(wall, 1, 1, 1, 1);
    EXPECT_EQ(OneSoundBody(wall).polygons.size(), 10u);
    sim::Elements::Change(window)->record.window.openingBase.owner = APINULLGuid;
    sim::Elements::Change(wall)->record.wall.endC = {5, 0};
    const sim::MeshBody body = OneSoundBody(wall);
    EXPECT_EQ(body.polygons.size(), 6u);
    EXPECT_EQ(FacesInPlane(body, {1, 0, 0}, 5).size(), 1u);
}

TEST_F(ModellerTest, SlantedWallTiltsItsSideFaces)
{
    sim::Build::WallSpec spec;
    spec.endC = {4, 0};
    spec.thickness = 0.4;
    spec.offset = 0.2;
    spec.height = 2;
    spec.slantAlpha = std::atan2(1.0, 0.05);  // side 0 leans in by 0.05 per metre
    const API_Guid wall = sim::Build::Wall(spec);
    sim::Build::Window(wall, 1, 1, 1, 0.5);
    const sim::MeshBody body = OneSoundBody(wall);
    const double len = std::sqrt(1 + 0.05 * 0.05);
    const API_Coord3D n{0, -1 / len, 0.05 / len};
    // The side-0 plane passes through (x, -0.2, 0): n . p = 0.2 / len.
    EXPECT_EQ(FacesInPlane(body, n, 0.2 / len).size(), 1u);
}

TEST_F(ModellerTest, WallsThatCannotBeModelledHaveNoBody)
{
    const double nan = std::nan("");
    const struct {
        const char* name;
        API_Coord beg, end;
        double thickness, height;
    } cases[] = {
        {"zero length", {1, 1}, {1, 1}, 0.3, 3},
        {"zero thickness", {0, 0}, {1, 0}, 0, 3},
        {"negative height", {0, 0}, {1, 0}, 0.3, -1},
        {"not a number", {nan, 0}, {1, 0}, 0.3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim::Build::WallSpec spec;
        spec.begC = c.beg;
        spec.endC = c.end;
        spec.thickness = c.thickness;
        spec.height = c.height;
        EXPECT_TRUE(sim::Model::BuildBodies(sim::Build::Wall(spec)).empty());
    }
}

// The builders check nothing (the host's edits and the scenario reader do), so
// the modeller meets any finite number: its grid of vertices must hold them
// (a cell number out of a long long's range is undefined), and it gives a
// closed body where the doubles there hold the wall, else none.
TEST_F(ModellerTest, ElementsFarBeyondTheModelSpaceAreModelledWithoutOverflow)
{
    // A wall of thickness 0.3 (y from -0.3 to 0) and height 3, with a window
    // 1 m wide at 1 m along it, 1 m above its base and 1 m high.
    struct Box {
        double x0, x1, z0, z1;
    };
    const struct {
        const char* name;
        API_Coord beg, end;
        double bottomOffset, thickness, arcAngle;
        size_t polygons;  // 0: no model
        Box box;
    } cases[] = {
        // Doubles lie 2 m apart there: the top rounds to 4 m up, and the
        // window's sill and head round onto the base, so nothing is cut.
        {"bottom offset of 1e16", {0, 0}, {4, 0}, 1e16, 0.3, 0, 6, {0, 4, 1e16, 1e16 + 4}},
        {"below by 1e16", {0, 0}, {4, 0}, -1e16, 0.3, 0, 6, {0, 4, -1e16, -1e16 + 4}},
        // Past 1e9 m the vertices share the grid's last cells, and are still
        // told apart by their distance.
        {"along x at 1e10", {1e10, 0}, {1e10 + 4, 0}, 0, 0.3, 0, 10, {1e10, 1e10 + 4, 0, 3}},
        {"bottom offset of 1e300: no height left", {0, 0}, {4, 0}, 1e300, 0.3, 0, 0, {}},
        {"below by 1e300: no height left", {0, 0}, {4, 0}, -1e300, 0.3, 0, 0, {}},
        {"1e300 long", {1e300, 0}, {4, 0}, 0, 0.3, 0, 0, {}},
        {"1e16 long", {-1e16, 0}, {4, 0}, 0, 0.3, 0, 0, {}},
        {"curved, its outer face 1e20 out: chords beyond count", {0, 0}, {4, 0}, 0, 1e20, 0.5, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim::Reset();
        sim::Build::WallSpec spec;
        spec.begC = c.beg;
        spec.endC = c.end;
        spec.bottomOffset = c.bottomOffset;
        spec.thickness = c.thickness;
        spec.arcAngle = c.arcAngle;
        const API_Guid wall = sim::Build::Wall(spec);
        sim::Build::Window(wall, 1, 1, 1, 1);
        if (c.polygons == 0) {
            EXPECT_TRUE(sim::Model::BuildBodies(wall).empty());
            continue;
        }
        const sim::MeshBody body = OneSoundBody(wall);
        EXPECT_EQ(body.polygons.size(), c.polygons);
        // Exact: every corner is a double the record's numbers give.
        std::set<std::tuple<double, double, double>> corners, expected;
        for (const API_Coord3D& v : body.vertices)
            if (v.x == c.box.x0 || v.x == c.box.x1)
                corners.emplace(v.x, v.y, v.z);
        for (double x : {c.box.x0, c.box.x1})
            for (double y : {-0.3, 0.0})
                for (double z : {c.box.z0, c.box.z1})
                    expected.emplace(x, y, z);
        EXPECT_EQ(corners, expected);
        for (const API_Coord3D& v : body.vertices) {
            EXPECT_TRUE(v.x >= c.box.x0 && v.x <= c.box.x1 && v.y >= -0.3 && v.y <= 0 && v.z >= c.box.z0 &&
                        v.z <= c.box.z1)
                << v.x << ", " << v.y << ", " << v.z;
        }
        if (c.polygons == 10) {  // the window's hole in side 1
            const auto side1 = FacesInPlane(body, {0, 1, 0}, 0);
            ASSERT_EQ(side1.size(), 1u);
            ASSERT_EQ(side1[0].loops.size(), 2u);
            std::set<std::tuple<double, double, double>> hole;
            for (const API_Coord3D& v : side1[0].loops[1])
                hole.emplace(v.x, v.y, v.z);
            EXPECT_EQ(hole, (std::set<std::tuple<double, double, double>>{{c.box.x0 + 1, 0, 1}, {c.box.x0 + 2, 0, 1},
                                                                          {c.box.x0 + 2, 0, 2}, {c.box.x0 + 1, 0, 2}}));
        }
    }

    sim::Reset();
    sim::Build::SlabSpec slab;
    slab.rings = {{{0, 0}, {1e300, 0}, {0, 1e300}}};
    EXPECT_TRUE(sim::Model::BuildBodies(sim::Build::Slab(slab)).empty()) << "an area that overflows";
    slab.rings = {{{0, 0}, {4, 0}, {0, 3}}};
    slab.level = 1e300;
    EXPECT_TRUE(sim::Model::BuildBodies(sim::Build::Slab(slab)).empty()) << "no thickness left";
    slab.level = 1e15;  // doubles 0.125 m apart: the bottom 0.2 m down rounds to 0.25 m down
    const sim::MeshBody body = OneSoundBody(sim::Build::Slab(slab));
    std::set<std::tuple<double, double, double>> corners, expected;
    for (const API_Coord3D& v : body.vertices)
        corners.emplace(v.x, v.y, v.z);
    for (const API_Coord& p : slab.rings[0])
        for (double z : {1e15, 1e15 - 0.25})
            expected.emplace(p.x, p.y, z);
    EXPECT_EQ(corners, expected);
}

}  // namespace
