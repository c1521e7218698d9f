// Faces of walls as architects draw them, read through the add-on's face
// query (face-local frame). Every expected outline is derived by hand from
// the walls' and openings' records, not from the modeller's output.
//
// Face-local x of an unflipped wall along X from begC to endC: side 0 (the
// right face) reads x = length - X, side 1 (the left face) x = X.
#include "wall/WallFixture.h"

#include "sim/Elements.hpp"

namespace wall_test {
namespace {

using zarvo::FaceSide0;
using zarvo::FaceSide1;

// The record's polygons as rings: outer loops and holes, in no order.
std::vector<std::vector<Pt>> AllContours(const std::vector<zarvo::PolyData>& face)
{
    std::vector<std::vector<Pt>> rings;
    for (const auto& polygon : face)
        for (auto& ring : Contours(polygon))
            rings.push_back(std::move(ring));
    return rings;
}

// Every expected ring is found once among the actual ones, and nothing else.
void ExpectRings(const std::vector<std::vector<Pt>>& actual, const std::vector<std::vector<Pt>>& expected)
{
    EXPECT_EQ(actual.size(), expected.size());
    for (const auto& ring : expected) {
        const auto found = std::count_if(actual.begin(), actual.end(), [&](const auto& a) { return SameRing(a, ring); });
        EXPECT_EQ(found, 1) << "expected: " << RingText(ring);
    }
    for (const auto& ring : actual)
        if (std::none_of(expected.begin(), expected.end(), [&](const auto& e) { return SameRing(ring, e); }))
            ADD_FAILURE() << "unexpected: " << RingText(ring);
}

// The 4 m wall (0,0)-(4,0), 0.3 thick, reference line in its middle.
class OpeningFacesTest : public WallTest {
protected:
    API_Guid Wall4(double height) { return MakeWall({0, 0}, {4, 0}, 0.3, 0.15, height); }
};

TEST_F(OpeningFacesTest, DoorAtTheBeginNotchesBothSides)
{
    const API_Guid wall = Wall4(2.5);
    sim::Build::Door(wall, 0, 0.9, 2.1);  // X in [0, 0.9]
    ExpectRings(AllContours(Face(wall, FaceSide0)), {{{0, 0}, {3.1, 0}, {3.1, 2.1}, {4, 2.1}, {4, 2.5}, {0, 2.5}}});
    ExpectRings(AllContours(Face(wall, FaceSide1)), {{{0.9, 0}, {4, 0}, {4, 2.5}, {0, 2.5}, {0, 2.1}, {0.9, 2.1}}});
}

TEST_F(OpeningFacesTest, WindowAboveADoorIsAHoleOverTheNotch)
{
    const API_Guid wall = Wall4(3);
    sim::Build::Door(wall, 1, 0.9, 2.1);          // X in [1, 1.9], z in [0, 2.1]
    sim::Build::Window(wall, 1.1, 0.7, 0.5, 2.3);  // X in [1.1, 1.8], z in [2.3, 2.8]
    const auto side0 = Face(wall, FaceSide0);
    ASSERT_EQ(side0.size(), 1u);
    ExpectRings(AllContours(side0), {{{0, 0}, {2.1, 0}, {2.1, 2.1}, {3, 2.1}, {3, 0}, {4, 0}, {4, 3}, {0, 3}},
                                     {{2.2, 2.3}, {2.9, 2.3}, {2.9, 2.8}, {2.2, 2.8}}});
    const auto side1 = Face(wall, FaceSide1);
    ASSERT_EQ(side1.size(), 1u);
    ExpectRings(AllContours(side1), {{{0, 0}, {1, 0}, {1, 2.1}, {1.9, 2.1}, {1.9, 0}, {4, 0}, {4, 3}, {0, 3}},
                                     {{1.1, 2.3}, {1.8, 2.3}, {1.8, 2.8}, {1.1, 2.8}}});
}

// Three walls at one point, two of them in line: A (0,0)-(4,0) and C
// (4,0)-(8,0) run on untrimmed, B (4,0)-(4,3) stops at their face y = 0.15
// and so covers X in [3.85, 4.15] of it. All 0.3 thick, centred, 3 high.
TEST_F(WallTest, TAtACornerCutsTheFaceItStopsAt)
{
    const API_Guid a = MakeWall({0, 0}, {4, 0});
    const API_Guid b = MakeWall({4, 0}, {4, 3});
    const API_Guid c = MakeWall({4, 0}, {8, 0});
    ExpectRings(AllContours(Face(a, FaceSide1)), {Rect(0, 0, 3.85, 3)});
    ExpectRings(AllContours(Face(a, FaceSide0)), {Rect(0, 0, 4, 3)});
    ExpectRings(AllContours(Face(c, FaceSide1)), {Rect(0.15, 0, 4, 3)});
    ExpectRings(AllContours(Face(c, FaceSide0)), {Rect(0, 0, 4, 3)});
    // B's faces run from the strip's face (Y = 0.15) to its end.
    ExpectRings(AllContours(Face(b, FaceSide0)), {Rect(0, 0, 2.85, 3)});
    ExpectRings(AllContours(Face(b, FaceSide1)), {Rect(0.15, 0, 3, 3)});
}

// Four walls ending at the origin: W and E (built first) run on in line, N
// and S stop at their faces y = +0.15 and y = -0.15.
TEST_F(WallTest, CrossOfFourWallsAtOnePoint)
{
    const API_Guid w = MakeWall({-4, 0}, {0, 0});
    const API_Guid e = MakeWall({0, 0}, {4, 0});
    const API_Guid n = MakeWall({0, 0}, {0, 4});
    const API_Guid s = MakeWall({0, -4}, {0, 0});
    ExpectRings(AllContours(Face(w, FaceSide1)), {Rect(0, 0, 3.85, 3)});
    ExpectRings(AllContours(Face(w, FaceSide0)), {Rect(0.15, 0, 4, 3)});
    ExpectRings(AllContours(Face(e, FaceSide1)), {Rect(0.15, 0, 4, 3)});
    ExpectRings(AllContours(Face(e, FaceSide0)), {Rect(0, 0, 3.85, 3)});
    // N keeps Y in [0.15, 4], S keeps Y in [-4, -0.15].
    ExpectRings(AllContours(Face(n, FaceSide0)), {Rect(0, 0, 3.85, 3)});
    ExpectRings(AllContours(Face(n, FaceSide1)), {Rect(0.15, 0, 4, 3)});
    ExpectRings(AllContours(Face(s, FaceSide0)), {Rect(0.15, 0, 4, 3)});
    ExpectRings(AllContours(Face(s, FaceSide1)), {Rect(0, 0, 3.85, 3)});
}

// A wall N (0.2 thick, centred) coming up along x = 4 and ending on the face
// y = -0.15 of W (0,0)-(4,0) at W's end: they meet at W's end, W runs on to
// N's outer face x = 4.1, and N's end face, lying in W's side-0 plane and
// facing it, takes X in [3.9, 4.1] out of it. Standing on W's top instead,
// N does not meet W at all.
TEST_F(WallTest, WallEndingOnAFaceAtItsEndCutsIt)
{
    const API_Guid w = MakeWall({0, 0}, {4, 0});
    const API_Guid n = MakeWall({4, -3}, {4, -0.15}, 0.2, 0.1);
    ExpectRings(AllContours(Face(w, FaceSide0)), {Rect(0.1, 0, 4, 3)});
    ExpectRings(AllContours(Face(w, FaceSide1)), {Rect(0, 0, 4.1, 3)});
    EXPECT_EQ(zarvo::Wall(w).getNeighborGuids(false), (GS::Array<API_Guid>{n}));

    sim::Elements::Change(n)->record.wall.bottomOffset = 3;
    ExpectRings(AllContours(Face(w, FaceSide0)), {Rect(0, 0, 4, 3)});
    ExpectRings(AllContours(Face(w, FaceSide1)), {Rect(0, 0, 4, 3)});
    EXPECT_TRUE(zarvo::Wall(w).getNeighborGuids(false).IsEmpty());
}

// Nearly straight corners: A (0,0)-(4,0) and B turning left by a small
// angle from A's end, centred and 0.3 thick. Both are cut on the line
// through A's end that halves the turn: the outer faces (side 0) run on by
// e = 0.15 tan(turn / 2) past the reference ends, the inner ones (side 1)
// stop e short of them.
TEST_F(WallTest, NearlyStraightCornersAreMitred)
{
    for (double degrees : {2.0, 0.5}) {
        SCOPED_TRACE(degrees);
        sim::Reset();
        const double turn = degrees * M_PI / 180, e = 0.15 * std::tan(turn / 2);
        const API_Guid a = MakeWall({0, 0}, {4, 0});
        const API_Guid b = MakeWall({4, 0}, {4 + 4 * std::cos(turn), 4 * std::sin(turn)});
        ExpectRings(AllContours(Face(a, FaceSide0)), {Rect(-e, 0, 4, 3)});
        ExpectRings(AllContours(Face(a, FaceSide1)), {Rect(0, 0, 4 - e, 3)});
        ExpectRings(AllContours(Face(b, FaceSide0)), {Rect(0, 0, 4 + e, 3)});
        ExpectRings(AllContours(Face(b, FaceSide1)), {Rect(e, 0, 4, 3)});
    }
}

}  // namespace
}  // namespace wall_test
