/*
 * A plane's normal and point are stored as given and read back by reference; assignment copies
 * both, and CreateMorphFromThis touches nothing in the project.
 */
#include "geometry/3d/Plane.h"

ZV_Plane::ZV_Plane(const ZV_Vector3D& normalIn, const ZV_Vertex3D& pointIn) : normal(normalIn), point(pointIn) {}

ZV_Plane& ZV_Plane::operator=(const ZV_Plane& other)
{
    if (this != &other) {
        normal = other.normal;
        point = other.point;
    }
    return *this;
}

const ZV_Vector3D& ZV_Plane::GetNormal() const
{
    return normal;
}

const ZV_Vertex3D& ZV_Plane::GetPoint() const
{
    return point;
}

API_Guid ZV_Plane::CreateMorphFromThis()
{
    return APINULLGuid;
}
