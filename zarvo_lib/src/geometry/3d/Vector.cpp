/*
 * Implements vectors on top of the vertex type. A vector is stored as a vertex's coordinates. Each
 * transform, projection or 2D rotation is applied to the tip and to the origin point, and only the
 * difference is kept, so anything that shifts both points equally cancels. Lengths at or below
 * ZeroLength count as having no direction: normalising them gives the zero vector, and direction
 * tests return false.
 */
#include "geometry/3d/Vector.h"

#include <cmath>

namespace {

// Tolerance of the unit-length and direction tests.
constexpr double UnitTolerance = 0.001;
// A vector no longer than this has no direction.
constexpr double ZeroLength = 1e-12;

}  // namespace

ZV_Vector3D::ZV_Vector3D(double xIn, double yIn, double zIn) : ZV_Vertex3D(xIn, yIn, zIn) {}

// The vector from the first point to the second: (1, 1, 1) to (4, 5, 1) gives (3, 4, 0), of length
// 5.
ZV_Vector3D::ZV_Vector3D(double x1, double y1, double z1, double x2, double y2, double z2)
    : ZV_Vertex3D(x2 - x1, y2 - y1, z2 - z1)
{
}

ZV_Vector3D& ZV_Vector3D::operator=(const ZV_Vector3D& other)
{
    ZV_Vertex3D::operator=(other);
    return *this;
}

double ZV_Vector3D::Length() const
{
    return std::sqrt(x * x + y * y + z * z);
}

ZV_Vector3D ZV_Vector3D::UnitFromThis() const
{
    const double len = Length();
    if (len <= ZeroLength) {
        return ZV_Vector3D(0.0, 0.0, 0.0);
    }
    return ZV_Vector3D(x / len, y / len, z / len);
}

ZV_Vector3D& ZV_Vector3D::toUnit()
{
    const double len = Length();
    if (len <= ZeroLength) {
        SetCoords(0.0, 0.0, 0.0);
        return *this;
    }
    // Normalises in place by putting a 1/len scale on the diagonal and passing it through
    // Transform.
    const double inv = 1.0 / len;
    linalg::mat<double, 4, 4> scale;
    scale(0, 0) = inv;
    scale(1, 1) = inv;
    scale(2, 2) = inv;
    scale(3, 3) = 1.0;
    Transform(scale);
    return *this;
}

bool ZV_Vector3D::isUnit() const
{
    return std::fabs(Length() - 1.0) <= UnitTolerance;
}

bool ZV_Vector3D::isInTheSameDirection(ZV_Vector3D a, ZV_Vector3D b)
{
    // The arguments are copies, so normalising them here leaves the caller's vectors as they were;
    // e.g. (2, 0, 0) and (0.5, 0, 0) both become (1, 0, 0) and match.
    if (a.Length() <= ZeroLength || b.Length() <= ZeroLength) {
        return false;
    }
    if (!a.isUnit()) {
        a.toUnit();
    }
    if (!b.isUnit()) {
        b.toUnit();
    }
    return std::fabs(a.x - b.x) <= UnitTolerance && std::fabs(a.y - b.y) <= UnitTolerance &&
           std::fabs(a.z - b.z) <= UnitTolerance;
}

double ZV_Vector3D::angle(const ZV_Vertex3D& a, const ZV_Vertex3D& b)
{
    // Returns the dot product, not an angle: (1, 2, 3) and (4, 5, 6) give 32.
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

ZV_Vector3D ZV_Vector3D::cross(const ZV_Vertex3D& a, const ZV_Vertex3D& b)
{
    return ZV_Vector3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

void ZV_Vector3D::Transform(const linalg::mat<double, 4, 4>& m)
{
    ZV_Vertex3D tip(x, y, z);
    ZV_Vertex3D base(0.0, 0.0, 0.0);
    tip.Transform(m);
    base.Transform(m);
    // Example: a pure translation by (5, 0, 0) sends the tip (1, 0, 0) to (6, 0, 0) and the origin
    // to (5, 0, 0), leaving (1, 0, 0).
    SetCoords(tip.x - base.x, tip.y - base.y, tip.z - base.z);
}

// A vector has no position, so moving it changes nothing.
void ZV_Vector3D::Move(double, double, double) {}

void ZV_Vector3D::Project(const API_Coord3D& axisX, const API_Coord3D& axisY, const API_Coord3D& origin)
{
    ZV_Vertex3D tip(x, y, z);
    ZV_Vertex3D base(0.0, 0.0, 0.0);
    tip.Project(axisX, axisY, origin);
    base.Project(axisX, axisY, origin);
    SetCoords(tip.x - base.x, tip.y - base.y, tip.z - base.z);
}

ZV_Vector2D::ZV_Vector2D(double xIn, double yIn) : ZV_Vector3D(xIn, yIn, 0.0) {}

void ZV_Vector2D::Rotate2D(const API_Coord& centre, double angle)
{
    ZV_Vertex2D tip(x, y);
    ZV_Vertex2D base(0.0, 0.0);
    tip.Rotate2D(centre, angle);
    base.Rotate2D(centre, angle);
    // z is kept as it was, since the rotation acts only in the x-y plane.
    SetCoords(tip.x - base.x, tip.y - base.y, z);
}

ZV_Vector3D ZV_Vector2D::Extend(const API_Coord3D& axisX, const API_Coord3D& axisY, const API_Coord3D& origin) const
{
    const ZV_Vertex3D tip = ZV_Vertex2D(x, y).Extend(axisX, axisY, origin);
    const ZV_Vertex3D base = ZV_Vertex2D(0.0, 0.0).Extend(axisX, axisY, origin);
    return ZV_Vector3D(tip.x - base.x, tip.y - base.y, tip.z - base.z);
}
