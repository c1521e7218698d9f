// Curved walls follow their arc: the faces are chords of equal parts of it,
// within 1 mm of the arc, with radial ends, and openings are placed along the
// arc with radial jambs.
#include "ModellerFixture.h"

#include "ACAPI_WallRelations.h"
#include "geometry/element/Wall.h"

#include <algorithm>
#include <cmath>

namespace {

using model_test::FacesInPlane;

constexpr double kPi = 3.14159265358979323846;

// A quarter circle of radius 4 about the origin from (4, 0) to (0, 4),
// counter-clockwise: 0.3 thick, offset 0.1 (side 1 on the left, towards the
// centre), 3 high. Side 0 lies at radius 4.2, side 1 at 3.9.
class CurvedWallTest : public ModellerTest {
protected:
    API_Guid Quarter(double angle = kPi / 2, bool flipped = false)
    {
        sim::Build::WallSpec spec;
        spec.begC = {4, 0};
        spec.endC = angle > 0 ? API_Coord{0, 4} : API_Coord{0, -4};
        spec.thickness = 0.3;
        spec.offset = 0.1;
        spec.height = 3;
        spec.flipped = flipped;
        spec.arcAngle = angle;
        return sim::Build::Wall(spec);
    }
};

// Pieces that keep a chord of the outer face (radius 4.2) within 1 mm of its
// arc: r (1 - cos(d / 2)) < 0.001 gives d < 0.04365 rad, so 36 for a quarter.
constexpr int kPieces = 36;

double Radius(const API_Coord3D& p) { return std::hypot(p.x, p.y); }

TEST_F(CurvedWallTest, FacesAreChordsWithinOneMillimetreOfTheArc)
{
    const double step = kPi / 2 / kPieces;
    ASSERT_LT(4.2 * (1 - std::cos(step / 2)), 0.001);
    ASSERT_GE(4.2 * (1 - std::cos(kPi / 2 / (kPieces - 1) / 2)), 0.001);
    const sim::MeshBody body = OneSoundBody(Quarter());
    for (const auto& [radius, outward] : {std::make_pair(4.2, 1.0), std::make_pair(3.9, -1.0)}) {
        SCOPED_TRACE(radius);
        for (int k = 0; k < kPieces; ++k) {
            // The chord from angle k step to (k + 1) step: its plane's normal
            // points along the middle angle, at distance r cos(step / 2).
            const double mid = (k + 0.5) * step;
            const API_Coord3D normal{outward * std::cos(mid), outward * std::sin(mid), 0};
            const auto faces = FacesInPlane(body, normal, outward * radius * std::cos(step / 2));
            ASSERT_EQ(faces.size(), 1u) << "piece " << k;
            for (const auto& p : faces[0].loops[0])
                EXPECT_NEAR(Radius(p), radius, 1e-9);  // its corners lie on the arc
        }
    }
    // Radial ends, standing on the x and the y axis.
    EXPECT_EQ(FacesInPlane(body, {0, -1, 0}, 0).size(), 1u);
    EXPECT_EQ(FacesInPlane(body, {-1, 0, 0}, 0).size(), 1u);
    // The plan between the two chord polylines, 3 high: 36 trapezoids.
    const double area = kPieces * 0.5 * (4.2 * 4.2 - 3.9 * 3.9) * std::sin(step);
    EXPECT_NEAR(model_test::SignedVolume(body), area * 3, 1e-9);
}

TEST_F(CurvedWallTest, SidesFollowTheTurnAndTheFlip)
{
    // Side 0 is right of the reference line, side 1 left (swapped when
    // flipped); counter-clockwise the centre lies to the left.
    const struct {
        const char* name;
        double angle;
        bool flipped;
        double innerRadius, outerRadius;
    } cases[] = {
        {"counter-clockwise", kPi / 2, false, 3.9, 4.2},
        {"counter-clockwise, flipped", kPi / 2, true, 3.8, 4.1},
        {"clockwise", -kPi / 2, false, 3.8, 4.1},
        {"clockwise, flipped", -kPi / 2, true, 3.9, 4.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim::Reset();
        const sim::MeshBody body = OneSoundBody(Quarter(c.angle, c.flipped));
        double lo = HUGE_VAL, hi = 0;
        for (const auto& v : body.vertices) {
            lo = std::min(lo, Radius(v));
            hi = std::max(hi, Radius(v));
        }
        EXPECT_NEAR(hi, c.outerRadius, 1e-9);
        EXPECT_GT(lo, c.innerRadius * std::cos(kPi / 4 / kPieces) - 1e-9);
        EXPECT_LE(lo, c.innerRadius + 1e-9);
    }
}

// The area between the radial lines at angles a < b of the band between the
// chord polylines of radii r1 < r2 (pieces of `step` from angle 0): on piece
// k, a point at angle t lies at r cos(step / 2) / cos(t - mid_k).
double SectorArea(double a, double b, double r1, double r2, double step)
{
    double area = 0;
    for (int k = 0; k * step < b; ++k) {
        const double from = std::max(a, k * step), to = std::min(b, (k + 1) * step);
        if (to <= from)
            continue;
        const double mid = (k + 0.5) * step, c = std::cos(step / 2);
        area += 0.5 * (r2 * r2 - r1 * r1) * c * c * (std::tan(to - mid) - std::tan(from - mid));
    }
    return area;
}

TEST_F(CurvedWallTest, WindowSitsAlongTheArcWithRadialJambs)
{
    const API_Guid wall = Quarter();
    sim::Build::Window(wall, 2, 1, 1.2, 0.9);  // along the reference arc of radius 4: angles 0.5 to 0.75
    const sim::MeshBody body = OneSoundBody(wall);
    const double step = kPi / 2 / kPieces;
    for (double angle : {0.5, 0.75}) {
        SCOPED_TRACE(angle);
        // The jamb lies in the vertical plane through the centre at that angle.
        const API_Coord3D across{-std::sin(angle), std::cos(angle), 0};
        auto jambs = FacesInPlane(body, across, 0);
        auto other = FacesInPlane(body, {-across.x, -across.y, 0}, 0);
        jambs.insert(jambs.end(), other.begin(), other.end());
        ASSERT_EQ(jambs.size(), 1u);
        double zLo = HUGE_VAL, zHi = -HUGE_VAL;
        for (const auto& p : jambs[0].loops[0]) {
            zLo = std::min(zLo, p.z);
            zHi = std::max(zHi, p.z);
        }
        EXPECT_NEAR(zLo, 0.9, 1e-12);
        EXPECT_NEAR(zHi, 2.1, 1e-12);
    }
    const double wallArea = SectorArea(0, kPi / 2, 3.9, 4.2, step);
    const double windowArea = SectorArea(0.5, 0.75, 3.9, 4.2, step);
    EXPECT_NEAR(model_test::SignedVolume(body), wallArea * 3 - windowArea * 1.2, 1e-9);
}

// The outline is the wall's four corners, as the coordinates of a host's
// outline give them: its long sides are arcs.
TEST_F(CurvedWallTest, OutlineIsTheFourCorners)
{
    const Relations r(Quarter());
    ASSERT_EQ(r.err, NoError);
    ASSERT_EQ(r.rel.nSubPolys, 1);
    const auto ring = r.Ring();
    const API_Coord expected[] = {{4.2, 0}, {0, 4.2}, {0, 3.9}, {3.9, 0}, {4.2, 0}};
    ASSERT_EQ(ring.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(ring[i].x, expected[i].x, 1e-9) << "corner " << i + 1;
        EXPECT_NEAR(ring[i].y, expected[i].y, 1e-9) << "corner " << i + 1;
    }
}

// The face query looks for polygons in the plane through the chord begC ->
// endC at the side's distance: a quarter circle has none there, so both
// sides come back empty (the add-on refuses curved walls before it asks).
TEST_F(CurvedWallTest, FaceQueryFindsNoPolygonInTheChordsPlanes)
{
    const API_Guid wall = Quarter();
    sim::Build::Window(wall, 2, 1, 1.2, 0.9);
    zarvo::Wall w(wall);
    EXPECT_TRUE(w.GetFace(zarvo::FaceSide0, zarvo::FaceLocalFrame, false).empty());
    EXPECT_TRUE(w.GetFace(zarvo::FaceSide1, zarvo::FaceLocalFrame, false).empty());
}

// A wall within 1 mm of its chord is that chord, however large its radius:
// the chord count must not round away where 1 - cos(step) does (past some
// 2e13 m). Its corners are computed about a centre up to 1e14 m away, where
// doubles lie 1/64 m apart. Walls (0, 0) to (length, 0), 0.3 thick to the
// right, 3 high.
TEST_F(CurvedWallTest, NearlyStraightWallsOnHugeRadiiKeepTheirChords)
{
    const double near = 2.0 / 64;
    const struct {
        const char* name;
        double length, angle, thickness;
        int chords;  // 0: no model
    } cases[] = {
        {"100 km, radius 5e13 m", 1e5, 2e-9, 0.3, 1},
        {"100 km, radius 9.9e13 m, near the least angle that curves", 1e5, 1.01e-9, 0.3, 1},
        // One chord's sagitta would be 2.5 mm.
        {"1000 km, radius 5e13 m", 1e6, 2e-8, 0.3, 2},
        {"1 mm thick on a radius of 9.9e13 m: the thickness rounds away", 1e5, 1.01e-9, 0.001, 0},
        {"1e10 m long, radius 1e16 m: the thickness rounds away", 1e10, 1e-6, 0.3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim::Reset();
        sim::Build::WallSpec spec;
        spec.endC = {c.length, 0};
        spec.thickness = c.thickness;
        spec.arcAngle = c.angle;
        const API_Guid wall = sim::Build::Wall(spec);
        if (c.chords == 0) {
            EXPECT_TRUE(sim::Model::BuildBodies(wall).empty());
            continue;
        }
        const sim::MeshBody body = OneSoundBody(wall);
        // Per chord two sides, a top and a bottom; and the two ends.
        EXPECT_EQ(body.polygons.size(), size_t(4 * c.chords + 2));
        for (const API_Coord3D& v : body.vertices) {
            EXPECT_TRUE(v.x > -near && v.x < c.length + near && v.y > -0.3 - near && v.y < near &&
                        (v.z == 0 || v.z == 3))
                << v.x << ", " << v.y << ", " << v.z;
        }
        for (double x : {0.0, c.length})
            for (double y : {-0.3, 0.0})
                for (double z : {0.0, 3.0}) {
                    auto atCorner = [&](const API_Coord3D& v) {
                        return std::fabs(v.x - x) < near && std::fabs(v.y - y) < near && v.z == z;
                    };
                    EXPECT_TRUE(std::any_of(body.vertices.begin(), body.vertices.end(), atCorner))
                        << "corner " << x << ", " << y << ", " << z;
                }
    }
}

}  // namespace
