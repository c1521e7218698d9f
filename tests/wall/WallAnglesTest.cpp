// Connecting angles: where a neighbour's surface meets the face along an edge.
#include "WallFixture.h"

#include <map>
#include <utility>

namespace wall_test {
namespace {

using zarvo::FaceLocalFrame;
using zarvo::FaceSide0;
using zarvo::FaceSide1;

// The non-zero angles of a face by point, rounded to the micrometre.
std::map<std::pair<long, long>, double> NonZeroAngles(const std::vector<zarvo::PolyData>& face)
{
    std::map<std::pair<long, long>, double> result;
    for (const zarvo::PolyData& p : face)
        for (std::size_t i = 0; i < p.coords.size() && i < p.vertexAngles.size(); ++i)
            if (p.vertexAngles[i] != 0)
                result[{std::lround(p.coords[i].x * 1e6), std::lround(p.coords[i].y * 1e6)}] = p.vertexAngles[i];
    return result;
}

std::pair<long, long> At(double x, double z) { return {std::lround(x * 1e6), std::lround(z * 1e6)}; }

void ExpectAngles(const std::map<std::pair<long, long>, double>& actual,
                  const std::map<std::pair<long, long>, double>& expected)
{
    EXPECT_EQ(actual.size(), expected.size());
    for (const auto& [point, angle] : expected) {
        auto it = actual.find(point);
        if (it == actual.end()) {
            ADD_FAILURE() << "no angle at (" << point.first * 1e-6 << ", " << point.second * 1e-6 << ")";
            continue;
        }
        EXPECT_NEAR(it->second, angle, 1e-9) << "at (" << point.first * 1e-6 << ", " << point.second * 1e-6 << ")";
    }
}

TEST_F(WallTest, FaceWithoutNeighboursHasAZeroAnglePerVertex)
{
    const API_Guid guid = MakeWall({0, 0}, {4, 0});
    sim::Build::Window(guid, 1, 1, 1, 1);
    zarvo::Wall wall(guid);
    const auto face = wall.GetFace(FaceSide0, FaceLocalFrame, true);
    ASSERT_EQ(face.size(), 1u);
    ASSERT_EQ(face[0].coords.size(), 10u);
    EXPECT_EQ(wall.connectingAngles, std::vector<double>(10, 0.0));
    EXPECT_EQ(face[0].vertexAngles, std::vector<double>(10, 0.0));
}

TEST_F(WallTest, ButtingWallMeetsAtARightAngleSignedByTheEdgeDirection)
{
    const API_Guid wall = MakeWall({0, 0}, {6, 0});
    MakeWall({3, -3}, {3, 0});
    zarvo::Wall w(wall);
    const auto face = w.GetFace(FaceSide0, FaceLocalFrame, true);
    ASSERT_EQ(face.size(), 2u);

    // The raw angles are positive where the edge runs along (tee normal x face
    // normal): up the cut on the one piece, down it on the other.
    std::size_t points = 0;
    for (const auto& p : face)
        points += p.coords.size();
    ASSERT_EQ(w.connectingAngles.size(), points);
    // Side 0 reports them negated.
    std::size_t k = 0;
    for (const auto& p : face)
        for (double a : p.vertexAngles)
            EXPECT_EQ(a, -w.connectingAngles[k++]);
    ExpectAngles(NonZeroAngles(face), {{At(3.15, 0), -M_PI / 2}, {At(2.85, 3), -M_PI / 2}});
}

TEST_F(WallTest, SideOneKeepsTheAnglesAndCoplanarFacesSetNone)
{
    // The runner of a butt L corner: its inner face ends where the other
    // wall's inner face meets it. The other wall's end face lies in the face
    // plane itself, facing it, and contains every edge of the face: it sets
    // no angle, nor does anything at the free end.
    const API_Guid runner = MakeWall({0, 0}, {4, 0});
    MakeWall({4, 0}, {4, 3});
    zarvo::Wall w(runner);
    const auto face = w.GetFace(FaceSide1, FaceLocalFrame, true);
    ASSERT_EQ(face.size(), 1u);
    ExpectAngles(NonZeroAngles(face), {{At(3.85, 3), M_PI / 2}});
    std::size_t k = 0;
    for (double a : face[0].vertexAngles)
        EXPECT_EQ(a, w.connectingAngles[k++]);
}

TEST_F(WallTest, AnglesAreZeroWithoutTheAskingAndOneValuePerContourVertex)
{
    const API_Guid wall = MakeWall({0, 0}, {6, 0});
    MakeWall({3, -3}, {3, 0}, 0.3, 0.15, 2);
    zarvo::Wall w(wall);
    const auto withAngles = w.GetFace(FaceSide0, FaceLocalFrame, true);
    ASSERT_EQ(withAngles.size(), 1u);
    EXPECT_EQ(NonZeroAngles(withAngles).size(), 2u);
    const std::vector<double> kept = w.connectingAngles;

    const auto without = w.GetFace(FaceSide0, FaceLocalFrame, false);
    ASSERT_EQ(without.size(), 1u);
    EXPECT_EQ(without[0].vertexAngles, std::vector<double>(without[0].coords.size(), 0.0));
    EXPECT_EQ(w.connectingAngles, kept) << "a query without angles keeps the last ones";
}

TEST_F(WallTest, AngleListFollowsTheContoursOfAnyFace)
{
    const std::vector<ZV_Element3D> none;
    const ZV_Plane plane(ZV_Vector3D(0, -1, 0), ZV_Vertex3D(0, -0.15, 0));
    const ZV_Vertex3D a(0, 0, 0), b(1, 0, 0), c(1, 0, 1), d(0, 0, 1);
    struct Case {
        const char* name;
        zarvo::WallFace face;
        std::size_t values;
    };
    const Case cases[] = {
        {"no polygon", {}, 0},
        {"a closed square", {{{a, b, c, d, a}}}, 5},
        {"all edges horizontal", {{{a, b, a}}}, 3},
        {"one vertex", {{{a}}}, 1},
        {"an empty contour adds nothing", {{{}, {a, b, c, a}}}, 4},
        {"two polygons, one with a hole", {{{a, b, c, a}}, {{a, c, d, a}, {b, c, b}}}, 11},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(zarvo::Wall::CalcConnectingWallAngles(k.face, none, plane), std::vector<double>(k.values, 0.0));
    }
}

}  // namespace
}  // namespace wall_test
