/*
 * Tests how TPolygon reads a slab's outline from an element memo, works on its rings, writes them
 * into the zp_coords array parameter and takes the faces of a wall. The slab cases build memos
 * with SlabMemo and compare rings through Ring and SameCoords. The zp_coords cases fill a memo's
 * parameter list through SetParams, read the written array back row by row and free the memo's
 * handles in TearDown. Each table-driven test names its case with SCOPED_TRACE, so a failure shows
 * which case broke.
 */
#include "TPolygon/TPolygon.h"

#include "APIdefs_Errors.h"
#include "operation/TileCreation.h"
#include "tiles/TilesFixture.h"

#include <cmath>

namespace tiles_test {
namespace {

// Pi to double precision, for arc angles and the quarter-turn rotation.
constexpr double kPi = 3.14159265358979323846;

using Coords = std::vector<API_Coord>;

class TPolygonTest : public TilesFixture {};

// ---- the slab outline -----------------------------------------------------------------

struct SlabCase {
    const char* name;
    std::vector<Coords> rings;   // as the slab stores them, first vertex not repeated
    Coords contour;              // expected, after the move and the turn
    std::vector<Coords> holes;
};

TEST_F(TPolygonTest, SlabOutlineDropsTheClosingPointMovesToTheOriginAndRunsCounterClockwise)
{
    // The contour is expected moved so that its first vertex lands on the origin. A clockwise
    // contour, as in the third case, is reversed about its first vertex, so (5,3) still leads and
    // becomes (0,0). In the last case the clockwise second hole is expected back as (5,5), (6,5),
    // (6,6), (5,6).
    const std::vector<SlabCase> cases = {
        {"square", {{{0, 0}, {2, 0}, {2, 1}, {0, 1}}}, {{0, 0}, {2, 0}, {2, 1}, {0, 1}}, {}},
        {"square away from the origin", {{{5, 3}, {7, 3}, {7, 4}, {5, 4}}}, {{0, 0}, {2, 0}, {2, 1}, {0, 1}}, {}},
        {"clockwise contour keeps its first vertex",
         {{{5, 3}, {5, 4}, {7, 4}, {7, 3}}},
         {{0, 0}, {2, 0}, {2, 1}, {0, 1}},
         {}},
        {"two holes, one clockwise",
         {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{1, 1}, {2, 1}, {2, 2}, {1, 2}}, {{5, 5}, {5, 6}, {6, 6}, {6, 5}}},
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}},
         {{{1, 1}, {2, 1}, {2, 2}, {1, 2}}, {{5, 5}, {6, 5}, {6, 6}, {5, 6}}}},
    };
    for (const SlabCase& c : cases) {
        SCOPED_TRACE(c.name);
        SlabMemo slab(c.rings);
        TPolygon polygon;
        ASSERT_EQ(polygon.LoadDataFromSlabMemo(&slab.memo), NoError);
        EXPECT_TRUE(SameCoords(Ring(polygon.contour), c.contour));
        ASSERT_EQ(polygon.GetHoleCount(), c.holes.size());
        for (std::size_t h = 0; h < c.holes.size(); ++h) {
            EXPECT_TRUE(SameCoords(Ring(polygon.holes[UInt32(h)]), c.holes[h]));
            // Holes are expected with positive area after loading, the same direction as the
            // contour.
            EXPECT_GT(TPolygon::Area(&polygon.holes[UInt32(h)]), 0);
        }
        EXPECT_GT(TPolygon::Area(&polygon.contour), 0);
    }
}

TEST_F(TPolygonTest, LoadingReplacesWhatThePolygonHeld)
{
    SlabMemo slab({{{0, 0}, {1, 0}, {1, 1}}});
    TPolygon polygon;
    // A contour vertex and a hole already held must not survive the load.
    polygon.AddContour({9, 9});
    polygon.AddHoles({{8, 8}, {8, 9}, {9, 8}});
    ASSERT_EQ(polygon.LoadDataFromSlabMemo(&slab.memo), NoError);
    EXPECT_TRUE(SameCoords(Ring(polygon.contour), {{0, 0}, {1, 0}, {1, 1}}));
    EXPECT_EQ(polygon.GetHoleCount(), 0u);
}

struct ArcCase {
    const char* name;
    std::vector<API_PolyArc> arcs;
    std::size_t inserted;  // points added after the arc's begin vertex
};

TEST_F(TPolygonTest, ArcsBecomeEqualChordsOfTheArcResolution)
{
    // The first edge (1 -> 2) of the ring (0,0) (2,0) (2,2) (0,2) carries the arc.
    const std::vector<ArcCase> cases = {
        {"quarter turn: 16 chords", {{1, 2, kPi / 2}}, 15},
        {"half turn: 32 chords", {{1, 2, kPi}}, 32 - 1},
        {"one chord stays a straight edge", {{1, 2, 2 * kPi / 64}}, 0},
        {"an arc starting at no vertex of the ring", {{9, 2, kPi / 2}}, 0},
        {"only the first arc of a vertex counts", {{1, 2, kPi / 2}, {1, 2, kPi}}, 15},
        {"an arc ending outside the coordinates is ignored", {{1, 99, kPi}}, 0},
        {"an arc ending at coordinate 0 is ignored", {{1, 0, kPi}}, 0},
        {"a later usable arc of the vertex is taken", {{1, 99, kPi}, {1, 2, kPi / 2}}, 15},
        {"a non-finite angle is ignored", {{1, 2, std::nan("")}}, 0},
        {"an angle of many turns gives no more chords than a circle", {{1, 2, 7 * kPi}}, 63},
    };
    // The counts imply 64 chords per full turn. A quarter turn gives 16 chords and so 15 inserted
    // points, and one 64th of a turn gives one chord with nothing inserted. 7π is capped at a full
    // circle: 64 chords and 63 points. Arc indexes count coordinates from 1, so {1, 2, ...} is the
    // edge from the ring's first vertex to its second.
    for (const ArcCase& c : cases) {
        SCOPED_TRACE(c.name);
        SlabMemo slab({{{0, 0}, {2, 0}, {2, 2}, {0, 2}}}, c.arcs);
        TPolygon polygon;
        ASSERT_EQ(polygon.LoadDataFromSlabMemo(&slab.memo), NoError);
        // The four ring vertices all stay; only chord points are added.
        ASSERT_EQ(polygon.contour.GetSize(), 4 + c.inserted);
        for (const API_Coord& v : polygon.contour)
            EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
        // The second vertex (2,0) must come right after the inserted points, which shows they all
        // fall inside the first edge.
        EXPECT_TRUE(Near(polygon.contour[UInt32(1 + c.inserted)], {2, 0}));
    }
}

TEST_F(TPolygonTest, ChordPointsLieOnTheArc)
{
    // A positive half turn from (0,0) to (2,0) turns counter-clockwise about
    // (1, 0): the arc bulges out below the first edge, radius 1.
    SlabMemo slab({{{0, 0}, {2, 0}, {2, 2}, {0, 2}}}, {{1, 2, kPi}});
    TPolygon polygon;
    ASSERT_EQ(polygon.LoadDataFromSlabMemo(&slab.memo), NoError);
    ASSERT_EQ(polygon.contour.GetSize(), 4u + 31u);
    // Points 1 to 31 are the chord ends between the two vertices. Each must lie 1 from the centre
    // (1,0), within 1e-9, and below the x axis.
    for (UInt32 k = 1; k < 32; ++k) {
        const API_Coord& p = polygon.contour[k];
        EXPECT_NEAR(std::hypot(p.x - 1, p.y), 1.0, 1e-9);
        EXPECT_LT(p.y, 0);
    }
}

struct BrokenCase {
    const char* name;
    Coords coords;       // from index 1
    // Ring end indexes as the memo's pends holds them, starting with 0; {0, 4} ends one ring at
    // coordinate 4.
    std::vector<Int32> ends;
};

TEST_F(TPolygonTest, BrokenOutlinesAreRefusedWithoutReadingOutsideTheMemo)
{
    const std::vector<BrokenCase> cases = {
        {"contour end beyond the coordinates", {{0, 0}, {1, 0}, {1, 1}, {0, 0}}, {0, 9}},
        {"hole end beyond the coordinates", {{0, 0}, {1, 0}, {1, 1}, {0, 0}}, {0, 4, 12}},
        {"ends going backwards", {{0, 0}, {1, 0}, {1, 1}, {0, 0}}, {0, 4, 2}},
        {"negative first end", {{0, 0}, {1, 0}, {1, 1}, {0, 0}}, {-1, 4}},
        {"no contour", {{0, 0}, {1, 0}, {1, 1}, {0, 0}}, {0}},
        {"a contour of one vertex", {{3, 3}, {3, 3}}, {0, 2}},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Coordinate index 0 is filled with (0,0), so that the case's points start at index 1, as
        // the coords field says.
        Coords coords{{0, 0}};
        coords.insert(coords.end(), c.coords.begin(), c.coords.end());
        API_ElementMemo memo;
        // Zeroing leaves every handle the test does not set null, both for loading and for
        // ACAPI_DisposeElemMemoHdls.
        std::memset(static_cast<void*>(&memo), 0, sizeof memo);
        memo.coords = SlabMemo::Copy(coords);
        memo.pends = SlabMemo::Copy(c.ends);
        TPolygon polygon;
        // The vertex added beforehand must be gone after the refusal, so a failed load still
        // empties the polygon.
        polygon.AddContour({5, 5});
        EXPECT_EQ(polygon.LoadDataFromSlabMemo(&memo), APIERR_BADPOLY);
        EXPECT_TRUE(polygon.contour.IsEmpty());
        EXPECT_EQ(polygon.GetHoleCount(), 0u);
        ACAPI_DisposeElemMemoHdls(&memo);
    }
    API_ElementMemo empty;
    std::memset(static_cast<void*>(&empty), 0, sizeof empty);
    TPolygon polygon;
    // A memo with no coordinates and a null memo pointer get the same refusal as a broken outline.
    EXPECT_EQ(polygon.LoadDataFromSlabMemo(&empty), APIERR_BADPOLY);
    EXPECT_EQ(polygon.LoadDataFromSlabMemo(nullptr), APIERR_BADPOLY);
}

// ---- ring operations ------------------------------------------------------------------

TEST_F(TPolygonTest, ReverseKeepsTheFirstVertex)
{
    // Each pair is a ring and its reversal. The first vertex stays and the rest run backwards:
    // (0,0), (1,0), (1,1) becomes (0,0), (1,1), (1,0), and a two-point ring is unchanged.
    const std::vector<std::pair<Coords, Coords>> cases = {
        {{{0, 0}, {1, 0}}, {{0, 0}, {1, 0}}},
        {{{0, 0}, {1, 0}, {1, 1}}, {{0, 0}, {1, 1}, {1, 0}}},
        {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
        {{{0, 0}, {1, 0}, {2, 1}, {1, 2}, {0, 1}}, {{0, 0}, {0, 1}, {1, 2}, {2, 1}, {1, 0}}},
    };
    for (const auto& c : cases) {
        TPolygon::Ring ring;
        for (const API_Coord& v : c.first)
            ring.Push(v);
        TPolygon::Reverse(&ring);
        EXPECT_TRUE(SameCoords(Ring(ring), c.second));
    }
}

TEST_F(TPolygonTest, AreaIsSignedByDirection)
{
    // The signed area of a 2 by 1 rectangle is +2 counter-clockwise and -2 clockwise; a single
    // point encloses nothing.
    TPolygon::Ring ccw{{0, 0}, {2, 0}, {2, 1}, {0, 1}};
    TPolygon::Ring cw{{0, 0}, {0, 1}, {2, 1}, {2, 0}};
    TPolygon::Ring one{{3, 4}};
    EXPECT_DOUBLE_EQ(TPolygon::Area(&ccw), 2.0);
    EXPECT_DOUBLE_EQ(TPolygon::Area(&cw), -2.0);
    EXPECT_DOUBLE_EQ(TPolygon::Area(&one), 0.0);
}

TEST_F(TPolygonTest, MoveRotateAndBoundingBoxCoverContourAndHoles)
{
    TPolygon polygon;
    for (API_Coord v : Coords{{1, 0}, {3, 0}, {3, 2}, {1, 2}})
        polygon.AddContour(v);
    polygon.AddHoles({{2, 1}, {2.5, 1}, {2.5, 1.5}});
    EXPECT_FALSE(polygon.holes.IsEmpty());
    // The move and the rotation must reach the hole as well as the contour.
    polygon.MoveByXY(-1, 0);
    EXPECT_TRUE(SameCoords(Ring(polygon.contour), {{0, 0}, {2, 0}, {2, 2}, {0, 2}}));
    EXPECT_TRUE(SameCoords(Ring(polygon.holes[0]), {{1, 1}, {1.5, 1}, {1.5, 1.5}}));
    // A quarter turn about the origin maps (x, y) to (-y, x), so (2,0) becomes (0,2) and (2,2)
    // becomes (-2,2).
    polygon.Rotate(kPi / 2);
    EXPECT_TRUE(SameCoords(Ring(polygon.contour), {{0, 0}, {0, 2}, {-2, 2}, {-2, 0}}));
    EXPECT_TRUE(SameCoords(Ring(polygon.holes[0]), {{-1, 1}, {-1, 1.5}, {-1.5, 1.5}}));
    const API_Box box = polygon.GetBoundingBox();
    EXPECT_DOUBLE_EQ(box.xMin, -2);
    EXPECT_DOUBLE_EQ(box.yMin, 0);
    // xMax comes from rotated points whose x is zero only up to the rounding of cos(π/2), hence
    // the tolerance.
    EXPECT_NEAR(box.xMax, 0, kTol);
    EXPECT_DOUBLE_EQ(box.yMax, 2);
    EXPECT_TRUE(polygon.IsValid());
    EXPECT_FALSE(TPolygon().IsValid());
    const API_Box none = TPolygon().GetBoundingBox();
    // A polygon with no vertices gives zero for the box sides checked here.
    EXPECT_EQ(none.xMin, 0);
    EXPECT_EQ(none.yMax, 0);
}

TEST_F(TPolygonTest, MinVertexScalesOnlyX)
{
    TPolygon polygon;
    for (API_Coord v : Coords{{1, 2}, {3, -1}, {2, 5}})
        polygon.AddContour(v);
    // With scale -1 the x values 1, 3, 2 become -1, -3, -2, so minX is -3, while minY is the plain
    // minimum -1.
    polygon.GetMinVertex(polygon.contour, -1);
    EXPECT_DOUBLE_EQ(polygon.minX, -3);
    EXPECT_DOUBLE_EQ(polygon.minY, -1);
    // Only as many contour vertices as the given ring holds are looked at.
    polygon.GetMinVertex(TPolygon::Ring{{0, 0}}, -1);
    // The single vertex read is (1,2), which gives minX = 1 × -1 = -1 and minY = 2.
    EXPECT_DOUBLE_EQ(polygon.minX, -1);
    EXPECT_DOUBLE_EQ(polygon.minY, 2);
}

TEST_F(TPolygonTest, ModifyHoleSubtractsAndIgnoresIndexesOutside)
{
    TPolygon polygon;
    polygon.AddHoles({{1, 1}, {2, 1}, {2, 2}});
    // This subtracts (0.5,-1) from vertex 1 of hole 0: (2,1) becomes (1.5,2). The three calls
    // after it name a hole or vertex outside the one three-vertex hole and must change nothing.
    polygon.ModifyHole(0, 1, {0.5, -1});
    polygon.ModifyHole(1, 0, {9, 9});
    polygon.ModifyHole(0, 3, {9, 9});
    polygon.ModifyHole(-1, 0, {9, 9});
    EXPECT_TRUE(SameCoords(Ring(polygon.holes[0]), {{1, 1}, {1.5, 2}, {2, 2}}));
}

// ---- zp_coords --------------------------------------------------------------------------

class CoordsParameterTest : public TilesFixture {
protected:
    // A parameter list of the given records; freed by the fixture's memo.
    void SetParams(const sim::StoredParams& params)
    {
        // Zeroing first leaves every other handle null, so TearDown's disposal frees only this
        // parameter list.
        std::memset(static_cast<void*>(&memo), 0, sizeof memo);
        memo.params = sim::ParamsToHandle(params);
    }
    void TearDown() override
    {
        ACAPI_DisposeElemMemoHdls(&memo);
        TilesFixture::TearDown();
    }
    std::vector<Row> Rows(UInt32 record) const
    {
        const API_AddParType& p = (*memo.params)[record];
        std::vector<Row> rows;
        // The array is read as rows of three doubles in the order flag, x, y, the same order as
        // the expected rows.
        const double* values = reinterpret_cast<const double*>(*p.value.array);
        // The handle must hold exactly dim1 × dim2 doubles, no more.
        EXPECT_EQ(BMGetHandleSize(p.value.array), Int32(p.dim1 * p.dim2 * sizeof(double)));
        for (Int32 r = 0; r < p.dim1; ++r)
            rows.push_back({values[3 * r], values[3 * r + 1], values[3 * r + 2]});
        return rows;
    }
    static void ExpectRows(const std::vector<Row>& actual, const std::vector<Row>& expected)
    {
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t r = 0; r < actual.size(); ++r) {
            SCOPED_TRACE("row " + std::to_string(r));
            EXPECT_EQ(actual[r].flag, expected[r].flag);
            EXPECT_DOUBLE_EQ(actual[r].x, expected[r].x);
            EXPECT_DOUBLE_EQ(actual[r].y, expected[r].y);
        }
    }
    API_ElementMemo memo{};
};

TEST_F(CoordsParameterTest, SquareGivesFiveRowsEndingWithTheRingEnd)
{
    SetParams(testsupport::TileParameters());
    TPolygon polygon;
    for (API_Coord v : Coords{{0, 0}, {1, 0}, {1, 1}, {0, 1}})
        polygon.AddContour(v);
    // A square gives dim1 5 and dim2 3: one flag-0 row per vertex, then a row flagged -1 that
    // repeats the ring's first vertex.
    ASSERT_EQ(polygon.SaveDataToCserepMemo(&memo), NoError);
    EXPECT_EQ((*memo.params)[0].dim1, 5);
    EXPECT_EQ((*memo.params)[0].dim2, 3);
    ExpectRows(Rows(0), {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}, {-1, 0, 0}});
}

TEST_F(CoordsParameterTest, RowsCountEveryRingPlusItsEnd)
{
    SetParams(testsupport::TileParameters());
    TPolygon polygon;
    for (API_Coord v : Coords{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 2}})
        polygon.AddContour(v);
    polygon.AddHoles({{1, 1}, {2, 1}, {2, 2}});
    ASSERT_EQ(polygon.SaveDataToCserepMemo(&memo), NoError);
    const std::vector<Row> rows = Rows(0);
    // The contour's five vertices and its end row fill rows 0 to 5, and the hole's three vertices
    // and end row fill rows 6 to 9. The hole's end row repeats its first vertex, (1,1).
    ASSERT_EQ(rows.size(), 5u + 3u + 2u);
    EXPECT_EQ(rows[5].flag, -1);
    EXPECT_EQ(rows[6].flag, 0);
    ExpectRows({rows[6], rows[9]}, {{0, 1, 1}, {-1, 1, 1}});
}

TEST_F(CoordsParameterTest, AWallFaceRingKeepsItsRepeatAsAVertexRow)
{
    SetParams(testsupport::TileParameters());
    TPolygon polygon;
    for (API_Coord v : Coords{{0, 0}, {3, 0}, {3, 2}, {0, 2}, {0, 0}})
        polygon.AddContour(v);
    // A ring whose last vertex repeats its first keeps that repeat as a flag-0 row before its -1
    // end row, with no merging.
    ASSERT_EQ(polygon.SaveDataToCserepMemo(&memo), NoError);
    ExpectRows(Rows(0), {{0, 0, 0}, {0, 3, 0}, {0, 3, 2}, {0, 0, 2}, {0, 0, 0}, {-1, 0, 0}});
}

TEST_F(CoordsParameterTest, OnlyArrayRecordsNamedExactlyZpCoordsAreWritten)
{
    SetParams({sim::ArrayParam("zp_coords", 1, 3, {7, 7, 7}), sim::ArrayParam("zp_coords_old", 1, 3, {8, 8, 8}),
               sim::ArrayParam("zp_coord", 1, 3, {9, 9, 9}), sim::RealParam("zp_coords", 4.0),
               sim::ArrayParam("zp_coords", 2, 3, {1, 2, 3, 4, 5, 6})});
    TPolygon polygon;
    for (API_Coord v : Coords{{0, 0}, {1, 0}, {1, 1}})
        polygon.AddContour(v);
    // The triangle needs 4 rows of 3, which is 12 doubles. Only the first and last records, both
    // arrays named exactly zp_coords, get these rows. The near-miss names and the real-typed
    // zp_coords keep their values.
    ASSERT_EQ(polygon.SaveDataToCserepMemo(&memo), NoError);
    const sim::StoredParams after = sim::ParamsFromHandle(memo.params);
    EXPECT_EQ(after[0].array.size(), 12u);
    EXPECT_EQ(after[1].array, (std::vector<double>{8, 8, 8}));
    EXPECT_EQ(after[2].array, (std::vector<double>{9, 9, 9}));
    EXPECT_EQ(after[3].record.value.real, 4.0);
    EXPECT_EQ(after[4].array, after[0].array);
}

TEST_F(CoordsParameterTest, AListWithoutZpCoordsIsLeftAsItWas)
{
    const sim::StoredParams before = {sim::RealParam("zp_wall_length", 2.0), sim::ArrayParam("zp_angles", 1, 2, {1, 2})};
    SetParams(before);
    TPolygon polygon;
    polygon.AddContour({0, 0});
    // Saving still succeeds when no record is named zp_coords, and the checked values and
    // dimension stay as set.
    ASSERT_EQ(polygon.SaveDataToCserepMemo(&memo), NoError);
    const sim::StoredParams after = sim::ParamsFromHandle(memo.params);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].record.value.real, 2.0);
    EXPECT_EQ(after[1].record.dim1, 1);
    EXPECT_EQ(after[1].array, (std::vector<double>{1, 2}));
}

TEST_F(CoordsParameterTest, WhenTheHostCannotResizeTheOldArrayStays)
{
    SetParams({sim::ArrayParam("zp_coords", 1, 3, {7, 8, 9})});
    const GSHandle before = (*memo.params)[0].value.array;
    TPolygon polygon;
    for (API_Coord v : Coords{{0, 0}, {1, 0}, {1, 1}})
        polygon.AddContour(v);
    // The host's next handle resize fails, so the save must report APIERR_MEMFULL and leave the
    // old handle, its dimensions and its values in place.
    sim::Memory::FailNext("BMReallocHandle");
    EXPECT_EQ(polygon.SaveDataToCserepMemo(&memo), APIERR_MEMFULL);
    const API_AddParType& record = (*memo.params)[0];
    EXPECT_EQ(record.value.array, before);
    EXPECT_EQ(record.dim1, 1);
    EXPECT_EQ(record.dim2, 3);
    ExpectRows(Rows(0), {{7, 8, 9}});
    // The next write goes through.
    EXPECT_EQ(polygon.SaveDataToCserepMemo(&memo), NoError);
    // The triangle's three vertex rows plus its end row.
    EXPECT_EQ(Rows(0).size(), 4u);
}

// ---- faces of a wall ---------------------------------------------------------------------

TEST_F(TPolygonTest, WallFacesRunClockwiseUnflippedAndCounterClockwiseFlipped)
{
    for (bool flipped : {false, true}) {
        for (zarvo::Face_Query_Side side : {zarvo::FaceSide0, zarvo::FaceSide1}) {
            SCOPED_TRACE(std::string(flipped ? "flipped" : "unflipped") + ", side " + std::to_string(int(side)));
            // Each of the four cases builds its wall in a freshly reset host.
            ResetHost();
            sim::Build::WallSpec spec;
            spec.begC = {1, 1};
            spec.endC = {5, 1};
            spec.flipped = flipped;
            const API_Guid wall = sim::Build::Wall(spec);
            zarvo::Wall model(wall);
            const std::vector<TPolygon> outlines = GetClassPolygons(model.GetFace(side, zarvo::FaceLocalFrame, false));
            ASSERT_EQ(outlines.size(), 1u);
            const double area = TPolygon::Area(&outlines[0].contour);
            // The wall runs from (1,1) to (5,1), so it is 4 long, and the expected area is 4 × 3.
            // Only the sign of the area tells the direction.
            EXPECT_NEAR(std::fabs(area), 4.0 * 3.0, 1e-6);
            if (flipped)
                EXPECT_GT(area, 0);
            else
                EXPECT_LT(area, 0);
        }
    }
}

}  // namespace
}  // namespace tiles_test
