// The invariant checker the modeller's tests lean on must itself catch faults.
#include "ModellerFixture.h"

namespace {

// A tetrahedron with outward faces, written by hand.
sim::MeshBody Tetrahedron()
{
    sim::MeshBody b;
    // The vertices are the origin and the three unit points. Edges, pedges and polygons count from
    // 1, so edge {1, 2} joins the first two vertices.
    b.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    b.edges = {{1, 2}, {2, 3}, {3, 1}, {1, 4}, {2, 4}, {3, 4}};
    const double s = 1 / std::sqrt(3.0);
    // These are the face normals, one for each polygon in the order bottom, front, left, slanted.
    // s is 1/√3, so the slanted normal has length 3·s² = 1.
    b.vectors = {{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}, {s, s, s}};
    // bottom 1-3-2, front 1-2-4, left 1-4-3, slanted 2-3-4
    b.pedges = {-3, -2, -1, 1, 5, -4, 4, -6, 3, 2, 6, -5};
    // Each polygon is {normal, first pedge, last pedge}, so face k uses normal k and pedges 3k-2
    // to 3k. A negative pedge runs its edge backwards. For example, the bottom face's -3, -2, -1
    // run 1→3, 3→2, 2→1. Every edge appears once forwards and once backwards.
    b.polygons = {{1, 1, 3}, {2, 4, 6}, {3, 7, 9}, {4, 10, 12}};
    return b;
}

// A sound tetrahedron must give no faults, and each broken copy must give at least one. The test
// only checks that some fault is reported, not which one.
TEST(MeshChecks, AcceptASoundBodyAndCatchBrokenOnes)
{
    EXPECT_TRUE(model_test::MeshFaults(Tetrahedron()).empty());
    // Each case breaks one rule. "face turned" runs the bottom as 3→1→2, so edges 1, 2 and 3 are
    // each crossed the same way by two faces. "not planar" lifts vertex 2 off the bottom face's
    // plane.
    const struct {
        const char* name;
        void (*breakIt)(sim::MeshBody&);
    } cases[] = {
        {"face missing", [](sim::MeshBody& b) { b.polygons.pop_back(); }},
        {"face turned", [](sim::MeshBody& b) { b.pedges = {3, 1, 2, 1, 5, -4, 4, -6, 3, 2, 6, -5}; }},
        {"normal inward", [](sim::MeshBody& b) { b.polygons[0].iVect = -1; }},
        {"edges do not chain", [](sim::MeshBody& b) { std::swap(b.pedges[0], b.pedges[1]); }},
        {"edge out of range", [](sim::MeshBody& b) { b.pedges[0] = 99; }},
        {"separator at the end", [](sim::MeshBody& b) { b.pedges[2] = 0; }},
        {"duplicate vertex", [](sim::MeshBody& b) { b.vertices.push_back(b.vertices[0]); }},
        {"normal not unit", [](sim::MeshBody& b) { b.vectors[0].z = -2; }},
        {"not planar", [](sim::MeshBody& b) { b.vertices[3].z = 0.5; b.vertices[1].z = 0.1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh tetrahedron, so the breaks never pile up.
        sim::MeshBody b = Tetrahedron();
        c.breakIt(b);
        EXPECT_FALSE(model_test::MeshFaults(b).empty());
    }
}

TEST(MeshChecks, ExtentCheckCatchesVerticesPastTheEndsOrTheBand)
{
    // The tetrahedron's corners lie at along-positions 0 and 1 and lateral
    // positions 0 and 1 of the reference line (0,0) -> (1,0).
    const struct {
        const char* name;
        API_Coord begC, endC;
        // beyond is the allowance past either end along the reference line. lo and hi bound the
        // lateral position. faults is the expected number of faults, which the cases show is one
        // per offending vertex.
        double beyond, lo, hi;
        size_t faults;
    } cases[] = {
        {"within", {0, 0}, {1, 0}, 0, 0, 1, 0},
        {"past the end", {0, 0}, {0.5, 0}, 0.4, 0, 1, 1},
        {"past the end within the allowance", {0, 0}, {0.5, 0}, 0.5, 0, 1, 0},
        {"before the begin", {0.2, 0}, {1, 0}, 0.1, -1, 1, 3},
        {"outside the band", {0, 0}, {1, 0}, 0, 0, 0.5, 1},
        {"reference line reversed: the band flips", {1, 0}, {0, 0}, 0, 0, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Worked example: ending the line at 0.5 puts vertex 2 at x = 1 0.5 past the end, which
        // gives one fault with an allowance of 0.4 and none with 0.5. Beginning at 0.2 puts
        // vertices 1, 3 and 4 0.2 before the begin, past an allowance of 0.1, which gives three
        // faults. Reversing the line turns vertex 3's lateral position from 1 into -1, outside [0,
        // 1].
        EXPECT_EQ(model_test::ExtentFaults(Tetrahedron(), c.begC, c.endC, c.beyond, c.lo, c.hi).size(), c.faults);
    }
}

}  // namespace
