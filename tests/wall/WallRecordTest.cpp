// Building a wall model: the members derived from the record, the connected
// walls and openings it lists.
#include "WallFixture.h"

#include "APIdefs_Errors.h"
#include "generic/ElementTypes.h"

#include <cstring>
#include <stdexcept>

namespace wall_test {
namespace {

struct DirectionCase {
    const char* name;
    API_Coord beg;
    API_Coord end;
    double angle;
};

// Negative angles are expected to be moved into [0, 2pi): south-east from (0, 0) to (3, -3) has
// atan2 -pi/4 and expects 7pi/4. Only a value within the host's tolerance below zero may stay
// negative.
const DirectionCase kDirections[] = {
    {"east", {1, 1}, {5, 1}, 0},
    {"north", {1, 1}, {1, 4}, M_PI / 2},
    {"west", {1, 1}, {-2, 1}, M_PI},
    {"south", {0, 0}, {0, -4}, 3 * M_PI / 2},
    {"south-east", {0, 0}, {3, -3}, 7 * M_PI / 4},
    // Just below zero, within the host's angle tolerance: left as it is.
    {"a hair below east", {0, 0}, {4, -2e-11}, -5e-12},
    // Too short to have a direction.
    {"five microns", {2, 2}, {2, 2.000005}, 0},
    {"zero length", {2, 2}, {2, 2}, 0},
};

TEST_F(WallTest, InitNormalisesTheDirectionIntoOneTurn)
{
    // Each row builds its own wall, and SCOPED_TRACE puts the row's name into any failure.
    for (const DirectionCase& c : kDirections) {
        SCOPED_TRACE(c.name);
        sim::Build::WallSpec s;
        s.begC = c.beg;
        s.endC = c.end;
        const zarvo::Wall wall(sim::Build::Wall(s));
        EXPECT_NEAR(wall.angle, c.angle, 1e-12);
        // The lower bound allows -eps so that the "a hair below east" row passes.
        EXPECT_GE(wall.angle, -Geometry::SignedAngle::eps);
        EXPECT_LT(wall.angle, 2 * M_PI);
        // Length is checked against the true distance even where the angle is forced to 0, so the
        // five-micron wall still measures 5e-6.
        EXPECT_NEAR(wall.length, std::hypot(c.end.x - c.beg.x, c.end.y - c.beg.y), 1e-15);
    }
}

TEST_F(WallTest, InitTakesFaceDistancesFlagAndCompositeFromTheRecord)
{
    // With thickness 0.4 and offset 0.1, side 1 is expected at the offset (0.1) and side 0 at 0.4
    // - 0.1 = 0.3. The axis from (1, 2) to (4, 6) gives hypot(3, 4) = 5. The face, angle and model
    // lists stay empty until a query fills them.
    sim::Build::WallSpec s;
    s.begC = {1, 2};
    s.endC = {4, 6};
    s.thickness = 0.4;
    s.offset = 0.1;
    s.flipped = true;
    s.structure = API_CompositeStructure;
    s.composite = 7;
    const zarvo::Wall wall(sim::Build::Wall(s));
    EXPECT_DOUBLE_EQ(wall.side0Distance, 0.3);
    EXPECT_DOUBLE_EQ(wall.side1Distance, 0.1);
    EXPECT_TRUE(wall.flipped);
    EXPECT_DOUBLE_EQ(wall.length, 5);
    EXPECT_EQ(wall.begC.x, 1);
    EXPECT_EQ(wall.endC.y, 6);
    EXPECT_TRUE(wall.composite.attributeIndex == API_AttributeIndex(7));
    EXPECT_EQ(wall.lastError, NoError);
    EXPECT_TRUE(wall.faceVertices.empty());
    EXPECT_TRUE(wall.connectingAngles.empty());
    EXPECT_TRUE(wall.model3D.GetBodies().empty());
}

TEST_F(WallTest, WallBuiltFromARecordIsDerivedLikeOneReadByGuid)
{
    const API_Guid guid = MakeWall({0, 0}, {0, -4}, 0.3, 0.05);
    API_Element record;
    // Only the guid is set in the zeroed record before the host fills it.
    std::memset(&record, 0, sizeof record);
    record.header.guid = guid;
    ASSERT_EQ(ACAPI_Element_Get(&record, 0), NoError);

    const zarvo::Wall byGuid(guid);
    const zarvo::Wall byRecord(record);
    EXPECT_EQ(byRecord.angle, byGuid.angle);
    EXPECT_EQ(byRecord.length, byGuid.length);
    EXPECT_EQ(byRecord.side0Distance, byGuid.side0Distance);
    EXPECT_EQ(byRecord.side1Distance, byGuid.side1Distance);
    // The constructor keeps the record it was given byte for byte.
    EXPECT_EQ(std::memcmp(&byRecord.element, &record, sizeof record), 0);
    // And it answers face queries.
    zarvo::Wall queried(record);
    EXPECT_EQ(queried.GetFace(zarvo::FaceSide0, zarvo::FaceLocalFrame, false).size(), 1u);
}

// A slab guid, the null guid and a zeroed record typed as a slab each make the constructor throw
// std::logic_error.
TEST_F(WallTest, ElementsThatAreNoWallsAreRefused)
{
    sim::Build::SlabSpec slab;
    slab.rings = {{{0, 0}, {1, 0}, {1, 1}}};
    const API_Guid slabGuid = sim::Build::Slab(slab);
    EXPECT_THROW(zarvo::Wall{slabGuid}, std::logic_error);
    EXPECT_THROW(zarvo::Wall{APINULLGuid}, std::logic_error);

    API_Element record;
    std::memset(&record, 0, sizeof record);
    zarvo::SetTypeId(record, API_SlabID);
    EXPECT_THROW(zarvo::Wall{record}, std::logic_error);
}

// A wall with a neighbour at each end and one butting into its side-0 face
// (off the reference line, so the host lists it in the side-0 list only).
class NeighbourListTest : public WallTest {
protected:
    // The wall runs east from 0 to 6. atBegin leaves its begin northwards, atEnd leaves its end
    // southwards, and tee comes up from the south and stops at y = -0.15.
    void SetUp() override
    {
        WallTest::SetUp();
        wall = MakeWall({0, 0}, {6, 0});
        atBegin = MakeWall({0, 0}, {0, 3});
        atEnd = MakeWall({6, 0}, {6, -3});
        tee = MakeWall({3, -3}, {3, -0.15});
    }
    API_Guid wall{}, atBegin{}, atEnd{}, tee{};
};

TEST_F(NeighbourListTest, ListsFollowTheRecordOrderAndRepeatAWallPerList)
{
    {
        const zarvo::Wall w(wall);
        // true reads only the first three relation lists, while false reads every list in index
        // order.
        EXPECT_EQ(w.getNeighborGuids(true), (GS::Array<API_Guid>{atBegin, atEnd}));
        EXPECT_EQ(w.getNeighborGuids(false), (GS::Array<API_Guid>{atBegin, atEnd, tee}));
    }
    // With tee added to list 2, it counts among the first three lists. The full result then names
    // tee twice, once for each list that holds it, because lists are not merged.
    sim::Model::OverrideRelationList(wall, 2, {tee});
    const zarvo::Wall w(wall);
    EXPECT_EQ(w.getNeighborGuids(true), (GS::Array<API_Guid>{atBegin, atEnd, tee}));
    EXPECT_EQ(w.getNeighborGuids(false), (GS::Array<API_Guid>{atBegin, atEnd, tee, tee}));
}

TEST_F(NeighbourListTest, SideListsComeAfterTheFirstThree)
{
    // Emptying list 0 drops atBegin from the front. Putting atBegin into list 4, after the side
    // list that holds tee, moves it to the end of the full result only.
    sim::Model::OverrideRelationList(wall, 4, {atBegin});
    sim::Model::OverrideRelationList(wall, 0, {});
    const zarvo::Wall w(wall);
    EXPECT_EQ(w.getNeighborGuids(true), (GS::Array<API_Guid>{atEnd}));
    EXPECT_EQ(w.getNeighborGuids(false), (GS::Array<API_Guid>{atEnd, tee, atBegin}));
}

TEST_F(NeighbourListTest, FailedRelationQueryGivesNoNeighbours)
{
    const zarvo::Wall w(wall);
    // The failure is set after construction, so the relations are read by getNeighborGuids itself.
    // A failed read gives an empty array instead of an exception.
    sim::Faults::Fail("ACAPI_Element_GetRelations", APIERR_GENERAL);
    EXPECT_TRUE(w.getNeighborGuids(false).IsEmpty());
}

#if PLIVET_HOST_VERSION >= 27
// The connected-element call has a different name from host version 27 on. The failure must name
// the call the wall makes.
constexpr const char* kConnectedCall = "ACAPI_Grouping_GetConnectedElements";
#else
constexpr const char* kConnectedCall = "ACAPI_Element_GetConnectedElements";
#endif

TEST_F(WallTest, OpeningGuidsAreTheWindowsThenTheDoors)
{
    const API_Guid wall = MakeWall({0, 0}, {8, 0});
    const API_Guid window1 = sim::Build::Window(wall, 0.5, 1, 1, 1);
    const API_Guid door = sim::Build::Door(wall, 2, 1, 2);
    const API_Guid window2 = sim::Build::Window(wall, 4, 1, 1, 1);
    sim::Build::Opening(wall, 6, 1, 1, 1);  // neither window nor door
    const zarvo::Wall w(wall);
    // Windows come first, in the order they were built, and doors follow. The plain opening is in
    // neither list.
    EXPECT_EQ(w.getOpeningGuids(), (GS::Array<API_Guid>{window1, window2, door}));

    // A refused window query still lets the doors through.
    sim::Faults::Fail(kConnectedCall, APIERR_GENERAL);
    EXPECT_EQ(w.getOpeningGuids(), (GS::Array<API_Guid>{door}));
}

}  // namespace
}  // namespace wall_test
