// Polygons with holes: point tests, edges, planes, the contour walk and the 2D views.
#include "geometry/GeometryMatchers.h"

#include "geometry/3d/Polygon.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace geomtest;

using Ring = std::vector<std::pair<ZV_Edge3D, bool>>;

// Both rings lie in the z = 0 plane. The hole spans 0.25 to 0.75 on x and y, so (0.5, 0.5) falls
// in the hole and (0.1, 0.1) falls between the hole and the outline.
const std::vector<XYZ> kUnitSquare = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
const std::vector<XYZ> kCentreHole = {{0.25, 0.25, 0}, {0.75, 0.25, 0}, {0.75, 0.75, 0}, {0.25, 0.75, 0}};

// Each XYZ loop goes through MakeLoop in the given order, so the first loop is the outline and any
// later loops are holes, as HolesExcludeTheirInside relies on. The normal is passed through as
// given and defaults to +z.
ZV_Polygon3D MakePolygon(const std::vector<std::vector<XYZ>>& loops, XYZ normal = {0, 0, 1})
{
    std::vector<std::vector<ZV_Vertex3D>> vertexLoops;
    for (const auto& loop : loops) {
        vertexLoops.push_back(MakeLoop(loop));
    }
    return ZV_Polygon3D(vertexLoops, ZV_Vector3D(normal.x, normal.y, normal.z));
}

ZV_Edge3D E(XYZ a, XYZ b)
{
    return ZV_Edge3D(ZV_Vertex3D(a.x, a.y, a.z), ZV_Vertex3D(b.x, b.y, b.z));
}

// The ring of the loops: each loop's edges in order (none reversed), separators between loops.
Ring RingOf(const std::vector<std::vector<XYZ>>& loops)
{
    Ring ring;
    for (std::size_t i = 0; i < loops.size(); ++i) {
        // The separator goes only between loops, so n loops give n - 1 separators. The square with
        // its centre hole gives 4 + 1 + 4 = 9 entries, the count that
        // RingEdgesFollowAndSeparatorsStay checks.
        if (i > 0) {
            ring.emplace_back(ZV_Edge3D::GetHoleSeparator(), false);
        }
        const auto& loop = loops[i];
        for (std::size_t k = 0; k < loop.size(); ++k) {
            // The modulo closes each loop: with four vertices, k = 3 pairs loop[3] with loop[0]. A
            // one-vertex loop therefore gets a single edge from the vertex to itself.
            ring.emplace_back(E(loop[k], loop[(k + 1) % loop.size()]), false);
        }
    }
    return ring;
}

ZV_Polygon3D_with_Openings MakePolygonWithOpenings(const std::vector<std::vector<XYZ>>& loops,
                                                   XYZ normal = {0, 0, 1})
{
    // The plain polygon is built only to get the vertex loops and the normal in the library's own
    // form for the ring constructor.
    const ZV_Polygon3D polygon = MakePolygon(loops, normal);
    return ZV_Polygon3D_with_Openings(RingOf(loops), polygon.GetAllVertices(), polygon.GetNormal());
}

std::vector<XYZ> Closed(std::vector<XYZ> loop)
{
    // GetContourPolyVertices returns each loop with its first vertex repeated at the end, so
    // expectations are closed the same way. The loop must not be empty, because front() on an
    // empty vector is undefined.
    loop.push_back(loop.front());
    return loop;
}

// --- point tests ------------------------------------------------------------------------

struct PointCase {
    std::string name;
    XYZ point;
    bool inside;
};

TEST(PolygonPointTest, UnitSquareCountsLeftAndBottomEdgesInside)
{
    const ZV_Polygon3D square = MakePolygon({kUnitSquare});
    // The answers follow a half-open rule: points on the left (x = 0) and bottom (y = 0) edges
    // count as inside, but those on the right and top do not. A point 0.1 off the plane is outside
    // even though its x and y lie in the square.
    const PointCase cases[] = {
        {"Centre", {0.5, 0.5, 0}, true},
        {"LeftEdge", {0, 0.5, 0}, true},
        {"BottomEdge", {0.5, 0, 0}, true},
        {"RightEdge", {1, 0.5, 0}, false},
        {"TopEdge", {0.5, 1, 0}, false},
        {"AboveThePlaneOutsideTheBox", {0.5, 0.5, 0.1}, false},
        {"BesideTheSquare", {1.5, 0.5, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ZV_Vertex3D p(c.point.x, c.point.y, c.point.z);
        EXPECT_EQ(square.isVertexInside(p), c.inside);
        // Passing 0 as the second argument must give the same answers as the one-argument form;
        // BrokenInputAnswersFalse shows that passing 1 does not.
        EXPECT_EQ(square.isVertexInside(p, 0), c.inside);
    }
}

TEST(PolygonPointTest, HolesExcludeTheirInside)
{
    const ZV_Polygon3D polygon = MakePolygon({kUnitSquare, kCentreHole});
    const PointCase cases[] = {
        {"InTheHole", {0.5, 0.5, 0}, false},
        {"InTheRing", {0.1, 0.1, 0}, true},
        {"OutsideAll", {2, 2, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(polygon.isVertexInside(ZV_Vertex3D(c.point.x, c.point.y, c.point.z)), c.inside);
        // The 2D query takes only x and y, and it must agree with the 3D one for these points in
        // the z = 0 plane.
        EXPECT_EQ(polygon.isVertexIn2DProjection(ZV_Vertex2D(c.point.x, c.point.y)), c.inside);
    }
}

TEST(PolygonPointTest, ChoosesTheProjectionOfTheFlattestExtent)
{
    const struct {
        std::string name;
        std::vector<XYZ> loop;
        XYZ point;
    } cases[] = {
        // Only the named projection has any area: a wrong choice answers false.
        {"VerticalFaceInXZ", {{0, 2, 0}, {1, 2, 0}, {1, 2, 1}, {0, 2, 1}}, {0.5, 2, 0.5}},
        {"VerticalFaceInYZ", {{3, 0, 0}, {3, 1, 0}, {3, 1, 1}, {3, 0, 1}}, {3, 0.5, 0.5}},
        // ex = 5, ey = 0.0005, ez = 0.0012: |t - ez| < 0.001 is tested first, so (x, y).
        {"ZWinsATieWithinTolerance",
         {{0, 0, 0}, {5, 0, 0.0012}, {5, 0.0005, 0.0012}, {0, 0.0005, 0}},
         {2.5, 0.00025, 0.0006}},
    };
    // Each face is flat along one axis, so only the projection that drops that axis has any area.
    // Picking another projection would put the point outside and fail the EXPECT_TRUE.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ZV_Polygon3D polygon = MakePolygon({c.loop});
        EXPECT_TRUE(polygon.isVertexInside(ZV_Vertex3D(c.point.x, c.point.y, c.point.z)));
    }
}

TEST(PolygonPointTest, BrokenInputAnswersFalse)
{
    // Each malformed polygon (no loops, one empty loop, a NaN or an infinite coordinate) must
    // answer false rather than report the centre as inside.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const ZV_Polygon3D empty(std::vector<std::vector<ZV_Vertex3D>>{}, ZV_Vector3D(0, 0, 1));
    const ZV_Polygon3D emptyLoop(std::vector<std::vector<ZV_Vertex3D>>{{}}, ZV_Vector3D(0, 0, 1));
    const ZV_Polygon3D nanLoop = MakePolygon({{{0, 0, 0}, {nan, 0, 0}, {1, 1, 0}, {0, 1, 0}}});
    const ZV_Polygon3D infLoop = MakePolygon({{{0, 0, 0}, {1, 0, inf}, {1, 1, 0}, {0, 1, 0}}});
    const ZV_Polygon3D square = MakePolygon({kUnitSquare});
    const ZV_Vertex3D centre(0.5, 0.5, 0);
    const ZV_Vertex2D centre2D(0.5, 0.5);

    for (const ZV_Polygon3D* p : {&empty, &emptyLoop, &nanLoop, &infLoop}) {
        EXPECT_FALSE(p->isVertexInside(centre));
        EXPECT_FALSE(p->isVertexIn2DProjection(centre2D));
        EXPECT_FALSE(p->pn(centre, &ZV_Vertex3D::x, &ZV_Vertex3D::y, 0));
    }
    // On a valid square, a nonzero second argument (1 for the 3D query, 5 for the 2D one) also
    // yields false for the centre point.
    EXPECT_FALSE(square.isVertexInside(centre, 1));
    EXPECT_FALSE(square.isVertexIn2DProjection(centre2D, 5));
    EXPECT_FALSE(square.pn(centre, &ZV_Vertex3D::x, &ZV_Vertex3D::y, 1));
}

TEST(PolygonPointTest, InsideStaysInsideUnderRigidMotions)
{
    // An L-shaped face with a hole, and points well away from every edge.
    const std::vector<XYZ> outline = {{0, 0, 0}, {4, 0, 0}, {4, 1, 0}, {1, 1, 0}, {1, 4, 0}, {0, 4, 0}};
    const std::vector<XYZ> hole = {{0.25, 2, 0}, {0.75, 2, 0}, {0.75, 3, 0}, {0.25, 3, 0}};
    const PointCase points[] = {
        {"InTheFoot", {3, 0.5, 0}, true},   {"InTheCorner", {0.5, 0.5, 0}, true},
        {"InTheHole", {0.5, 2.5, 0}, false}, {"InTheNotch", {2, 2, 0}, false},
        {"BesideTheHole", {0.5, 3.5, 0}, true},
    };
    // The fixed seed makes every trial repeat exactly. Angles stay within about a half turn either
    // way, and shifts stay within 50 units on each axis.
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> angle(-3.1, 3.1);
    std::uniform_real_distribution<double> shift(-50, 50);
    for (int trial = 0; trial < 50; ++trial) {
        const double ax = angle(rng), ay = angle(rng), az = angle(rng);
        const double dx = shift(rng), dy = shift(rng), dz = shift(rng);
        // A fresh polygon each trial keeps the motions from piling up across trials.
        ZV_Polygon3D polygon = MakePolygon({outline, hole});
        polygon.RotateX(ax);
        polygon.RotateY(ay);
        polygon.RotateZ(az);
        polygon.Move(dx, dy, dz);
        for (const auto& c : points) {
            SCOPED_TRACE(c.name + " in trial " + std::to_string(trial));
            ZV_Vertex3D p(c.point.x, c.point.y, c.point.z);
            // The point gets the same rotations in the same X, Y, Z order and the same move as the
            // polygon. Rotations do not commute, so any other order would put the point somewhere
            // else relative to the face.
            p.RotateX(ax);
            p.RotateY(ay);
            p.RotateZ(az);
            p.Move(dx, dy, dz);
            // A tilted face has its vertices and the point off its plane by
            // rounding only; the bounding box is inclusive, so that stays inside.
            EXPECT_EQ(polygon.isVertexInside(p), c.inside);
        }
    }
}

// --- edges and planes --------------------------------------------------------------------

TEST(PolygonEdges, CloseLoopsOfThreeOrMoreVertices)
{
    // The loops have 0, 1, 2 and 3 vertices. Only loops of three or more get a closing edge, so
    // the two-vertex loop yields one edge, not the two that RingOf's modulo would make.
    const ZV_Polygon3D polygon =
        MakePolygon({{}, {{0, 0, 0}}, {{0, 0, 0}, {1, 0, 0}}, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}});
    const auto edges = polygon.GetEdges();
    ASSERT_EQ(edges.size(), 4u);
    EXPECT_TRUE(edges[0].empty());
    EXPECT_TRUE(edges[1].empty());
    ASSERT_EQ(edges[2].size(), 1u);
    ASSERT_EQ(edges[3].size(), 3u);
    EXPECT_TRUE(IsAt(edges[3][2].startPoint, {0, 1, 0}));
    EXPECT_TRUE(IsAt(edges[3][2].endPoint, {0, 0, 0}));
    for (const auto& loop : edges) {
        for (const auto& e : loop) {
            EXPECT_FALSE(e.IsSeparator());
        }
    }
}

TEST(PolygonPlane, EquationUsesTheNormalAndTheFirstVertex)
{
    // The normal (0, 0, 2) is used unnormalised: d = -(n · v0) = -(0·1 + 0·1 + 2·3) = -6.
    const ZV_Polygon3D polygon = MakePolygon({{{1, 1, 3}, {2, 1, 3}, {2, 2, 3}}}, {0, 0, 2});
    const Geometry::PlaneEq eq = polygon.GetPlane();
    EXPECT_EQ(eq.a, 0.0);
    EXPECT_EQ(eq.b, 0.0);
    EXPECT_EQ(eq.c, 2.0);
    EXPECT_EQ(eq.d, -6.0);

    // With no loops there is no first vertex, and the plane comes back all zero instead of
    // failing.
    const ZV_Polygon3D empty = MakePolygon({});
    const Geometry::PlaneEq zero = empty.GetPlane();
    EXPECT_EQ(zero.a, 0.0);
    EXPECT_EQ(zero.d, 0.0);
    EXPECT_TRUE(empty.GetMainVertices().empty());
    EXPECT_TRUE(empty.GetEdges().empty());
}

TEST(PolygonPlane, IsInPlaneNeedsTheSamePlaneFacingTheSameWay)
{
    // The cases show that only the normal's direction counts (a length of 5 passes) and that an
    // opposite normal fails. A point 0.0005 off the plane passes while 0.01 fails, and a zero
    // normal never matches.
    const ZV_Polygon3D square = MakePolygon({kUnitSquare}, {0, 0, 1});
    const struct {
        std::string name;
        XYZ normal;
        XYZ point;
        bool inPlane;
    } cases[] = {
        {"SamePlane", {0, 0, 1}, {7, 7, 0}, true},
        {"LongNormal", {0, 0, 5}, {-3, 2, 0}, true},
        {"WithinTolerance", {0, 0, 1}, {0, 0, 0.0005}, true},
        {"ParallelPlane", {0, 0, 1}, {0, 0, 0.01}, false},
        {"OppositeNormal", {0, 0, -1}, {0, 0, 0}, false},
        {"TiltedPlane", {0, 1, 1}, {0, 0, 0}, false},
        {"ZeroNormal", {0, 0, 0}, {0, 0, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ZV_Plane plane(ZV_Vector3D(c.normal.x, c.normal.y, c.normal.z),
                             ZV_Vertex3D(c.point.x, c.point.y, c.point.z));
        EXPECT_EQ(square.IsInPlane(plane), c.inPlane);
    }
    EXPECT_FALSE(MakePolygon({}).IsInPlane(ZV_Plane(ZV_Vector3D(0, 0, 1), ZV_Vertex3D(0, 0, 0))));
}

// --- transforms -----------------------------------------------------------------------------

TEST(PolygonTransforms, NormalFollowsRotationsButNotMoves)
{
    // The normal here does not match the square's vertices; the test tracks only how each
    // transform treats it.
    ZV_Polygon3D polygon = MakePolygon({kUnitSquare}, {1, 0, 0});
    // Move leaves the normal alone, while vertex [0][2], (1, 1, 0), becomes (2, 3, 3).
    polygon.Move(1, 2, 3);
    EXPECT_TRUE(IsAt(polygon.GetNormal(), {1, 0, 0}));
    EXPECT_TRUE(IsAt(polygon.GetAllVertices()[0][2], {2, 3, 3}));
    // A quarter turn about z carries (1, 0, 0) to (0, 1, 0).
    polygon.RotateZ(kPi / 2);
    EXPECT_TRUE(IsAt(polygon.GetNormal(), {0, 1, 0}));
    // Projecting into this frame turns the normal into exactly +z, compared with zero tolerance.
    polygon.Project({1, 0, 0}, {0, 1, 0}, {0, 0, 0});
    EXPECT_TRUE(IsAt(polygon.GetNormal(), {0, 0, 1}, 0));
}

TEST(PolygonTransforms, RingEdgesFollowAndSeparatorsStay)
{
    ZV_Polygon3D_with_Openings polygon = MakePolygonWithOpenings({kUnitSquare, kCentreHole});
    // The move comes before the half turn about the origin. The start (0,0,0) goes to (10,0,0) and
    // then (-10,0,0); the end (1,0,0) goes to (11,0,0) and then (-11,0,0); hole vertex
    // (0.25,0.25,0) ends at (-10.25,-0.25,0).
    polygon.Move(10, 0, 0);
    polygon.RotateZ(kPi);
    const Ring ring = polygon.GetDirectedEdges();
    ASSERT_EQ(ring.size(), 9u);
    EXPECT_TRUE(IsAt(ring[0].first.startPoint, {-10, 0, 0}));
    EXPECT_TRUE(IsAt(ring[0].first.endPoint, {-11, 0, 0}));
    // The separator at index 4 is not transformed and stays exactly at the origin.
    EXPECT_TRUE(ring[4].first.IsSeparator());
    EXPECT_TRUE(IsAt(ring[4].first.startPoint, {0, 0, 0}, 0));
    EXPECT_TRUE(IsAt(polygon.GetAllVertices()[1][0], {-10.25, -0.25, 0}));
    EXPECT_TRUE(IsAt(polygon.GetNormal(), {0, 0, 1}));
}

// --- contour walk ---------------------------------------------------------------------------

TEST(ContourWalk, RebuildsClosedLoopsFromTheRing)
{
    const std::vector<XYZ> outer = kUnitSquare;
    const std::vector<XYZ> hole = {{0.2, 0.2, 0}, {0.4, 0.2, 0}, {0.3, 0.4, 0}};
    Ring ring = RingOf({outer, hole});
    const ZV_Polygon3D_with_Openings polygon(ring, MakePolygon({outer, hole}).GetAllVertices(), ZV_Vector3D(0, 0, 1));
    // Each expected loop is its edges' start points followed by the first one again, split at the
    // separator.
    const auto loops = polygon.GetContourPolyVertices();
    ASSERT_EQ(loops.size(), 2u);
    EXPECT_TRUE(LoopIs(loops[0], Closed(outer)));
    EXPECT_TRUE(LoopIs(loops[1], Closed(hole)));

    // Walking e2 from its end point makes that point the loop's second vertex.
    ring[1] = {E({1, 1, 0}, {1, 0, 0}), true};
    // The original ring[1] ran (1,0,0) to (1,1,0), so the flagged, reversed copy must yield the
    // same second vertex as the unflagged original.
    const ZV_Polygon3D_with_Openings reversed(ring, polygon.GetAllVertices(), polygon.GetNormal());
    EXPECT_TRUE(IsAt(reversed.GetContourPolyVertices()[0][1], {1, 0, 0}));
}

TEST(ContourWalk, MalformedRingsGiveOnlyTheirNonEmptyLoops)
{
    // a runs from (0,0,0) to (1,0,0) and b from (1,0,0) to (0,1,0). So a followed by b gives
    // (0,0,0), (1,0,0), (0,0,0), and a lone edge gives its start point twice.
    const ZV_Edge3D a = E({0, 0, 0}, {1, 0, 0});
    const ZV_Edge3D b = E({1, 0, 0}, {0, 1, 0});
    const ZV_Edge3D sep = ZV_Edge3D::GetHoleSeparator();
    const struct {
        std::string name;
        Ring ring;
        std::vector<std::vector<XYZ>> loops;
    } cases[] = {
        {"Empty", {}, {}},
        {"OnlyASeparator", {{sep, false}}, {}},
        {"LeadingSeparator", {{sep, false}, {a, false}, {b, false}}, {{{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}}},
        {"TrailingSeparator", {{a, false}, {b, false}, {sep, false}}, {{{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}}},
        {"TwoSeparatorsInARow",
         {{a, false}, {sep, false}, {sep, false}, {b, false}},
         {{{0, 0, 0}, {0, 0, 0}}, {{1, 0, 0}, {1, 0, 0}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No vertex loops are passed, so the result depends on the ring alone.
        const ZV_Polygon3D_with_Openings polygon(c.ring, {}, ZV_Vector3D(0, 0, 1));
        const auto loops = polygon.GetContourPolyVertices();
        // Leading, trailing and doubled separators must not produce empty loops.
        ASSERT_EQ(loops.size(), c.loops.size());
        for (std::size_t i = 0; i < loops.size(); ++i) {
            EXPECT_TRUE(LoopIs(loops[i], c.loops[i]));
        }
    }
}

// --- 2D views -------------------------------------------------------------------------------

TEST(Polygon2D, FlattensAndExtendsBack)
{
    // The triangle sits at z = 5 with a stated normal of +y. The 2D view drops z to 0 and sets the
    // normal to exactly +z.
    const ZV_Polygon3D raised = MakePolygon({{{0, 0, 5}, {2, 0, 5}, {2, 1, 5}}}, {0, 1, 0});
    const ZV_Polygon2D flat(raised);
    EXPECT_TRUE(LoopIs(flat.GetAllVertices()[0], {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}}));
    EXPECT_TRUE(IsAt(flat.GetNormal(), {0, 0, 1}, 0));

    // Extend maps (x, y) to origin + x·axisX + y·axisY, so (2, 1) becomes (10,0,0) + (2,0,0) +
    // (0,0,1) = (12, 0, 1).
    const ZV_Polygon3D extended = flat.Extend({1, 0, 0}, {0, 0, 1}, {10, 0, 0});
    EXPECT_TRUE(LoopIs(extended.GetAllVertices()[0], {{10, 0, 0}, {12, 0, 0}, {12, 0, 1}}));
    // The new normal equals axisX × axisY = (1,0,0) × (0,0,1) = (0, -1, 0).
    EXPECT_TRUE(IsAt(extended.GetNormal(), {0, -1, 0}));
}

TEST(Polygon2D, Rotate2DTurnsEveryVertexAndKeepsTheNormal)
{
    ZV_Polygon2D polygon(std::vector<std::vector<ZV_Vertex2D>>{{ZV_Vertex2D(2, 1), ZV_Vertex2D(3, 1)}});
    // The quarter turn is about (1, 1). (2, 1) is offset (1, 0), turns to (0, 1) and lands at (1,
    // 2); likewise (3, 1) lands at (1, 3).
    polygon.Rotate2D({1, 1}, kPi / 2);
    EXPECT_TRUE(LoopIs(polygon.GetAllVertices()[0], {{1, 2, 0}, {1, 3, 0}}));
    EXPECT_TRUE(IsAt(polygon.GetNormal(), {0, 0, 1}, 0));
}

TEST(Polygon2DWithOpenings, ViewRotateAndExtendKeepRingStructure)
{
    const std::vector<XYZ> outer = {{0, 0, 3}, {4, 0, 3}, {4, 4, 3}, {0, 4, 3}};
    const std::vector<XYZ> hole = {{1, 1, 3}, {2, 1, 3}, {2, 2, 3}};
    // The stated normal points down, yet the flat view below still reports +z.
    const ZV_Polygon3D_with_Openings polygon = MakePolygonWithOpenings({outer, hole}, {0, 0, -1});

    ZV_Polygon2D_with_Openings flat(polygon);
    EXPECT_TRUE(IsAt(flat.GetNormal(), {0, 0, 1}, 0));
    // Edge 1 starts at the outline's second vertex, (4, 0, 3), with z dropped.
    EXPECT_TRUE(IsAt(flat.GetDirectedEdges()[1].first.startPoint, {4, 0, 0}, 0));
    EXPECT_TRUE(flat.GetDirectedEdges()[4].first.IsSeparator());

    // A quarter turn about the origin sends (4, 0) to (0, 4) and hole vertex (2, 1) to (-1, 2).
    // The separator at index 4 stays a separator.
    flat.Rotate2D({0, 0}, kPi / 2);
    EXPECT_TRUE(IsAt(flat.GetDirectedEdges()[1].first.startPoint, {0, 4, 0}));
    EXPECT_TRUE(IsAt(flat.GetAllVertices()[1][1], {-1, 2, 0}));
    EXPECT_TRUE(flat.GetDirectedEdges()[4].first.IsSeparator());

    // Extending with the x and y axes and origin (0,0,7) lifts every point to z = 7, and (1,0,0) ×
    // (0,1,0) gives a normal of +z.
    const ZV_Polygon3D_with_Openings back = flat.Extend({1, 0, 0}, {0, 1, 0}, {0, 0, 7});
    EXPECT_TRUE(IsAt(back.GetNormal(), {0, 0, 1}));
    EXPECT_TRUE(back.GetDirectedEdges()[4].first.IsSeparator());
    const auto loops = back.GetContourPolyVertices();
    ASSERT_EQ(loops.size(), 2u);
    // After the quarter turn, the hole (1,1), (2,1), (2,2) becomes (-1,1), (-1,2), (-2,2), closed
    // with its first vertex.
    EXPECT_TRUE(LoopIs(loops[1], {{-1, 1, 7}, {-1, 2, 7}, {-2, 2, 7}, {-1, 1, 7}}));
}

TEST(Polygon2DWithOpenings, BuiltFromTwoDListsKeepsFlags)
{
    const std::vector<std::pair<ZV_Edge2D, bool>> ring = {
        {ZV_Edge2D(ZV_Vertex2D(0, 0), ZV_Vertex2D(1, 0)), true},
        {ZV_Edge2D(ZV_Vertex2D(1, 0), ZV_Vertex2D(0, 1)), false},
    };
    // The first edge is flagged, so the contour's first vertex is that edge's end point (1, 0, 0),
    // not (0, 0, 0). The flags pass through the 2D constructor unchanged.
    const ZV_Polygon2D_with_Openings polygon(ring, {{ZV_Vertex2D(0, 0), ZV_Vertex2D(1, 0)}});
    ASSERT_EQ(polygon.GetDirectedEdges().size(), 2u);
    EXPECT_TRUE(polygon.GetDirectedEdges()[0].second);
    EXPECT_FALSE(polygon.GetDirectedEdges()[1].second);
    EXPECT_TRUE(IsAt(polygon.GetContourPolyVertices()[0][0], {1, 0, 0}));
}

}  // namespace
