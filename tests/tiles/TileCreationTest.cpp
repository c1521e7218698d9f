/*
 * Tests the tile-creation operations against a simulated host: the lists of angles at which other
 * walls meet a wall, links and observers, placing tiles on wall faces and slab outlines, making a
 * single tile, and the outline helper functions. Before each test the fixture loads the tile
 * library, zeroes an object record and builds a parameter handle, and it disposes that handle
 * afterwards. Cover runs ACElemPlivet inside a command, and Angles runs CountingConnectedWallAngle
 * the same way. Tests build walls, slabs, doors and windows through sim::Build and inject failures
 * through sim::Faults and sim::Memory. They then read back tiles, links, observers, parameter
 * values and reported messages.
 */
#include "operation/TileCreation.h"

#include "APIdefs_Errors.h"
#include "operation/TileParameters.h"
#include "sim/Attributes.hpp"
#include "sim/Model.hpp"
#include "tiles/TilesFixture.h"

#include <cmath>

namespace tiles_test {
namespace {

// Used where the expected angle comes from the geometry itself, such as the pi/4 between two walls
// meeting square, rather than from the library's default.
constexpr double kPi = 3.14159265358979323846;
constexpr double kRightAngle = 1.5707963268;  // the tile library's constant, not pi/2
// Half of kRightAngle to the same digits; the along-the-length case adds it to, and subtracts it
// from, the connecting wall's angle.
constexpr double kHalfRightAngle = 0.7853981634;

// A wall from (0, 0) to (6, 0), 0.3 thick, centred on its reference line:
// right face y = -0.15 (side 0), left face y = 0.15 (side 1).
sim::Build::WallSpec CentredWall()
{
    sim::Build::WallSpec spec;
    spec.begC = {0, 0};
    spec.endC = {6, 0};
    spec.thickness = 0.3;
    // With offset equal to half the thickness, both faces lie 0.15 from the reference line;
    // kLeftSide and kRightSideReversed depend on these exact y values.
    spec.offset = 0.15;
    spec.height = 3.0;
    // The wall tiles' expected level of 0.25 comes straight from this value.
    spec.bottomOffset = 0.25;
    return spec;
}

// kLeftSide runs along the reference line's direction on the left face. kRightSideReversed runs
// from end to begin on the right face, so the sector's direction alone can choose the start point
// and the face.
const API_Sector kLeftSide{{0, 0.15}, {6, 0.15}};
const API_Sector kRightSideReversed{{6, -0.15}, {0, -0.15}};

class TileCreationTest : public TilesFixture {
protected:
    void SetUp() override
    {
        TilesFixture::SetUp();
        LoadTileLibrary();
        // The record is zeroed before the type is set, so any field the tile code reads but the
        // test never sets is zero rather than garbage.
        std::memset(static_cast<void*>(&object), 0, sizeof object);
        sim::Elements::SetType(object.head, API_ObjectID, APIVarId_Object);
        object.libInd = wallPart;
        object.xRatio = object.yRatio = 1.0;
        object.mirrored = true;  // wall tiles clear it
        // The handle belongs to the fixture and TearDown frees it; a test that swaps in another
        // list must dispose this one first.
        params = sim::ParamsToHandle(testsupport::TileParameters());
    }
    void TearDown() override
    {
        // The parameter handle is freed before the base fixture tears down the host that allocated
        // it.
        ACAPI_DisposeAddParHdl(&params);
        TilesFixture::TearDown();
    }

    // NoError is required even when nothing gets tiled; refusals show up as report texts and
    // missing tiles, not as an error code.
    void Cover(const API_Guid& element, const API_Sector& sector, bool sideA)
    {
        ASSERT_EQ(InCommand([&] { ACElemPlivet(element, object, params, sector, sideA); }), NoError);
    }
    // start is taken by value, filled by the call and returned; EXPECT rather than ASSERT is used
    // because gtest's ASSERT macros only work in functions returning void.
    static std::vector<double> Angles(const API_Guid& wall, const API_Sector& sector, std::vector<double> start = {})
    {
        EXPECT_EQ(InCommand([&] { CountingConnectedWallAngle(wall, start, sector); }), NoError);
        return start;
    }

    // Template for every tile: the tile library part and scale 1 set in SetUp, then passed
    // unchanged to each Cover or Make call.
    API_ObjectType object;
    API_AddParType** params = nullptr;
};

// ---- connecting angles ------------------------------------------------------------------

TEST_F(TileCreationTest, ALoneWallHasTheDefaultAngleAtBothEnds)
{
    const API_Guid wall = sim::Build::Wall(CentredWall());
    EXPECT_EQ(Angles(wall, kLeftSide), (std::vector<double>{kRightAngle, kRightAngle}));
    // Values already in the list stay; the begin default goes to the very front.
    EXPECT_EQ(Angles(wall, kLeftSide, {9.0}), (std::vector<double>{kRightAngle, 9.0, kRightAngle}));
    // With no meeting walls there is nothing to link, so the default angles come without any link.
    EXPECT_TRUE(sim::Linking::All().empty());
}

// The second wall ends at (0, 0), the first wall's begin point, at a right angle; the begin angle
// becomes half of pi/2, while the far end keeps the default.
TEST_F(TileCreationTest, AWallAtTheBeginPointGivesHalfItsAngleAndIsTiedToTheWall)
{
    const API_Guid wall = sim::Build::Wall(CentredWall());
    sim::Build::WallSpec spec = CentredWall();
    spec.begC = {0, 4};
    spec.endC = {0, 0};
    const API_Guid corner = sim::Build::Wall(spec);
    const std::vector<double> angles = Angles(wall, kLeftSide);
    ASSERT_EQ(angles.size(), 2u);
    EXPECT_NEAR(angles[0], kPi / 4, 1e-12);
    EXPECT_EQ(angles[1], kRightAngle);
    EXPECT_EQ(LinkFlags(corner, wall), long(LinkConnection));
    // Only the meeting wall is observed, not the wall whose angles were asked for.
    EXPECT_TRUE(sim::Observers::IsObserved(corner));
    EXPECT_FALSE(sim::Observers::IsObserved(wall));
}

TEST_F(TileCreationTest, AWallMeetingAlongTheLengthGivesItsListsAngles)
{
    // a is the exact right angle the crossing wall makes, kept apart from kRightAngle so the
    // expected values show which parts are geometry and which are library constants.
    const double a = kPi / 2;
    struct AlongCase {
        const char* name;
        API_Coord end;  // of a wall coming from (2, 4)
        std::vector<double> angles;
    };
    // Ending on the reference line gives one entry, the mean of a and kRightAngle. Ending on the
    // left face, which the sector runs along, gives two entries a ± kHalfRightAngle between the
    // two end defaults.
    const std::vector<AlongCase> cases = {
        {"on the reference line", {2, 0}, {kRightAngle, (a + kRightAngle) * 0.5, kRightAngle}},
        {"on the left face", {2, 0.15}, {kRightAngle, a + kHalfRightAngle, a - kHalfRightAngle, kRightAngle}},
    };
    for (const AlongCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting the host gives each case its own two walls, so one case's crossing wall cannot
        // meet the other case's wall.
        ResetHost();
        const API_Guid wall = sim::Build::Wall(CentredWall());
        sim::Build::WallSpec spec = CentredWall();
        spec.begC = {2, 4};
        spec.endC = c.end;
        const API_Guid t = sim::Build::Wall(spec);
        const std::vector<double> angles = Angles(wall, kLeftSide);
        ASSERT_EQ(angles.size(), c.angles.size());
        for (std::size_t i = 0; i < angles.size(); ++i)
            EXPECT_NEAR(angles[i], c.angles[i], 1e-12) << i;
        ASSERT_EQ(sim::Linking::All().size(), 1u);
        EXPECT_EQ(LinkFlags(t, wall), long(LinkConnection));
    }
}

// The same wall sits in two relation lists and contributes entries from both (five angles in place
// of the four of the single-list case), yet it gets only one link and one observer.
TEST_F(TileCreationTest, AWallInTwoListsIsTiedOnce)
{
    const API_Guid wall = sim::Build::Wall(CentredWall());
    sim::Build::WallSpec spec = CentredWall();
    spec.begC = {2, 4};
    spec.endC = {2, 0.15};
    const API_Guid t = sim::Build::Wall(spec);
    // Replaces the wall's relation lists with the given indices so the test controls which walls
    // the angle count sees.
    sim::Model::OverrideRelationList(wall, 2, {t});
    sim::Model::OverrideRelationList(wall, 4, {t});
    const std::vector<double> angles = Angles(wall, kLeftSide);
    EXPECT_EQ(angles.size(), 5u);
    ASSERT_EQ(sim::Linking::All().size(), 1u);
    EXPECT_EQ(LinkFlags(t, wall), long(LinkConnection));
    EXPECT_EQ(sim::Journal::Count("ACAPI_Element_AttachObserver"), 1u);
}

// 'along' begins at x 0 and ends at x 6, the sector's own end x values, so its entry replaces both
// defaults. 'almost' begins 1e-7 away and keeps the begin default.
TEST_F(TileCreationTest, AReferenceLineWallStartingExactlyAtTheSectorsXTakesThePlaceOfTheDefault)
{
    const API_Guid wall = sim::Build::Wall(CentredWall());
    sim::Build::WallSpec spec = CentredWall();
    spec.begC = {0, 9};
    spec.endC = {6, 9};
    const API_Guid along = sim::Build::Wall(spec);
    // A 1e-7 shift is enough to lose the match, so the comparison of x values is exact, not within
    // a tolerance.
    spec.begC = {0.0000001, 12};
    const API_Guid almost = sim::Build::Wall(spec);
    sim::Model::OverrideRelationList(wall, 2, {along});
    const std::vector<double> exact = Angles(wall, kLeftSide);
    // Both ends match exactly: no default at either end.
    ASSERT_EQ(exact.size(), 1u);
    // One entry, half of kRightAngle, stands for the parallel wall in place of both defaults.
    EXPECT_NEAR(exact[0], kRightAngle * 0.5, 1e-12);
    sim::Model::OverrideRelationList(wall, 2, {almost});
    const std::vector<double> near = Angles(wall, kLeftSide);
    ASSERT_EQ(near.size(), 2u);
    EXPECT_EQ(near[0], kRightAngle);
}

TEST_F(TileCreationTest, FailedReadsLeaveTheAnglesAndLinksAlone)
{
    const API_Guid wall = sim::Build::Wall(CentredWall());
    sim::Build::WallSpec spec = CentredWall();
    spec.begC = {0, 4};
    spec.endC = {0, 0};
    const API_Guid corner = sim::Build::Wall(spec);
    // If the relations cannot be read, the caller's list comes back untouched: no defaults are
    // added and no links are made.
    sim::Faults::Fail("ACAPI_Element_GetRelations", APIERR_GENERAL);
    EXPECT_EQ(Angles(wall, kLeftSide, {7.0}), std::vector<double>{7.0});
    sim::Faults::Fail("ACAPI_Element_Get", APIERR_BADID);
    EXPECT_EQ(Angles(wall, kLeftSide, {7.0}), std::vector<double>{7.0});
    // A connected wall that cannot be read takes no part at all.
    sim::Faults::Fail("ACAPI_Element_Get", APIERR_DELETED, 2);
    EXPECT_EQ(Angles(wall, kLeftSide), (std::vector<double>{kRightAngle}));
    EXPECT_TRUE(sim::Linking::All().empty());
    // -1 from LinkFlags means no link exists in that direction.
    EXPECT_EQ(LinkFlags(corner, wall), -1);
}

// ---- links and observers -----------------------------------------------------------------

struct SignCase {
    const char* name;
    // -1 likewise means none for existingElsewhere; the loop adds a link only for values of 0 or
    // more.
    long existingToTarget;  // -1: none
    long existingElsewhere;
    bool observed;
    // Expected flags of the from-to link after SignWithLink runs.
    long linkAfter;
};

// SignWithLink adds a LinkConnection link only when none goes to the target and leaves an existing
// one's flags as they are. It attaches an observer only when the source has neither a link to the
// target nor a flagged link elsewhere.
TEST_F(TileCreationTest, SignWithLinkLinksOnceAndObservesUnflaggedSources)
{
    const std::vector<SignCase> cases = {
        {"no links", -1, -1, true, LinkConnection},
        {"only unflagged links elsewhere", -1, 0, true, LinkConnection},
        {"a flagged link elsewhere", -1, LinkSideATile, false, LinkConnection},
        {"linked to the target with flag 0", 0, -1, false, 0},
        {"linked to the target with a tile flag", LinkSideBTile, -1, false, LinkSideBTile},
    };
    for (const SignCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetHost();
        const API_Guid from = sim::Build::Wall(CentredWall());
        sim::Build::WallSpec spec = CentredWall();
        spec.begC = {0, 5};
        spec.endC = {6, 5};
        const API_Guid to = sim::Build::Wall(spec);
        spec.begC = {0, 9};
        spec.endC = {6, 9};
        const API_Guid elsewhere = sim::Build::Wall(spec);
        // The UInt32 casts run only for non-negative values, so the -1 markers never reach the
        // link store.
        if (c.existingToTarget >= 0)
            sim::Linking::Add(from, to, UInt32(c.existingToTarget));
        if (c.existingElsewhere >= 0)
            sim::Linking::Add(from, elsewhere, UInt32(c.existingElsewhere));
        ASSERT_EQ(InCommand([&] { SignWithLink(from, to); }), NoError);
        EXPECT_EQ(sim::Observers::IsObserved(from), c.observed);
        EXPECT_EQ(LinkFlags(from, to), c.linkAfter);
        // HasAnyFlag is expected true exactly when the link to the target or the one elsewhere
        // carries a nonzero flag; a flag-0 link does not count.
        EXPECT_EQ(HasAnyFlag(from), c.linkAfter > 0 || c.existingElsewhere > 0);
    }
}

TEST_F(TileCreationTest, ObserversGoOnlyWhereTheyBelong)
{
    const API_Guid wall = sim::Build::Wall(CentredWall());
    sim::Build::WallSpec spec = CentredWall();
    spec.begC = {0, 4};
    spec.endC = {0, 0};
    const API_Guid corner = sim::Build::Wall(spec);
    Cover(wall, kLeftSide, false);
    ASSERT_EQ(Tiles().size(), 1u);
    // Observers come in the order wall, then corner; the tiles themselves are never observed.
    EXPECT_EQ(sim::Observers::All(), (std::vector<API_Guid>{wall, corner}));
    const std::size_t attached = sim::Journal::Count("ACAPI_Element_AttachObserver");
    EXPECT_EQ(attached, 2u);
    // Covering again: more tiles, but no new link to the corner and no new observer.
    Cover(wall, kLeftSide, false);
    EXPECT_EQ(Tiles().size(), 2u);
    EXPECT_EQ(sim::Journal::Count("ACAPI_Element_AttachObserver"), attached);
    std::size_t cornerLinks = 0;
    for (const sim::Linking::Link& link : sim::Linking::All())
        cornerLinks += link.from == corner ? 1 : 0;
    EXPECT_EQ(cornerLinks, 1u);
    for (const API_Guid& tile : Tiles())
        EXPECT_FALSE(sim::Observers::IsObserved(tile));
}

// Only the column's call produces a message; the unknown guid yields no tile, no observer and no
// second message.
TEST_F(TileCreationTest, RoofsGetOnlyAnObserverAndOtherTypesAMessage)
{
    API_Element record;
    std::memset(static_cast<void*>(&record), 0, sizeof record);
    sim::Elements::SetType(record.header, API_RoofID);
    const API_Guid roof = sim::Elements::Add(record);
    sim::Elements::SetType(record.header, API_ColumnID);
    const API_Guid column = sim::Elements::Add(record);
    Cover(roof, kLeftSide, true);
    Cover(column, kLeftSide, true);
    // A guid never added to sim::Elements, so reading it fails.
    const API_Guid unknown{7, 7, 7, 7, 7, {7, 7, 7, 7, 7, 7}};
    Cover(unknown, kLeftSide, true);
    EXPECT_TRUE(Tiles().empty());
    EXPECT_EQ(sim::Observers::All(), std::vector<API_Guid>{roof});
    EXPECT_EQ(ReportTexts(), std::vector<std::string>{Message(PlivetRes::MsgCannotTileElement)});
}

// ---- wall tiles ----------------------------------------------------------------------------

TEST_F(TileCreationTest, ASideOfThreeFacePolygonsGetsThreeTilesLinkedBothWays)
{
    const API_Guid wall = sim::Build::Wall(CentredWall());
    // Two full-height doors cut the left face into three polygons, one before, one between and one
    // after them.
    sim::Build::Door(wall, 1.0, 1.0, 3.0);
    sim::Build::Door(wall, 3.5, 1.0, 3.0);
    const std::vector<std::vector<Row>> faces = FaceRows(wall, zarvo::FaceSide1);
    ASSERT_EQ(faces.size(), 3u);
    // sideA false makes the element-to-tile flag LinkSideBTile below, while the tile-to-host flag
    // is always LinkTileToHost.
    Cover(wall, kLeftSide, false);
    const std::vector<API_Guid> tiles = Tiles();
    ASSERT_EQ(tiles.size(), 3u);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        SCOPED_TRACE(i);
        const sim::StoredElement& tile = *sim::Elements::Find(tiles[i]);
        // Every tile starts at the left face's begin point (0, 0.15) and sits at the wall's bottom
        // offset, whichever polygon it covers.
        EXPECT_TRUE(Near(tile.record.object.pos, {0, 0.15}));
        EXPECT_DOUBLE_EQ(tile.record.object.level, 0.25);
        EXPECT_DOUBLE_EQ(tile.record.object.angle, 0.0);
        EXPECT_FALSE(tile.record.object.mirrored);
        EXPECT_EQ(tile.record.object.libInd, wallPart);
        EXPECT_EQ(tile.record.header.floorInd, 0);
        EXPECT_FALSE(tile.record.header.levelFromHost);
        EXPECT_EQ(LinkFlags(wall, tiles[i]), long(LinkSideBTile));
        EXPECT_EQ(LinkFlags(tiles[i], wall), long(LinkTileToHost));
        // Tiles come in the same order as the face polygons, tile i taking the rows of face i.
        EXPECT_TRUE(SameRows(CoordRows(tiles[i]), faces[i]));
        EXPECT_EQ(Real(tiles[i], "zp_bSameDirection"), 0.0);
        EXPECT_DOUBLE_EQ(Real(tiles[i], "zp_wall_length"), 6.0);
        EXPECT_DOUBLE_EQ(Real(tiles[i], "zp_wall_height"), 3.0);
    }
}

// One sector choice per case, with the start point, angle, direction value and wall face the tile
// must end up with.
struct DirectionCase {
    const char* name;
    bool flipped;
    API_Sector sector;
    API_Coord position;
    double angle;
    double sameDirection;
    zarvo::Face_Query_Side face;
};

TEST_F(TileCreationTest, TheSectorsDirectionPicksTheStartAndTheFace)
{
    // Running against the reference line moves the start to (6, -0.15) and turns the tile by pi.
    // Flipping the wall inverts zp_bSameDirection and swaps the face taken, for both sector
    // directions.
    const std::vector<DirectionCase> cases = {
        {"along the reference line", false, kLeftSide, {0, 0.15}, 0.0, 0.0, zarvo::FaceSide1},
        {"against the reference line", false, kRightSideReversed, {6, -0.15}, kPi, 1.0, zarvo::FaceSide0},
        {"flipped, along", true, kLeftSide, {0, 0.15}, 0.0, 1.0, zarvo::FaceSide0},
        {"flipped, against", true, kRightSideReversed, {6, -0.15}, kPi, 0.0, zarvo::FaceSide1},
    };
    for (const DirectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetHost();
        // ResetHost clears the loaded library too, so it is loaded again before each case.
        LoadTileLibrary();
        sim::Build::WallSpec spec = CentredWall();
        spec.flipped = c.flipped;
        const API_Guid wall = sim::Build::Wall(spec);
        sim::Build::Window(wall, 0.5, 1.0, 1.0, 1.0);  // off centre: the two faces differ
        Cover(wall, c.sector, true);
        ASSERT_EQ(Tiles().size(), 1u);
        const API_Guid tile = Tiles()[0];
        const API_ObjectType& placed = sim::Elements::Find(tile)->record.object;
        EXPECT_TRUE(Near(placed.pos, c.position));
        EXPECT_NEAR(placed.angle, c.angle, 1e-12);
        EXPECT_EQ(Real(tile, "zp_bSameDirection"), c.sameDirection);
        EXPECT_EQ(LinkFlags(wall, tile), long(LinkSideATile));
        const std::vector<std::vector<Row>> faces = FaceRows(wall, c.face);
        ASSERT_EQ(faces.size(), 1u);
        EXPECT_TRUE(SameRows(CoordRows(tile), faces[0]));
    }
}

// The tile must start at (5, -0.15), count as the same direction (zp_bSameDirection 0) and take
// face side 1, as a sector exactly along the reference line would.
TEST_F(TileCreationTest, AWallAlongMinusXKeepsItsFaceWhenTheAnglesStraddlePi)
{
    // The reference line's angle is +pi; the sector's direction has a hair of
    // negative y, so its angle is just above -pi. They are the same direction.
    sim::Build::WallSpec spec = CentredWall();
    spec.begC = {5, 0};
    spec.endC = {0, 0};
    const API_Guid wall = sim::Build::Wall(spec);
    // The -1e-12 on the end's y puts the sector's angle just above -pi while the reference line's
    // is +pi.
    const API_Sector sector{{5, -0.15}, {0, -0.15 - 1e-12}};
    Cover(wall, sector, false);
    ASSERT_EQ(Tiles().size(), 1u);
    const API_Guid tile = Tiles()[0];
    EXPECT_TRUE(Near(sim::Elements::Find(tile)->record.object.pos, {5, -0.15}));
    EXPECT_EQ(Real(tile, "zp_bSameDirection"), 0.0);
    const std::vector<std::vector<Row>> faces = FaceRows(wall, zarvo::FaceSide1);
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_TRUE(SameRows(CoordRows(tile), faces[0]));
}

TEST_F(TileCreationTest, ValuesGoOnlyIntoRecordsOfAFittingType)
{
    // The fixture's list is freed first; TearDown frees the replacement.
    ACAPI_DisposeAddParHdl(&params);
    // Two entries share the name zp_wall_length. Only the Length-typed real one receives the wall
    // length 6; the string keeps "keep", and the one-element array zp_wall_height keeps 5.
    // zp_coords grows past its single row.
    params = sim::ParamsToHandle({sim::StringParam("zp_wall_length", u"keep"),
                                  sim::ArrayParam("zp_wall_height", 1, 1, {5.0}),
                                  sim::RealParam("zp_wall_length", 0.0, APIParT_Length),
                                  sim::ArrayParam("zp_coords", 1, 3, {0, 0, 0})});
    const API_Guid wall = sim::Build::Wall(CentredWall());
    Cover(wall, kLeftSide, false);
    ASSERT_EQ(Tiles().size(), 1u);
    // Parameters are stored in the order given, so indices 0 to 3 match the list above.
    const sim::StoredParams stored = sim::Elements::Find(Tiles()[0])->params;
    EXPECT_EQ(std::u16string(stored[0].record.value.uStr), u"keep");
    EXPECT_EQ(stored[1].array, std::vector<double>{5.0});
    EXPECT_EQ(stored[2].record.value.real, 6.0);
    EXPECT_GT(stored[3].record.dim1, 1);
}

TEST_F(TileCreationTest, ASlabTileAfterAWallTileCarriesTheWallsValues)
{
    const API_Guid wall = sim::Build::Wall(CentredWall());
    sim::Build::SlabSpec slabSpec;
    slabSpec.rings = {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}};
    const API_Guid slab = sim::Build::Slab(slabSpec);
    // The wall tile goes on the right face against the reference line, which gives
    // zp_bSameDirection 1.
    Cover(wall, kRightSideReversed, true);
    // Slabs are given an empty sector; the wall values the slab tile carries come from the earlier
    // wall tile, not from this call.
    Cover(slab, API_Sector{}, true);
    const std::vector<API_Guid> tiles = Tiles();
    ASSERT_EQ(tiles.size(), 2u);
    for (const char* name : {"zp_wall_length", "zp_wall_height", "zp_refside", "zp_bSameDirection"})
        EXPECT_EQ(Real(tiles[1], name), Real(tiles[0], name)) << name;
    EXPECT_EQ(Real(tiles[1], "zp_bSameDirection"), 1.0);
}

// ---- slab tiles ----------------------------------------------------------------------------

TEST_F(TileCreationTest, ASlabWithAHoleGetsOneTileOfItsOutline)
{
    sim::Build::SlabSpec spec;
    // The second ring is a hole; the outline's first vertex (2, 1) becomes the tile's position.
    spec.rings = {{{2, 1}, {6, 1}, {6, 4}, {2, 4}}, {{3, 2}, {3, 3}, {4, 3}, {4, 2}}};
    spec.level = 0.5;
    spec.offsetFromTop = 0.1;
    spec.story = 0;
    const API_Guid slab = sim::Build::Slab(spec);
    Cover(slab, API_Sector{}, true);
    ASSERT_EQ(Tiles().size(), 1u);
    const API_Guid tile = Tiles()[0];
    const sim::StoredElement& placed = *sim::Elements::Find(tile);
    EXPECT_TRUE(Near(placed.record.object.pos, {2, 1}));
    // Slab level 0.5 plus offsetFromTop 0.1.
    EXPECT_DOUBLE_EQ(placed.record.object.level, 0.6);
    EXPECT_NEAR(placed.record.object.angle, 0.0, 1e-12);
    EXPECT_TRUE(placed.record.header.levelFromHost);
    EXPECT_TRUE(placed.record.object.mirrored);  // left as the defaults have it
    // Rows are relative to (2, 1): corner (6, 4) becomes {0, 4, 3}. Each ring ends with a row
    // whose first value is -1 and which repeats its first point; the hole's (3, 2) gives {-1, 1,
    // 1}.
    EXPECT_TRUE(SameRows(CoordRows(tile), {{0, 0, 0},
                                           {0, 4, 0},
                                           {0, 4, 3},
                                           {0, 0, 3},
                                           {-1, 0, 0},
                                           {0, 1, 1},
                                           {0, 2, 1},
                                           {0, 2, 2},
                                           {0, 1, 2},
                                           {-1, 1, 1}}));
    // Slab tiles link with LinkSlabTile, and the slab, not the tile, is the one observed.
    EXPECT_EQ(LinkFlags(slab, tile), long(LinkSlabTile));
    EXPECT_EQ(LinkFlags(tile, slab), long(LinkTileToHost));
    EXPECT_EQ(sim::Observers::All(), std::vector<API_Guid>{slab});
}

TEST_F(TileCreationTest, ATurnedSlabsFirstEdgeRunsAlongX)
{
    const double c = std::cos(kPi / 6);
    const double s = std::sin(kPi / 6);
    sim::Build::SlabSpec spec;
    // A 2 by 1 rectangle turned by pi/6 about (1, 1); its first edge has length 2 along angle
    // pi/6.
    spec.rings = {{{1, 1}, {1 + 2 * c, 1 + 2 * s}, {1 + 2 * c - s, 1 + 2 * s + c}, {1 - s, 1 + c}}};
    const API_Guid slab = sim::Build::Slab(spec);
    Cover(slab, API_Sector{}, true);
    ASSERT_EQ(Tiles().size(), 1u);
    const API_Guid tile = Tiles()[0];
    // The first edge's angle becomes the tile's angle, so the rows below are those of the unturned
    // rectangle.
    EXPECT_NEAR(sim::Elements::Find(tile)->record.object.angle, kPi / 6, 1e-12);
    EXPECT_TRUE(SameRows(CoordRows(tile), {{0, 0, 0}, {0, 2, 0}, {0, 2, 1}, {0, 0, 1}, {-1, 0, 0}}));
}

TEST_F(TileCreationTest, AnUnreadableSlabPolygonMakesNoTileAndSaysWhy)
{
    sim::Build::SlabSpec spec;
    spec.rings = {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}};
    const API_Guid slab = sim::Build::Slab(spec);
    // A failed memo read produces no tile and reports the host's error name.
    sim::Faults::Fail("ACAPI_Element_GetMemo", APIERR_MEMFULL);
    Cover(slab, API_Sector{}, true);
    EXPECT_TRUE(Tiles().empty());
    EXPECT_EQ(ReportTexts(), std::vector<std::string>{"APIERR_MEMFULL"});
}

TEST_F(TileCreationTest, ABrokenSlabOutlineMakesNoTileAndSaysWhy)
{
    struct Case {
        const char* name;
        sim::StoredPolygon polygon;  // coords[0] and pends[0] as the memo has them
    };
    const Case cases[] = {
        {"no polygon at all", {{}, {}, {}}},
        {"no contour", {{{0, 0}, {0, 0}, {2, 0}, {2, 2}}, {0}, {}}},
        {"a contour of one vertex", {{{0, 0}, {1, 1}, {1, 1}}, {0, 2}, {}}},
        {"a contour end past the coordinates", {{{0, 0}, {0, 0}, {2, 0}, {0, 0}}, {0, 9}, {}}},
        {"contour ends out of order", {{{0, 0}, {0, 0}, {2, 0}, {2, 2}, {0, 0}}, {0, 4, 2}, {}}},
    };
    sim::Build::SlabSpec spec;
    spec.rings = {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The host is not reset, so slabs pile up across cases; Tiles() stays empty because no
        // case makes a tile.
        sim::Report::Clear();
        const API_Guid slab = sim::Build::Slab(spec);
        // The slab's stored polygon is overwritten after it is built, so each case feeds a
        // malformed memo to the tile code.
        sim::Elements::Change(slab)->polygon = c.polygon;
        // Live allocations are compared before and after, so the memo obtained on the failing path
        // must be released.
        const std::size_t liveBefore = sim::Memory::Live();
        Cover(slab, API_Sector{}, true);
        EXPECT_TRUE(Tiles().empty());
        EXPECT_EQ(ReportTexts(), std::vector<std::string>{"APIERR_BADPOLY"});
        EXPECT_EQ(sim::Memory::Live(), liveBefore) << "the slab's memo is given back";
    }
}

// ---- one tile ------------------------------------------------------------------------------

class OneTileTest : public TileCreationTest {
protected:
    // Floor index 2 is passed through; the placed tile reports floorInd 2. APINULLGuid comes back
    // whenever creation fails.
    API_Guid Make(const API_ElemPartId& partId = {0, 0, 0}, LinkFlag flag = LinkSideATile)
    {
        API_Guid tile = APINULLGuid;
        EXPECT_EQ(InCommand([&] { tile = CsermpeElemLetrehozas(wall, 2, object, params, &outline, partId, flag); }),
                  NoError);
        return tile;
    }
    void SetUp() override
    {
        TileCreationTest::SetUp();
        // Three contour points; the tile gets four coordinate rows, the last closing the ring.
        wall = sim::Build::Wall(CentredWall());
        for (API_Coord v : std::vector<API_Coord>{{0, 0}, {1, 0}, {1, 1}})
            outline.AddContour(v);
    }
    API_Guid wall{};
    TPolygon outline;
};

TEST_F(OneTileTest, TheTileIsPlacedLinkedAndScripted)
{
    const API_Guid tile = Make();
    ASSERT_NE(tile, APINULLGuid);
    EXPECT_EQ(Tiles(), std::vector<API_Guid>{tile});
    EXPECT_EQ(sim::Elements::Find(tile)->record.header.floorInd, 2);
    EXPECT_EQ(CoordRows(tile).size(), 4u);
    // The parameter script runs exactly once per tile, with the flags checked below passed as they
    // are.
    EXPECT_EQ(sim::Elements::ParameterScriptRuns(tile), 1u);
    EXPECT_EQ(sim::Elements::LastParameterScriptFlags(tile), 0x10000000u);
    // With the all-zero part id, no user data is attached.
    EXPECT_FALSE(sim::Elements::HasUserData(tile));
    // The caller's list is still the caller's, with zp_coords written into it.
    const sim::StoredParams list = sim::ParamsFromHandle(params);
    // The first entry of the caller's list now has four rows, matching the tile's coordinate rows.
    EXPECT_EQ(list[0].record.dim1, 4);
}

TEST_F(OneTileTest, APartIdGoesAlongAsUserData)
{
    // A nonzero part id is stored on the tile as user data and read back field by field.
    const API_Guid tile = Make({3, 4, 5});
    ASSERT_NE(tile, APINULLGuid);
    API_UserData data;
    std::memset(static_cast<void*>(&data), 0, sizeof data);
    const API_Elem_Head head = sim::Elements::Find(tile)->record.header;
    ASSERT_EQ(ACAPI_Element_GetUserData(&head, &data, 0), NoError);
    EXPECT_EQ(data.dataVersion, 1);
    EXPECT_EQ(data.platformSign, 0x6d6d);
    // The handle holds exactly the 12 bytes that are copied into the part id below.
    ASSERT_EQ(BMGetHandleSize(data.dataHdl), 12);
    API_ElemPartId stored;
    std::memcpy(&stored, *data.dataHdl, sizeof stored);
    EXPECT_EQ(stored.main, 3);
    EXPECT_EQ(stored.sub, 4);
    EXPECT_EQ(stored.floor, 5);
    // The handle from GetUserData is the test's to free.
    BMKillHandle(&data.dataHdl);

    // Without memory for the data the tile is made all the same, without it.
    sim::Memory::FailNext("BMAllocateHandle");
    const API_Guid bare = Make({3, 4, 5});
    ASSERT_NE(bare, APINULLGuid);
    EXPECT_FALSE(sim::Elements::HasUserData(bare));
}

TEST_F(OneTileTest, ARefusedElementIsNamedAndLeavesNoLinkScriptOrData)
{
    // A failing create and a failing handle resize must both leave no tile, no new link, no user
    // data and no script run, and must report the error by name.
    for (const char* failing : {"ACAPI_Element_Create", "BMReallocHandle"}) {
        SCOPED_TRACE(failing);
        sim::Journal::Clear();
        sim::Report::Clear();
        const std::size_t links = sim::Linking::All().size();
        // A resize failure is reported as APIERR_MEMFULL, while the create failure keeps its own
        // code.
        if (std::string(failing) == "BMReallocHandle")
            sim::Memory::FailNext(failing);
        else
            sim::Faults::Fail(failing, APIERR_BADINDEX);
        EXPECT_EQ(Make({1, 1, 1}), APINULLGuid);
        EXPECT_TRUE(Tiles().empty());
        EXPECT_EQ(sim::Linking::All().size(), links);
        EXPECT_FALSE(sim::Journal::Called("ACAPI_Element_SetUserData"));
        EXPECT_FALSE(sim::Journal::Called(
#if PLIVET_HOST_VERSION >= 27
            "ACAPI_LibraryManagement_RunGDLParScript"
#else
            "ACAPI_Goodies"
#endif
            ));
        EXPECT_EQ(ReportTexts(), std::vector<std::string>{
                                     std::string(failing) == "BMReallocHandle" ? "APIERR_MEMFULL" : "APIERR_BADINDEX"});
    }
    // The journal was last cleared in the BMReallocHandle pass, so in that pass creation was never
    // attempted: zp_coords is written before the element is created.
    EXPECT_FALSE(sim::Journal::Called("ACAPI_Element_Create"));  // zp_coords could not be written
}

TEST_F(OneTileTest, ALinkTheHostRefusesTakesTheTileBackAndIsNamed)
{
    // The link call's name also depends on the host version.
    const char* link = PLIVET_HOST_VERSION >= 27 ? "ACAPI_ElementLink_Link" : "ACAPI_Element_Link";
    struct Case {
        const char* name;
        int failing;
        GSErrCode err;
        const char* reported;
    };
    const Case cases[] = {
        {"the element's link to the tile", 1, APIERR_GENERAL, "APIERR_GENERAL"},
        {"the tile's link back", 2, APIERR_REFUSEDCMD, "APIERR_REFUSEDCMD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::Report::Clear();
        // The third argument picks which link call fails: the first, element to tile, or the
        // second, tile back to element.
        sim::Faults::Fail(link, c.err, c.failing);
        EXPECT_EQ(Make(), APINULLGuid);
        EXPECT_TRUE(Tiles().empty());
        // Even when only the second link fails, the first one is gone too and the tile is deleted.
        EXPECT_TRUE(sim::Linking::All().empty());
        EXPECT_EQ(ReportTexts(), std::vector<std::string>{c.reported});
    }
    // With both links made the tile stays, and nothing is said.
    sim::Report::Clear();
    // With both links made, the tile stays and no report is written.
    EXPECT_NE(Make(), APINULLGuid);
    EXPECT_EQ(Tiles().size(), 1u);
    EXPECT_TRUE(sim::Report::Lines().empty());
}

TEST_F(OneTileTest, ASlabTileFollowsItsSlabsLevel)
{
    const API_Guid tile = Make({0, 0, 0}, LinkSlabTile);
    ASSERT_NE(tile, APINULLGuid);
    // The LinkSlabTile flag both tags the link and makes the tile follow its host's level.
    EXPECT_TRUE(sim::Elements::Find(tile)->record.header.levelFromHost);
    EXPECT_EQ(LinkFlags(wall, tile), long(LinkSlabTile));
}

// ---- outlines of faces and other helpers -----------------------------------------------

TEST(TileOutlines, FaceRecordsBecomeContourAndHolesWithTheirRepeats)
{
    zarvo::PolyData face;
    face.offset = 0.5;
    face.begC = {3, 4};
    // Marks each ring's last point with -1 and all others with 1; GetClassPolygons splits rings at
    // the -1 marks.
    auto add = [&face](std::vector<std::pair<double, double>> ring) {
        for (std::size_t i = 0; i < ring.size(); ++i) {
            face.coords.push_back({ring[i].first, ring[i].second});
            face.vertexFlags.push_back(i + 1 == ring.size() ? -1 : 1);
        }
    };
    // Closing points are repeated on purpose; the outlines keep them, as the expected rings show.
    add({{0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 0}});
    add({{1, 1}, {2, 1}, {2, 2}, {1, 1}});
    add({{3, 1}, {3.5, 1}, {3.5, 2}, {3, 1}});
    zarvo::PolyData second;
    second.coords = {{5, -1}, {6, -1}, {6, 1}, {5, -1}};
    second.vertexFlags = {1, 1, 1, -1};
    // The first face's first ring becomes the contour and its later rings the holes. The second
    // face becomes a separate outline.
    const std::vector<TPolygon> outlines = GetClassPolygons({face, second});
    ASSERT_EQ(outlines.size(), 2u);
    EXPECT_TRUE(SameCoords(Ring(outlines[0].contour), {{0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 0}}));
    ASSERT_EQ(outlines[0].GetHoleCount(), 2u);
    EXPECT_TRUE(SameCoords(Ring(outlines[0].holes[0]), {{1, 1}, {2, 1}, {2, 2}, {1, 1}}));
    EXPECT_TRUE(SameCoords(Ring(outlines[0].holes[1]), {{3, 1}, {3.5, 1}, {3.5, 2}, {3, 1}}));
    EXPECT_EQ(outlines[0].faceOffset, 0.5);
    EXPECT_TRUE(Near(outlines[0].wallBegC, {3, 4}));
    // minX is the negated largest x of the contour: 4 gives -4, 6 gives -6. minY is the smallest
    // y: 0 and -1.
    EXPECT_EQ(outlines[0].minX, -4);
    EXPECT_EQ(outlines[0].minY, 0);
    EXPECT_EQ(outlines[1].minX, -6);
    EXPECT_EQ(outlines[1].minY, -1);
    EXPECT_EQ(outlines[1].arcResolution, 64);
    // Points after the last end mark belong to no ring.
    zarvo::PolyData open = second;
    open.coords.push_back({9, 9});
    open.vertexFlags.push_back(1);
    // The trailing (9, 9) carries flag 1 after the last -1, so it starts no hole.
    EXPECT_EQ(GetClassPolygons({open})[0].GetHoleCount(), 0u);
}

TEST(TileOutlines, ParallelSectorsAndUnusedHelpers)
{
    const API_Sector s{{0, 0}, {2, 0}};
    // Moves the sector sideways by the given distance: +1 shifts a sector along +x to y 1, and -1
    // to y -1.
    const API_Sector left = GetNonReflineSector(s, 1);
    const API_Sector right = GetNonReflineSector(s, -1);
    EXPECT_TRUE(Near(left.c1, {0, 1}) && Near(left.c2, {2, 1}));
    EXPECT_TRUE(Near(right.c1, {0, -1}) && Near(right.c2, {2, -1}));

    API_Element wall;
    std::memset(static_cast<void*>(&wall), 0, sizeof wall);
    wall.wall.begC = {1, 1};
    wall.wall.endC = {1, 5};
    // For a wall running along +y, the normal is (1, 0, 0), the right-hand side.
    const ZV_Vector3D normal = GetWallNormal(wall);
    EXPECT_NEAR(normal.x, 1, kTol);
    EXPECT_NEAR(normal.y, 0, kTol);
    EXPECT_EQ(normal.z, 0);

    // Moves (1, 1) a distance 3 along the direction (0, 2); a zero direction falls back to +x,
    // giving (4, 1).
    EXPECT_TRUE(Near(MovePoint({1, 1}, {0, 2}, 3), {1, 4}));
    EXPECT_TRUE(Near(MovePoint({1, 1}, {0, 0}, 3), {4, 1}));

    TPolygon a;
    a.minX = -2;
    a.minY = 5;
    TPolygon b;
    b.minX = -3;
    b.minY = 7;
    TPolygon c = b;
    c.minY = 9;
    // Both b and c have minX -3; the result takes b's minY 7, not c's 9. An empty list gives the
    // origin.
    EXPECT_TRUE(Near(GetRealMinVertex({a, b, c}), {-3, 7}));
    EXPECT_TRUE(Near(GetRealMinVertex({}), {0, 0}));

    zarvo::PolyData face;
    face.coords = {{2, 0}, {-1, 3}, {4, 1}};
    // Gives -1 for these points, which equals their smallest x, and 0 for a face with no points.
    EXPECT_EQ(FindMinVertexInPolyData(face), -1);
    EXPECT_EQ(FindMinVertexInPolyData(zarvo::PolyData{}), 0);

    TPolygon untouched;
    untouched.AddHoles({{1, 1}, {2, 1}, {2, 2}});
    // With offset 10, a hole's points come back unchanged.
    DoOffsetCorection(untouched, 10);
    EXPECT_TRUE(SameCoords(Ring(untouched.holes[0]), {{1, 1}, {2, 1}, {2, 2}}));

    TPolygon filled;
    zarvo::PolyData many;
    for (int i = 0; i < 12; ++i)
        many.coords.push_back({double(i), 0});
    // Twelve points with no vertex flags: the first five become the contour.
    FillSlabClass(filled, {many});
    EXPECT_EQ(filled.contour.GetSize(), 5u);
    ASSERT_EQ(filled.GetHoleCount(), 1u);  // points 11 .. 7; 6 and 5 make no full run
    EXPECT_EQ(filled.holes[0][0].x, 11);
    TPolygon few;
    zarvo::PolyData three;
    three.coords = {{0, 0}, {1, 0}, {1, 1}};
    FillSlabClass(few, {three});
    // Three points all go into the contour, leaving nothing for a hole.
    EXPECT_EQ(few.contour.GetSize(), 3u);
    EXPECT_EQ(few.GetHoleCount(), 0u);
}

TEST_F(TileCreationTest, CoreWidthComesFromTheLastCoreSkin)
{
    // Skins in order: finish 0.02, core 0.1, plain 0.05, core 0.12, then core and finish together
    // at 0.2. The expected 0.12 shows that a skin flagged both core and finish is passed over.
    sim::Attributes::AddComposite(3, "sandwich", {{APICWallComp_Finish, 0.02}, {APICWallComp_Core, 0.1},
                                                 {0, 0.05}, {APICWallComp_Core, 0.12},
                                                 {APICWallComp_Core | APICWallComp_Finish, 0.2}});
    sim::Attributes::AddComposite(4, "no core", {{APICWallComp_Finish, 0.02}, {0, 0.1}});
    struct CoreCase {
        const char* name;
        API_ElemTypeID type;
        API_ModelElemStructureType structure;
        Int32 composite;
        double width;
    };
    // Non-walls give -7003. Basic and profiled walls give the thickness 0.3 whatever composite is
    // set. Composites without a core, or an index that does not exist, give 0.
    const std::vector<CoreCase> cases = {
        {"not a wall", API_SlabID, API_BasicStructure, 0, -7003},
        {"basic wall", API_WallID, API_BasicStructure, 0, 0.3},
        {"profiled wall", API_WallID, API_ProfileStructure, 3, 0.3},
        {"composite", API_WallID, API_CompositeStructure, 3, 0.12},
        {"composite without core", API_WallID, API_CompositeStructure, 4, 0},
        {"unknown composite", API_WallID, API_CompositeStructure, 99, 0},
    };
    for (const CoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        API_Element record;
        std::memset(static_cast<void*>(&record), 0, sizeof record);
        sim::Elements::SetType(record.header, c.type);
        record.wall.thickness = 0.3;
        record.wall.modelElemStructureType = c.structure;
#if PLIVET_HOST_VERSION >= 27
        record.wall.composite = API_AttributeIndex(c.composite);
#else
        record.wall.composite = c.composite;
#endif
        EXPECT_DOUBLE_EQ(GetWallCoreWidth(record), c.width);
    }
}

}  // namespace
}  // namespace tiles_test
