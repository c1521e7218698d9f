// Free vector, angle, distance, rotation, arc and sector helpers on host coordinates.
#include "geometry/GeometryMatchers.h"

#include "Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace {

using namespace geomtest;

// --- comparisons --------------------------------------------------------------------------

TEST(CoordComparisons, StrictAndInclusiveTolerances)
{
    // IsNear excludes a distance equal to its tolerance, while EqCoord includes 0.0001 and uses a
    // tighter bound on z. IsOneLine compares the cross product, not the distance, with its
    // tolerance.
    const struct {
        std::string name;
        bool actual;
        bool expected;
    } cases[] = {
        {"IsNearIsStrict", IsNear(API_Coord{0, 0}, API_Coord{0.1, 0}, 0.1), false},
        {"IsNearWithin", IsNear(API_Coord{0, 0}, API_Coord{0.05, -0.05}, 0.1), true},
        {"IsNear3DChecksZ", IsNear(API_Coord3D{0, 0, 0}, API_Coord3D{0, 0, 0.2}, 0.1), false},
        {"EqCoordIsInclusive", [] {
             // x differs by exactly 0.0001 and still counts as equal.
             const API_Coord a{0, 0}, b{0.0001, 0};
             return EqCoord(&a, &b);
         }(), true},
        {"EqCoordBeyond", [] {
             // A difference of 0.00011 on y is just past the bound.
             const API_Coord a{0, 0}, b{0, 0.00011};
             return EqCoord(&a, &b);
         }(), false},
        {"EqCoord3DUsesTighterZ", [] {
             // A difference of 0.00005 would pass on x or y, but it fails on z.
             const API_Coord3D a{0, 0, 0}, b{0, 0, 0.00005};
             return EqCoord(&a, &b);
         }(), false},
        {"EqCoord3DWithinZ", [] {
             // x and y sit at their 0.0001 limit and z is off by only 1e-6, so the points still
             // match.
             const API_Coord3D a{0, 0, 0}, b{0.0001, 0.0001, 0.000001};
             return EqCoord(&a, &b);
         }(), true},
        {"IsOneLineOnTheLine", IsOneLine(API_Coord{0, 0}, API_Coord{1, 1}, API_Coord{5, 5}, 1e-9), true},
        // The tolerance bounds the cross product, which grows with the lengths.
        {"IsOneLineCrossNotDistance", IsOneLine(API_Coord{0, 0}, API_Coord{10, 0}, API_Coord{5, 0.01}, 0.05), false},
        {"IsOneLinePoint2",
         IsOneLine(Geometry::Point2<double>(0, 0), Geometry::Point2<double>(2, 0), Geometry::Point2<double>(7, 0.001),
                   0.01),
         true},
        {"ParallelVectorsUnnormalised", ParallelVectors({2, 4, 6}, {1, 2, 3}), true},
        {"ParallelVectorsOpposite", ParallelVectors({1, 0, 0}, {-3, 0, 0}), true},
        {"NotParallel", ParallelVectors({1, 0, 0}, {1, 0.001, 0}), false},
    };
    // Worked numbers: (10,0) × (5,0.01) = 10·0.01 = 0.1 > 0.05, although that point lies only 0.01
    // from the line. (2,0) × (7,0.001) = 0.002 < 0.01.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
}

// A point is judged by the detour |p - a| + |p - b| - |a - b|, plus a rule that accepts points
// near either end even past the segment. For (1, 0.0005), 2·√(1 + 2.5e-7) - 2 ≈ 2.5e-7.
TEST(PointOnSegment, DetourAndEndPointRules)
{
    const struct {
        std::string name;
        API_Coord p;
        bool on;
    } cases[] = {
        {"Middle", {1, 0}, true},
        {"SmallDetour", {1, 0.0005}, true},  // detour 2.5e-7
        {"LargeDetour", {1, 0.002}, false},  // detour 4e-6
        {"NearAnEndBeyondTheSegment", {2.00009, 0.00009}, true},
        {"BeyondTheEnd", {2.01, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PointOnSegment(API_Coord{0, 0}, API_Coord{2, 0}, c.p), c.on);
        // The same cases, raised to z = 1, must give the same answers in 3D.
        EXPECT_EQ(PointOnSegment(API_Coord3D{0, 0, 1}, API_Coord3D{2, 0, 1}, API_Coord3D{c.p.x, c.p.y, 1}), c.on);
    }
    // In 3D an end point matches only within 1e-6 on z.
    EXPECT_FALSE(PointOnSegment(API_Coord3D{0, 0, 0}, API_Coord3D{2, 0, 0}, API_Coord3D{2.00005, 0, 0.00005}));
}

// --- vector arithmetic --------------------------------------------------------------------

TEST(VectorArithmetic, TwoDAndThreeD)
{
    // SubVector(a, b) returns b - a: (4 - 1, 5 - 1) = (3, 4). The 3D form below gives (2, 2, 2)
    // the same way.
    EXPECT_TRUE(IsAt(SubVector(API_Coord{1, 1}, API_Coord{4, 5}), 3, 4));
    EXPECT_EQ(VectLength(API_Coord{3, 4}), 5.0);
    // A zero vector gives a zero unit vector in both 2D and 3D.
    EXPECT_TRUE(IsAt(UnitVector(API_Coord{0, 0}), 0, 0, 0));
    EXPECT_TRUE(IsAt(UnitVector(API_Coord3D{0, 0, 0}), {0, 0, 0}, 0));
    EXPECT_TRUE(IsAt(UnitVector(API_Coord{3, 4}), 0.6, 0.8));
    EXPECT_TRUE(IsAt(UnitVector(API_Coord3D{0, 0, -7}), {0, 0, -1}));
    EXPECT_TRUE(IsAt(AddVector(API_Coord{1, 2}, API_Coord{3, 4}), 4, 6, 0));
    EXPECT_TRUE(IsAt(AddVector(API_Coord3D{1, 2, 3}, API_Coord3D{3, 4, 5}), {4, 6, 8}, 0));
    EXPECT_TRUE(IsAt(SubVector(API_Coord3D{1, 2, 3}, API_Coord3D{3, 4, 5}), {2, 2, 2}, 0));
    EXPECT_TRUE(IsAt(MulVector(API_Coord{1, -2}, 3), 3, -6, 0));
    EXPECT_TRUE(IsAt(MulVector(API_Coord3D{1, -2, 0.5}, 2), {2, -4, 1}, 0));
    EXPECT_EQ(VectLength(API_Coord3D{2, 3, 6}), 7.0);
    EXPECT_EQ(MultiScal(API_Coord{1, 2}, API_Coord{3, 4}), 11.0);
    EXPECT_EQ(MultiScal(API_Coord3D{1, 2, 3}, API_Coord3D{4, 5, 6}), 32.0);
    EXPECT_TRUE(IsAt(MultiVect({1, 0, 0}, {0, 1, 0}), {0, 0, 1}, 0));
    // (1,2,3) × (4,5,6) = (2·6 - 3·5, 3·4 - 1·6, 1·5 - 2·4) = (-3, 6, -3).
    EXPECT_TRUE(IsAt(CrossProd({1, 2, 3}, {4, 5, 6}), {-3, 6, -3}, 0));
}

// --- angles and distances -------------------------------------------------------------------

TEST(VectAngle, TruncatesTheCosineToSixDecimals)
{
    // The cosine is cut to six decimals before acos. cos(0.0001) ≈ 0.999999995 becomes 0.999999,
    // so the angle comes out as about 0.0014142 instead of 0.0001, and a near half turn comes out
    // slightly below pi.
    const double nearlyParallel = std::acos(0.999999);
    const struct {
        std::string name;
        API_Coord a;
        API_Coord b;
        double angle;
    } cases[] = {
        {"QuarterTurn", {1, 0}, {0, 1}, kPi / 2},
        {"HalfTurn", {1, 0}, {-1, 0}, kPi},
        {"Parallel", {2, 0}, {5, 0}, 0},
        {"ShortVectorGivesZero", {0.000009, 0}, {0, 1}, 0},
        {"TinyAngleIsRoundedUp", {1, 0}, {std::cos(0.0001), std::sin(0.0001)}, nearlyParallel},
        {"NearlyOppositeIsRoundedDown", {1, 0}, {-std::cos(0.0001), std::sin(0.0001)}, std::acos(-0.999999)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(VectAngle(c.a, c.b), c.angle, 1e-12);
        // The 3D overload gets the same vectors laid in the x-z plane and must give the same
        // angle.
        EXPECT_NEAR(VectAngle(API_Coord3D{c.a.x, 0, c.a.y}, API_Coord3D{c.b.x, 0, c.b.y}), c.angle, 1e-12);
    }
    EXPECT_NEAR(nearlyParallel, 0.0014142, 1e-7);
}

TEST(VectAngle, NonFiniteVectorsGiveZero)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Infinite, NaN and very large vectors all yield 0 instead of NaN or the true angle; the 1e300
    // pair is really a quarter turn.
    EXPECT_EQ(VectAngle(API_Coord{inf, 0}, API_Coord{1, 0}), 0.0);
    EXPECT_EQ(VectAngle(API_Coord3D{nan, 0, 0}, API_Coord3D{1, 0, 0}), 0.0);
    EXPECT_EQ(VectAngle(API_Coord{1e300, 1e300}, API_Coord{1e300, -1e300}), 0.0);
}

// Angles are measured from the origin. Unsigned angles lie in [0, 2pi) and signed ones in (-pi,
// pi]. A point straight left gives pi either way, and a target about 1.4e-6 away yields 0.
TEST(ComputeFiPtr, DirectionAngleWithOrWithoutSign)
{
    const struct {
        std::string name;
        API_Coord b;
        bool keepSign;
        double angle;
    } cases[] = {
        {"DownUnsigned", {0, -1}, false, 3 * kPi / 2},
        {"DownSigned", {0, -1}, true, -kPi / 2},
        {"Left", {-1, 0}, false, kPi},
        {"LeftSigned", {-1, 0}, true, kPi},
        {"Up", {0, 2}, true, kPi / 2},
        {"TooCloseGivesZero", {0.000001, -0.000001}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(ComputeFiPtr(API_Coord{0, 0}, c.b, c.keepSign), c.angle, 1e-12);
    }
}

TEST(NormalizeRad0To2PI, WrapsIntoOneTurn)
{
    const struct {
        double in;
        double out;
    } cases[] = {{-kPi / 2, 3 * kPi / 2}, {7 * kPi, kPi}, {0, 0}, {2 * kPi + 0.5, 0.5}, {-1e-20, 2 * kPi}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        double angle = c.in;
        // The angle is wrapped in place. A tiny negative such as -1e-20 comes out as 2pi, not 0,
        // so a result equal to 2pi is possible.
        NormalizeRad0To2PI(angle);
        EXPECT_NEAR(angle, c.out, 1e-12);
    }
}

TEST(PointDistance, AllOverloadsAgree)
{
    // The cases are a 3-4-5 triangle in 2D and a 2-3-6 box with diagonal 7 in 3D.
    EXPECT_EQ(PointDistance(API_Coord{1, 1}, API_Coord{4, 5}), 5.0);
    EXPECT_EQ(PointDistance(Geometry::Point2<double>(1, 1), Geometry::Point2<double>(4, 5)), 5.0);
    EXPECT_EQ(PointDistance(1, 1, 4, 5), 5.0);
    EXPECT_EQ(PointDistance(API_Coord3D{1, 2, 3}, API_Coord3D{3, 5, 9}), 7.0);
    EXPECT_EQ(PointDistance(1, 2, 3, 3, 5, 9), 7.0);
}

TEST(PointDistFromLine, SignedAndUnsigned)
{
    const struct {
        std::string name;
        double x1, y1, x2, y2, x, y;
        double unsignedDistance;
        double signedDistance;
    } cases[] = {
        {"LeftIsNegative", 0, 0, 1, 0, 0.5, 2, 2, -2},
        {"RightIsPositive", 0, 0, 1, 0, 7, -3, 3, 3},
        {"OnTheLine", 0, 0, 2, 2, 5, 5, 0, 0},
        {"EqualLinePointsMeasureFromThePoint", 1, 1, 1, 1, 4, 5, 5, 5},
    };
    // The unsigned form returns a distance, while the signed form is negative to the left of the
    // direction from the first line point to the second. When both line points coincide, the
    // distance is measured from that point: |(3, 4)| = 5.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(PointDistFromLine(c.x1, c.y1, c.x2, c.y2, c.x, c.y), c.unsignedDistance, 1e-12);
        EXPECT_NEAR(PointDistFromLine2(c.x1, c.y1, c.x2, c.y2, c.x, c.y), c.signedDistance, 1e-12);
    }
}

// --- rotations ----------------------------------------------------------------------------------

TEST(RotatePoint, CounterClockwiseAboutOriginOrCentre)
{
    // Positive angles turn counter-clockwise, so (1, 0) turned a quarter turn gives (0, 1).
    EXPECT_TRUE(IsAt(RotatePoint(API_Coord{1, 0}, kPi / 2), 0, 1));
    EXPECT_TRUE(IsAt(RotatePoint(API_Coord{2, 1}, API_Coord{1, 1}, kPi), 0, 1));
    // In this overload the two numbers are the centre and the coordinate is the point: (2, 1)
    // about (1, 1) by pi gives (0, 1).
    EXPECT_TRUE(IsAt(RotatePoint(1, 1, kPi, API_Coord{2, 1}), 0, 1));
    const Geometry::Point2<double> p = RotatePoint(Geometry::Point2<double>(1, 0), kPi / 2);
    EXPECT_NEAR(p.x, 0, kTol);
    EXPECT_NEAR(p.y, 1, kTol);
    // (2, 1) is offset (1, 0) from the centre, turns to (0, 1) and lands at (1, 2).
    const Geometry::Point2<double> q = RotatePoint(Geometry::Point2<double>(2, 1), API_Coord{1, 1}, kPi / 2);
    EXPECT_NEAR(q.x, 1, kTol);
    EXPECT_NEAR(q.y, 2, kTol);
}

TEST(RotatePoint, RotatingBackRestoresThePoint)
{
    // A fixed seed keeps the 200 cases repeatable. Each point must come back within 1e-9 after
    // turning by -a, and the turn must keep its distance from the centre.
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> coord(-1000, 1000);
    std::uniform_real_distribution<double> angle(-10, 10);
    for (int i = 0; i < 200; ++i) {
        const API_Coord p = {coord(rng), coord(rng)};
        const API_Coord centre = {coord(rng), coord(rng)};
        const double a = angle(rng);
        const API_Coord back = RotatePoint(RotatePoint(p, centre, a), centre, -a);
        EXPECT_TRUE(IsAt(back, p.x, p.y, 1e-9));
        EXPECT_NEAR(PointDistance(RotatePoint(p, centre, a), centre), PointDistance(p, centre), 1e-9);
    }
}

TEST(RotateVector, AboutEachAxis)
{
    // Each turn is right-handed about its axis. A turn about z leaves the z component alone, so
    // (1, 0, 7) turned by pi keeps 7.
    EXPECT_TRUE(IsAt(RotateVector_X({0, 1, 0}, kPi / 2), {0, 0, 1}));
    EXPECT_TRUE(IsAt(RotateVector_Y({1, 0, 0}, kPi / 2), {0, 0, 1}));
    EXPECT_TRUE(IsAt(RotateVector_Z({1, 0, 0}, kPi / 2), {0, 1, 0}));
    EXPECT_TRUE(IsAt(RotateVector_Z({1, 0, 7}, kPi), {-1, 0, 7}));
}

// --- arcs and sectors ------------------------------------------------------------------------------

TEST(ArcCentre, TwoFunctionsDifferOnlyInTheirHalfTurnTest)
{
    // For the chord (0,0) to (2,0), the centre lies on the bisector, 1/tan(angle/2) from the
    // midpoint, to the left for positive angles. A quarter turn gives (1, 1); 3.14165 gives
    // 1/tan(1.570825) ≈ -0.0000287; a failed call writes (0, 0).
    const struct {
        std::string name;
        double angle;
        bool found;
        API_Coord arcGetOrigo;
        API_Coord getArcOrigo;
    } cases[] = {
        {"QuarterTurnLeft", kPi / 2, true, {1, 1}, {1, 1}},
        {"QuarterTurnRight", -kPi / 2, true, {1, -1}, {1, -1}},
        {"ExactHalfTurn", kPi, true, {1, 0}, {1, 0}},
        // 0.0000573 from pi: a half turn for the first, not for the second.
        {"NearlyHalfTurn", 3.14165, true, {1, 0}, {1, -0.0000287}},
        {"NoAngle", 0.000001, false, {0, 0}, {0, 0}},
    };
    const API_Coord p1 = {0, 0};
    const API_Coord p2 = {2, 0};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from a sentinel shows that even a failed call overwrites the output.
        API_Coord centre = {9, 9};
        EXPECT_EQ(ArcGetOrigo(&p1, &p2, c.angle, &centre), c.found);
        EXPECT_TRUE(IsAt(centre, c.arcGetOrigo.x, c.arcGetOrigo.y, 1e-7));
        centre = {9, 9};
        EXPECT_EQ(GetArcOrigo(&p1, &p2, c.angle, &centre), c.found);
        EXPECT_TRUE(IsAt(centre, c.getArcOrigo.x, c.getArcOrigo.y, 1e-7));
    }
}

TEST(ArcCentre, IsEquidistantFromBothEnds)
{
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> coord(-100, 100);
    std::uniform_real_distribution<double> angle(0.01, 3.1);
    for (int i = 0; i < 100; ++i) {
        const API_Coord p1 = {coord(rng), coord(rng)};
        const API_Coord p2 = {coord(rng), coord(rng)};
        // Odd iterations use positive angles and even ones negative, so centres on both sides of
        // the chord are tried.
        const double a = (i % 2 ? 1 : -1) * angle(rng);
        API_Coord c1{}, c2{};
        ASSERT_TRUE(ArcGetOrigo(&p1, &p2, a, &c1));
        ASSERT_TRUE(GetArcOrigo(&p1, &p2, a, &c2));
        EXPECT_NEAR(PointDistance(c1, p1), PointDistance(c1, p2), 1e-6);
        EXPECT_TRUE(IsAt(c1, c2.x, c2.y, 1e-6));
        // The central angle seen from the centre, signed like the arc's.
        const double seen = std::atan2((p1.x - c1.x) * (p2.y - c1.y) - (p1.y - c1.y) * (p2.x - c1.x),
                                       (p1.x - c1.x) * (p2.x - c1.x) + (p1.y - c1.y) * (p2.y - c1.y));
        EXPECT_NEAR(seen, a, 1e-6);
    }
}

TEST(ProjectPointOntoSector, FootOnTheInfiniteLine)
{
    const struct {
        std::string name;
        API_Coord p;
        API_Sector s;
        API_Coord foot;
    } cases[] = {
        {"NearlyVerticalCountsAsVertical", {5, 7}, {{0, 0}, {0.00005, 10}}, {0, 7}},
        {"NearlyHorizontalTakesSecondEndY", {5, 7}, {{0, 1}, {10, 1.00005}}, {5, 1.00005}},
        {"Diagonal", {10, 0}, {{0, 0}, {10, 10}}, {5, 5}},
        {"BeyondTheEnd", {20, 20}, {{0, 0}, {10, 10}}, {20, 20}},
        {"OffsetLine", {0, 0}, {{0, 2}, {2, 0}}, {1, 1}},
    };
    // The foot is taken on the infinite line, so a point past an end is not clamped: (20, 20)
    // stays put. A line tilted by 0.00005 over 10 counts as exactly vertical or horizontal, taking
    // x from the first end or y from the second.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(IsAt(ProjectPointOntoSector(c.p, c.s), c.foot.x, c.foot.y));
    }
}

TEST(GetMinimalProjectedSector, TrimsEndsTowardTheOtherSector)
{
    const API_Sector s = {{0, 0}, {10, 0}};
    const struct {
        std::string name;
        API_Sector t;
        API_Sector result;
    } cases[] = {
        {"Inside", {{2, 5}, {8, 5}}, {{2, 0}, {8, 0}}},
        {"Enclosing", {{-3, 5}, {13, 5}}, {{0, 0}, {10, 0}}},
        {"BeyondTheEnd", {{12, 5}, {15, 5}}, {{12, 0}, {10, 0}}},
        {"ExactlyTheLengthAwayStays", {{-10, 5}, {20, 5}}, {{0, 0}, {10, 0}}},
    };
    // A foot inside s is kept, and when both feet fall outside s, s's own ends come back. In
    // BeyondTheEnd the foot at x = 12 still becomes c1 while c2 stays at 10, so the result can
    // point backwards.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const API_Sector r = GetMinimalProjectedSector(s, c.t);
        EXPECT_TRUE(IsAt(r.c1, c.result.c1.x, c.result.c1.y));
        EXPECT_TRUE(IsAt(r.c2, c.result.c2.x, c.result.c2.y));
    }
}

TEST(SwapEnds, ExchangesTheEnds)
{
    const API_Sector r = SwapEnds({{1, 2}, {3, 4}});
    EXPECT_TRUE(IsAt(r.c1, 3, 4, 0));
    EXPECT_TRUE(IsAt(r.c2, 1, 2, 0));
}

}  // namespace
