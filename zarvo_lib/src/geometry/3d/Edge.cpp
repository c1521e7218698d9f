/*
 * Edges hold copies of two vertices and a separator flag. Every operation is passed to the two
 * points in turn, and separators are skipped so they stay at the origin. ZV_Edge2D keeps the same
 * fields, built from x and y only, and converts back to 3D through Extend.
 */
#include "geometry/3d/Edge.h"

#include "geometry/3d/TransformationMatrices.h"

ZV_Edge3D::ZV_Edge3D(const ZV_Vertex3D& start, const ZV_Vertex3D& end, bool separator)
    : startPoint(start), endPoint(end), holeSeparator(separator)
{
}

ZV_Edge3D& ZV_Edge3D::operator=(const ZV_Edge3D& other)
{
    // All three fields are copied, the separator flag included, so an assigned edge takes its
    // separator status from its source.
    if (this != &other) {
        startPoint = other.startPoint;
        endPoint = other.endPoint;
        holeSeparator = other.holeSeparator;
    }
    return *this;
}

ZV_Vector3D ZV_Edge3D::GetDirection() const
{
    return ZV_Vector3D(startPoint.x, startPoint.y, startPoint.z, endPoint.x, endPoint.y, endPoint.z);
}

bool ZV_Edge3D::IsSeparator() const
{
    return holeSeparator;
}

const ZV_Vertex3D& ZV_Edge3D::GetDirectedStartPoint(bool reversed) const
{
    // The 3D reader uses this where a negative edge reference walks the edge backwards; the loop
    // then collects the end point.
    return reversed ? endPoint : startPoint;
}

ZV_Edge3D ZV_Edge3D::GetHoleSeparator()
{
    return ZV_Edge3D(ZV_Vertex3D(0.0, 0.0, 0.0), ZV_Vertex3D(0.0, 0.0, 0.0), true);
}

void ZV_Edge3D::Transform(const linalg::mat<double, 4, 4>& m)
{
    // Skipping keeps a separator at the origin, where GetHoleSeparator put it.
    if (holeSeparator) {
        return;
    }
    startPoint.Transform(m);
    endPoint.Transform(m);
}

void ZV_Edge3D::Move(double dx, double dy, double dz)
{
    if (holeSeparator) {
        return;
    }
    startPoint.Move(dx, dy, dz);
    endPoint.Move(dx, dy, dz);
}

void ZV_Edge3D::MoveThenTurnZ(double dx, double dy, double dz, const linalg::mat<double, 4, 4>& turn)
{
    if (holeSeparator) {
        return;
    }
    startPoint.MoveThenTurnZ(dx, dy, dz, turn);
    endPoint.MoveThenTurnZ(dx, dy, dz, turn);
}

// A rotation is the transform by its matrix, built once here rather than for
// every point (which would take a sine and a cosine each time).
void ZV_Edge3D::RotateX(double angle)
{
    // The qualified call binds statically to this class's Transform, so a separator is skipped
    // here too.
    ZV_Edge3D::Transform(RotationXMatrix(angle));
}

void ZV_Edge3D::RotateY(double angle)
{
    ZV_Edge3D::Transform(RotationYMatrix(angle));
}

void ZV_Edge3D::RotateZ(double angle)
{
    ZV_Edge3D::Transform(RotationZMatrix(angle));
}

void ZV_Edge3D::Project(const API_Coord3D& axisX, const API_Coord3D& axisY, const API_Coord3D& origin)
{
    if (holeSeparator) {
        return;
    }
    startPoint.Project(axisX, axisY, origin);
    endPoint.Project(axisX, axisY, origin);
}

ZV_Edge2D::ZV_Edge2D(const ZV_Edge3D& edge)
    : ZV_Edge3D(ZV_Vertex2D(edge.startPoint.x, edge.startPoint.y), ZV_Vertex2D(edge.endPoint.x, edge.endPoint.y),
                edge.holeSeparator)
{
}

ZV_Edge2D::ZV_Edge2D(const ZV_Vertex2D& start, const ZV_Vertex2D& end, bool separator)
    : ZV_Edge3D(ZV_Vertex2D(start.x, start.y), ZV_Vertex2D(end.x, end.y), separator)
{
}

void ZV_Edge2D::Rotate2D(const API_Coord& centre, double angle)
{
    if (holeSeparator) {
        return;
    }
    // Fresh 2D vertices drop z before turning; assigning them back replaces both 3D points.
    ZV_Vertex2D start(startPoint.x, startPoint.y);
    ZV_Vertex2D end(endPoint.x, endPoint.y);
    start.Rotate2D(centre, angle);
    end.Rotate2D(centre, angle);
    startPoint = start;
    endPoint = end;
}

ZV_Edge3D ZV_Edge2D::Extend(const API_Coord3D& axisX, const API_Coord3D& axisY, const API_Coord3D& origin) const
{
    if (holeSeparator) {
        // A new separator is returned instead of extending the points, so the result sits at the
        // origin whatever the frame.
        return GetHoleSeparator();
    }
    return ZV_Edge3D(ZV_Vertex2D(startPoint.x, startPoint.y).Extend(axisX, axisY, origin),
                     ZV_Vertex2D(endPoint.x, endPoint.y).Extend(axisX, axisY, origin), holeSeparator);
}
