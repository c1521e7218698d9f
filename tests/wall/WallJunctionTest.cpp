// Faces of walls that meet other walls: cut by the walls that butt into them,
// merged with coplanar faces of their neighbours, parallel neighbours left out.
#include "WallFixture.h"

#include "APIdefs_Errors.h"

#include <map>
#include <string>

namespace wall_test {
namespace {

using zarvo::FaceLocalFrame;
using zarvo::FaceSide0;
using zarvo::FaceSide1;

// A 6 m wall along x; a wall butts into its side 0 (right) at x = 3.
class TJunctionTest : public WallTest {
protected:
    API_Guid MakeTee(double teeHeight)
    {
        wall = MakeWall({0, 0}, {6, 0});
        tee = MakeWall({3, -3}, {3, 0}, 0.3, 0.15, teeHeight);
        return wall;
    }
    API_Guid wall{}, tee{};
};

TEST_F(TJunctionTest, FullHeightButtingWallSplitsTheFaceIntoTwo)
{
    MakeTee(3);
    const auto face = ByX(Face(wall, FaceSide0));
    ASSERT_EQ(face.size(), 2u);
    const auto left = Contours(face[0]);
    const auto right = Contours(face[1]);
    ASSERT_EQ(left.size(), 1u);
    ASSERT_EQ(right.size(), 1u);
    EXPECT_RING(left[0], Rect(0, 0, 2.85, 3));
    EXPECT_RING(right[0], Rect(3.15, 0, 6, 3));
}

TEST_F(TJunctionTest, LowerButtingWallCutsANotch)
{
    MakeTee(2);
    const auto face = Face(wall, FaceSide0);
    ASSERT_EQ(face.size(), 1u);
    const auto contours = Contours(face[0]);
    ASSERT_EQ(contours.size(), 1u);
    EXPECT_RING(contours[0],
                (std::vector<Pt>{{0, 0}, {2.85, 0}, {2.85, 2}, {3.15, 2}, {3.15, 0}, {6, 0}, {6, 3}, {0, 3}}));
}

TEST_F(TJunctionTest, FarSideStaysWhole)
{
    for (double h : {3.0, 2.0}) {
        SCOPED_TRACE(h);
        sim::Reset();
        MakeTee(h);
        const auto face = Face(wall, FaceSide1);
        ASSERT_EQ(face.size(), 1u);
        const auto contours = Contours(face[0]);
        ASSERT_EQ(contours.size(), 1u);
        EXPECT_RING(contours[0], Rect(0, 0, 6, 3));
    }
}

// The face query of side 0 with angles, and how many neighbour records and
// 3D models it read.
struct CountedFace {
    std::vector<zarvo::PolyData> face;
    std::size_t recordReads = 0;
    std::size_t modelReads = 0;
};

CountedFace CountedSide0(const API_Guid& guid)
{
    zarvo::Wall w(guid);
    sim::Journal::Clear();
    CountedFace result;
    result.face = w.GetFace(FaceSide0, FaceLocalFrame, true);
    result.recordReads = sim::Journal::Count("ACAPI_Element_Get");
    result.modelReads = sim::Journal::Count(sim::Model::kGet3DInfo);
    return result;
}

TEST_F(TJunctionTest, WallListedSeveralTimesGivesTheSameFaceAsListedOnce)
{
    MakeTee(2);
    // The modeller lists the tee once, in the reference-line list.
    ASSERT_EQ(zarvo::Wall(wall).getNeighborGuids(false), (GS::Array<API_Guid>{tee}));
    const CountedFace once = CountedSide0(wall);

    sim::Model::OverrideRelationList(wall, 3, {tee});
    ASSERT_EQ(zarvo::Wall(wall).getNeighborGuids(false), (GS::Array<API_Guid>{tee, tee}));
    const CountedFace twice = CountedSide0(wall);

    for (int list = 0; list < 5; ++list)
        sim::Model::OverrideRelationList(wall, list, {tee});
    const CountedFace fiveTimes = CountedSide0(wall);

    ASSERT_EQ(once.face.size(), 1u);
    // Each listing is read: its record and its model.
    const struct {
        const CountedFace* counted;
        std::size_t listings;
    } cases[] = {{&once, 1}, {&twice, 2}, {&fiveTimes, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.listings);
        EXPECT_EQ(c.counted->recordReads, c.listings);
        EXPECT_EQ(c.counted->modelReads, once.modelReads + c.listings - 1);
        ASSERT_EQ(c.counted->face.size(), 1u);
        EXPECT_EQ(c.counted->face[0].coords, once.face[0].coords);
        EXPECT_EQ(c.counted->face[0].vertexFlags, once.face[0].vertexFlags);
        EXPECT_EQ(c.counted->face[0].vertexAngles, once.face[0].vertexAngles);
    }
}

// An L corner of two 0.3 m walls on centred reference lines: `runner` (built
// first) runs along x from the origin for 4 m and through to the outer face of
// `other`, which rises along y from the runner's end and stops at the runner's
// inner face. The whole corner can be turned about the origin.
class LCornerTest : public WallTest {
protected:
    void Build(double turn, bool mitre = false)
    {
        runner = MakeWall(Turned({0, 0}, turn), Turned({4, 0}, turn));
        other = MakeWall(Turned({4, 0}, turn), Turned({4, 3}, turn));
        if (mitre)
            sim::Model::SetMitre(runner, other, true);
    }
    API_Guid runner{}, other{};
};

struct CornerCase {
    const char* name;
    double turn;
};

const CornerCase kTurns[] = {
    {"along the axes", 0},
    {"turned by 30 degrees", M_PI / 6},
    {"turned by 45 degrees", M_PI / 4},
};

TEST_F(LCornerTest, ButtCornerMergesTheRunnersEndIntoTheOtherOuterFace)
{
    for (const CornerCase& c : kTurns) {
        SCOPED_TRACE(c.name);
        sim::Reset();
        Build(c.turn);
        // The other wall's outer face (its side 0) from its far end (x = 0) down
        // to the corner, continued by the runner's end face: one polygon.
        const auto outer = Face(other, FaceSide0);
        ASSERT_EQ(outer.size(), 1u) << "the merged face came back in pieces";
        const auto contours = Contours(outer[0]);
        ASSERT_EQ(contours.size(), 1u);
        EXPECT_RING(contours[0], Rect(0, 0, 3.15, 3));
    }
}

TEST_F(LCornerTest, ButtCornerCutsTheRunnersInnerFaceAtTheOtherWallsEnd)
{
    for (const CornerCase& c : kTurns) {
        SCOPED_TRACE(c.name);
        sim::Reset();
        Build(c.turn);
        const auto inner = Face(runner, FaceSide1);
        ASSERT_EQ(inner.size(), 1u);
        const auto contours = Contours(inner[0]);
        ASSERT_EQ(contours.size(), 1u);
        EXPECT_RING(contours[0], Rect(0, 0, 3.85, 3));

        // The runner's outer face passes the end of its reference line.
        const auto outer = Face(runner, FaceSide0);
        ASSERT_EQ(outer.size(), 1u);
        EXPECT_RING(Contours(outer[0])[0], Rect(-0.15, 0, 4, 3));
        // The other wall's inner face starts at the runner's inner face.
        const auto otherInner = Face(other, FaceSide1);
        ASSERT_EQ(otherInner.size(), 1u);
        EXPECT_RING(Contours(otherInner[0])[0], Rect(0.15, 0, 3, 3));
    }
}

TEST_F(LCornerTest, MitredCornerKeepsEachWallsOwnFaces)
{
    Build(0, true);
    const auto runnerOuter = Face(runner, FaceSide0);
    const auto runnerInner = Face(runner, FaceSide1);
    const auto otherOuter = Face(other, FaceSide0);
    const auto otherInner = Face(other, FaceSide1);
    for (const auto* face : {&runnerOuter, &runnerInner, &otherOuter, &otherInner})
        ASSERT_EQ(face->size(), 1u);
    EXPECT_RING(Contours(runnerOuter[0])[0], Rect(-0.15, 0, 4, 3));
    EXPECT_RING(Contours(runnerInner[0])[0], Rect(0, 0, 3.85, 3));
    EXPECT_RING(Contours(otherOuter[0])[0], Rect(0, 0, 3.15, 3));
    EXPECT_RING(Contours(otherInner[0])[0], Rect(0.15, 0, 3, 3));
}

TEST_F(WallTest, ParallelWallInLineTakesNoPart)
{
    const API_Guid wall = MakeWall({0, 0}, {4, 0});
    MakeWall({4, 0}, {8, 0});
    const auto face = Face(wall, FaceSide0);
    ASSERT_EQ(face.size(), 1u);
    EXPECT_RING(Contours(face[0])[0], Rect(0, 0, 4, 3));

    // Only the parallel test keeps it out: when its record cannot be read it
    // takes part, and its coplanar side face joins the wall's.
    zarvo::Wall w(wall);
    sim::Faults::Fail("ACAPI_Element_Get", APIERR_GENERAL);
    const auto merged = w.GetFace(FaceSide0, FaceLocalFrame, false);
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_RING(Contours(merged[0])[0], Rect(-4, 0, 4, 3));
}

// A wall apart from this one, listed as connected, running from 1 m beyond
// its end at a small angle: its right face is coplanar with this wall's side 0
// within the plane tolerance, so it joins the face unless it counts as parallel.
struct NearParallelCase {
    const char* name;
    double turn;
    std::size_t polygons;
};

const NearParallelCase kNearParallel[] = {
    {"exactly parallel", 0, 1},
    {"half the colinearity tolerance", 0.5e-5, 1},
    {"twice the colinearity tolerance", 2e-5, 2},
};

TEST_F(WallTest, NeighbourJustBeyondTheParallelToleranceTakesPart)
{
    for (const NearParallelCase& c : kNearParallel) {
        SCOPED_TRACE(c.name);
        sim::Reset();
        const API_Guid wall = MakeWall({0, 0}, {4, 0});
        const API_Guid apart = MakeWall({5, 0}, {5 + 3 * std::cos(c.turn), 3 * std::sin(c.turn)});
        sim::Model::OverrideRelationList(wall, 2, {apart});
        const auto face = ByX(Face(wall, FaceSide0));
        ASSERT_EQ(face.size(), c.polygons);
        EXPECT_RING(Contours(face.back())[0], Rect(0, 0, 4, 3));
        if (c.polygons == 2) {
            const auto [from, to] = XRange(face[0]);
            EXPECT_NEAR(from, -4, kTol);
            EXPECT_NEAR(to, -1, kTol);
        }
    }
}

TEST_F(WallTest, NeighbourWithoutModelContributesNothing)
{
    const API_Guid wall = MakeWall({0, 0}, {6, 0});
    const API_Guid tee = MakeWall({3, -3}, {3, 0});
    sim::Model::InjectBodies(tee, {});
    const auto face = Face(wall, FaceSide0);
    ASSERT_EQ(face.size(), 1u);
    EXPECT_RING(Contours(face[0])[0], Rect(0, 0, 6, 3));
}

// ---- walls of different heights ----------------------------------------------

// Walls meet only over the heights they share: above the lower wall the
// taller one keeps its own box, so a corner has no gap and no notch.
// 0.3 m walls on centred reference lines.
struct Drawing {
    const char* name;
    API_Coord beg, end;
    double height;
};

struct SideFace {
    const char* wall;
    zarvo::Face_Query_Side side;
    std::vector<std::vector<Pt>> polygons;  // their outer rings, by smallest x
};

struct HeightsCase {
    const char* name;
    std::vector<Drawing> walls;  // in drawing order
    std::vector<SideFace> faces;
};

// An L corner: `tall` (3.5 m) begins on the outer face line of `low` (3 m),
// which ends against it.
const Drawing kLow{"low", {0, 0}, {4, 0}, 3};
const Drawing kTall{"tall", {4, -0.15}, {4, 3}, 3.5};
const std::vector<SideFace> kCornerFaces = {
    // Outside: low's face goes on up the corner in tall's begin face.
    {"low", FaceSide0, {{{-0.15, 0}, {4, 0}, {4, 3}, {0.15, 3}, {0.15, 3.5}, {-0.15, 3.5}}}},
    {"low", FaceSide1, {Rect(0, 0, 3.85, 3)}},
    {"tall", FaceSide0, {Rect(0, 0, 3.15, 3.5)}},
    // Inside: above low, tall's face runs on over the corner.
    {"tall", FaceSide1, {{{0.3, 0}, {3.15, 0}, {3.15, 3.5}, {0, 3.5}, {0, 3}, {0.3, 3}}}},
};

const HeightsCase kHeightsCases[] = {
    {"L corner, the lower wall drawn first", {kLow, kTall}, kCornerFaces},
    {"L corner, the taller wall drawn first", {kTall, kLow}, kCornerFaces},
    {"T, the stem lower",
     {{"main", {0, 0}, {6, 0}, 3.5}, {"stem", {3, -3}, {3, 0}, 3}},
     {{"main", FaceSide0, {{{0, 0}, {2.85, 0}, {2.85, 3}, {3.15, 3}, {3.15, 0}, {6, 0}, {6, 3.5}, {0, 3.5}}}},
      {"main", FaceSide1, {Rect(0, 0, 6, 3.5)}},
      {"stem", FaceSide0, {Rect(0.15, 0, 3, 3)}},
      {"stem", FaceSide1, {Rect(0, 0, 2.85, 3)}}}},
    {"T, the stem taller",
     {{"main", {0, 0}, {6, 0}, 3}, {"stem", {3, -3}, {3, 0}, 3.5}},
     {{"main", FaceSide0, {Rect(0, 0, 2.85, 3), Rect(3.15, 0, 6, 3)}},
      {"main", FaceSide1, {Rect(0, 0, 6, 3)}},
      // Above main the stem runs on to its reference end, main's reference line.
      {"stem", FaceSide0, {{{0.15, 0}, {3, 0}, {3, 3.5}, {0, 3.5}, {0, 3}, {0.15, 3}}}},
      {"stem", FaceSide1, {{{0, 0}, {2.85, 0}, {2.85, 3}, {3, 3}, {3, 3.5}, {0, 3.5}}}}}},
};

TEST_F(WallTest, WallsOfDifferentHeightsMeetOnlyWhereTheyShareHeight)
{
    for (const HeightsCase& c : kHeightsCases) {
        SCOPED_TRACE(c.name);
        sim::Reset();
        std::map<std::string, API_Guid> walls;
        for (const Drawing& d : c.walls)
            walls[d.name] = MakeWall(d.beg, d.end, 0.3, 0.15, d.height);
        for (const SideFace& expected : c.faces) {
            SCOPED_TRACE(testing::Message() << expected.wall << ", side " << int(expected.side));
            const auto face = ByX(Face(walls[expected.wall], expected.side));
            ASSERT_EQ(face.size(), expected.polygons.size());
            for (std::size_t i = 0; i < face.size(); ++i) {
                const auto contours = Contours(face[i]);
                ASSERT_EQ(contours.size(), 1u);
                EXPECT_RING(contours[0], expected.polygons[i]);
            }
        }
    }
}

}  // namespace
}  // namespace wall_test
