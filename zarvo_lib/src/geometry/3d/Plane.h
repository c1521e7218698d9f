// A plane given by a normal (of any length; not normalised) and a point of it.
#pragma once

#include "APIdefs_Base.h"
#include "geometry/3d/Vector.h"
#include "geometry/3d/Vertex.h"

class ZV_Plane {
public:
    ZV_Plane(const ZV_Vector3D& normalIn, const ZV_Vertex3D& pointIn);
    ZV_Plane(const ZV_Plane& other) = default;
    ZV_Plane& operator=(const ZV_Plane& other);

    const ZV_Vector3D& GetNormal() const;
    const ZV_Vertex3D& GetPoint() const;
    // Creates nothing in the project; returns the null GUID.
    API_Guid CreateMorphFromThis();

private:
    ZV_Vector3D normal;
    ZV_Vertex3D point;
};
