// Straight edges: ZV_Edge3D and its x-y view ZV_Edge2D. A hole separator is an
// edge that stands between two loops of a polygon's directed edge ring; its
// points carry no meaning and every transform leaves it untouched.
#pragma once

#include "APIdefs_Base.h"
#include "geometry/3d/I3DTransformable.h"
#include "geometry/3d/Vector.h"
#include "geometry/3d/Vertex.h"

class ZV_Edge3D : public ZV_I3DTransformable {
public:
    ZV_Vertex3D startPoint;
    ZV_Vertex3D endPoint;
    bool holeSeparator;

    ZV_Edge3D(const ZV_Vertex3D& start, const ZV_Vertex3D& end, bool separator = false);
    ZV_Edge3D(const ZV_Edge3D& other) = default;
    ZV_Edge3D& operator=(const ZV_Edge3D& other);
    ~ZV_Edge3D() override = default;

    // End point minus start point.
    ZV_Vector3D GetDirection() const;
    bool IsSeparator() const;
    // Where the edge starts when walked in the given direction: endPoint when
    // reversed, startPoint otherwise.
    const ZV_Vertex3D& GetDirectedStartPoint(bool reversed) const;
    // The edge from (0, 0, 0) to (0, 0, 0) flagged as a separator.
    static ZV_Edge3D GetHoleSeparator();

    // For an ordinary edge: the same operation on startPoint, then on endPoint.
    // For a separator: nothing.
    void Transform(const linalg::mat<double, 4, 4>& m) override;
    void Move(double dx, double dy, double dz) override;
    // Move, then Transform by `turn` = RotationZMatrix(angle), point by point.
    void MoveThenTurnZ(double dx, double dy, double dz, const linalg::mat<double, 4, 4>& turn);
    void RotateX(double angle) override;
    void RotateY(double angle) override;
    void RotateZ(double angle) override;
    void Project(const API_Coord3D& axisX, const API_Coord3D& axisY, const API_Coord3D& origin) override;
};

// An edge in the x-y plane (both points have z = 0).
class ZV_Edge2D : public ZV_Edge3D {
public:
    // The view of a 3D edge: z dropped, the separator flag kept.
    explicit ZV_Edge2D(const ZV_Edge3D& edge);
    ZV_Edge2D(const ZV_Vertex2D& start, const ZV_Vertex2D& end, bool separator = false);
    ZV_Edge2D(const ZV_Edge2D& other) = default;
    ZV_Edge2D& operator=(const ZV_Edge2D& other) = default;
    ~ZV_Edge2D() override = default;

    // Turns both points counter-clockwise about the centre; z of both becomes 0.
    // A separator keeps its points at the origin.
    void Rotate2D(const API_Coord& centre, double angle);
    // Both points extended into the plane frame, the separator flag kept; a
    // separator extends to a separator (points at the origin).
    ZV_Edge3D Extend(const API_Coord3D& axisX, const API_Coord3D& axisY, const API_Coord3D& origin) const;
};
