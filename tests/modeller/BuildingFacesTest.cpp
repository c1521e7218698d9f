// Faces of walls as architects draw them, read through the add-on's face
// query (face-local frame). Every expected outline is derived by hand from
// the walls' and openings' records, not from the modeller's output.
//
// Face-local x of an unflipped wall along X from begC to endC: side 0 (the
// right face) reads x = length - X, side 1 (the left face) x = X.
#include "wall/WallFixture.h"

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

}  // namespace
}  // namespace wall_test
