// The simulated host's Geometry framework pieces the geometry layer relies on.
#include "geometry/GeometryMatchers.h"

#include "GeometryFramework.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace geomtest;
using Geometry::PlaneEq;
using Geometry::Vector2;

TEST(GeometryFramework, ArcTanIsTheDirectionAngle)
{
    const struct {
        double y;
        double x;
        double angle;
    } cases[] = {{0, 1, 0}, {1, 0, kPi / 2}, {0, -1, kPi}, {-0.0, -1, kPi}, {-1, 0, -kPi / 2}, {0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "y " << c.y << " x " << c.x);
        EXPECT_DOUBLE_EQ(Geometry::ArcTan(c.y, c.x), c.angle);
    }
    // The epsilon is pinned to exactly 1e-10.
    EXPECT_EQ(Geometry::SignedAngle::eps, 1e-10);
}

// Against a unit vector, a y offset of 9e-6 still counts as parallel and 1e-4 does not. A vector
// of length 1e-13 counts as zero and is colinear with anything; length 1e-9 is not treated as
// zero.
TEST(GeometryFramework, IsColinearMeansParallel)
{
    const struct {
        std::string name;
        Vector2<double> a;
        Vector2<double> b;
        bool colinear;
    } cases[] = {
        {"SameDirection", {1, 0}, {5, 0}, true},
        {"Opposite", {1, 1}, {-2, -2}, true},
        {"WithinTolerance", {1, 0}, {1, 0.000009}, true},
        {"BeyondTolerance", {1, 0}, {1, 0.0001}, false},
        {"Perpendicular", {1, 0}, {0, 1}, false},
        {"ZeroVectorIsColinearWithAll", {0, 0}, {0, 1}, true},
        {"TinyVectorCountsAsZero", {1e-13, 0}, {0, 1}, true},
        {"ShortButNotZero", {1e-9, 0}, {0, 1}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Geometry::IsColinear(c.a, c.b), c.colinear);
        // Checking both argument orders means the answer must not depend on the order.
        EXPECT_EQ(Geometry::IsColinear(c.b, c.a), c.colinear);
    }
}

// Planes are compared after normalising, so (0,0,3,−6) equals (0,0,1,−2). With tolerance 0.001 an
// offset difference of 0.0009 passes and 0.01 fails. Opposite orientation is unequal, so
// normalising keeps the sign, and a zero normal equals nothing, not even itself.
TEST(GeometryFramework, ArePlanesEqualComparesNormalisedEquations)
{
    const struct {
        std::string name;
        PlaneEq p1;
        PlaneEq p2;
        bool equal;
    } cases[] = {
        {"Identical", {0, 0, 1, -2}, {0, 0, 1, -2}, true},
        {"ScaledCopy", {0, 0, 1, -2}, {0, 0, 3, -6}, true},
        {"WithinTolerance", {0, 0, 1, -2}, {0, 0, 1, -2.0009}, true},
        {"ParallelPlane", {0, 0, 1, -2}, {0, 0, 1, -2.01}, false},
        {"OppositeOrientation", {0, 0, 1, -2}, {0, 0, -1, 2}, false},
        {"Tilted", {0, 0, 1, 0}, {0, 0.01, 1, 0}, false},
        {"ZeroNormal", {0, 0, 0, 0}, {0, 0, 0, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Geometry::ArePlanesEqual(c.p1, c.p2, 0.001), c.equal);
        EXPECT_EQ(Geometry::ArePlanesEqual(c.p2, c.p1, 0.001), c.equal);
    }
}

TEST(GeometryFramework, IsPlaneCoord3DUsesTheDistanceToTheNormalisedPlane)
{
    const PlaneEq plane = {0, 0, 2, -4};  // z = 2
    EXPECT_TRUE(Geometry::IsPlaneCoord3D({5, -3, 2}, plane));
    // Dividing by the normal's length 2 gives the distance z − 2, so 9e-6 off is within tolerance
    // and 2e-5 off is not.
    EXPECT_TRUE(Geometry::IsPlaneCoord3D({5, -3, 2.000009}, plane));
    EXPECT_FALSE(Geometry::IsPlaneCoord3D({5, -3, 2.00002}, plane));
    // A plane with a zero normal contains no point.
    EXPECT_FALSE(Geometry::IsPlaneCoord3D({0, 0, 0}, PlaneEq{0, 0, 0, 0}));
}

TEST(GeometryFramework, PointsAndVectors)
{
    // Rot90CW maps (x,y) to (y,−x), so (1,2) becomes (2,−1).
    const Vector2<double> v = Geometry::Rot90CW(Vector2<double>(1, 2));
    EXPECT_EQ(v.x, 2.0);
    EXPECT_EQ(v.y, -1.0);
    EXPECT_EQ(Vector2<double>(3, 4).GetLength(), 5.0);
    const Geometry::Point2<double> a(1, 1);
    const Geometry::Point2<double> b(4, 5);
    // A point minus a point is a vector, here the hypotenuse of a 3-4-5 triangle; adding it back
    // to a gives b.
    EXPECT_EQ((b - a).GetLength(), 5.0);
    EXPECT_EQ(a + (b - a), b);
}

}  // namespace
