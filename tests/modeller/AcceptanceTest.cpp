// The modeller's hand-derived examples, read back through the add-on's face
// query: wall (0,0)-(4,0), t 0.3, o 0.1, height 2.5, unflipped, at level 0.
// Side 0 lies in y = -0.2 facing -y, side 1 in y = 0.1 facing +y.
#include "ModellerFixture.h"

#include "geometry/element/Wall.h"

#include <cmath>
#include <vector>

namespace {

using model_test::FacesInPlane;

struct Rect {
    double x0, z0, x1, z1;
};

// The face-local contours of one polygon record, each without its closing point.
std::vector<std::vector<std::pair<double, double>>> Contours(const zarvo::PolyData& p)
{
    // The list starts with one open contour, and each -1 flag closes it and opens the next, so the
    // last contour is always empty and is dropped below; flags {1,1,1,1,-1} give one 4-point
    // contour.
    std::vector<std::vector<std::pair<double, double>>> result(1);
    for (size_t i = 0; i < p.coords.size(); ++i) {
        if (p.vertexFlags.at(i) == -1) {
            // The closing point should repeat the contour's first point, which lies
            // result.back().size() entries back; only x is compared.
            EXPECT_EQ(p.coords[i].x, p.coords[i - result.back().size()].x) << "contour not closed";
            result.emplace_back();
        } else {
            result.back().emplace_back(p.coords[i].x, p.coords[i].y);
        }
    }
    EXPECT_TRUE(result.back().empty()) << "points after the last contour end";
    result.pop_back();
    return result;
}

// An axis-aligned rectangle as its corners: x and z ranges within 1e-5.
void ExpectRect(const std::vector<std::pair<double, double>>& contour, const Rect& r)
{
    // Checking only that the corners sit on the range edges would let a contour repeat one corner;
    // the shoelace area below rules that out, since {0, 0, 4, 2.5} must give 10.
    ASSERT_EQ(contour.size(), 4u);
    for (const auto& p : contour) {
        EXPECT_TRUE(std::fabs(p.first - r.x0) < 1e-5 || std::fabs(p.first - r.x1) < 1e-5) << p.first;
        EXPECT_TRUE(std::fabs(p.second - r.z0) < 1e-5 || std::fabs(p.second - r.z1) < 1e-5) << p.second;
    }
    double area = 0;
    for (size_t i = 0; i < contour.size(); ++i) {
        const auto& a = contour[i];
        const auto& b = contour[(i + 1) % contour.size()];
        area += a.first * b.second - b.first * a.second;
    }
    EXPECT_NEAR(std::fabs(area) / 2, (r.x1 - r.x0) * (r.z1 - r.z0), 1e-9);
}

class AcceptanceTest : public ModellerTest {
protected:
    void SetUp() override
    {
        ModellerTest::SetUp();
        // The wall is built from (0,0) to (4,0), 0.3 thick, offset 0.1 and 2.5 high, so its sides
        // lie at y = -(0.3 - 0.1) and y = 0.1.
        wall = sim::Build::Wall({0, 0}, {4, 0}, 0.3, 0.1, 2.5);
    }
    std::vector<zarvo::PolyData> Face(zarvo::Face_Query_Side side) const
    {
        zarvo::Wall w(wall);
        return w.GetFace(side, zarvo::FaceLocalFrame, false);
    }
    API_Guid wall{};
};

TEST_F(AcceptanceTest, SidePlanesLieWhereTheRecordPutsThem)
{
    const sim::MeshBody body = OneSoundBody(wall);
    // With normal -y, the plane y = -0.2 lies at distance 0.2; side 1's plane y = 0.1 has normal
    // +y and distance 0.1.
    EXPECT_EQ(FacesInPlane(body, {0, -1, 0}, 0.2).size(), 1u);
    EXPECT_EQ(FacesInPlane(body, {0, 1, 0}, 0.1).size(), 1u);
}

TEST_F(AcceptanceTest, LoneWallSidesAreOneRectangleEach)
{
    const struct {
        const char* name;
        zarvo::Face_Query_Side side;
        bool rightSide;
        double angle;
    } cases[] = {
        {"side 0: x = 0 at endC", zarvo::FaceSide0, true, 0},
        {"side 1: x = 0 at begC", zarvo::FaceSide1, false, M_PI},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto face = Face(c.side);
        ASSERT_EQ(face.size(), 1u);
        EXPECT_EQ(face[0].vertexFlags, (std::vector<short>{1, 1, 1, 1, -1}));
        EXPECT_EQ(face[0].rightSide, c.rightSide);
        EXPECT_DOUBLE_EQ(face[0].angle, c.angle);
        const auto contours = Contours(face[0]);
        ASSERT_EQ(contours.size(), 1u);
        ExpectRect(contours[0], {0, 0, 4, 2.5});
    }
}

TEST_F(AcceptanceTest, WindowIsAHoleSeenMirroredFromSide0)
{
    // The window spans X 1 to 2 and z 0.9 to 2.1; side 0's x = 4 - X maps this to [2, 3].
    sim::Build::Window(wall, 1, 1, 1.2, 0.9);  // X in [1, 2]
    const auto face = Face(zarvo::FaceSide0);
    ASSERT_EQ(face.size(), 1u);
    const auto contours = Contours(face[0]);
    ASSERT_EQ(contours.size(), 2u);
    ExpectRect(contours[0], {0, 0, 4, 2.5});
    ExpectRect(contours[1], {2, 0.9, 3, 2.1});  // face-local x = 4 - X
}

TEST_F(AcceptanceTest, FullHeightTWallSplitsSide0InTwo)
{
    // This wall is centred on X = 2, 0.2 thick, and ends in side 0's plane y = -0.2; since 4 - X
    // maps [1.9, 2.1] onto itself, the cut stays at [1.9, 2.1] in the face.
    sim::Build::Wall({2, -3}, {2, -0.2}, 0.2, 0.1, 2.5);  // occupies X in [1.9, 2.1]
    auto face = Face(zarvo::FaceSide0);
    ASSERT_EQ(face.size(), 2u);
    auto first = Contours(face[0]), second = Contours(face[1]);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    // The two pieces come in no fixed order, so they are put in order with the one nearer x = 0
    // first.
    if (first[0][0].first > 2)
        std::swap(first, second);
    ExpectRect(first[0], {0, 0, 1.9, 2.5});
    ExpectRect(second[0], {2.1, 0, 4, 2.5});
    // The far side stays whole.
    EXPECT_EQ(Face(zarvo::FaceSide1).size(), 1u);
}

}  // namespace
