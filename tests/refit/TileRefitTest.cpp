// Re-fitting one host's tiles: pairing tiles with face polygons, the tile line,
// parameters, growth and surplus, slabs and hosts of another kind.
#include "refit/RefitFixture.h"

#include "generic/Linking.h"
#include "operation/TileRefit.h"
#include "sim/Model.hpp"

#include <algorithm>

namespace refit_test {
namespace {

// A right angle rounded to ten decimals rather than kPi / 2; one check below compares a written
// angle with it by EXPECT_EQ, so this exact value matters.
constexpr double kPi = 3.14159265358979323846;
constexpr double kRightAngle = 1.5707963268;

// Adds a way to run one chosen re-fit function the way the element handler would, inside a change
// notification of the host.
class TileRefitTest : public RefitFixture {
protected:
    // Runs the re-fit the way the handler does: inside a notification of the
    // host, with `before` as its record from before the change.
    static void InNotification(const API_Guid& host, const API_Element* before, void (*refit)(API_Guid))
    {
        // RunRefit is handed to the host as a plain function and cannot capture, so the chosen
        // re-fit is parked in the static pointer that RunRefit reads back.
        Refit() = refit;
        // Swaps the fixture's ElementEventHandler for RunRefit, so this notification runs only the
        // chosen re-fit.
        ASSERT_EQ(zarvo::Notification::CatchElementChange(RunRefit), NoError);
        sim::Observers::Attach(host);
        sim::Notifications::Notify(APINotifyElement_Change, host, before);
        // Puts ElementEventHandler back, so later edits in the same test reach the add-on as SetUp
        // arranged.
        ASSERT_EQ(zarvo::Notification::CatchElementChange(ElementEventHandler), NoError);
    }

private:
    // Returns the static pointer by reference: assigning through it sets what RunRefit calls, and
    // it keeps that value until the next InNotification.
    static void (*&Refit())(API_Guid)
    {
        static void (*refit)(API_Guid) = nullptr;
        return refit;
    }
    static GSErrCode RunRefit(const API_NotifyElementType* n)
    {
        // Calls the stored re-fit with only the notified element's guid.
        Refit()(n->elemHead.guid);
        return NoError;
    }
};

TEST_F(TileRefitTest, OwnTilesArePairedWithTheFacesModuloTheirCount)
{
    // The partitions end at y = 0.15, a's left face, splitting it at x = 2 and x = 4 into three
    // tiles; the second is taller (4.5 m) than the first (3 m).
    const API_Guid a = Wall({0, 0}, {6, 0});
    Wall({2, 4}, {2, 0.15}, 3, 0.2);
    Wall({4, 4}, {4, 0.15}, 4.5, 0.2);
    CoverLeft(a);
    const std::vector<API_Guid> tiles = LiveTiles(a, LinkSideATile);
    ASSERT_EQ(tiles.size(), 3u);

    // 4 m high, a rises above the first wall: two faces are left for three tiles.
    sim::Edits::WallChange taller;
    taller.height = 4;
    ASSERT_EQ(sim::Edits::ChangeWall(a, taller), NoError);
    const auto faces = FaceRows(a, zarvo::FaceSide1);
    ASSERT_EQ(faces.size(), 2u);
    // The re-fit keeps all three tiles, in their link order, though only two faces are left.
    ASSERT_EQ(LiveTiles(a, LinkSideATile), tiles);
    EXPECT_TRUE(SameRows(CoordRows(tiles[0]), faces[0]));
    EXPECT_TRUE(SameRows(CoordRows(tiles[1]), faces[1]));
    // With two faces, tile i takes face i mod 2, so the third tile (i = 2) gets face 0 again.
    EXPECT_TRUE(SameRows(CoordRows(tiles[2]), faces[0]));
    for (const API_Guid& tile : tiles)
        EXPECT_EQ(Real(tile, "zp_wall_height"), 4);
}

TEST_F(TileRefitTest, TilesOfBothSidesWhoseLinksAlternateGetTheirOwnSidesPolygons)
{
    const API_Guid a = Wall({0, 0}, {6, 0});
    CoverLeft(a, true);
    CoverRight(a, false);
    // Each partition is made through an edit after both sides are covered and splits one side, so
    // that side gains a second tile; the flag check below confirms the links then alternate A, B,
    // A, B.
    const API_Guid left = CreateWall({2, 4}, {2, 0.15}, 3, 0.2);
    const API_Guid right = CreateWall({4, -4}, {4, -0.15}, 3, 0.2);
    ASSERT_NE(left, right);
    std::vector<unsigned int> flags;
    std::vector<API_Guid> order;
    for (const sim::Linking::Link& link : sim::Linking::All())
        if (link.from == a) {
            flags.push_back(link.flags);
            order.push_back(link.to);
        }
    ASSERT_EQ(flags, (std::vector<unsigned int>{LinkSideATile, LinkSideBTile, LinkSideATile, LinkSideBTile}));

    // Pairing must pick a tile's face by its link's side flag, not by its place among all of a's
    // links.
    ASSERT_EQ(sim::Edits::Send(a, APINotifyElement_Refit), NoError);
    const auto leftFaces = FaceRows(a, zarvo::FaceSide1);
    const auto rightFaces = FaceRows(a, zarvo::FaceSide0);
    ASSERT_EQ(leftFaces.size(), 2u);
    ASSERT_EQ(rightFaces.size(), 2u);
    EXPECT_TRUE(SameRows(CoordRows(order[0]), leftFaces[0]));
    EXPECT_TRUE(SameRows(CoordRows(order[1]), rightFaces[0]));
    EXPECT_TRUE(SameRows(CoordRows(order[2]), leftFaces[1]));
    EXPECT_TRUE(SameRows(CoordRows(order[3]), rightFaces[1]));
    // The right side's tiles stand at its end and look back along it.
    EXPECT_NEAR(Object(order[1]).pos.x, 6, 1e-12);
    // The right face of a centred 0.3 m wall lies at y = -0.15, and its tile starts at endC (x =
    // 6), looking back along the wall.
    EXPECT_NEAR(Object(order[1]).pos.y, -0.15, 1e-12);
    EXPECT_NEAR(Object(order[1]).angle, kPi, 1e-12);
    EXPECT_EQ(Real(order[1], "zp_bSameDirection"), 1);
    // Each tile of a side gets the same angle rows, worked out for it alone.
    EXPECT_EQ(Array(order[0], "zp_angles"), Array(order[2], "zp_angles"));
    EXPECT_EQ(Array(order[1], "zp_angles"), Array(order[3], "zp_angles"));
}

TEST_F(TileRefitTest, ASideWithoutFacesKeepsEveryTileAndItsOutline)
{
    const API_Guid a = Wall({0, 0}, {6, 0});
    const API_Guid t = Wall({3, 4}, {3, 0.15}, 3, 0.2);
    CoverLeft(a);
    const std::vector<API_Guid> tiles = LiveTiles(a, LinkSideATile);
    ASSERT_EQ(tiles.size(), 2u);
    // Kept so the test can show that the faceless re-fit leaves this tile's outline untouched.
    const std::vector<double> outline = Array(tiles[1], "zp_coords");
    sim::Model::InjectBodies(a, {});  // no model: no face at all

    sim::Edits::WallChange raised;
    raised.bottomOffset = 0.5;
    ASSERT_EQ(sim::Edits::ChangeWall(a, raised), NoError);
    // Even with no face at all, no tile is dropped and no outline rewritten; only the level
    // follows the raised bottom (0.5).
    ASSERT_EQ(sim::Edits::Send(t, APINotifyElement_Change), NoError);
    EXPECT_EQ(LiveTiles(a, LinkSideATile), tiles);
    EXPECT_EQ(Array(tiles[1], "zp_coords"), outline);
    EXPECT_EQ(Object(tiles[1]).level, 0.5);
}

TEST_F(TileRefitTest, AWallWhoseOutlineIsNoFourCornerRingOnlyGivesStoryAndLevel)
{
    const API_Guid a = Wall({0, 0}, {6, 0});
    CoverLeft(a);
    const API_Guid tile = LiveTiles(a, LinkSideATile).at(0);
    const std::vector<double> outline = Array(tile, "zp_coords");
    // From here on, a's outline is reported with more than four corners.
    sim::Model::SetOutlineExtraCorners(a, true);

    sim::Edits::WallChange moved;
    moved.begC = API_Coord{0, 1};
    moved.endC = API_Coord{5, 1};
    moved.bottomOffset = 0.4;
    ASSERT_EQ(sim::Edits::ChangeWall(a, moved), NoError);
    // Position, outline and zp_wall_length keep their old values (y stays 0.15, length 6) though
    // the wall now runs at y = 1 and is 5 m long; only the level follows the bottom offset of 0.4.
    EXPECT_NEAR(Object(tile).pos.y, 0.15, 1e-12);
    EXPECT_EQ(Object(tile).level, 0.4);
    EXPECT_EQ(Array(tile, "zp_coords"), outline);
    EXPECT_EQ(Real(tile, "zp_wall_length"), 6);
}

TEST_F(TileRefitTest, TheTilesFaceFlagIsItsSameDirectionParameterRounded)
{
    struct Case {
        const char* name;
        std::optional<double> value;
        bool rightFace;
    };
    // A half rounds away from zero, so 0.5 and -0.5 both give a nonzero value and put the tile on
    // the right face; 0.49 and a missing parameter give the left face. Every tile is covered on
    // the left, so only the parameter can move it.
    const std::vector<Case> cases = {
        {"a half rounds up", 0.5, true},
        {"just under a half rounds down", 0.49, false},
        {"minus a half rounds away from zero", -0.5, true},
        {"no parameter", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restarts the simulated host so each case begins with nothing left over from the one
        // before.
        TearDown();
        SetUp();
        const API_Guid a = Wall({0, 0}, {6, 0});
        CoverLeft(a);
        const API_Guid tile = LiveTiles(a, LinkSideATile).at(0);
        // Edits the stored parameter directly, with no notification, so only the explicit re-fit
        // below sees the new value.
        sim::StoredParams& stored = sim::Elements::Change(tile)->params;
        auto it = std::find_if(stored.begin(), stored.end(),
                               [](const sim::StoredParam& p) { return std::string(p.record.name) == "zp_bSameDirection"; });
        ASSERT_NE(it, stored.end());
        if (c.value)
            it->record.value.real = *c.value;
        else
            stored.erase(it);

        ASSERT_EQ(sim::Edits::Send(a, APINotifyElement_Refit), NoError);
        const API_ObjectType& o = Object(tile);
        // Right face: start at (6, -0.15) looking back (angle kPi); left face: start at (0, 0.15)
        // looking along the wall (angle 0).
        EXPECT_NEAR(o.pos.x, c.rightFace ? 6 : 0, 1e-12);
        EXPECT_NEAR(o.pos.y, c.rightFace ? -0.15 : 0.15, 1e-12);
        EXPECT_NEAR(o.angle, c.rightFace ? kPi : 0, 1e-12);
        EXPECT_TRUE(SameRows(CoordRows(tile), FaceRows(a, c.rightFace ? zarvo::FaceSide0 : zarvo::FaceSide1).at(0)));
        // With the parameter erased, the test asks nothing about writing one back.
        if (c.value) {
            EXPECT_EQ(Real(tile, "zp_bSameDirection"), c.rightFace ? 1 : 0);
        }
    }
}

// A 6 m wall along x, 0.3 thick with its reference line 0.1 from side 1 and
// a window 1 .. 2 m from begC (so the two faces differ), moved 1 m north.
// Unflipped, side 1 lies left of the line (y = +0.1) and side 0 right
// (y = -0.2); flipped, side 1 right (y = -0.1) and side 0 left (y = +0.2).
// A tile stands at the begin of a left face looking along the wall, at the
// end of a right face looking back.
TEST_F(TileRefitTest, TheTileLineFollowsTheFlipAndTheReferenceLinesOffset)
{
    struct Case {
        const char* name;
        bool flipped;
        bool left;
        API_Coord position;
        double angle;
        zarvo::Face_Query_Side side;
    };
    const Case cases[] = {
        {"unflipped, left face", false, true, {0, 1.1}, 0, zarvo::FaceSide1},
        {"unflipped, right face", false, false, {6, 0.8}, kPi, zarvo::FaceSide0},
        {"flipped, left face", true, true, {0, 1.2}, 0, zarvo::FaceSide0},
        {"flipped, right face", true, false, {6, 0.9}, kPi, zarvo::FaceSide1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // As in SideSector, the left face lies offset (0.1) from the line unflipped and thickness
        // minus offset (0.2) flipped, the right face the other way; after the 1 m move this gives
        // y = 1.1, 1.2, 0.8 and 0.9.
        sim::Build::WallSpec spec = WallSpecOf({0, 0}, {6, 0});
        spec.offset = 0.1;
        spec.flipped = c.flipped;
        const API_Guid a = sim::Build::Wall(spec);
        sim::Build::Window(a, 1, 1, 1.2, 0.9);
        if (c.left)
            CoverLeft(a, true);
        else
            CoverRight(a, true);
        const API_Guid tile = LiveTiles(a, LinkSideATile).at(0);

        // Moving a re-fits its tile through the host's notification.
        ASSERT_EQ(sim::Edits::Move({a}, {0, 1}), NoError);
        const API_ObjectType& o = Object(tile);
        EXPECT_NEAR(o.pos.x, c.position.x, 1e-12);
        EXPECT_NEAR(o.pos.y, c.position.y, 1e-12);
        EXPECT_NEAR(o.angle, c.angle, 1e-12);
        // A move keeps the wall 6 m long, so the length parameter must not change.
        EXPECT_EQ(Real(tile, "zp_wall_length"), 6);
        const auto faces = FaceRows(a, c.side);
        ASSERT_EQ(faces.size(), 1u);
        // Checks that the two faces really differ, so a tile matched against the wrong side would
        // fail the next check.
        ASSERT_FALSE(SameRows(faces[0], FaceRows(a, c.side == zarvo::FaceSide0 ? zarvo::FaceSide1 : zarvo::FaceSide0)
                                            .at(0)));
        EXPECT_TRUE(SameRows(CoordRows(tile), faces[0]));
    }
}

TEST_F(TileRefitTest, AnOddNumberOfAnglesDropsTheLastAndAFailedResizeKeepsTheParameter)
{
    // A wall ending on a's reference line adds one angle: three in all.
    const API_Guid a = Wall({0, 0}, {6, 0});
    Wall({3, 4}, {3, 0}, 2, 0.2);
    CoverLeft(a);
    const API_Guid tile = LiveTiles(a, LinkSideATile).at(0);
    const std::vector<double> partDefault = Array(tile, "zp_angles");
    // The part's default holds two values, though the wall now yields three angles.
    ASSERT_EQ(partDefault.size(), 2u);

    sim::Memory::FailNext("BMReallocHandle");  // the first resize is zp_angles'
    ASSERT_EQ(sim::Edits::Send(a, APINotifyElement_Refit), NoError);
    // The failed resize leaves the default values and dimension in place, yet the outline is still
    // re-fitted: the failure touches only zp_angles.
    EXPECT_EQ(Array(tile, "zp_angles"), partDefault);
    EXPECT_EQ(Param(tile, "zp_angles")->record.dim1, 1);
    EXPECT_TRUE(SameRows(CoordRows(tile), FaceRows(a, zarvo::FaceSide1).at(0)));

    ASSERT_EQ(sim::Edits::Send(a, APINotifyElement_Refit), NoError);
    const std::vector<double> angles = Array(tile, "zp_angles");
    // Three angles are an odd count, so the last is dropped and two are stored.
    ASSERT_EQ(angles.size(), 2u);
    EXPECT_EQ(Param(tile, "zp_angles")->record.dim1, 1);
    EXPECT_EQ(angles[0], kRightAngle);
    // Worked out from kPi / 2 and kRightAngle, so only near equality can be asked here.
    EXPECT_NEAR(angles[1], (kPi / 2 + kRightAngle) * 0.5, 1e-12);
}

TEST_F(TileRefitTest, EveryTileOfASideGetsTheSameAnglesAndATieTheHostRefusedIsTriedAgain)
{
    // The name under which the host's linking call is journalled and failed depends on the host
    // version.
    const char* link = PLIVET_HOST_VERSION >= 27 ? "ACAPI_ElementLink_Link" : "ACAPI_Element_Link";
    const API_Guid a = Wall({0, 0}, {6, 0});
    const API_Guid p1 = Wall({2, 4}, {2, 0.15}, 3, 0.2);
    Wall({4, 4}, {4, 0.15}, 3, 0.2);
    CoverLeft(a);
    const std::vector<API_Guid> tiles = LiveTiles(a, LinkSideATile);
    ASSERT_EQ(tiles.size(), 3u);
    // Unlinked inside a command, p1 is no longer tied to a, so the re-fit has to tie it again.
    ASSERT_EQ(InCommand([&] { zarvo::Linking::Unlink(p1, a); }), NoError);

    // The only tie the re-fit has to make is p1's: the host refuses it at the
    // first tile, and the next tile ties p1 as it would have on its own.
    sim::Faults::Fail(link, APIERR_GENERAL);
    ASSERT_EQ(sim::Edits::Send(a, APINotifyElement_Refit), NoError);
    unsigned int flags = 0;
    EXPECT_EQ(zarvo::Linking::GetLinkFlags(p1, a, &flags), NoError);
    // After one refusal, p1 ends up tied to a as a connection.
    EXPECT_EQ(flags, unsigned(LinkConnection));

    // Free ends, then two partitions on the side at right angles.
    const std::vector<double> expected = {kRightAngle, 3 * kPi / 4, kPi / 4, 3 * kPi / 4, kPi / 4, kRightAngle};
    // All three tiles cover different stretches, yet each gets the same six angles.
    for (const API_Guid& tile : tiles) {
        const std::vector<double> angles = Array(tile, "zp_angles");
        ASSERT_EQ(angles.size(), expected.size());
        for (std::size_t i = 0; i < angles.size(); ++i)
            EXPECT_NEAR(angles[i], expected[i], 1e-9) << i;
    }
}

TEST_F(TileRefitTest, TheHostCallsOfARefitGrowLinearlyWithTheTilesOfTheSide)
{
    // Covered walls 10 m apart, each with n partitions 1 m apart butting into
    // its covered side: n + 1 tiles, every partition alike. Calls a n + b
    // leave the same step from 3 to 6 to 12 partitions, doubled; calls that
    // grow with n squared (each tile reading every partition) do not.
    std::vector<std::size_t> calls;
    for (int n : {3, 6, 12}) {
        // Each wall lies 10 m north of the one before, so the walls of earlier rounds stay apart
        // from it.
        const double y = 10.0 * double(calls.size());
        const API_Guid wall = Wall({0, y}, {double(n + 1), y});
        for (int i = 1; i <= n; ++i)
            Wall({double(i), y + 4}, {double(i), y + 0.15}, 3, 0.2);
        CoverLeft(wall);
        ASSERT_EQ(LiveTiles(wall, LinkSideATile).size(), std::size_t(n + 1));
        // Cleared so the total counts only the host calls of this re-fit.
        sim::Journal::Clear();
        ASSERT_EQ(sim::Edits::Send(wall, APINotifyElement_Refit), NoError);
        calls.push_back(sim::Journal::Total());
    }
    // With calls a n + b the steps are 3a and 6a, a ratio of 2; with c n² they would be 27c and
    // 108c, a ratio of 4.
    EXPECT_EQ(calls[2] - calls[1], 2 * (calls[1] - calls[0]));
}

TEST_F(TileRefitTest, AnglesAreWrittenOnlyIntoAnArrayParameter)
{
    const API_Guid a = Wall({0, 0}, {6, 0});
    CoverLeft(a);
    const API_Guid tile = LiveTiles(a, LinkSideATile).at(0);
    sim::StoredParams& stored = sim::Elements::Change(tile)->params;
    for (sim::StoredParam& p : stored)
        if (std::string(p.record.name) == "zp_angles")
            p = sim::RealParam("zp_angles", 0.25);
    ASSERT_EQ(sim::Edits::Send(a, APINotifyElement_Refit), NoError);
    const sim::StoredParam* angles = Param(tile, "zp_angles");
    ASSERT_NE(angles, nullptr);
    // The re-fit leaves a simple parameter as it found it: still simple, still 0.25.
    EXPECT_EQ(angles->record.typeMod, API_ParSimple);
    EXPECT_EQ(angles->record.value.real, 0.25);
}

TEST_F(TileRefitTest, NoTileGrowsWhenTheLastTilesParametersCannotBeRead)
{
    const API_Guid a = Wall({0, 0}, {6, 0});
    CoverLeft(a);
#if PLIVET_HOST_VERSION >= 27
    // Parameter reads fail from here on, under the name the host version uses for them.
    sim::Faults::Fail("ACAPI_LibraryPart_GetActParameters", APIERR_GENERAL);
    const auto opened = [] { return sim::Journal::Count("ACAPI_LibraryPart_OpenParameters"); };
    const auto closed = [] { return sim::Journal::Count("ACAPI_LibraryPart_CloseParameters"); };
#else
    sim::Faults::Fail("ACAPI_Goodies", APIERR_GENERAL, 1, 'GPAR');
    const auto opened = [] { return sim::Journal::Count("ACAPI_Goodies", 'OPAR'); };
    const auto closed = [] { return sim::Journal::Count("ACAPI_Goodies", 'CPAR'); };
#endif
    // Cleared so the counts cover only the partition's creation.
    sim::Journal::Clear();
    CreateWall({3, 4}, {3, 0.15}, 3, 0.2);
    // The partition would split the face, but without the last tile's parameters no tile is added.
    EXPECT_EQ(LiveTiles(a, LinkSideATile).size(), 1u);
    EXPECT_EQ(opened(), 1u);
    // One open and one close: the failed read still closes what it opened.
    EXPECT_EQ(closed(), 1u);
}

class SlabRefitTest : public TileRefitTest {
protected:
    void SetUp() override
    {
        TileRefitTest::SetUp();
        sim::Build::SlabSpec spec;
        // A 4 by 3 rectangle at level 0.2; the tile should sit 0.05 above it at 0.25.
        spec.rings = {{{0, 0}, {4, 0}, {4, 3}, {0, 3}}};
        spec.level = 0.2;
        spec.offsetFromTop = 0.05;
        slab = sim::Build::Slab(spec);
        CoverSlab(slab);
        tile = LiveTiles(slab, LinkSlabTile).at(0);
    }
    API_Guid slab{};
    API_Guid tile{};
};

TEST_F(SlabRefitTest, TheTileFollowsTheSlabsHeightsAndOutline)
{
    // 0.2 + 0.05 = 0.25.
    ASSERT_NEAR(Object(tile).level, 0.25, 1e-12);
    sim::Edits::SlabChange change;
    change.level = 0.6;
    change.offsetFromTop = 0.15;
    change.rings = std::vector<std::vector<API_Coord>>{{{1, 1}, {4, 4}, {1, 7}, {-2, 4}}};
    ASSERT_EQ(sim::Edits::ChangeSlab(slab, change), NoError);
    const API_ObjectType& o = Object(tile);
    EXPECT_NEAR(o.level, 0.75, 1e-12);  // up by 0.5, as the two heights
    // The tile starts at the first corner, (1, 1), and looks along the first edge to (4, 4), hence
    // angle kPi / 4.
    EXPECT_EQ(o.pos.x, 1);
    EXPECT_EQ(o.pos.y, 1);
    EXPECT_NEAR(o.angle, kPi / 4, 1e-12);
    // Each edge of the turned square is 3√2 long, e.g. from (1, 1) to (4, 4); in the tile's own
    // frame it becomes a d by d square.
    const double d = 3 * std::sqrt(2.0);
    const std::vector<Row> rows = CoordRows(tile);
    const std::vector<Row> expected = {{0, 0, 0}, {0, d, 0}, {0, d, d}, {0, 0, d}, {-1, 0, 0}};
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].flag, expected[i].flag) << i;
        EXPECT_NEAR(rows[i].x, expected[i].x, 1e-9) << i;
        EXPECT_NEAR(rows[i].y, expected[i].y, 1e-9) << i;
    }
}

TEST_F(SlabRefitTest, WithoutTheRecordFromBeforeTheTileKeepsItsLevel)
{
    // Sent, not changed: the host has no record from before.
    ASSERT_EQ(sim::Edits::Send(slab, APINotifyElement_Refit), NoError);
    // With no record from before, the level stays 0.25, yet a modification stamp above 1 shows the
    // tile was still written.
    EXPECT_NEAR(Object(tile).level, 0.25, 1e-12);
    EXPECT_GT(sim::Elements::Find(tile)->record.header.modiStamp, 1u);
}

TEST_F(SlabRefitTest, TheRefitOfARelatedSlabKeepsTheTilesLevel)
{
    sim::Edits::SlabChange change;
    change.level = 1.2;
    API_Element before = sim::Elements::Find(slab)->record;
    // The record is changed in place, without a notification, so before and current differ by 1.0
    // in level.
    sim::Elements::Change(slab)->record.slab.level = 1.2;
    InNotification(slab, &before, EditLinkedElementsAdd);
    // The variant for related elements leaves the level alone.
    EXPECT_NEAR(Object(tile).level, 0.25, 1e-12);
    InNotification(slab, &before, EditLinkedElements);
    // 0.25 + (1.2 - 0.2) = 1.25.
    EXPECT_NEAR(Object(tile).level, 1.25, 1e-12);
}

TEST_F(TileRefitTest, TilesOfAnotherKindOfHostOnlyTakeItsStoryInItsOwnRefit)
{
    API_Element roof{};
    sim::Elements::SetType(roof.header, API_RoofID);
    roof.header.floorInd = 2;
    const API_Guid host = sim::Elements::Add(roof);
    API_Element object{};
    sim::Elements::SetType(object.header, API_ObjectID, APIVarId_Object);
    object.object.libInd = wallPart;
    object.object.level = 0.3;
    const API_Guid tile = sim::Elements::Add(object);
    // Linked as a slab tile though its host is a roof on story 2.
    sim::Linking::Add(host, tile, LinkSlabTile);

    InNotification(host, nullptr, EditLinkedElementsAdd);
    // The variant for related elements leaves the tile on story 0.
    EXPECT_EQ(sim::Elements::Find(tile)->record.header.floorInd, 0);
    InNotification(host, nullptr, EditLinkedElements);
    EXPECT_EQ(sim::Elements::Find(tile)->record.header.floorInd, 2);
    // The host's own re-fit moves the tile to story 2 but keeps its level of 0.3.
    EXPECT_EQ(Object(tile).level, 0.3);
}

}  // namespace
}  // namespace refit_test
