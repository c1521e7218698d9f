// The interface of the geometry value classes: six in-place transforms.
// Lengths in metres; angles in radians, counter-clockwise when looking from the
// positive end of the axis towards the origin (right-handed).
#pragma once

#include "APIdefs_Base.h"
#include "geometry/3d/linalg.h"

class ZV_I3DTransformable {
public:
    // Applies the 4x4 matrix (points in homogeneous form, w carried, never divided by).
    virtual void Transform(const linalg::mat<double, 4, 4>& m) = 0;
    virtual void Move(double dx, double dy, double dz) = 0;
    // Rotations about the axes through the origin.
    virtual void RotateX(double angle) = 0;
    virtual void RotateY(double angle) = 0;
    virtual void RotateZ(double angle) = 0;
    // Replaces every point by its coordinates in the plane frame given by two
    // axis vectors (not parallel; used unnormalised) and an origin.
    virtual void Project(const API_Coord3D& axisX, const API_Coord3D& axisY, const API_Coord3D& origin) = 0;
    virtual ~ZV_I3DTransformable() = default;

protected:
    ZV_I3DTransformable() = default;
    ZV_I3DTransformable(const ZV_I3DTransformable&) = default;
    ZV_I3DTransformable& operator=(const ZV_I3DTransformable&) = default;
};
