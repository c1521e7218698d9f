// Directions of the geometry family: ZV_Vector3D and its x-y view ZV_Vector2D.
// A vector is a vertex that ignores translation: every transform is the
// transform of the point (x, y, z) minus the transform of the origin.
#pragma once

#include "APIdefs_Base.h"
#include "geometry/3d/Vertex.h"

class ZV_Vector3D : public ZV_Vertex3D {
public:
    ZV_Vector3D(double xIn, double yIn, double zIn);
    // The vector from the first point to the second.
    ZV_Vector3D(double x1, double y1, double z1, double x2, double y2, double z2);
    ZV_Vector3D(const ZV_Vector3D& other) = default;
    ZV_Vector3D& operator=(const ZV_Vector3D& other);
    ~ZV_Vector3D() override = default;

    double Length() const;
    // Unit vectors; a vector no longer than 1e-12 has no direction and gives
    // the zero vector.
    ZV_Vector3D UnitFromThis() const;
    ZV_Vector3D& toUnit();
    // True when the length is within 0.001 of 1.
    bool isUnit() const;

    // True when the unit vectors of a and b agree within 0.001 per component
    // (a vector whose length is already within 0.001 of 1 is taken as it is).
    // False when either vector is no longer than 1e-12.
    static bool isInTheSameDirection(ZV_Vector3D a, ZV_Vector3D b);
    // The scalar product a . b: neither normalised nor turned into an angle.
    static double angle(const ZV_Vertex3D& a, const ZV_Vertex3D& b);
    static ZV_Vector3D cross(const ZV_Vertex3D& a, const ZV_Vertex3D& b);

    void Transform(const linalg::mat<double, 4, 4>& m) override;
    // A direction does not move.
    void Move(double dx, double dy, double dz) override;
    void Project(const API_Coord3D& axisX, const API_Coord3D& axisY, const API_Coord3D& origin) override;
    // RotateX, RotateY and RotateZ are the vertex ones, which go through the
    // vector's Transform and so turn the direction only.
};

// A direction in the x-y plane (z is 0 in every use).
class ZV_Vector2D : public ZV_Vector3D {
public:
    ZV_Vector2D(double xIn, double yIn);
    ZV_Vector2D(const ZV_Vector2D& other) = default;
    ZV_Vector2D& operator=(const ZV_Vector2D& other) = default;
    ~ZV_Vector2D() override = default;

    // Turns the direction counter-clockwise by the angle; the centre cancels out.
    void Rotate2D(const API_Coord& centre, double angle);
    // x*axisX + y*axisY: the origin cancels out.
    ZV_Vector3D Extend(const API_Coord3D& axisX, const API_Coord3D& axisY, const API_Coord3D& origin) const;
};
