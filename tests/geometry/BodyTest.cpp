// Bodies: transforms, in-plane queries, the matrix kept as read, and the flat view.
#include "geometry/GeometryMatchers.h"

#include "geometry/3d/Body.h"
#include "geometry/3d/TransformationMatrices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace geomtest;

using Ring = std::vector<std::pair<ZV_Edge3D, bool>>;

// Builds an edge with the two-argument constructor, which the edge tests show gives an ordinary
// edge, not a hole separator.
ZV_Edge3D E(XYZ a, XYZ b)
{
    return ZV_Edge3D(ZV_Vertex3D(a.x, a.y, a.z), ZV_Vertex3D(b.x, b.y, b.z));
}

// Builds a face from its loops: the first loop is the outer contour and each later loop is a hole.
// The directed-edge ring closes every loop by wrapping index (k+1) % size back to its first point,
// puts a hole separator before each hole, and sets every direction flag to false. The vertex loops
// stay open. For the floor square with its hole the ring has 4 + 1 + 3 = 8 entries, with the
// separator at index 4. The normal is stored as given, not computed from the points.
ZV_Polygon3D_with_Openings Face(const std::vector<std::vector<XYZ>>& loops, XYZ normal)
{
    Ring ring;
    std::vector<std::vector<ZV_Vertex3D>> vertexLoops;
    for (std::size_t i = 0; i < loops.size(); ++i) {
        if (i > 0) {
            ring.emplace_back(ZV_Edge3D::GetHoleSeparator(), false);
        }
        for (std::size_t k = 0; k < loops[i].size(); ++k) {
            ring.emplace_back(E(loops[i][k], loops[i][(k + 1) % loops[i].size()]), false);
        }
        vertexLoops.push_back(MakeLoop(loops[i]));
    }
    return ZV_Polygon3D_with_Openings(ring, vertexLoops, ZV_Vector3D(normal.x, normal.y, normal.z));
}

// Entry i is 0.1·i + 1/3, so all twelve entries differ and a matrix that was reset or reordered
// would fail the bytewise comparisons below.
API_Tranmat SomeMatrix()
{
    API_Tranmat m;
    for (int i = 0; i < 12; ++i) {
        m.tmx[i] = 0.1 * i + 1.0 / 3.0;
    }
    return m;
}

// A 2 × 2 square on z = 0, the outer contour of the holed floor face.
const std::vector<XYZ> kFloorSquare = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
// A triangular hole inside kFloorSquare; its third point (1,1,0) is what GetAllVertices()[1][2]
// picks out.
const std::vector<XYZ> kFloorHole = {{0.5, 0.5, 0}, {1, 0.5, 0}, {1, 1, 0}};
// Used for two faces with opposite normals, so the in-plane queries must tell them apart by normal
// alone.
const std::vector<XYZ> kSecondFloorFace = {{3, 0, 0}, {4, 0, 0}, {4, 1, 0}};
const std::vector<XYZ> kWallFace = {{0, 0, 0}, {2, 0, 0}, {2, 0, 1}, {0, 0, 1}};

// A body with faces on the plane z = 0 facing up (one with a hole), one on the
// same plane facing down, and one in the plane y = 0.
ZV_Body3D SampleBody()
{
    // The square's corners serve as the vertex list, so vertex 1 is (2,0,0) and vertex 2 is
    // (2,2,0).
    const std::vector<ZV_Vertex3D> vertices = MakeLoop(kFloorSquare);
    const std::vector<ZV_Edge3D> edges = {E({0, 0, 0}, {2, 0, 0}), E({2, 0, 0}, {2, 2, 0})};
    // The tests rely on this order: face 0 is the holed floor, 1 the wall, 2 the downward triangle
    // and 3 the upward one.
    const std::vector<ZV_Polygon3D_with_Openings> polygons = {
        Face({kFloorSquare, kFloorHole}, {0, 0, 1}),
        Face({kWallFace}, {0, -1, 0}),
        Face({kSecondFloorFace}, {0, 0, -1}),
        Face({kSecondFloorFace}, {0, 0, 1}),
    };
    // This list is separate from the faces' own normals; the transform tests follow its third
    // entry (1,0,0).
    const std::vector<ZV_Vector3D> normals = {ZV_Vector3D(0, 0, 1), ZV_Vector3D(0, -1, 0), ZV_Vector3D(1, 0, 0)};
    return ZV_Body3D(vertices, edges, polygons, normals, SomeMatrix());
}

ZV_Body3D EmptyBody()
{
    return ZV_Body3D({}, {}, {}, {}, SomeMatrix());
}

// The point (5,5,0) lies in no face, so faces are expected to be selected by the plane as a whole,
// not by containing this point.
const ZV_Plane kFloorUp(ZV_Vector3D(0, 0, 1), ZV_Vertex3D(5, 5, 0));
const ZV_Plane kFloorDown(ZV_Vector3D(0, 0, -1), ZV_Vertex3D(0, 0, 0));

// Names an operation for SCOPED_TRACE and applies it through ZV_I3DTransformable, so the same
// lambda acts on a body, vertex, edge or polygon.
struct BodyOperation {
    std::string name;
    std::function<void(ZV_I3DTransformable&)> apply;
};

const BodyOperation kOperations[] = {
    {"Transform", [](ZV_I3DTransformable& t) { t.Transform(TranslationMatrix(1, 2, 3)); }},
    {"Move", [](ZV_I3DTransformable& t) { t.Move(1, 0, 0); }},
    {"RotateX", [](ZV_I3DTransformable& t) { t.RotateX(0.5); }},
    {"RotateY", [](ZV_I3DTransformable& t) { t.RotateY(0.5); }},
    {"RotateZ", [](ZV_I3DTransformable& t) { t.RotateZ(0.5); }},
    {"Project", [](ZV_I3DTransformable& t) { t.Project({1, 0, 0}, {0, 0, 1}, {1, 1, 1}); }},
};

TEST(Body, MatrixStaysBitIdenticalThroughEveryTransform)
{
    ZV_Body3D body = SampleBody();
    const API_Tranmat before = body.GetTranMat();
    for (const auto& op : kOperations) {
        SCOPED_TRACE(op.name);
        // The operations pile up on one body, so the matrix must survive the whole sequence, not
        // just each step taken from a fresh start.
        op.apply(body);
        // memcmp compares bytes, so even a change that compares equal as doubles, such as 0.0
        // becoming -0.0, fails.
        EXPECT_EQ(std::memcmp(&before, &body.GetTranMat(), sizeof before), 0);
    }
}

TEST(Body, EmptyBodyStaysEmpty)
{
    for (const auto& op : kOperations) {
        SCOPED_TRACE(op.name);
        // A fresh empty body for each operation keeps one operation's result from hiding
        // another's.
        ZV_Body3D body = EmptyBody();
        op.apply(body);
        EXPECT_TRUE(body.GetVertices().empty());
        EXPECT_TRUE(body.GetEdges().empty());
        EXPECT_TRUE(body.GetPolygons().empty());
        EXPECT_TRUE(body.GetNormals().empty());
        EXPECT_TRUE(body.GetContourPolygonVertices(kFloorUp).empty());
        EXPECT_TRUE(body.GetPolygonInPlane(kFloorUp).empty());
    }
}

TEST(Body, EveryListFollowsTheOperation)
{
    for (const auto& op : kOperations) {
        SCOPED_TRACE(op.name);
        ZV_Body3D body = SampleBody();
        // The copies are taken before the operation. Applying the same operation to each copy
        // gives the reference, and tolerance 0 demands that the body produce bit-equal results.
        ZV_Vertex3D vertex = body.GetVertices()[2];
        ZV_Edge3D edge = body.GetEdges()[1];
        ZV_Polygon3D_with_Openings polygon = body.GetPolygons()[0];
        op.apply(body);
        op.apply(vertex);
        op.apply(edge);
        op.apply(polygon);
        EXPECT_TRUE(IsAt(body.GetVertices()[2], {vertex.x, vertex.y, vertex.z}, 0));
        EXPECT_TRUE(IsAt(body.GetEdges()[1].endPoint, {edge.endPoint.x, edge.endPoint.y, edge.endPoint.z}, 0));
        // This is the third vertex of the hole loop (loop index 1), so the check reaches past the
        // outer contour into the openings.
        const ZV_Vertex3D& holeVertex = polygon.GetAllVertices()[1][2];
        EXPECT_TRUE(IsAt(body.GetPolygons()[0].GetAllVertices()[1][2], {holeVertex.x, holeVertex.y, holeVertex.z}, 0));
    }
}

TEST(Body, NormalsTurnButDoNotMove)
{
    ZV_Body3D body = SampleBody();
    // Move must leave the normals exactly as they were, since a direction has no position.
    body.Move(5, 5, 5);
    EXPECT_TRUE(IsAt(body.GetNormals()[2], {1, 0, 0}, 0));
    body.RotateZ(kPi / 2);
    // A quarter turn about z takes (1,0,0) to (0,1,0); kTol absorbs the rounding in cos(π/2).
    EXPECT_TRUE(IsAt(body.GetNormals()[2], {0, 1, 0}));
    // Projecting onto the frame with axes x and y is expected to turn every normal, whatever its
    // direction, into exactly (0,0,1).
    body.Project({1, 0, 0}, {0, 1, 0}, {0, 0, 0});
    for (const auto& n : body.GetNormals()) {
        EXPECT_TRUE(IsAt(n, {0, 0, 1}, 0));
    }
}

TEST(Body, InPlaneQueriesTakeOnlyFacesFacingThePlaneWay)
{
    const ZV_Body3D body = SampleBody();

    // Faces 0 and 3 face up on z = 0. The wall and face 2 are left out, and the result keeps
    // polygon order.
    const auto up = body.GetPolygonInPlane(kFloorUp);
    ASSERT_EQ(up.size(), 2u);
    EXPECT_TRUE(IsAt(up[0].GetAllVertices()[0][1], {2, 0, 0}));
    EXPECT_TRUE(IsAt(up[1].GetAllVertices()[0][0], {3, 0, 0}));

    // There is one entry per matching face, each a list of loops closed by repeating the first
    // vertex: the square has 5 vertices and the hole has 4.
    const auto contours = body.GetContourPolygonVertices(kFloorUp);
    ASSERT_EQ(contours.size(), 2u);
    ASSERT_EQ(contours[0].size(), 2u);  // contour and hole, each closed
    EXPECT_TRUE(LoopIs(contours[0][0], {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}}));
    EXPECT_TRUE(LoopIs(contours[0][1], {{0.5, 0.5, 0}, {1, 0.5, 0}, {1, 1, 0}, {0.5, 0.5, 0}}));
    ASSERT_EQ(contours[1].size(), 1u);

    const auto down = body.GetPolygonInPlane(kFloorDown);
    // Only face 2 carries the downward normal.
    ASSERT_EQ(down.size(), 1u);
    EXPECT_TRUE(IsAt(down[0].GetNormal(), {0, 0, -1}, 0));
    EXPECT_EQ(body.GetContourPolygonVertices(kFloorDown).size(), 1u);

    // This plane is parallel to kFloorUp and faces the same way but lies one unit higher, so no
    // face lies in it.
    const ZV_Plane elsewhere(ZV_Vector3D(0, 0, 1), ZV_Vertex3D(0, 0, 1));
    EXPECT_TRUE(body.GetPolygonInPlane(elsewhere).empty());
}

TEST(Body, CopiesAreIndependent)
{
    const ZV_Body3D original = SampleBody();
    ZV_Body3D copy = original;
    // The copy is moved and turned, while the original must stay exactly as built, so the copy
    // must not share anything the transforms write.
    copy.Move(100, 0, 0);
    copy.RotateZ(1);
    EXPECT_TRUE(IsAt(original.GetVertices()[1], {2, 0, 0}, 0));
    EXPECT_TRUE(IsAt(original.GetPolygons()[0].GetAllVertices()[0][1], {2, 0, 0}, 0));
    EXPECT_TRUE(IsAt(original.GetNormals()[2], {1, 0, 0}, 0));

    ZV_Body3D assigned = EmptyBody();
    // Assigning over an empty body must bring over all four faces.
    assigned = original;
    EXPECT_EQ(assigned.GetPolygons().size(), 4u);
}

TEST(Body2D, FlatViewDropsEveryZ)
{
    const ZV_Body3D body = SampleBody();
    // Each z is expected to be exactly zero, not merely small.
    const ZV_Body2D flat(body);
    for (const auto& v : flat.GetVertices()) {
        EXPECT_EQ(v.z, 0.0);
    }
    // The wall face (in y = 0) collapses onto its x-y trace.
    EXPECT_TRUE(IsAt(flat.GetPolygons()[1].GetAllVertices()[0][2], {2, 0, 0}, 0));
    // Flattening gives the wall face the normal (0,0,1), not a projection of its own normal
    // (0,-1,0).
    EXPECT_TRUE(IsAt(flat.GetPolygons()[1].GetNormal(), {0, 0, 1}, 0));
    // Index 4 of face 0's ring is the hole separator placed by Face; the flag survives flattening.
    EXPECT_TRUE(flat.GetPolygons()[0].GetDirectedEdges()[4].first.IsSeparator());
    EXPECT_EQ(std::memcmp(&flat.GetTranMat(), &body.GetTranMat(), sizeof(API_Tranmat)), 0);
}

TEST(Body2D, FlatNormalsAreNotRenormalised)
{
    const ZV_Body3D body({}, {}, {}, {ZV_Vector3D(0, 0, 1), ZV_Vector3D(0.6, 0, 0.8)}, SomeMatrix());
    const ZV_Body2D flat(body);
    // Only z is dropped: (0,0,1) becomes the zero vector and (0.6,0,0.8) keeps length 0.6, so
    // callers cannot assume unit normals.
    EXPECT_TRUE(IsAt(flat.GetNormals()[0], {0, 0, 0}, 0));
    EXPECT_TRUE(IsAt(flat.GetNormals()[1], {0.6, 0, 0}, 0));
}

TEST(Body2D, Rotate2DTurnsEveryListAndExtendRaisesIt)
{
    const std::vector<ZV_Vertex2D> vertices = {ZV_Vertex2D(1, 0)};
    const std::vector<ZV_Edge2D> edges = {ZV_Edge2D(ZV_Vertex2D(1, 0), ZV_Vertex2D(2, 0))};
    const std::vector<std::pair<ZV_Edge2D, bool>> ring = {
        {ZV_Edge2D(ZV_Vertex2D(1, 0), ZV_Vertex2D(2, 0)), false},
        {ZV_Edge2D(ZV_Vertex2D(2, 0), ZV_Vertex2D(1, 1)), false},
    };
    const std::vector<ZV_Polygon2D_with_Openings> polygons = {
        ZV_Polygon2D_with_Openings(ring, {{ZV_Vertex2D(1, 0), ZV_Vertex2D(2, 0), ZV_Vertex2D(1, 1)}})};
    const std::vector<ZV_Vector2D> normals = {ZV_Vector2D(1, 0)};
    ZV_Body2D body(vertices, edges, polygons, normals, SomeMatrix());

    // A quarter turn about the origin maps (x,y) to (-y,x): (1,0) goes to (0,1), (2,0) to (0,2)
    // and (1,1) to (-1,1).
    body.Rotate2D({0, 0}, kPi / 2);
    EXPECT_TRUE(IsAt(body.GetVertices()[0], {0, 1, 0}));
    EXPECT_TRUE(IsAt(body.GetEdges()[0].endPoint, {0, 2, 0}));
    EXPECT_TRUE(IsAt(body.GetPolygons()[0].GetAllVertices()[0][2], {-1, 1, 0}));
    // The directed-edge ring turns too: edge 1 started at (2,0) and now starts at (0,2).
    EXPECT_TRUE(IsAt(body.GetPolygons()[0].GetDirectedEdges()[1].first.startPoint, {0, 2, 0}));
    EXPECT_TRUE(IsAt(body.GetNormals()[0], {0, 1, 0}));

    // Extend maps (x,y) to origin + x·axisX + y·axisY. Here (0,1) gives (0,5,0) + (0,0,1) =
    // (0,5,1), and (-1,1) gives (-1,5,1).
    const ZV_Body3D raised = body.Extend({1, 0, 0}, {0, 0, 1}, {0, 5, 0});
    EXPECT_TRUE(IsAt(raised.GetVertices()[0], {0, 5, 1}));
    EXPECT_TRUE(IsAt(raised.GetEdges()[0].endPoint, {0, 5, 2}));
    EXPECT_TRUE(IsAt(raised.GetPolygons()[0].GetAllVertices()[0][2], {-1, 5, 1}));
    // The polygon normal is axisX × axisY = (1,0,0) × (0,0,1) = (0,-1,0).
    EXPECT_TRUE(IsAt(raised.GetPolygons()[0].GetNormal(), {0, -1, 0}));
    // The loose normal (0,1) becomes 0·axisX + 1·axisY = (0,0,1); as a direction it gets no origin
    // added.
    EXPECT_TRUE(IsAt(raised.GetNormals()[0], {0, 0, 1}));
    EXPECT_EQ(std::memcmp(&raised.GetTranMat(), &body.GetTranMat(), sizeof(API_Tranmat)), 0);
    // Extend leaves the flat body as it was.
    EXPECT_TRUE(IsAt(body.GetVertices()[0], {0, 1, 0}));
}

}  // namespace
