// Edges, hole separators and planes.
#include "geometry/GeometryMatchers.h"

#include "geometry/3d/Edge.h"
#include "geometry/3d/Plane.h"
#include "geometry/3d/TransformationMatrices.h"
#include "sim/Journal.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace geomtest;

// Has the same shape as the body tests' table: a name for SCOPED_TRACE and a lambda taking
// ZV_I3DTransformable.
struct EdgeOperation {
    std::string name;
    std::function<void(ZV_I3DTransformable&)> apply;
};

const EdgeOperation kOperations[] = {
    {"Transform", [](ZV_I3DTransformable& t) { t.Transform(TranslationMatrix(1, 2, 3)); }},
    {"Move", [](ZV_I3DTransformable& t) { t.Move(1, 0, 0); }},
    {"RotateX", [](ZV_I3DTransformable& t) { t.RotateX(1.0); }},
    {"RotateY", [](ZV_I3DTransformable& t) { t.RotateY(1.0); }},
    {"RotateZ", [](ZV_I3DTransformable& t) { t.RotateZ(1.0); }},
    {"Project", [](ZV_I3DTransformable& t) { t.Project({0, 1, 0}, {0, 0, 1}, {5, 5, 5}); }},
};

TEST(Edge, SeparatorIsUntouchedByEveryTransform)
{
    for (const auto& op : kOperations) {
        SCOPED_TRACE(op.name);
        ZV_Edge3D separator = ZV_Edge3D::GetHoleSeparator();
        // The separator must come through every operation still flagged, with both points exactly
        // at the origin.
        op.apply(separator);
        EXPECT_TRUE(separator.IsSeparator());
        EXPECT_TRUE(IsAt(separator.startPoint, {0, 0, 0}, 0));
        EXPECT_TRUE(IsAt(separator.endPoint, {0, 0, 0}, 0));
    }
}

TEST(Edge, OrdinaryEdgeAppliesTheOperationToBothPoints)
{
    for (const auto& op : kOperations) {
        SCOPED_TRACE(op.name);
        ZV_Edge3D edge(ZV_Vertex3D(1, 2, 3), ZV_Vertex3D(-4, 5, 0.5));
        ZV_Vertex3D start(1, 2, 3);
        ZV_Vertex3D end(-4, 5, 0.5);
        // The expected points come from applying the same operation to standalone vertices;
        // tolerance 0 requires the edge to do exactly that arithmetic.
        op.apply(edge);
        op.apply(start);
        op.apply(end);
        EXPECT_TRUE(IsAt(edge.startPoint, {start.x, start.y, start.z}, 0));
        EXPECT_TRUE(IsAt(edge.endPoint, {end.x, end.y, end.z}, 0));
        EXPECT_FALSE(edge.IsSeparator());
    }
}

TEST(Edge, MoveShiftsAnOrdinaryEdge)
{
    ZV_Edge3D edge(ZV_Vertex3D(0, 0, 0), ZV_Vertex3D(1, 0, 0));
    // Shifting (0,0,0)-(1,0,0) by one in x gives (1,0,0)-(2,0,0).
    edge.Move(1, 0, 0);
    EXPECT_TRUE(IsAt(edge.startPoint, {1, 0, 0}));
    EXPECT_TRUE(IsAt(edge.endPoint, {2, 0, 0}));
}

TEST(Edge, DirectedStartPointFollowsTheWalkingDirection)
{
    const ZV_Edge3D edge(ZV_Vertex3D(1, 1, 1), ZV_Vertex3D(4, 5, 1));
    // The check compares addresses: true (walking reversed) returns a reference to endPoint
    // itself, and false returns one to startPoint.
    EXPECT_EQ(&edge.GetDirectedStartPoint(true), &edge.endPoint);
    EXPECT_EQ(&edge.GetDirectedStartPoint(false), &edge.startPoint);
    // The direction is end minus start: (4−1, 5−1, 1−1) = (3,4,0).
    EXPECT_TRUE(IsAt(edge.GetDirection(), {3, 4, 0}));
}

TEST(Edge, OnlyFlaggedEdgesAreSeparators)
{
    EXPECT_TRUE(ZV_Edge3D::GetHoleSeparator().IsSeparator());
    EXPECT_FALSE(ZV_Edge3D(ZV_Vertex3D(0, 0, 0), ZV_Vertex3D(1, 0, 0)).IsSeparator());
    // The flag, not the points, makes a separator: the third constructor argument sets it.
    EXPECT_TRUE(ZV_Edge3D(ZV_Vertex3D(0, 0, 0), ZV_Vertex3D(0, 0, 0), true).IsSeparator());
}

TEST(Edge, AssignmentCopiesPointsAndFlag)
{
    ZV_Edge3D edge(ZV_Vertex3D(1, 2, 3), ZV_Vertex3D(4, 5, 6));
    // Assignment must take over the flag as well as the points.
    edge = ZV_Edge3D::GetHoleSeparator();
    EXPECT_TRUE(edge.IsSeparator());
    EXPECT_TRUE(IsAt(edge.endPoint, {0, 0, 0}, 0));
}

TEST(Edge2D, DropsZAndKeepsTheFlag)
{
    // Flattening sets z to 0 and keeps x and y.
    const ZV_Edge2D flat(ZV_Edge3D(ZV_Vertex3D(1, 2, 3), ZV_Vertex3D(4, 5, 6)));
    EXPECT_TRUE(IsAt(flat.startPoint, {1, 2, 0}, 0));
    EXPECT_TRUE(IsAt(flat.endPoint, {4, 5, 0}, 0));
    EXPECT_FALSE(flat.IsSeparator());
    EXPECT_TRUE(ZV_Edge2D(ZV_Edge3D::GetHoleSeparator()).IsSeparator());
}

TEST(Edge2D, ExtendPlacesTheEdgeInTheFrame)
{
    const API_Coord3D axisX = {1, 0, 0};
    const API_Coord3D axisY = {0, 0, 1};
    const API_Coord3D origin = {10, 0, 0};
    // Extend maps (x,y) to origin + x·axisX + y·axisY, so (2,3) gives (10,0,0) + (2,0,0) + (0,0,3)
    // = (12,0,3).
    const ZV_Edge3D edge = ZV_Edge2D(ZV_Vertex2D(2, 3), ZV_Vertex2D(4, 3)).Extend(axisX, axisY, origin);
    EXPECT_TRUE(IsAt(edge.startPoint, {12, 0, 3}));
    EXPECT_TRUE(IsAt(edge.endPoint, {14, 0, 3}));
    EXPECT_FALSE(edge.IsSeparator());

    // A separator stays a separator through both flattening and extending.
    const ZV_Edge3D separator = ZV_Edge2D(ZV_Edge3D::GetHoleSeparator()).Extend(axisX, axisY, origin);
    EXPECT_TRUE(separator.IsSeparator());
}

TEST(Edge2D, Rotate2DTurnsBothPointsAndLeavesSeparators)
{
    ZV_Edge2D edge(ZV_Vertex2D(2, 1), ZV_Vertex2D(1, 2));
    // For a quarter turn about (1,1): (2,1) has offset (1,0), which becomes (0,1), giving (1,2);
    // (1,2) has offset (0,1), which becomes (−1,0), giving (0,1).
    edge.Rotate2D({1, 1}, kPi / 2);
    EXPECT_TRUE(IsAt(edge.startPoint, {1, 2, 0}));
    EXPECT_TRUE(IsAt(edge.endPoint, {0, 1, 0}));

    ZV_Edge2D separator(ZV_Edge3D::GetHoleSeparator());
    // The separator keeps its flag and its points at the origin.
    separator.Rotate2D({1, 1}, kPi / 2);
    EXPECT_TRUE(separator.IsSeparator());
    EXPECT_TRUE(IsAt(separator.startPoint, {0, 0, 0}, 0));
}

TEST(Plane, KeepsItsNormalAndPointAsGiven)
{
    ZV_Plane plane(ZV_Vector3D(0, 0, 2), ZV_Vertex3D(1, 2, 3));
    EXPECT_TRUE(IsAt(plane.GetNormal(), {0, 0, 2}, 0));  // not normalised
    EXPECT_TRUE(IsAt(plane.GetPoint(), {1, 2, 3}, 0));

    // Assignment replaces both the normal and the point.
    plane = ZV_Plane(ZV_Vector3D(1, 0, 0), ZV_Vertex3D(4, 5, 6));
    EXPECT_TRUE(IsAt(plane.GetNormal(), {1, 0, 0}, 0));
    EXPECT_TRUE(IsAt(plane.GetPoint(), {4, 5, 6}, 0));
}

TEST(Plane, CreateMorphFromThisCallsNoHostFunction)
{
    // Clearing first keeps journal entries from earlier tests from counting. Afterwards the call
    // must return APINULLGuid and add nothing to the journal.
    sim::Journal::Clear();
    ZV_Plane plane(ZV_Vector3D(0, 0, 1), ZV_Vertex3D(0, 0, 0));
    EXPECT_EQ(plane.CreateMorphFromThis(), APINULLGuid);
    EXPECT_TRUE(sim::Journal::Entries().empty());
}

}  // namespace
