// Predicates on sections, lines and simple polygons.
#include "geometry/GeometryMatchers.h"

#include "PolyBool.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace geomtest;

// A closed ring (last vertex repeats the first) and the polygon record over it.
class Ring {
public:
    // Appends a copy of the first coordinate to close the ring, then points the record at the
    // vector's buffer. The count includes the closing point, so Square gives 5. An empty input
    // stays empty, with count 0 and no closing point.
    explicit Ring(std::vector<API_Coord> open) : coords(std::move(open))
    {
        if (!coords.empty()) {
            coords.push_back(coords.front());
        }
        poly = {static_cast<Int32>(coords.size()), 0, 0, coords.data()};
    }
    // The record holds a pointer into coords, so a copy would point into the other object's
    // buffer; copying and assigning are therefore removed.
    Ring(const Ring&) = delete;
    Ring& operator=(const Ring&) = delete;

    // The pointer is valid only while this Ring lives.
    const TCoordPolygon* get() const { return &poly; }

private:
    std::vector<API_Coord> coords;
    TCoordPolygon poly;
};

// Gives the corners counterclockwise from (x0,y0), left open for Ring to close.
std::vector<API_Coord> Square(double x0, double y0, double size)
{
    return {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
}

// --- points and lines ---------------------------------------------------------------------------

TEST(SectionSide, LeftByMoreThanTheTolerance)
{
    // The section runs from (0,0) to (1,0), so left means positive y.
    const TSection s = {{0, 0}, {1, 0}};
    const struct {
        std::string name;
        API_Coord p;
        bool left;
    } cases[] = {
        {"Above", {0, 1}, true},
        {"Below", {0, -1}, false},
        {"OnTheLine", {5, 0}, false},
        {"WithinTolerance", {0.5, 0.0000005}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A point on the line, or 5e-7 above it, counts as not left.
        EXPECT_EQ(IsOnTheLeftSide(c.p, s), c.left);
    }
}

TEST(Lines, CoefficientsParallelismAndCrossing)
{
    // For P = (1,2) and Q = (3,5): A = P.y − Q.y = −3, B = Q.x − P.x = 2 and C = P.x·Q.y − P.y·Q.x
    // = −1. So A·x + B·y + C is zero at both points.
    const TLine l = Line({1, 2}, {3, 5});
    EXPECT_EQ(l.A, -3.0);
    EXPECT_EQ(l.B, 2.0);
    EXPECT_EQ(l.C, 1 * 5 - 2 * 3.0);
    EXPECT_TRUE(IsParalell(Line({0, 0}, {1, 1}), Line({0, 1}, {2, 3})));
    EXPECT_FALSE(IsParalell(Line({0, 0}, {1, 1}), Line({0, 1}, {1, 0})));
    // The diagonals of the square from (0,0) to (2,2) meet at (1,1).
    EXPECT_TRUE(IsAt(CP_2Lines(Line({0, 0}, {2, 2}), Line({0, 2}, {2, 0})), 1, 1));
}

TEST(OnLineAndSection, EndPointsBetweennessAndLine)
{
    const TSection s = {{0, 0}, {2, 0}};
    const TSection reversed = {{2, 0}, {0, 0}};
    // Given top to bottom, to show that end order does not matter for a vertical section.
    const TSection vertical = {{1, 3}, {1, -1}};
    const struct {
        std::string name;
        API_Coord p;
        TSection s;
        bool onLine;
        bool onSection;
    } cases[] = {
        {"Midpoint", {1, 0}, s, true, true},
        {"MidpointOfReversed", {1, 0}, reversed, true, true},
        {"JustBeyondAnEndMatchesTheEnd", {2.0000005, 0}, s, true, true},
        {"FurtherBeyondIsOnlyOnTheLine", {2.00001, 0}, s, true, false},
        {"OffTheLine", {1, 0.00001}, s, false, false},
        {"VerticalMiddle", {1, 1}, vertical, true, true},
        {"VerticalBeyond", {1, 5}, vertical, true, false},
        {"VerticalBeside", {1.001, 1}, vertical, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsOnLine(c.p, c.s), c.onLine);
        // IsOnSection adds an end check to IsOnLine. A point 5e-7 past an end is still on the
        // section, 1e-5 past is only on the line, and 1e-5 off the line is on neither.
        EXPECT_EQ(IsOnSection(c.p, c.s), c.onSection);
    }
}

// --- sections ------------------------------------------------------------------------------------

TEST(SectionCrossing, EndPointTouchesCountOnlyForTheFirstForm)
{
    const struct {
        std::string name;
        TSection s1;
        TSection s2;
        bool crossing;
        bool crossingAwayFromEnds;
        API_Coord point;
    } cases[] = {
        {"CrossInTheInteriors", {{0, 0}, {2, 2}}, {{0, 2}, {2, 0}}, true, true, {1, 1}},
        {"LShapeSharingAnEnd", {{0, 0}, {2, 0}}, {{2, 0}, {2, 2}}, true, false, {2, 0}},
        {"TJunction", {{0, 0}, {2, 0}}, {{1, 0}, {1, 2}}, true, false, {1, 0}},
        {"LinesCrossOutsideTheSections", {{0, 0}, {1, 0}}, {{3, -1}, {3, 1}}, false, false, {3, 0}},
    };
    // Both crossing functions are expected to write where the two lines cross even when they
    // return false, as (3,0) shows. Only CP_2Section accepts sections meeting at an end, as in the
    // L shape and the T junction.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The sentinel makes any write visible.
        API_Coord out = {-9, -9};
        EXPECT_EQ(CP_2Section(c.s1, c.s2, &out), c.crossing);
        EXPECT_TRUE(IsAt(out, c.point.x, c.point.y));
        out = {-9, -9};
        EXPECT_EQ(CP_2Section_2(c.s1, c.s2, &out), c.crossingAwayFromEnds);
        EXPECT_TRUE(IsAt(out, c.point.x, c.point.y));
        // HasIntersection takes the four end points and is expected to agree with CP_2Section_2.
        EXPECT_EQ(HasIntersection(c.s1.P, c.s1.Q, c.s2.P, c.s2.Q), c.crossingAwayFromEnds);
    }
}

TEST(SectionCrossing, ParallelSectionsLeaveTheOutputUnwritten)
{
    const TSection a = {{0, 0}, {2, 0}};
    const TSection b = {{0, 1}, {2, 1}};
    API_Coord out = {-9, -9};
    EXPECT_FALSE(CP_2Section(a, b, &out));
    EXPECT_FALSE(CP_2Section_2(a, b, &out));
    // Parallel sections return false and leave the sentinel untouched.
    EXPECT_TRUE(IsAt(out, -9, -9, 0));
    EXPECT_FALSE(CP_2Section(a, a, &out));  // collinear overlap is no crossing
}

TEST(SectionEquality, SameEndsInEitherOrder)
{
    const TSection s = {{0, 0}, {1, 1}};
    const TSection same = {{0.0001, 0}, {1, 1.0001}};
    const TSection swapped = {{1, 1}, {0, 0}};
    const TSection other = {{0, 0}, {1, 1.001}};
    // Ends may be swapped and may differ by 0.0001 per coordinate; 0.001 is too far.
    EXPECT_TRUE(EqEdge(&s, &same));
    EXPECT_TRUE(EqEdge(&s, &swapped));
    EXPECT_FALSE(EqEdge(&s, &other));

    const TSection3D s3 = {{0, 0, 0}, {1, 1, 1}};
    const TSection3D swapped3 = {{1, 1, 1}, {0.00005, 0, 0}};
    const TSection3D zOff = {{0, 0, 0.00001}, {1, 1, 1}};
    EXPECT_TRUE(EqEdge(&s3, &swapped3));
    // In 3D an x offset of 0.00005 is accepted, but a z offset of 0.00001 is not.
    EXPECT_FALSE(EqEdge(&s3, &zOff));
}

TEST(SectionEquality, SwapTwiceRestoresAndShiftDoesNothing)
{
    TSection s = {{1, 2}, {3, 4}};
    // SwapCoords exchanges P and Q; a second call restores them.
    SwapCoords(&s);
    EXPECT_TRUE(IsAt(s.P, 3, 4, 0));
    SwapCoords(&s);
    EXPECT_TRUE(IsAt(s.P, 1, 2, 0));
    // ShiftSection is expected to leave the section as it was.
    ShiftSection(s, 5);
    EXPECT_TRUE(IsAt(s.Q, 3, 4, 0));

    TSection3D s3 = {{1, 2, 3}, {4, 5, 6}};
    SwapCoords(&s3);
    EXPECT_TRUE(IsAt(s3.P, {4, 5, 6}, 0));
    ShiftSection(s3, 5);
    EXPECT_TRUE(IsAt(s3.Q, {1, 2, 3}, 0));
}

TEST(IsEdge, FindsCoincidentOrCoveredSectionsAndLeavesTheCursorThere)
{
    // Three items are linked first → second → third through their second field, and the list
    // record starts at first with a count of 3.
    TPoly3DItem third = {{{5, 5, 0}, {6, 6, 3}}, nullptr};
    TPoly3DItem second = {{{1, 0, 2}, {2, 0, 2}}, &third};
    TPoly3DItem first = {{{0, 5, 0}, {0, 6, 0}}, &second};
    const TPoly3D list = {&first, &third, nullptr, 3};

    const TSection covering = {{0, 0}, {4, 0}};
    // The plan of (0,0)-(4,0) covers the second item's plan (1,0)-(2,0), though that item lies at
    // z = 2. The search stops there and leaves current on it.
    EXPECT_TRUE(IsEdge(&covering, &list));
    EXPECT_EQ(list.current, &second);

    const TSection sameInPlan = {{6, 6}, {5, 5}};
    // This matches the third item in reverse order; its differing end heights are ignored.
    EXPECT_TRUE(IsEdge(&sameInPlan, &list));
    EXPECT_EQ(list.current, &third);

    const TSection elsewhere = {{10, 10}, {11, 10}};
    // With no match the walk runs off the end and leaves current null.
    EXPECT_FALSE(IsEdge(&elsewhere, &list));
    EXPECT_EQ(list.current, nullptr);

    const TPoly3D empty = {&first, nullptr, nullptr, 0};
    // With count 0 the call returns false, and the test expects current on the first item.
    EXPECT_FALSE(IsEdge(&covering, &empty));
    EXPECT_EQ(empty.current, &first);
}

// --- polygons --------------------------------------------------------------------------------------

TEST(PolygonBoundary, VerticesAndEdges)
{
    // A closed 10 × 10 square at the origin, whose record has 5 points.
    const Ring square(Square(0, 0, 10));
    API_Coord one = {1, 1};
    const TCoordPolygon single = {1, 0, 0, &one};
    const TCoordPolygon none = {0, 0, 0, nullptr};
    const struct {
        std::string name;
        API_Coord p;
        const TCoordPolygon* poly;
        bool vertex;
        bool onEdge;
    } cases[] = {
        {"Corner", {10, 10}, square.get(), true, true},
        {"ClosingVertexRepeatsTheFirst", {0, 0}, square.get(), true, true},
        {"MiddleOfAnEdge", {5, 0}, square.get(), false, true},
        {"CloseToAnEdgeWithinTheEdgeTolerance", {5, 0.00005}, square.get(), false, true},
        {"MiddleOfAVerticalEdge", {10.00005, 5}, square.get(), false, true},
        {"Inside", {5, 5}, square.get(), false, false},
        {"OnTheEdgeLineBeyondTheCorner", {11, 0}, square.get(), false, false},
        {"OneVertexPolygon", {1, 1}, &single, false, false},
        {"EmptyPolygon", {0, 0}, &none, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Vertex(c.p, c.poly), c.vertex);
        // IsOnEdge counts vertices as edge points and admits a point 5e-5 off an edge. A point on
        // an edge's line past the corner, such as (11,0), is not on the edge.
        EXPECT_EQ(IsOnEdge(c.p, c.poly), c.onEdge);
    }
    // The edge test is looser than the line test.
    EXPECT_FALSE(IsOnLine({5, 0.00005}, TSection{{0, 0}, {10, 0}}));
}

TEST(InnerPoint, InsideOutsideAndBoundary)
{
    const Ring square(Square(0, 0, 10));
    // A pentagon whose top is notched down to (5,2): (5,8) sits in the notch, (1,5) in the left
    // lobe and (5,1) below the notch tip.
    const Ring concave({{0, 0}, {10, 0}, {10, 10}, {5, 2}, {0, 10}});
    // The left edge runs from (1.000002,3) down to (1,1), slanting 2e-6 over a height of 2.
    const Ring steep({{1, 1}, {3, 1}, {3, 3}, {1.000002, 3}});
    const struct {
        std::string name;
        const Ring* ring;
        API_Coord p;
        bool inner;
    } cases[] = {
        {"Centre", &square, {5, 5}, true},
        {"Outside", &square, {20, 5}, false},
        {"OnAnEdge", &square, {10, 5}, true},
        {"OnAVertex", &square, {0, 10}, true},
        {"InTheNotch", &concave, {5, 8}, false},
        {"InALobe", &concave, {1, 5}, true},
        {"BelowTheNotch", &concave, {5, 1}, true},
        // Crossings close to the point count although the far point is some 1e6 m away.
        {"JustInsideAnEdge", &square, {9.999, 5}, true},
        {"JustOutsideAnEdge", &square, {10.001, 5}, false},
        // Beyond the top end of a steep (not quite vertical) edge: most rays
        // meet that edge's line within 1 m past its end, which is no crossing.
        {"AboveASteepEdgesEnd", &steep, {0.5, 3.05}, false},
        {"BesideASteepEdge", &steep, {1.5, 2}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int repeat = 0; repeat < 20; ++repeat) {  // the answer does not depend on the ray
            // Points on an edge or at a vertex count as inner.
            EXPECT_EQ(InnerPoint(c.p, c.ring->get()), c.inner);
        }
    }
}

TEST(InnerPoint, LeavesTheProcessRandomSequenceAlone)
{
    const Ring square(Square(0, 0, 10));
    // Seeds rand, records its first value, then reseeds the same way. If InnerPoint drew from or
    // reseeded the process-wide sequence, the next rand would differ.
    std::srand(1234);
    const int first = std::rand();
    std::srand(1234);
    EXPECT_TRUE(InnerPoint({5, 5}, square.get()));
    EXPECT_EQ(std::rand(), first);
}

TEST(InnerPoint, ZeroLengthEdgesAreSkipped)
{
    // The repeated (10,0) makes a zero-length edge; inside and outside must still come out right.
    const Ring repeated({{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}});
    EXPECT_TRUE(InnerPoint({5, 5}, repeated.get()));
    EXPECT_FALSE(InnerPoint({15, 5}, repeated.get()));
}

TEST(InnerPoint, DegeneratePolygonsEndWithFalse)
{
    // A sliver whose edges are shorter than the ray tolerance can accept no ray.
    const Ring sliver({{0, 0}, {1e-13, 0}, {1e-13, 1e-13}});
    EXPECT_FALSE(InnerPoint({5, 5}, sliver.get()));
    API_Coord one = {1, 1};
    // A single-vertex record has no closing point and so no edge.
    const TCoordPolygon single = {1, 0, 0, &one};
    EXPECT_FALSE(InnerPoint({5, 5}, &single));
}

TEST(PolygonRelations, CrossingNestedAndDisjoint)
{
    // small (2–5) lies inside big (0–10); overlapping (5–15) crosses big's right and top edges;
    // sharingAnEdge lies along x = 10.
    const Ring big(Square(0, 0, 10));
    const Ring small(Square(2, 2, 3));
    const Ring overlapping(Square(5, 5, 10));
    const Ring far(Square(50, 50, 1));
    const Ring sharingAnEdge(Square(10, 0, 10));
    const Ring empty({});
    const struct {
        std::string name;
        const Ring* a;
        const Ring* b;
        bool intersecting;
        bool aInsideB;
        bool disjoint;
    } cases[] = {
        {"SmallInsideBig", &small, &big, false, true, false},
        {"BigAroundSmall", &big, &small, false, false, false},
        {"PartlyOverlapping", &overlapping, &big, true, false, false},
        {"FarApart", &far, &big, false, false, true},
        // Touching along an edge is no crossing, so such neighbours count as disjoint.
        {"SharedEdgeIsNoCrossing", &sharingAnEdge, &big, false, false, true},
        {"EmptyHasNoEdges", &empty, &big, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsIntersectingPolygons(c.a->get(), c.b->get()), c.intersecting);
        EXPECT_EQ(IsInnerPolygon(c.a->get(), c.b->get()), c.aInsideB);
        // Disjoint is not just "neither crossing nor inside": big around small is neither, yet not
        // disjoint, so containment in either direction counts. An empty ring is expected to count
        // as inside big and not disjoint from it.
        EXPECT_EQ(IsDisjunctPolygons(c.a->get(), c.b->get()), c.disjoint);
    }
}

}  // namespace
