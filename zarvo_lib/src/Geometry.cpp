/*
 * Implements the header's vector, angle, distance, rotation, arc and sector helpers on the host's
 * coordinate records. Overloads for API_Coord, API_Coord3D and Geometry::Point2 forward to shared
 * private helpers, so a fix in one helper reaches every overload that uses it. PointOnSegmentImpl
 * relies on the public EqCoord and PointDistance, so changing their tolerances changes the segment
 * test too. No function keeps state between calls.
 */
#include "Geometry.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr double Pi = 3.14159265358979323846;

// Coincidence of coordinates: 1e-4 on x and y, 1e-6 on z.
constexpr double CoordEps = 1e-4;
constexpr double CoordEpsZ = 1e-6;

// The cosine truncated toward zero to six decimals; NaN stays NaN.
double TruncateCosine(double cosine)
{
    // Scaling by a million and casting to a 32-bit integer cuts the value toward zero. For
    // example, 0.9999996 becomes 999999.6, then 999999, then 0.999999; -0.9999996 becomes
    // -0.999999.
    const double scaled = cosine * 1000000.0;
    // The cast is only defined for values inside the int32 range; a NaN fails this comparison too,
    // so it is returned unscaled back to the caller.
    if (!(std::fabs(scaled) < 2147483647.0)) {
        // Only non-finite or wildly out-of-range cosines; the angle test rejects them.
        return scaled;
    }
    return static_cast<double>(static_cast<std::int32_t>(scaled)) / 1000000.0;
}

double AngleFromCosine(double dot, double lenA, double lenB)
{
    // A near-zero length gives no direction, and dividing by it would blow up the cosine.
    if (lenA < 1e-5 || lenB < 1e-5) {
        return 0.0;
    }
    const double cosine = TruncateCosine(dot / (lenA * lenB));
    // NaN, or a truncated cosine outside [-1, 1] (e.g. 1.000001), gives 0 rather than reaching
    // acos, which would return NaN.
    if (!(std::fabs(cosine) <= 1.0)) {
        return 0.0;
    }
    return std::acos(cosine);
}

template <class C>
bool PointOnSegmentImpl(const C& a, const C& b, const C& p)
{
    // The end-point test comes first, so a point within the EqCoord tolerance of an end counts
    // even when its detour exceeds 1e-6.
    if (EqCoord(&a, &p) || EqCoord(&b, &p)) {
        return true;
    }
    // The detour is zero only on the segment and grows off it. With a = (0, 0), b = (2, 0) and p =
    // (1, 0.01), the two legs total about 2.0001, a detour of about 1e-4, so the point is
    // rejected.
    const double detour = PointDistance(a, p) + PointDistance(p, b) - PointDistance(a, b);
    return std::fabs(detour) <= 1e-6;
}

API_Coord RotateAbout(double cx, double cy, double px, double py, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double dx = px - cx;
    const double dy = py - cy;
    // Rotates the offset (dx, dy) by the standard 2D matrix and adds the centre back.
    return {cx + dx * c - dy * s, cy + dx * s + dy * c};
}

double CrossZ(double ax, double ay, double bx, double by, double cx, double cy)
{
    // This is the z component of (b - a) x (c - a): twice the signed area of the triangle,
    // positive when c lies left of a -> b.
    return (cy - ay) * (bx - ax) - (cx - ax) * (by - ay);
}

}  // namespace

// --- comparisons ---------------------------------------------------------------

bool IsNear(const API_Coord& a, const API_Coord& b, double tol)
{
    // The comparison is strict, so a tolerance of 0 never matches.
    return tol > std::fabs(a.x - b.x) && tol > std::fabs(a.y - b.y);
}

bool IsNear(const API_Coord3D& a, const API_Coord3D& b, double tol)
{
    return tol > std::fabs(a.x - b.x) && tol > std::fabs(a.y - b.y) && tol > std::fabs(a.z - b.z);
}

bool EqCoord(const API_Coord* a, const API_Coord* b)
{
    return std::fabs(a->x - b->x) <= CoordEps && std::fabs(a->y - b->y) <= CoordEps;
}

bool EqCoord(const API_Coord3D* a, const API_Coord3D* b)
{
    return std::fabs(a->x - b->x) <= CoordEps && std::fabs(a->y - b->y) <= CoordEps &&
           std::fabs(a->z - b->z) <= CoordEpsZ;
}

bool IsOneLine(const API_Coord& a, const API_Coord& b, const API_Coord& c, double tol)
{
    // The tolerance scales with side length. With a = (0, 0), b = (10, 0) and c = (5, 0.001), the
    // cross product is 0.01, so a tolerance of 0.005 rejects c although it is only 0.001 off the
    // line.
    return tol > std::fabs(CrossZ(a.x, a.y, b.x, b.y, c.x, c.y));
}

bool IsOneLine(const Geometry::Point2<double>& a, const Geometry::Point2<double>& b,
               const Geometry::Point2<double>& c, double tol)
{
    return tol > std::fabs(CrossZ(a.x, a.y, b.x, b.y, c.x, c.y));
}

bool ParallelVectors(const API_Coord3D& a, const API_Coord3D& b)
{
    // The cross product grows with both lengths, so long vectors need a smaller angle to pass.
    const API_Coord3D c = CrossProd(a, b);
    return std::fabs(c.x) <= 1e-6 && std::fabs(c.y) <= 1e-6 && std::fabs(c.z) <= 1e-6;
}

bool PointOnSegment(const API_Coord& a, const API_Coord& b, const API_Coord& p)
{
    return PointOnSegmentImpl(a, b, p);
}

bool PointOnSegment(const API_Coord3D& a, const API_Coord3D& b, const API_Coord3D& p)
{
    return PointOnSegmentImpl(a, b, p);
}

// --- vector arithmetic ---------------------------------------------------------

API_Coord AddVector(const API_Coord& a, const API_Coord& b)
{
    return {a.x + b.x, a.y + b.y};
}

API_Coord3D AddVector(const API_Coord3D& a, const API_Coord3D& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

API_Coord SubVector(const API_Coord& a, const API_Coord& b)
{
    // Reversed operand order: the result is b - a, not a - b.
    return {b.x - a.x, b.y - a.y};
}

API_Coord3D SubVector(const API_Coord3D& a, const API_Coord3D& b)
{
    return {b.x - a.x, b.y - a.y, b.z - a.z};
}

API_Coord MulVector(const API_Coord& v, double s)
{
    return {v.x * s, v.y * s};
}

API_Coord3D MulVector(const API_Coord3D& v, double s)
{
    return {v.x * s, v.y * s, v.z * s};
}

double VectLength(const API_Coord& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

double VectLength(const API_Coord3D& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

API_Coord UnitVector(const API_Coord& v)
{
    const double len = VectLength(v);
    // Only an exact zero length is caught; a tiny vector is still divided and may give large
    // rounding error.
    return len == 0.0 ? API_Coord{0.0, 0.0} : API_Coord{v.x / len, v.y / len};
}

API_Coord3D UnitVector(const API_Coord3D& v)
{
    const double len = VectLength(v);
    return len == 0.0 ? API_Coord3D{0.0, 0.0, 0.0} : API_Coord3D{v.x / len, v.y / len, v.z / len};
}

double MultiScal(const API_Coord& a, const API_Coord& b)
{
    return a.x * b.x + a.y * b.y;
}

double MultiScal(const API_Coord3D& a, const API_Coord3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

API_Coord3D MultiVect(const API_Coord3D& a, const API_Coord3D& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

API_Coord3D CrossProd(const API_Coord3D& a, const API_Coord3D& b)
{
    return MultiVect(a, b);
}

// --- angles and distances ------------------------------------------------------

double VectAngle(const API_Coord& a, const API_Coord& b)
{
    return AngleFromCosine(MultiScal(a, b), VectLength(a), VectLength(b));
}

double VectAngle(const API_Coord3D& a, const API_Coord3D& b)
{
    return AngleFromCosine(MultiScal(a, b), VectLength(a), VectLength(b));
}

double ComputeFiPtr(const API_Coord& a, const API_Coord& b, bool keepSign)
{
    // d is b - a, so the angle is the direction from a towards b.
    const API_Coord d = SubVector(a, b);
    if (std::fabs(d.x) < 1e-5 && std::fabs(d.y) < 1e-5) {
        return 0.0;
    }
    double angle = std::atan2(d.y, d.x);
    // atan2 returns -pi for a negative x with y = -0.0; folding it to pi keeps the signed range
    // (-pi, pi].
    if (angle == -Pi) {
        angle = Pi;  // a negative zero y; the range ends at +pi
    }
    if (angle < 0.0 && !keepSign) {
        // A negative angle moves into (pi, 2*pi); for example, -pi/2 becomes 3*pi/2.
        angle += 2.0 * Pi;
    }
    return angle;
}

void NormalizeRad0To2PI(double& angle)
{
    // Subtracts 2*pi times floor(angle / 2*pi). For example, 7 gives floor(1.114) = 1 and 7 -
    // 6.283 = 0.717, while -1 gives floor(-0.159) = -1 and -1 + 6.283 = 5.283.
    angle = angle + std::floor(angle * 0.15915494309189535) * -6.283185307179586;
}

double PointDistance(const API_Coord& a, const API_Coord& b)
{
    return PointDistance(a.x, a.y, b.x, b.y);
}

double PointDistance(const Geometry::Point2<double>& a, const Geometry::Point2<double>& b)
{
    return PointDistance(a.x, a.y, b.x, b.y);
}

double PointDistance(double x1, double y1, double x2, double y2)
{
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

double PointDistance(const API_Coord3D& a, const API_Coord3D& b)
{
    return PointDistance(a.x, a.y, a.z, b.x, b.y, b.z);
}

double PointDistance(double x1, double y1, double z1, double x2, double y2, double z2)
{
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1) + (z2 - z1) * (z2 - z1));
}

double PointDistFromLine(double x1, double y1, double x2, double y2, double x, double y)
{
    return std::fabs(PointDistFromLine2(x1, y1, x2, y2, x, y));
}

double PointDistFromLine2(double x1, double y1, double x2, double y2, double x, double y)
{
    const double lineLength = PointDistance(x1, y1, x2, y2);
    // An exact zero length is tested; nearly equal points still divide by a tiny length.
    if (lineLength == 0.0) {
        // Two equal points give no line and no side; measure from the point itself.
        return PointDistance(x1, y1, x, y);
    }
    // The numerator is the negated cross product (P2 - P1) x (p - P1). For the line (0, 0) -> (1,
    // 0) and the point (0, 1) it is -1, so a point on the left comes out negative.
    return (x2 * y1 + x * (y2 - y1) - y * (x2 - x1) - y2 * x1) / lineLength;
}

// --- rotations -----------------------------------------------------------------

API_Coord RotatePoint(const API_Coord& p, double angle)
{
    return RotateAbout(0.0, 0.0, p.x, p.y, angle);
}

API_Coord RotatePoint(const API_Coord& p, const API_Coord& centre, double angle)
{
    return RotateAbout(centre.x, centre.y, p.x, p.y, angle);
}

// Only the parameter order differs from the centre overload above; the result is the same.
API_Coord RotatePoint(double cx, double cy, double angle, const API_Coord& p)
{
    return RotateAbout(cx, cy, p.x, p.y, angle);
}

Geometry::Point2<double> RotatePoint(const Geometry::Point2<double>& p, double angle)
{
    const API_Coord r = RotateAbout(0.0, 0.0, p.x, p.y, angle);
    return {r.x, r.y};
}

Geometry::Point2<double> RotatePoint(const Geometry::Point2<double>& p, const API_Coord& centre, double angle)
{
    const API_Coord r = RotateAbout(centre.x, centre.y, p.x, p.y, angle);
    return {r.x, r.y};
}

API_Coord3D RotateVector_X(const API_Coord3D& v, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // A positive angle turns +y toward +z: (0, 1, 0) at pi/2 gives (0, 0, 1).
    return {v.x, v.y * c - v.z * s, v.y * s + v.z * c};
}

API_Coord3D RotateVector_Y(const API_Coord3D& v, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // A positive angle turns +x toward +z: (1, 0, 0) at pi/2 gives (0, 0, 1).
    return {v.x * c - v.z * s, v.y, v.x * s + v.z * c};
}

API_Coord3D RotateVector_Z(const API_Coord3D& v, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // A positive angle turns +x toward +y: (1, 0, 0) at pi/2 gives (0, 1, 0).
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// --- arcs and sectors ----------------------------------------------------------

bool ArcGetOrigo(const API_Coord* p1, const API_Coord* p2, double angle, API_Coord* centre)
{
    // A near-zero angle means a straight chord, which has no finite centre.
    if (std::fabs(angle) < 1e-5) {
        *centre = {0.0, 0.0};
        return false;
    }
    const API_Coord m = {(p1->x + p2->x) * 0.5, (p1->y + p2->y) * 0.5};
    // Near a half turn the centre is the chord's midpoint; tan(angle/2) would otherwise approach
    // infinity.
    if (std::fabs(std::fabs(angle) - Pi) < 1e-4) {
        *centre = m;
        return true;
    }
    // The centre is the midpoint plus the left perpendicular of the half chord, scaled by
    // cot(angle/2). With p1 = (0, 0), p2 = (2, 0) and angle pi/2, m = (1, 0), k = 1 and h = (1,
    // 0), giving (1, 1). A negative angle makes k negative and puts the centre on the right.
    const double k = 1.0 / std::tan(angle * 0.5);
    const API_Coord h = {m.x - p1->x, m.y - p1->y};
    *centre = {m.x - h.y * k, m.y + h.x * k};
    return true;
}

bool GetArcOrigo(const API_Coord* p1, const API_Coord* p2, double angle, API_Coord* centre)
{
    if (std::fabs(angle) < 1e-5) {
        *centre = {0.0, 0.0};
        return false;
    }
    if (std::fabs(std::fabs(angle) - Pi) < 1e-5) {
        *centre = {(p1->x + p2->x) * 0.5, (p1->y + p2->y) * 0.5};
        return true;
    }
    const double k = 1.0 / std::tan(angle * 0.5);
    *centre = {((p1->x + p2->x) + k * -(p2->y - p1->y)) * 0.5, ((p1->y + p2->y) + k * (p2->x - p1->x)) * 0.5};
    return true;
}

API_Coord ProjectPointOntoSector(const API_Coord& p, const API_Sector& s)
{
    // Within 1e-4 of vertical, the foot keeps p.y and takes x from c1, which avoids an infinite
    // slope.
    if (std::fabs(s.c2.x - s.c1.x) < 1e-4) {
        return {s.c1.x, p.y};
    }
    if (std::fabs(s.c2.y - s.c1.y) < 1e-4) {
        // Within 1e-4 of horizontal, the foot keeps p.x and takes y from c2.
        return {p.x, s.c2.y};
    }
    const double m = (s.c2.y - s.c1.y) / (s.c2.x - s.c1.x);
    const double b0 = s.c1.y - s.c1.x * m;
    const double q = 1.0 + m * m;
    // The foot of the perpendicular on y = m*x + b0. For s from (0, 0) to (1, 1) and p = (2, 0): m
    // = 1, b0 = 0 and q = 2, giving (1, 1).
    return {(m * p.y + p.x - m * b0) / q, (m * m * p.y + m * p.x + b0) / q};
}

API_Sector GetMinimalProjectedSector(const API_Sector& s, const API_Sector& t)
{
    const double length = PointDistance(s.c1, s.c2);
    API_Sector result = s;
    const API_Coord q1 = ProjectPointOntoSector(t.c1, s);
    // The test is the distance from the opposite end, not whether the point lies on the segment.
    // For s from (0, 0) to (10, 0), a projection at (3, 0) or (15, 0) replaces c1, while one at
    // (-2, 0) does not.
    if (length > PointDistance(s.c2, q1)) {
        result.c1 = q1;
    }
    const API_Coord q2 = ProjectPointOntoSector(t.c2, s);
    // Measured from the original s.c1, not from the possibly moved result.c1.
    if (length > PointDistance(s.c1, q2)) {
        result.c2 = q2;
    }
    return result;
}

API_Sector SwapEnds(const API_Sector& s)
{
    return {s.c2, s.c1};
}
