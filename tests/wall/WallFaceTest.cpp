// Faces of walls that stand alone: sides, frames, openings, repeated queries.
#include "WallFixture.h"

#include "APIdefs_Errors.h"

namespace wall_test {
namespace {

using zarvo::FaceLocalFrame;
using zarvo::FaceSide0;
using zarvo::FaceSide1;

// Both sides of a flipped and an unflipped wall. In the face-local frame x runs
// from 0 at the end on the viewer's right; an opening near begC shows where.
struct SideCase {
    const char* name;
    bool flipped;
    zarvo::Face_Query_Side side;
    bool rightSide;
    double angle;           // of a wall running east
    // The window is 1 m wide, so where x = 0 is at endC it starts at 4 - 0.5 - 1 = 2.5 m; where x
    // = 0 is at begC it starts at 0.5 m.
    double holeFromX;       // the window 0.5..1.5 m from begC of a 4 m wall
};

// The four flip and side combinations: rightSide follows the flip, true for unflipped side 0 and
// flipped side 1, while the expected angle depends only on the side queried.
const SideCase kSides[] = {
    {"unflipped side 0 (right): x = 0 at endC", false, FaceSide0, true, 0, 2.5},
    {"unflipped side 1 (left): x = 0 at begC", false, FaceSide1, false, M_PI, 0.5},
    {"flipped side 0 (left): x = 0 at begC", true, FaceSide0, false, 0, 0.5},
    {"flipped side 1 (right): x = 0 at endC", true, FaceSide1, true, M_PI, 2.5},
};

TEST_F(WallTest, LoneWallSideIsOneClosedRectangleFromZeroToItsLength)
{
    for (const SideCase& c : kSides) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty host, so walls from earlier cases cannot be found as
        // neighbours and change the face.
        sim::Reset();
        // Starting away from the origin shows the face-local frame is measured from the wall's
        // end, not from plan coordinates; begC and length are still checked in plan terms below.
        const API_Guid guid = MakeWall({1, 2}, {5, 2}, 0.3, 0.1, 2.5, c.flipped);
        zarvo::Wall wall(guid);
        // No angles are asked for, so every vertex angle must come back as zero.
        const std::vector<zarvo::PolyData> face = wall.GetFace(c.side, FaceLocalFrame, false);
        ASSERT_EQ(face.size(), 1u);
        const zarvo::PolyData& p = face[0];
        // Contours reads each record's y coordinate as the face's height, z.
        const auto contours = Contours(p);
        ASSERT_EQ(contours.size(), 1u) << "outer contour only";
        // EXPECT_RING accepts any starting corner and either winding, so only the shape is fixed
        // here.
        EXPECT_RING(contours[0], Rect(0, 0, 4, 2.5));
        EXPECT_EQ(p.rightSide, c.rightSide);
        EXPECT_DOUBLE_EQ(p.angle, c.angle);
        EXPECT_EQ(p.wallGuid, guid);
        EXPECT_EQ(p.begC.x, 1);
        EXPECT_EQ(p.begC.y, 2);
        EXPECT_EQ(p.length, 4);
        EXPECT_EQ(p.height, 2.5);
        EXPECT_EQ(p.bottomOffset, 0);
        EXPECT_EQ(p.floorInd, 0);
        EXPECT_EQ(p.offset, 0);
        EXPECT_EQ(p.reserved1, 0);
        EXPECT_EQ(p.reserved2, 0);
        EXPECT_EQ(p.vertexAngles, std::vector<double>(p.coords.size(), 0.0));
        // The face as the model keeps it: closed contours in the plane y = 0.
        for (const auto& polygon : wall.faceVertices)
            for (const auto& loop : polygon) {
                // Assert first, since front() and back() on an empty loop would be undefined.
                ASSERT_FALSE(loop.empty());
                EXPECT_EQ(loop.front().x, loop.back().x);
                EXPECT_EQ(loop.front().z, loop.back().z);
                // The model keeps the face in the plane y = 0, with height in z; the record's y
                // holds that height instead.
                for (const ZV_Vertex3D& v : loop)
                    EXPECT_EQ(v.y, 0);
            }
    }
}

TEST_F(WallTest, WindowWhollyInsideIsOneHoleSeenFromEitherSide)
{
    for (const SideCase& c : kSides) {
        SCOPED_TRACE(c.name);
        sim::Reset();
        const API_Guid guid = MakeWall({1, 2}, {5, 2}, 0.3, 0.1, 2.5, c.flipped);
        // A 1 m wide window whose hole spans z 0.9..2.1, wholly inside the 2.5 m face, so it
        // becomes a second contour.
        sim::Build::Window(guid, 0.5, 1.0, 1.2, 0.9);
        const std::vector<zarvo::PolyData> face = Face(guid, c.side);
        ASSERT_EQ(face.size(), 1u);
        const auto contours = Contours(face[0]);
        ASSERT_EQ(contours.size(), 2u);
        EXPECT_RING(contours[0], Rect(0, 0, 4, 2.5));
        EXPECT_RING(contours[1], Rect(c.holeFromX, 0.9, c.holeFromX + 1, 2.1));
        // Exactly two -1 flags: one closes the outer ring, one the hole; the last point must close
        // a contour, so nothing is left open.
        EXPECT_EQ(std::count(face[0].vertexFlags.begin(), face[0].vertexFlags.end(), -1), 2);
        EXPECT_EQ(face[0].vertexFlags.back(), -1);
    }
}

TEST_F(WallTest, DoorAtTheBottomEdgeIsANotchNotAHole)
{
    const API_Guid guid = MakeWall({0, 0}, {4, 0}, 0.3, 0.15, 2.5);
    // The opening starts at the bottom edge, so it bites into the outer ring instead of becoming a
    // hole.
    sim::Build::Door(guid, 1.0, 0.9, 2.1);
    const std::vector<zarvo::PolyData> face = Face(guid, FaceSide1);
    ASSERT_EQ(face.size(), 1u);
    const auto contours = Contours(face[0]);
    ASSERT_EQ(contours.size(), 1u);
    // Seen from side 1, x = 0 is at begC: the notch rises at 1, runs along at 2.1 and comes down
    // at 1 + 0.9 = 1.9.
    EXPECT_RING(contours[0], (std::vector<Pt>{{0, 0}, {1, 0}, {1, 2.1}, {1.9, 2.1}, {1.9, 0}, {4, 0}, {4, 2.5}, {0, 2.5}}));
}

// A 4 m wall from the origin along x, 0.3 m thick with its reference line
// 0.1 m from side 1, 2.5 m high, seen from both sides; then with a window at
// 1..2 m from begC, and with a full-height 0.2 m wall butting into side 0 at
// 2 m (its reference line 0.1 m from each face, ending on side 0's face).
TEST_F(WallTest, FourMetreWallSeenFromItsSidesWithAWindowAndAButtingWall)
{
    const struct {
        const char* name;
        zarvo::Face_Query_Side side;
        bool rightSide;
        double angle;
    } sides[] = {{"side 0: x = 0 at endC", FaceSide0, true, 0}, {"side 1: x = 0 at begC", FaceSide1, false, M_PI}};
    for (const auto& c : sides) {
        SCOPED_TRACE(c.name);
        sim::Reset();
        const API_Guid guid = MakeWall({0, 0}, {4, 0}, 0.3, 0.1, 2.5);
        const auto face = Face(guid, c.side);
        ASSERT_EQ(face.size(), 1u);
        EXPECT_RING(Contours(face[0])[0], Rect(0, 0, 4, 2.5));
        // Four corners flagged 1, then the closing repeat of the first corner flagged -1.
        EXPECT_EQ(face[0].vertexFlags, (std::vector<short>{1, 1, 1, 1, -1}));
        EXPECT_EQ(face[0].rightSide, c.rightSide);
        EXPECT_DOUBLE_EQ(face[0].angle, c.angle);
    }

    sim::Reset();
    const API_Guid withWindow = MakeWall({0, 0}, {4, 0}, 0.3, 0.1, 2.5);
    // Seen from side 0, x = 0 is at endC, so the window 1..2 m from begC shows at 4 - 2 = 2 to 3.
    sim::Build::Window(withWindow, 1, 1, 1.2, 0.9);
    const auto windowFace = Face(withWindow, FaceSide0);
    ASSERT_EQ(windowFace.size(), 1u);
    const auto contours = Contours(windowFace[0]);
    ASSERT_EQ(contours.size(), 2u);
    EXPECT_RING(contours[1], Rect(2, 0.9, 3, 2.1));

    sim::Reset();
    const API_Guid wall = MakeWall({0, 0}, {4, 0}, 0.3, 0.1, 2.5);
    // The 0.2 m wall spans x 1.9..2.1 and stops at y = -0.2, side 0's face, so it cuts the face in
    // two; measured from endC the gap is still 1.9..2.1.
    MakeWall({2, -3}, {2, -0.2}, 0.2, 0.1, 2.5);
    // ByX orders the two pieces by their smallest x, so index 0 is the piece nearer endC.
    const auto split = ByX(Face(wall, FaceSide0));
    ASSERT_EQ(split.size(), 2u);
    EXPECT_RING(Contours(split[0])[0], Rect(0, 0, 1.9, 2.5));
    EXPECT_RING(Contours(split[1])[0], Rect(2.1, 0, 4, 2.5));
}

// The other frames keep x in the frame's own direction.
struct FrameCase {
    const char* name;
    API_Coord beg;
    API_Coord end;
    bool flipped;
    zarvo::Face_Query_Side side;
    zarvo::Wall_Query_Mode mode;
    // The x range the outer ring must span in the queried frame.
    double xFrom;
    double xTo;
};

// Wall-local frames run from 0 at begC for both sides and either flip; project-aligned frames use
// plan coordinates; only the face-local case mirrors x.
const FrameCase kFrames[] = {
    {"wall-local, side 0", {1, 2}, {5, 2}, false, FaceSide0, zarvo::WallLocalFrame, 0, 4},
    {"wall-local, side 1", {1, 2}, {5, 2}, false, FaceSide1, zarvo::WallLocalFrame, 0, 4},
    {"wall-local, flipped side 1", {1, 2}, {5, 2}, true, FaceSide1, zarvo::WallLocalFrame, 0, 4},
    {"project-aligned, east", {1, 2}, {5, 2}, false, FaceSide0, zarvo::ProjectAlignedFrame, 1, 5},
    // Turned by -pi/2: plan y becomes x.
    {"project-aligned, north", {1, 2}, {1, 6}, false, FaceSide1, zarvo::ProjectAlignedFrame, 2, 6},
    {"any mode above 2 is project-aligned", {1, 2}, {1, 6}, false, FaceSide0, zarvo::Wall_Query_Mode(5), 2, 6},
    {"face-local, north, side 0", {1, 2}, {1, 6}, false, FaceSide0, FaceLocalFrame, 0, 4},
};

TEST_F(WallTest, WallLocalAndProjectAlignedFramesDoNotMirrorX)
{
    for (const FrameCase& c : kFrames) {
        SCOPED_TRACE(c.name);
        sim::Reset();
        // The ring checks below expect a 3 m face from this spec's defaults.
        sim::Build::WallSpec s;
        s.begC = c.beg;
        s.endC = c.end;
        s.flipped = c.flipped;
        const API_Guid guid = sim::Build::Wall(s);
        // The window's hole spans z 1..2, 1 m wide.
        sim::Build::Window(guid, 0.5, 1.0, 1.0, 1.0);  // near begC
        const std::vector<zarvo::PolyData> face = Face(guid, c.side, c.mode);
        ASSERT_EQ(face.size(), 1u);
        const auto contours = Contours(face[0]);
        ASSERT_EQ(contours.size(), 2u);
        EXPECT_RING(contours[0], Rect(c.xFrom, 0, c.xTo, 3));
        // Face-local measures from endC, so the hole starts at xTo - 0.5 - 1; for the northward
        // side 0 case that is 4 - 1.5 = 2.5. The other frames grow from begC, so it starts at
        // xFrom + 0.5.
        const double holeFrom = c.mode == FaceLocalFrame ? c.xTo - 1.5 : c.xFrom + 0.5;
        EXPECT_RING(contours[1], Rect(holeFrom, 1, holeFrom + 1, 2));
    }
}

TEST_F(WallTest, EverySideOneQueryStartsFromTheDirectionAngle)
{
    // Direction 3pi/2: the face-local side-1 frame is turned to 5pi/2, not normalised.
    const API_Guid guid = MakeWall({0, 0}, {0, -4});
    sim::Build::Window(guid, 0.5, 1.0, 1.0, 1.0);
    zarvo::Wall wall(guid);
    const auto first = wall.GetFace(FaceSide1, FaceLocalFrame, false);
    // The wall points south, direction 3pi/2; side 1 adds pi without wrapping.
    EXPECT_DOUBLE_EQ(wall.angle, 5 * M_PI / 2);
    // A second identical query must not add pi again: each query rebuilds the angle from the
    // direction angle.
    const auto second = wall.GetFace(FaceSide1, FaceLocalFrame, false);
    EXPECT_DOUBLE_EQ(wall.angle, 5 * M_PI / 2);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].angle, first[0].angle);
    // Equal coordinates show the repeated query does not turn the points twice.
    EXPECT_EQ(second[0].coords, first[0].coords);
    // Other queries start from the direction angle too.
    wall.GetFace(FaceSide0, FaceLocalFrame, false);
    // Side 0 face-local and wall-local queries leave the angle at the direction itself.
    EXPECT_DOUBLE_EQ(wall.angle, 3 * M_PI / 2);
    wall.GetFace(FaceSide1, zarvo::WallLocalFrame, false);
    EXPECT_DOUBLE_EQ(wall.angle, 3 * M_PI / 2);
}

TEST_F(WallTest, UnreadableModelGivesNoFace)
{
    const API_Guid guid = MakeWall({0, 0}, {4, 0});
    zarvo::Wall wall(guid);
    // The fault is set after construction, so it is the face query that cannot read the 3D model.
    sim::Faults::Fail(sim::Model::kGet3DInfo, APIERR_GENERAL);
    EXPECT_TRUE(wall.GetFace(FaceSide0, FaceLocalFrame, true).empty());
    // A failed read clears both lists, and TearDown still checks that no host handle is left
    // behind on this path.
    EXPECT_TRUE(wall.faceVertices.empty());
    EXPECT_TRUE(wall.connectingAngles.empty());
}

TEST_F(WallTest, SidesWithoutAFacePlaneGiveNoFace)
{
    const API_Guid guid = MakeWall({0, 0}, {4, 0});
    MakeWall({4, 0}, {4, 3});
    zarvo::Wall wall(guid);
    // This first query fills faceVertices, so the emptiness checked below comes from Normalize.
    wall.GetFace(FaceSide0, FaceLocalFrame, true);
    ASSERT_FALSE(wall.faceVertices.empty());
    // Values outside the wall's two face sides: each finds no face plane and empties both lists.
    for (int side : {2, 7, -1}) {
        SCOPED_TRACE(side);
        wall.Normalize(FaceLocalFrame, zarvo::Wall::Wall_Side(side), true, 0.1);
        EXPECT_TRUE(wall.faceVertices.empty());
        EXPECT_TRUE(wall.connectingAngles.empty());
    }
}

TEST_F(WallTest, FaceQuerySideBeyondOneQueriesSideOneWithoutRightSide)
{
    // Flipped, so side 1 is the right side here.
    const API_Guid guid = MakeWall({0, 0}, {4, 0}, 0.3, 0.1, 3, true);
    sim::Build::Window(guid, 0.5, 1.0, 1.0, 1.0);
    const auto side1 = Face(guid, FaceSide1);
    const auto other = Face(guid, zarvo::Face_Query_Side(2));
    ASSERT_EQ(side1.size(), 1u);
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(other[0].coords, side1[0].coords);
    EXPECT_TRUE(side1[0].rightSide);
    // A side above 1 reads side 1's geometry but reports rightSide false.
    EXPECT_FALSE(other[0].rightSide);
}

}  // namespace
}  // namespace wall_test
