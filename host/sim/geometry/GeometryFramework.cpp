#include "GeometryFramework.hpp"

#include <cmath>

namespace Geometry {

namespace {

constexpr double Pi = 3.14159265358979323846;

// Zero in the framework's sense: both components within 1e-12 of 0 and the
// squared length within 1e-24.
bool IsZeroVector(const Vector2<double>& v)
{
    return std::fabs(v.x) <= 1e-12 && std::fabs(v.y) <= 1e-12 && v.GetLengthSqr() <= 1e-24;
}

// The normal scaled to unit length, with d scaled alike; false for a zero or
// non-finite normal.
bool Normalized(const PlaneEq& in, PlaneEq& out)
{
    const double len = std::sqrt(in.a * in.a + in.b * in.b + in.c * in.c);
    if (!(len > 0.0) || !std::isfinite(len)) {
        return false;
    }
    out = {in.a / len, in.b / len, in.c / len, in.d / len};
    return true;
}

}  // namespace

double ArcTan(double y, double x)
{
    if (x == 0.0 && y == 0.0) {
        return 0.0;
    }
    const double angle = std::atan2(y, x);
    // atan2 gives -pi for a negative zero y; the framework's range ends at +pi.
    return angle == -Pi ? Pi : angle;
}

bool IsColinear(const Vector2<double>& a, const Vector2<double>& b)
{
    if (IsZeroVector(a) || IsZeroVector(b)) {
        return true;
    }
    return std::fabs(Cross(a.GetNormalized(), b.GetNormalized())) <= 1e-5;
}

bool ArePlanesEqual(const PlaneEq& p1, const PlaneEq& p2, double eps)
{
    PlaneEq n1{};
    PlaneEq n2{};
    if (!Normalized(p1, n1) || !Normalized(p2, n2)) {
        return false;
    }
    return std::fabs(n1.a - n2.a) <= eps && std::fabs(n1.b - n2.b) <= eps && std::fabs(n1.c - n2.c) <= eps &&
           std::fabs(n1.d - n2.d) <= eps;
}

bool IsPlaneCoord3D(const API_Coord3D& point, const PlaneEq& plane)
{
    PlaneEq n{};
    if (!Normalized(plane, n)) {
        return false;
    }
    return std::fabs(n.a * point.x + n.b * point.y + n.c * point.z + n.d) <= 1e-5;
}

}  // namespace Geometry
