// Points of the geometry family: ZV_Vertex3D and its x-y view ZV_Vertex2D.
#pragma once

#include "APIdefs_Base.h"
#include "geometry/3d/I3DTransformable.h"
#include "geometry/3d/linalg.h"

// A point. Invariant: the first three components of `homogeneous` equal x, y, z
// after every operation; code that writes x, y or z directly calls SetCoords
// (or refreshes `homogeneous`) before the next transform, which reads only
// `homogeneous`.
class ZV_Vertex3D : public ZV_I3DTransformable {
public:
    linalg::vec<double, 4> homogeneous;  // (x, y, z, w); w is 1 from construction
    double x;
    double y;
    double z;

    // Both inline: models hold many thousands of points, copied as they are read.
    ZV_Vertex3D(double xIn, double yIn, double zIn) : homogeneous(xIn, yIn, zIn, 1.0), x(xIn), y(yIn), z(zIn) {}
    // Copying takes x, y, z and resets w to 1.
    ZV_Vertex3D(const ZV_Vertex3D& other)
        : ZV_I3DTransformable(other), homogeneous(other.x, other.y, other.z, 1.0), x(other.x), y(other.y), z(other.z)
    {
    }
    ZV_Vertex3D& operator=(const ZV_Vertex3D& other);

    void Transform(const linalg::mat<double, 4, 4>& m) override;
    void Move(double dx, double dy, double dz) override;
    // Move, then Transform: the same result in one pass over a model's points.
    void MoveThenTransform(double dx, double dy, double dz, const linalg::mat<double, 4, 4>& m);
    // The same for `turn` = RotationZMatrix(angle), bit for bit, with the
    // matrix's zero terms left out where they cannot change the result.
    void MoveThenTurnZ(double dx, double dy, double dz, const linalg::mat<double, 4, 4>& turn);
    void RotateX(double angle) override;
    void RotateY(double angle) override;
    void RotateZ(double angle) override;
    // Coordinates in the plane frame: x is the signed distance of the point's
    // foot along axisX, y its unsigned distance from the axisX line (never
    // negative), z is 0. A foot within 1 mm of the origin gives (0, 0, 0).
    // Parallel axes span no plane: the point is measured as it stands. A zero
    // axisX gives no abscissa: the result is (0, distance from origin, 0).
    void Project(const API_Coord3D& axisX, const API_Coord3D& axisY, const API_Coord3D& origin) override;
    ~ZV_Vertex3D() override = default;

    // Writes x, y, z and the first three components of `homogeneous`; w stays.
    void SetCoords(double xIn, double yIn, double zIn);
};

// A point in the x-y plane (z is 0 in every use).
class ZV_Vertex2D : public ZV_Vertex3D {
public:
    ZV_Vertex2D(double xIn, double yIn);
    ZV_Vertex2D(const ZV_Vertex2D& other) = default;
    ZV_Vertex2D& operator=(const ZV_Vertex2D& other) = default;
    ~ZV_Vertex2D() override = default;

    // Turns the point counter-clockwise about the centre; z stays.
    void Rotate2D(const API_Coord& centre, double angle);
    // origin + x*axisX + y*axisY, the axes used unnormalised.
    ZV_Vertex3D Extend(const API_Coord3D& axisX, const API_Coord3D& axisY, const API_Coord3D& origin) const;
};
