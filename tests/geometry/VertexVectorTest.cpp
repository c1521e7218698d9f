// Points, directions, their 2D views and the matrix builders.
#include "geometry/GeometryMatchers.h"

#include "geometry/3d/TransformationMatrices.h"
#include "geometry/3d/Vector.h"
#include "geometry/3d/Vertex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>

namespace {

using namespace geomtest;

// --- matrices --------------------------------------------------------------------

TEST(TransformationMatrices, AreStoredColumnByColumn)
{
    const auto m = TranslationMatrix(1, 2, 3);
    // Row r, column k is element 4k + r: the translation is column 3.
    EXPECT_EQ(m.data()[12], 1.0);
    EXPECT_EQ(m.data()[13], 2.0);
    EXPECT_EQ(m.data()[14], 3.0);
    EXPECT_EQ(m.data()[15], 1.0);
    // m(r, k) indexes row then column, while m[k] picks a whole column, so m[3][1] is row 1 of the
    // translation column.
    EXPECT_EQ(m(0, 3), 1.0);
    EXPECT_EQ(m[3][1], 2.0);
}

TEST(TransformationMatrices, RotationRowsFollowTheRightHandRule)
{
    // The off-diagonal signs match counter-clockwise turns seen from the positive end of each
    // axis.
    const double a = 0.3;
    const double c = std::cos(a);
    const double s = std::sin(a);
    EXPECT_EQ(RotationXMatrix(a)(1, 2), -s);
    EXPECT_EQ(RotationXMatrix(a)(2, 1), s);
    EXPECT_EQ(RotationYMatrix(a)(0, 2), s);
    EXPECT_EQ(RotationYMatrix(a)(2, 0), -s);
    EXPECT_EQ(RotationZMatrix(a)(0, 1), -s);
    EXPECT_EQ(RotationZMatrix(a)(1, 0), s);
    EXPECT_EQ(RotationZMatrix(a)(0, 0), c);
    EXPECT_EQ(RotationZMatrix(a)(3, 3), 1.0);
}

TEST(Linalg, MulIsTheOrdinaryProductAndCarriesW)
{
    // With m(r, k) = 10r + k, mul must be each row dotted with the vector: v[0] = 2 + 6 + 12 = 20
    // and v[3] = 30 + 62 + 96 + 132 = 320. This shows that the fourth component is computed, not
    // fixed.
    linalg::mat<double, 4, 4> m;
    for (int r = 0; r < 4; ++r) {
        for (int k = 0; k < 4; ++k) {
            m(r, k) = 10 * r + k;
        }
    }
    const auto v = linalg::mul(m, linalg::vec<double, 4>(1, 2, 3, 4));
    EXPECT_EQ(v[0], 0 * 1 + 1 * 2 + 2 * 3 + 3 * 4);
    EXPECT_EQ(v[3], 30 * 1 + 31 * 2 + 32 * 3 + 33 * 4);
}

// --- transforms of vertices versus vectors ------------------------------------------

struct TransformCase {
    std::string name;
    // The transform is applied through the shared interface, so one lambda drives both a vertex
    // and a vector.
    std::function<void(ZV_I3DTransformable&)> apply;
    XYZ input;
    // The vertex and vector results differ only where a translation is involved, which a direction
    // ignores.
    XYZ vertexResult;
    XYZ vectorResult;
};

const TransformCase kTransformCases[] = {
    {"RotateZQuarterTurn", [](ZV_I3DTransformable& t) { t.RotateZ(kPi / 2); }, {1, 0, 0}, {0, 1, 0}, {0, 1, 0}},
    {"RotateXQuarterTurn", [](ZV_I3DTransformable& t) { t.RotateX(kPi / 2); }, {0, 1, 0}, {0, 0, 1}, {0, 0, 1}},
    {"RotateYQuarterTurn", [](ZV_I3DTransformable& t) { t.RotateY(kPi / 2); }, {0, 0, 1}, {1, 0, 0}, {1, 0, 0}},
    {"RotateZOfAnOffsetPoint", [](ZV_I3DTransformable& t) { t.RotateZ(kPi); }, {2, 1, 5}, {-2, -1, 5}, {-2, -1, 5}},
    {"MoveTranslatesOnlyPoints", [](ZV_I3DTransformable& t) { t.Move(1, 2, 3); }, {0, 0, 1}, {1, 2, 4}, {0, 0, 1}},
    {"TranslationMatrixLeavesVectors",
     [](ZV_I3DTransformable& t) { t.Transform(TranslationMatrix(5, 5, 5)); },
     {0, 0, 1},
     {5, 5, 6},
     {0, 0, 1}},
    {"ScaleAndTranslate",
     [](ZV_I3DTransformable& t) {
         // The matrix scales x by 2 and then shifts it by 1. Point (3,1,0) goes to 2·3 + 1 = 7,
         // while direction (3,1,0) only scales to (6,1,0).
         auto m = TranslationMatrix(1, 0, 0);
         m(0, 0) = 2;
         t.Transform(m);
     },
     {3, 1, 0},
     {7, 1, 0},
     {6, 1, 0}},
};

TEST(VertexAndVectorTransforms, PointsMoveAndDirectionsOnlyTurn)
{
    for (const auto& c : kTransformCases) {
        SCOPED_TRACE(c.name);
        ZV_Vertex3D vertex(c.input.x, c.input.y, c.input.z);
        ZV_Vector3D vector(c.input.x, c.input.y, c.input.z);
        c.apply(vertex);
        c.apply(vector);
        EXPECT_TRUE(IsAt(vertex, c.vertexResult));
        EXPECT_TRUE(IsAt(vector, c.vectorResult));
        // No case changes the bottom row, so w stays exactly 1.
        EXPECT_EQ(vertex.homogeneous[3], 1.0);
    }
}

TEST(VertexAndVectorTransforms, TwoDViewsTransformLikeTheirBases)
{
    for (const auto& c : kTransformCases) {
        // Cases whose input has a nonzero z have no 2D form and are skipped. RotateXQuarterTurn
        // still runs and lifts (0,1) to (0,0,1), so a 2D view can leave the z = 0 plane.
        if (c.input.z != 0) {
            continue;
        }
        SCOPED_TRACE(c.name);
        ZV_Vertex2D vertex(c.input.x, c.input.y);
        ZV_Vector2D vector(c.input.x, c.input.y);
        c.apply(vertex);
        c.apply(vector);
        EXPECT_TRUE(IsAt(vertex, c.vertexResult));
        EXPECT_TRUE(IsAt(vector, c.vectorResult));
    }
}

TEST(VertexAndVectorTransforms, RotatingBackRestoresThePoint)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> coord(-100, 100);
    std::uniform_real_distribution<double> angle(-7, 7);
    for (int i = 0; i < 200; ++i) {
        const XYZ start = {coord(rng), coord(rng), coord(rng)};
        const double ax = angle(rng), ay = angle(rng), az = angle(rng);
        ZV_Vertex3D vertex(start.x, start.y, start.z);
        ZV_Vector3D vector(start.x, start.y, start.z);
        const double length = vector.Length();
        for (ZV_I3DTransformable* t : {static_cast<ZV_I3DTransformable*>(&vertex),
                                       static_cast<ZV_I3DTransformable*>(&vector)}) {
            t->RotateX(ax);
            t->RotateY(ay);
            t->RotateZ(az);
            t->Move(3, -4, 5);
        }
        // The length holds because the turns keep it and the move does not reach a direction.
        EXPECT_NEAR(vector.Length(), length, 1e-9);
        for (ZV_I3DTransformable* t : {static_cast<ZV_I3DTransformable*>(&vertex),
                                       static_cast<ZV_I3DTransformable*>(&vector)}) {
            // The undo runs in reverse: move back first, then turn about Z, Y and X with negated
            // angles. The turns do not commute, so any other order would not return to the start.
            t->Move(-3, 4, -5);
            t->RotateZ(-az);
            t->RotateY(-ay);
            t->RotateX(-ax);
        }
        EXPECT_TRUE(IsAt(vertex, start, 1e-9));
        EXPECT_TRUE(IsAt(vector, start, 1e-9));
    }
}

// --- copying refreshes the homogeneous form -------------------------------------------

TEST(VertexCopy, AssignedVertexMovesFromItsNewPosition)
{
    ZV_Vertex3D target(10, 10, 10);
    // The earlier move must not matter: after assignment, Move starts from the source's (1, 2, 3)
    // and gives (2, 3, 4).
    target.Move(1, 1, 1);
    const ZV_Vertex3D source(1, 2, 3);
    target = source;
    target.Move(1, 1, 1);
    EXPECT_TRUE(IsAt(target, {2, 3, 4}));
}

TEST(VertexCopy, CopyResetsWToOne)
{
    ZV_Vertex3D source(1, 2, 3);
    // This is an identity matrix with w scaled to 2. The source keeps x, y and z but now carries w
    // = 2.
    linalg::mat<double, 4, 4> doubleW = TranslationMatrix(0, 0, 0);
    doubleW(3, 3) = 2;
    source.Transform(doubleW);
    ASSERT_EQ(source.homogeneous[3], 2.0);

    ZV_Vertex3D copied(source);
    ZV_Vertex3D assigned(0, 0, 0);
    assigned = source;
    // Both copies restart at w = 1, so Move(1, 0, 0) adds exactly 1 to x: (1, 2, 3) becomes (2, 2,
    // 3).
    for (ZV_Vertex3D* v : {&copied, &assigned}) {
        EXPECT_EQ(v->homogeneous[3], 1.0);
        v->Move(1, 0, 0);
        EXPECT_TRUE(IsAt(*v, {2, 2, 3}));
    }
}

TEST(VertexCopy, MoveScalesTheStepByWAsTheTranslationMatrixDoes)
{
    linalg::mat<double, 4, 4> doubleW = TranslationMatrix(0, 0, 0);
    doubleW(3, 3) = 2;
    ZV_Vertex3D moved(1, 2, 3);
    moved.Transform(doubleW);
    ZV_Vertex3D translated(moved.x, moved.y, moved.z);
    translated.Transform(doubleW);
    // With w = 2 the step counts twice: (1 + 2·0.5, 2 - 2·1, 3 + 2·4) = (2, 0, 11). The rebuilt
    // vertex with the same w reaches the same point through the translation matrix.
    moved.Move(0.5, -1, 4);
    translated.Transform(TranslationMatrix(0.5, -1, 4));
    EXPECT_TRUE(IsAt(moved, {2, 0, 11}));
    EXPECT_TRUE(IsAt(translated, {moved.x, moved.y, moved.z}));
    EXPECT_EQ(moved.homogeneous[3], 2.0);
}

TEST(VertexCopy, SelfAssignmentChangesNothing)
{
    ZV_Vertex3D v(1, 2, 3);
    ZV_Vector3D d(4, 5, 6);
    ZV_Vertex3D& vRef = v;
    ZV_Vector3D& dRef = d;
    // Assigning through a reference to itself must leave the coordinates as they were.
    v = vRef;
    d = dRef;
    EXPECT_TRUE(IsAt(v, {1, 2, 3}));
    EXPECT_TRUE(IsAt(d, {4, 5, 6}));
}

TEST(VertexCopy, SetCoordsKeepsTheHomogeneousFormInStep)
{
    ZV_Vertex3D v(0, 0, 0);
    // SetCoords must refresh the homogeneous form, so the move starts from (1, 2, 3) rather than
    // the origin.
    v.SetCoords(1, 2, 3);
    v.Move(1, 1, 1);
    EXPECT_TRUE(IsAt(v, {2, 3, 4}));
}

// --- projection into a plane frame ---------------------------------------------------------

struct ProjectCase {
    std::string name;
    XYZ axisX;
    XYZ axisY;
    XYZ origin;
    XYZ point;
    XYZ expected;
};

// Each case gives axisX, axisY, origin, point and result. The abscissa is signed and divided by
// the length of axisX, and the ordinate comes out unsigned. An abscissa of 0.0005 snaps to 0, but
// 0.002 does not. With parallel or zero axes, the ordinate equals the point's distance from the x
// axis (4) or from the origin (5).
const ProjectCase kProjectCases[] = {
    {"PointAboveTheFrame", {1, 0, 0}, {0, 0, 1}, {0, 0, 0}, {2, 7, 3}, {2, 3, 0}},
    {"OrdinateIsUnsigned", {1, 0, 0}, {0, 0, 1}, {0, 0, 0}, {2, 7, -3}, {2, 3, 0}},
    {"AbscissaIsSigned", {1, 0, 0}, {0, 0, 1}, {0, 0, 0}, {-2, 7, 3}, {-2, 3, 0}},
    {"AxisLengthIsDividedOut", {2, 0, 0}, {0, 0, 1}, {0, 0, 0}, {3, 0, 0}, {3, 0, 0}},
    {"FootWithinOneMillimetreSnapsToOrigin", {1, 0, 0}, {0, 0, 1}, {0, 0, 0}, {0.0005, 4, 0}, {0, 0, 0}},
    {"FootTwoMillimetresAwayDoesNotSnap", {1, 0, 0}, {0, 0, 1}, {0, 0, 0}, {0.002, 4, 0}, {0.002, 0, 0}},
    {"OriginIsSubtracted", {1, 0, 0}, {0, 0, 1}, {10, 0, 0}, {12, 5, 3}, {2, 3, 0}},
    {"TurnedFrame", {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, {9, 4, 2}, {4, 2, 0}},
    {"ParallelAxesMeasureThePointAsItStands", {1, 0, 0}, {2, 0, 0}, {0, 0, 0}, {3, 4, 0}, {3, 4, 0}},
    {"ZeroXAxisGivesOnlyAnOrdinate", {0, 0, 0}, {0, 0, 1}, {0, 0, 0}, {3, 4, 0}, {0, 5, 0}},
    {"BothAxesZero", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {3, 4, 0}, {0, 5, 0}},
};

API_Coord3D C3(XYZ p)
{
    return {p.x, p.y, p.z};
}

TEST(VertexProject, GivesCoordinatesInThePlaneFrame)
{
    for (const auto& c : kProjectCases) {
        SCOPED_TRACE(c.name);
        ZV_Vertex3D v(c.point.x, c.point.y, c.point.z);
        v.Project(C3(c.axisX), C3(c.axisY), C3(c.origin));
        EXPECT_TRUE(IsAt(v, c.expected));
        // Even degenerate frames must give finite coordinates.
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    }
}

TEST(VectorProject, IsTheProjectedTipMinusTheProjectedOrigin)
{
    ZV_Vector3D v(2, 7, 3);
    v.Project({1, 0, 0}, {0, 0, 1}, {10, 0, 0});
    // (2 - 10, 3) minus (0 - 10, 0).
    EXPECT_TRUE(IsAt(v, {2, 3, 0}));
    // After projection, the vector's w reads 1.
    EXPECT_EQ(v.homogeneous[3], 1.0);
}

TEST(VectorProject, DegenerateFramesStayFinite)
{
    for (const auto& c : kProjectCases) {
        SCOPED_TRACE(c.name);
        ZV_Vector3D v(c.point.x, c.point.y, c.point.z);
        // Only finiteness is checked here, because the frames include zero-length axes.
        v.Project(C3(c.axisX), C3(c.axisY), C3(c.origin));
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    }
}

// --- vector operations ------------------------------------------------------------------------

TEST(Vector, IsUnitWithinOneThousandth)
{
    const struct {
        XYZ v;
        // The length must be within 0.001 of 1: 1.0005 and 0.9995 pass, while 1.002 and zero fail.
        bool unit;
    } cases[] = {{{1.0005, 0, 0}, true}, {{1.002, 0, 0}, false}, {{0, 0.9995, 0}, true}, {{0, 0, 0}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.v));
        EXPECT_EQ(ZV_Vector3D(c.v.x, c.v.y, c.v.z).isUnit(), c.unit);
    }
}

TEST(Vector, IsInTheSameDirectionComparesUnitVectors)
{
    const struct {
        // Both vectors are made unit before comparing. So (2,0,0) and (1,0.0005,0) differ by about
        // 0.0005 and match, while a difference of 0.002 does not. Zero and 1e-13 vectors have no
        // direction and do not match.
        std::string name;
        XYZ a;
        XYZ b;
        bool same;
    } cases[] = {
        {"LongAndNearlyParallel", {2, 0, 0}, {1, 0.0005, 0}, true},
        {"Opposite", {1, 0, 0}, {-1, 0, 0}, false},
        {"ScaledCopy", {0, 3, 4}, {0, 0.6, 0.8}, true},
        {"OffByMoreThanTolerance", {1, 0, 0}, {1, 0.002, 0}, false},
        {"ZeroVectorHasNoDirection", {0, 0, 0}, {0, 0, 0}, false},
        {"ZeroAgainstUnit", {0, 0, 0}, {1, 0, 0}, false},
        {"TinyVectorHasNoDirection", {1e-13, 0, 0}, {1, 0, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ZV_Vector3D a(c.a.x, c.a.y, c.a.z);
        const ZV_Vector3D b(c.b.x, c.b.y, c.b.z);
        EXPECT_EQ(ZV_Vector3D::isInTheSameDirection(a, b), c.same);
        EXPECT_TRUE(IsAt(a, c.a, 0));  // taken by value: the caller's vectors stay
        EXPECT_TRUE(IsAt(b, c.b, 0));
    }
}

TEST(Vector, UnitVectors)
{
    const struct {
        XYZ v;
        XYZ unit;
    } cases[] = {
        {{3, 4, 0}, {0.6, 0.8, 0}},
        {{0, 0, -2}, {0, 0, -1}},
        {{0, 0, 0}, {0, 0, 0}},
        {{1e-13, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.v));
        ZV_Vector3D v(c.v.x, c.v.y, c.v.z);
        // UnitFromThis returns a new vector and leaves v alone, while toUnit changes v in place
        // and returns v itself. A 1e-13 vector counts as zero.
        EXPECT_TRUE(IsAt(v.UnitFromThis(), c.unit));
        EXPECT_TRUE(IsAt(v, c.v, 0));
        ZV_Vector3D& self = v.toUnit();
        EXPECT_EQ(&self, &v);
        EXPECT_TRUE(IsAt(v, c.unit));
    }
}

TEST(Vector, AngleIsTheScalarProduct)
{
    // Despite its name, angle returns the scalar product: 2·3 = 6 and 1·4 - 2·5 + 3·6 = 12. It
    // accepts vertices as well.
    EXPECT_EQ(ZV_Vector3D::angle(ZV_Vector3D(2, 0, 0), ZV_Vector3D(3, 0, 0)), 6.0);
    EXPECT_EQ(ZV_Vector3D::angle(ZV_Vertex3D(1, 2, 3), ZV_Vertex3D(4, -5, 6)), 12.0);
}

TEST(Vector, CrossIsRightHanded)
{
    // z × x gives +y, and parallel vectors give the zero vector.
    EXPECT_TRUE(IsAt(ZV_Vector3D::cross(ZV_Vector3D(1, 0, 0), ZV_Vector3D(0, 1, 0)), {0, 0, 1}));
    EXPECT_TRUE(IsAt(ZV_Vector3D::cross(ZV_Vector3D(0, 0, 1), ZV_Vector3D(1, 0, 0)), {0, 1, 0}));
    EXPECT_TRUE(IsAt(ZV_Vector3D::cross(ZV_Vector3D(1, 2, 3), ZV_Vector3D(2, 4, 6)), {0, 0, 0}));
}

TEST(Vector, FromTwoPointsAndLength)
{
    // The six-number form runs from the first point (1,1,1) to the second (4,5,1), giving (3,4,0)
    // with length 5.
    const ZV_Vector3D v(1, 1, 1, 4, 5, 1);
    EXPECT_TRUE(IsAt(v, {3, 4, 0}));
    EXPECT_EQ(v.Length(), 5.0);
}

// --- 2D views ---------------------------------------------------------------------------------

TEST(TwoDViews, ExtendPlacesPointsAndDirectionsInTheFrame)
{
    const API_Coord3D axisX = {1, 0, 0};
    const API_Coord3D axisY = {0, 0, 1};
    const API_Coord3D origin = {10, 0, 0};
    // A vertex lands at origin + x·axisX + y·axisY = (10,0,0) + (2,0,0) + (0,0,3). A vector skips
    // the origin and gives (2,0,3).
    EXPECT_TRUE(IsAt(ZV_Vertex2D(2, 3).Extend(axisX, axisY, origin), {12, 0, 3}));
    EXPECT_TRUE(IsAt(ZV_Vector2D(2, 3).Extend(axisX, axisY, origin), {2, 0, 3}));
    // The axes are used unnormalised.
    EXPECT_TRUE(IsAt(ZV_Vertex2D(2, 3).Extend({2, 0, 0}, axisY, origin), {14, 0, 3}));
}

TEST(TwoDViews, Rotate2DTurnsCounterClockwise)
{
    ZV_Vector2D direction(1, 0);
    // A direction turns without regard to the centre, so (5,-3) has no effect on it.
    direction.Rotate2D({5, -3}, kPi / 2);
    EXPECT_TRUE(IsAt(direction, {0, 1, 0}));

    ZV_Vertex2D point(2, 1);
    // (2,1) is offset (1,0) from (1,1), turns by pi to (-1,0) and lands at (0,1).
    point.Rotate2D({1, 1}, kPi);
    EXPECT_TRUE(IsAt(point, {0, 1, 0}));
    point.Move(1, 0, 0);  // the homogeneous form followed the rotation
    EXPECT_TRUE(IsAt(point, {1, 1, 0}));
}

TEST(TwoDViews, AreBuiltWithZeroZ)
{
    EXPECT_TRUE(IsAt(ZV_Vertex2D(1, 2), {1, 2, 0}));
    EXPECT_TRUE(IsAt(ZV_Vector2D(1, 2), {1, 2, 0}));
}

}  // namespace
