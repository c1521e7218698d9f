// The element handler end to end: the user's edits in the simulated host
// notify the add-on, which keeps links, observers and tiles in step.
#include "refit/RefitFixture.h"

#include "operation/ElementNotifications.h"
#include "sim/Model.hpp"

namespace refit_test {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRightAngle = 1.5707963268;  // the tile library's constant
constexpr double kQuarter = 0.7853981634;

class NotificationHandlerTest : public RefitFixture {};

TEST_F(NotificationHandlerTest, ANewWallAgainstACoveredWallRefitsItAndIsTiedToIt)
{
    const API_Guid a = Wall({0, 0}, {6, 0});
    CoverLeft(a);
    const API_Guid first = LiveTiles(a, LinkSideATile).at(0);
    const std::vector<double> formerAngles = Array(first, "zp_angles");

    // A full-height wall ending on a's left face splits it in two.
    const API_Guid t = CreateWall({3, 4}, {3, 0.15}, 3, 0.2);
    const std::vector<API_Guid> tiles = LiveTiles(a, LinkSideATile);
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[0], first);
    const auto faces = FaceRows(a, zarvo::FaceSide1);
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_TRUE(SameRows(CoordRows(tiles[0]), faces[0]));
    EXPECT_TRUE(SameRows(CoordRows(tiles[1]), faces[1]));
    EXPECT_EQ(LinkFlags(tiles[1], a), long(LinkTileToHost));
    // The re-fitted tile got the angles of a's connections (t meets its left
    // face: pi/2 +- pi/4, between the free ends' defaults); the new one carries
    // the first tile's parameters from before the re-fit.
    const double a90 = kPi / 2;
    const std::vector<double> angles = Array(first, "zp_angles");
    ASSERT_EQ(angles.size(), 4u);
    EXPECT_EQ(angles[0], kRightAngle);
    EXPECT_NEAR(angles[1], a90 + kQuarter, 1e-12);
    EXPECT_NEAR(angles[2], a90 - kQuarter, 1e-12);
    EXPECT_EQ(angles[3], kRightAngle);
    EXPECT_EQ(Array(tiles[1], "zp_angles"), formerAngles);
    EXPECT_EQ(Object(tiles[1]).pos.x, Object(first).pos.x);
    EXPECT_EQ(Object(tiles[1]).pos.y, Object(first).pos.y);

    EXPECT_EQ(LinkFlags(t, a), long(LinkConnection));
    EXPECT_TRUE(sim::Observers::IsObserved(t));
    // The tiles joined the user's step.
    EXPECT_EQ(sim::Undo::StepTitles().back(), "Create Wall");
}

TEST_F(NotificationHandlerTest, ANewWallWithoutCoveredNeighbourIsObservedOnly)
{
    const API_Guid a = Wall({0, 0}, {6, 0});  // not covered
    const API_Guid t = CreateWall({3, 4}, {3, 0.15});
    EXPECT_TRUE(sim::Observers::IsObserved(t));
    EXPECT_TRUE(sim::Linking::All().empty());
    EXPECT_FALSE(sim::Observers::IsObserved(a));
}

TEST_F(NotificationHandlerTest, ANewOpeningIsTiedToItsWallWhetherOrNotItIsCovered)
{
    const API_Guid a = Wall({0, 0}, {6, 0});
    sim::Journal::Clear();
    API_Guid opening{};
    ASSERT_EQ(sim::Edits::CreateOpening({API_OpeningID, a, 1, 1, 1, 1}, &opening), NoError);
    EXPECT_EQ(LinkFlags(opening, a), long(LinkConnection));
    EXPECT_TRUE(sim::Observers::IsObserved(opening));
    EXPECT_EQ(Count("ACAPI_Element_Change"), 0u);
    EXPECT_EQ(Count("ACAPI_Element_Create"), 0u);
}

TEST_F(NotificationHandlerTest, AnOpeningMovedToAnotherCoveredWallLeavesAHoleThereAndNoneHere)
{
    const API_Guid a = Wall({0, 0}, {6, 0});
    const API_Guid b = Wall({0, 5}, {6, 5});
    CoverLeft(a);
    CoverLeft(b);
    const API_Guid tileA = LiveTiles(a, LinkSideATile).at(0);
    const API_Guid tileB = LiveTiles(b, LinkSideATile).at(0);
    const std::size_t plain = CoordRows(tileA).size();  // a contour of 5 points and its end row

    API_Guid opening{};
    ASSERT_EQ(sim::Edits::CreateOpening({API_OpeningID, a, 1, 1, 1, 1}, &opening), NoError);
    EXPECT_EQ(CoordRows(tileA).size(), plain * 2);  // and a hole of as many rows
    ASSERT_EQ(sim::Edits::MoveOpening(opening, 2, b), NoError);
    EXPECT_EQ(CoordRows(tileA).size(), plain);
    EXPECT_EQ(CoordRows(tileB).size(), plain * 2);
    EXPECT_TRUE(SameRows(CoordRows(tileB), FaceRows(b, zarvo::FaceSide1).at(0)));
    EXPECT_EQ(LinkFlags(opening, a), -1);
    EXPECT_EQ(LinkFlags(opening, b), long(LinkConnection));
}

// a ends on c's left face (a T); e ends on a's left face, lower than a.
// Lowering a to 2 m makes e split a's face and a no longer split c's.
class ConnectedCoveredWallsTest : public NotificationHandlerTest {
protected:
    void SetUp() override
    {
        NotificationHandlerTest::SetUp();
        c = Wall({6, 0}, {6, 4});
        a = Wall({0, 2}, {5.85, 2});
        e = Wall({3, 6}, {3, 2.15}, 2.5, 0.2);
        CoverLeft(a);
        CoverLeft(c);
    }
    API_Guid a{}, c{}, e{};
};

TEST_F(ConnectedCoveredWallsTest, TheChangedWallKeepsItsTileCountItsNeighbourFollowsItsFaces)
{
    ASSERT_EQ(LiveTiles(a, LinkSideATile).size(), 1u);
    ASSERT_EQ(LiveTiles(c, LinkSideATile).size(), 2u);
    const API_Guid cSecond = LiveTiles(c, LinkSideATile)[1];

    sim::Edits::WallChange lower;
    lower.height = 2;
    sim::Journal::Clear();
    ASSERT_EQ(sim::Edits::ChangeWall(a, lower), NoError);

    // a's face now has two polygons; its own re-fit adds no tile.
    ASSERT_EQ(FaceRows(a, zarvo::FaceSide1).size(), 2u);
    ASSERT_EQ(LiveTiles(a, LinkSideATile).size(), 1u);
    EXPECT_TRUE(SameRows(CoordRows(LiveTiles(a, LinkSideATile)[0]), FaceRows(a, zarvo::FaceSide1)[0]));
    EXPECT_EQ(Real(LiveTiles(a, LinkSideATile)[0], "zp_wall_height"), 2);
    // c's face is one polygon again: its second tile is deleted and unlinked.
    ASSERT_EQ(FaceRows(c, zarvo::FaceSide1).size(), 1u);
    EXPECT_EQ(LiveTiles(c, LinkSideATile).size(), 1u);
    EXPECT_EQ(sim::Elements::Find(cSecond), nullptr);
    EXPECT_EQ(LinkFlags(c, cSecond), -1);
    EXPECT_EQ(LinkFlags(cSecond, c), -1);
    EXPECT_EQ(Count("ACAPI_Element_Delete"), 1u);
    EXPECT_EQ(Count("ACAPI_Element_Create"), 0u);
}

TEST_F(ConnectedCoveredWallsTest, DeletingACoveredWallDeletesItsTilesOnceAndRefitsTheCoveredWallsItMet)
{
    const std::vector<API_Guid> aTiles = LiveTiles(a, LinkSideATile);
    // a's first link is a tile link; its link to c comes later.
    ASSERT_FALSE(sim::Linking::All().empty());
    sim::Journal::Clear();
    ASSERT_EQ(sim::Edits::Delete({a}), NoError);
    for (const API_Guid& tile : aTiles)
        EXPECT_EQ(sim::Elements::Find(tile), nullptr);
    // c's face is whole again: its surplus tile went in a second call.
    EXPECT_EQ(LiveTiles(c, LinkSideATile).size(), 1u);
    EXPECT_EQ(Count("ACAPI_Element_Delete"), 2u);
}

TEST_F(ConnectedCoveredWallsTest, DeletingAWallOfSeveralTilesDeletesThemAllInOneCall)
{
    const std::vector<API_Guid> cTiles = LiveTiles(c, LinkSideATile);
    ASSERT_EQ(cTiles.size(), 2u);
    sim::Journal::Clear();
    ASSERT_EQ(sim::Edits::Delete({c}), NoError);
    for (const API_Guid& tile : cTiles)
        EXPECT_EQ(sim::Elements::Find(tile), nullptr);
    EXPECT_EQ(Count("ACAPI_Element_Delete"), 1u);
    // c's link to a came first: a was re-fitted, and keeps its one tile.
    EXPECT_EQ(LiveTiles(a, LinkSideATile).size(), 1u);
    EXPECT_EQ(Count("ACAPI_Element_Change"), 1u);
}

TEST_F(ConnectedCoveredWallsTest, AWallMovedAwayRefitsTheCoveredWallOnceMoreAndDropsItsLink)
{
    ASSERT_EQ(LinkFlags(a, c), long(LinkConnection));
    ASSERT_EQ(sim::Edits::Move({a}, {-1, 0}), NoError);
    EXPECT_EQ(LinkFlags(a, c), -1);
    EXPECT_EQ(LiveTiles(c, LinkSideATile).size(), 1u);
    EXPECT_TRUE(SameRows(CoordRows(LiveTiles(c, LinkSideATile)[0]), FaceRows(c, zarvo::FaceSide1).at(0)));
}

TEST_F(ConnectedCoveredWallsTest, DeletingAConnectedWallRefitsTheCoveredWall)
{
    sim::Edits::WallChange taller;
    taller.height = 3;
    ASSERT_EQ(sim::Edits::ChangeWall(e, taller), NoError);  // now splits a's face
    ASSERT_EQ(LiveTiles(a, LinkSideATile).size(), 2u);
    ASSERT_EQ(sim::Edits::Delete({e}), NoError);
    EXPECT_EQ(LiveTiles(a, LinkSideATile).size(), 1u);
}

TEST_F(NotificationHandlerTest, ACoveredWallInTwoOfTheChangedWallsListsIsRefittedTwice)
{
    const API_Guid a = Wall({0, 0}, {6, 0});
    const API_Guid t = Wall({3, 4}, {3, 0.15}, 3, 0.2);
    CoverLeft(a);
    // t splits a's face: two tiles, so that twice their number is no zero either.
    ASSERT_EQ(LiveTiles(a, LinkSideATile).size(), 2u);
    sim::Model::OverrideRelationList(t, 0, {a});  // besides its end list
    sim::Journal::Clear();
    ASSERT_EQ(sim::Edits::Send(t, APINotifyElement_Change), NoError);
    ASSERT_EQ(LiveTiles(a, LinkSideATile).size(), 2u);
    EXPECT_EQ(Count("ACAPI_Element_Change"), 2u * 2u);
}

TEST_F(NotificationHandlerTest, DeletingAnOpeningRefitsItsWall)
{
    const API_Guid a = Wall({0, 0}, {6, 0});
    CoverLeft(a);
    const API_Guid tile = LiveTiles(a, LinkSideATile).at(0);
    const std::size_t plain = CoordRows(tile).size();
    API_Guid opening{};
    ASSERT_EQ(sim::Edits::CreateOpening({API_OpeningID, a, 1, 1, 1, 1}, &opening), NoError);
    ASSERT_EQ(CoordRows(tile).size(), 2 * plain);
    ASSERT_EQ(sim::Edits::Delete({opening}), NoError);
    EXPECT_EQ(CoordRows(tile).size(), plain);
}

TEST_F(NotificationHandlerTest, ATileTheUserDeletedComesBackAtTheNextRefit)
{
    const API_Guid a = Wall({0, 0}, {6, 0});
    const API_Guid t = Wall({3, 4}, {3, 0.15}, 3, 0.2);
    CoverLeft(a);
    const std::vector<API_Guid> tiles = LiveTiles(a, LinkSideATile);
    ASSERT_EQ(tiles.size(), 2u);
    ASSERT_EQ(sim::Edits::Delete({tiles[1]}), NoError);  // tiles carry no observer
    ASSERT_EQ(LinkFlags(a, tiles[1]), long(LinkSideATile));

    ASSERT_EQ(sim::Edits::Send(t, APINotifyElement_Change), NoError);
    EXPECT_EQ(LinkFlags(a, tiles[1]), -1);
    const std::vector<API_Guid> now = LiveTiles(a, LinkSideATile);
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(now[0], tiles[0]);
    EXPECT_TRUE(SameRows(CoordRows(now[1]), FaceRows(a, zarvo::FaceSide1)[1]));
}

TEST_F(NotificationHandlerTest, ADeletedObservedTileDropsTheConnectionLinksOfAWallLeftBare)
{
    const API_Guid a = Wall({0, 0}, {6, 0});
    const API_Guid t = Wall({3, 4}, {3, 0.15}, 2, 0.2);  // not splitting a's face
    CoverLeft(a);
    const API_Guid tile = LiveTiles(a, LinkSideATile).at(0);
    ASSERT_EQ(LinkFlags(t, a), long(LinkConnection));
    sim::Observers::Attach(tile);
    ASSERT_EQ(sim::Edits::Delete({tile}), NoError);
    EXPECT_EQ(LinkFlags(a, tile), -1);
    EXPECT_EQ(LinkFlags(t, a), -1);
}

TEST_F(NotificationHandlerTest, ASlantedOrCurvedCoveredWallKeepsItsTilesAndIsStillRefittedAsANeighbour)
{
    struct Case {
        const char* name;
        sim::Edits::WallChange change;
        Int32 message;
    };
    sim::Edits::WallChange slanted;
    slanted.slantAlpha = 1.4;
    sim::Edits::WallChange curved;
    curved.arcAngle = 0.3;
    const std::vector<Case> cases = {{"slanted", slanted, PlivetRes::MsgWallNotVertical},
                                     {"curved", curved, PlivetRes::MsgWallCurved}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const API_Guid a = Wall({0, 0}, {6, 0});
        const API_Guid t = Wall({3, 4}, {3, 0.15}, 2, 0.2);
        CoverLeft(a);
        const API_Guid tile = LiveTiles(a, LinkSideATile).at(0);
        const std::vector<double> rows = Array(tile, "zp_coords");
        const UInt32 stamp = sim::Elements::Find(tile)->record.header.modiStamp;
        sim::Report::Clear();

        sim::Edits::WallChange change = c.change;
        change.height = 2.5;
        ASSERT_EQ(sim::Edits::ChangeWall(a, change), NoError);
        EXPECT_EQ(ReportTexts(), (std::vector<std::string>{Message(c.message)}));
        EXPECT_EQ(sim::Elements::Find(tile)->record.header.modiStamp, stamp);

        sim::Report::Clear();
        ASSERT_EQ(sim::Edits::Send(t, APINotifyElement_Change), NoError);
        EXPECT_TRUE(ReportTexts().empty());
        EXPECT_GT(sim::Elements::Find(tile)->record.header.modiStamp, stamp);
        EXPECT_EQ(Real(tile, "zp_wall_height"), 2.5);
    }
}

TEST_F(NotificationHandlerTest, IdsWithoutAnActionChangeNothing)
{
    const API_Guid a = Wall({0, 0}, {6, 0});
    const API_Guid t = Wall({3, 4}, {3, 0.15}, 3, 0.2);
    CoverLeft(a);
    sim::Elements::Change(t)->observed = true;
    const auto links = sim::Linking::All().size();
    for (int id : {0, 6, 7, 8, 9, 10, 11, 13, 15}) {
        SCOPED_TRACE(id);
        for (const API_Guid& element : {a, t}) {
            sim::Journal::Clear();
            ASSERT_EQ(sim::Notifications::Notify(API_NotifyElementID(id), element), NoError);
            EXPECT_EQ(Count("ACAPI_Element_Change") + Count("ACAPI_Element_Create") + Count("ACAPI_Element_Delete"),
                      0u);
        }
    }
    EXPECT_EQ(sim::Linking::All().size(), links);
}

TEST_F(NotificationHandlerTest, UndoingAnEditTakesTheTilesBackAndTheUndoItselfChangesNothing)
{
    const API_Guid a = Wall({0, 0}, {6, 0});
    CoverLeft(a);
    const API_Guid tile = LiveTiles(a, LinkSideATile).at(0);
    ASSERT_EQ(sim::Edits::Move({a}, {0, 1}), NoError);
    ASSERT_NEAR(Object(tile).pos.y, 1.15, 1e-12);
    sim::Journal::Clear();
    ASSERT_EQ(sim::Edits::Undo(), NoError);
    EXPECT_NEAR(Object(tile).pos.y, 0.15, 1e-12);
    EXPECT_EQ(Count("ACAPI_Element_Change"), 0u);
    ASSERT_EQ(sim::Edits::Redo(), NoError);
    EXPECT_NEAR(Object(tile).pos.y, 1.15, 1e-12);
}

TEST_F(NotificationHandlerTest, AnExceptionInTheRefitIsReportedAndTheHostGetsNoError)
{
    const API_Guid a = Wall({0, 0}, {6, 0});
    CoverLeft(a);
    sim::Report::Clear();
    // The third record read of the re-fit is the wall model's own: it fails, and
    // the model throws.
    sim::Faults::Fail("ACAPI_Element_Get", APIERR_GENERAL, 3);
    EXPECT_EQ(sim::Notifications::Notify(APINotifyElement_Refit, a), NoError);
    ASSERT_EQ(sim::Report::Lines().size(), 1u);
    EXPECT_TRUE(sim::Report::Lines()[0].alert);
}

// The host's own opening, of this host version's type, is known as one: its
// related wall is its owner, covered or not. A window has an owner too, but
// is no opening.
TEST_F(NotificationHandlerTest, AnOpeningsRelatedWallIsItsOwnerAWindowHasNone)
{
    const API_Guid a = Wall({0, 0}, {6, 0});
    const API_Guid opening = sim::Build::Opening(a, 1, 1, 1, 1);
    const API_Guid window = sim::Build::Window(a, 3, 1, 1, 1);
    bool ownTiles = true;
    const GS::Array<API_Guid> related = GetRelatedTiledWalls(opening, &ownTiles);
    ASSERT_EQ(related.GetSize(), 1u);
    EXPECT_EQ(related[0], a);
    EXPECT_FALSE(ownTiles);
    EXPECT_TRUE(GetRelatedTiledWalls(window, &ownTiles).IsEmpty());
}

}  // namespace
}  // namespace refit_test
