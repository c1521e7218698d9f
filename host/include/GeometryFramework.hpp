// The host's Geometry framework: 2D points and vectors, plane equations and the
// angle, colinearity and plane tests the add-on uses. Lengths in metres, angles
// in radians (counter-clockwise positive).
#pragma once

#include "APIdefs_Base.h"

#include <cmath>

namespace Geometry {

template <typename T>
class Vector2;

// A 2D point; x and y are public, as the add-on reads them directly.
template <typename T>
class Point2 {
public:
    T x;
    T y;

    constexpr Point2() : x(0), y(0) {}
    constexpr Point2(T xIn, T yIn) : x(xIn), y(yIn) {}

    constexpr T GetX() const { return x; }
    constexpr T GetY() const { return y; }
    void SetX(T value) { x = value; }
    void SetY(T value) { y = value; }
    void Set(T xIn, T yIn)
    {
        x = xIn;
        y = yIn;
    }

    constexpr bool operator==(const Point2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Point2& o) const { return !(*this == o); }

    constexpr Point2 operator+(const Vector2<T>& v) const { return Point2(x + v.x, y + v.y); }
    constexpr Point2 operator-(const Vector2<T>& v) const { return Point2(x - v.x, y - v.y); }
    // The vector from o to this point.
    constexpr Vector2<T> operator-(const Point2& o) const { return Vector2<T>(x - o.x, y - o.y); }
};

// A 2D direction or displacement.
template <typename T>
class Vector2 {
public:
    T x;
    T y;

    constexpr Vector2() : x(0), y(0) {}
    constexpr Vector2(T xIn, T yIn) : x(xIn), y(yIn) {}

    constexpr T GetX() const { return x; }
    constexpr T GetY() const { return y; }
    void SetX(T value) { x = value; }
    void SetY(T value) { y = value; }
    void Set(T xIn, T yIn)
    {
        x = xIn;
        y = yIn;
    }

    constexpr T GetLengthSqr() const { return x * x + y * y; }
    T GetLength() const { return std::sqrt(GetLengthSqr()); }
    // The unit vector; the zero vector stays zero.
    Vector2 GetNormalized() const
    {
        const T len = GetLength();
        return len == T(0) ? Vector2() : Vector2(x / len, y / len);
    }

    constexpr bool operator==(const Vector2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vector2& o) const { return !(*this == o); }
    constexpr Vector2 operator+(const Vector2& o) const { return Vector2(x + o.x, y + o.y); }
    constexpr Vector2 operator-(const Vector2& o) const { return Vector2(x - o.x, y - o.y); }
    constexpr Vector2 operator-() const { return Vector2(-x, -y); }
    constexpr Vector2 operator*(T s) const { return Vector2(x * s, y * s); }
    constexpr Vector2 operator/(T s) const { return Vector2(x / s, y / s); }
};

template <typename T>
constexpr Vector2<T> operator*(T s, const Vector2<T>& v)
{
    return v * s;
}

// Scalar product and the z component of the cross product.
template <typename T>
constexpr T Dot(const Vector2<T>& a, const Vector2<T>& b)
{
    return a.x * b.x + a.y * b.y;
}

template <typename T>
constexpr T Cross(const Vector2<T>& a, const Vector2<T>& b)
{
    return a.x * b.y - a.y * b.x;
}

// The vector turned a quarter turn clockwise: (x, y) -> (y, -x).
template <typename T>
constexpr Vector2<T> Rot90CW(const Vector2<T>& v)
{
    return Vector2<T>(v.y, -v.x);
}

// The vector turned a quarter turn counter-clockwise: (x, y) -> (-y, x).
template <typename T>
constexpr Vector2<T> Rot90CCW(const Vector2<T>& v)
{
    return Vector2<T>(-v.y, v.x);
}

// The plane a*x + b*y + c*z + d = 0; (a, b, c) is its normal, of any length.
struct PlaneEq {
    double a;
    double b;
    double c;
    double d;
};

struct SignedAngle {
    // The host's angle tolerance, radians.
    static constexpr double eps = 1e-10;
};

// The direction angle of the vector (x, y), in (-pi, pi]; 0 for the zero vector.
double ArcTan(double y, double x);

// True when the vectors are parallel (pointing the same or the opposite way):
// either of them counts as zero (both components within 1e-12 of 0 and squared
// length within 1e-24), or the cross product of their unit vectors is at most
// 1e-5 in absolute value.
bool IsColinear(const Vector2<double>& a, const Vector2<double>& b);

// True when both equations describe the same oriented plane within eps: after
// each equation is divided by the length of its normal, all four values agree
// within eps (so equations whose normals point opposite ways differ). An
// equation with a zero or non-finite normal describes no plane and equals nothing.
bool ArePlanesEqual(const PlaneEq& p1, const PlaneEq& p2, double eps);

// True when the point lies on the plane: its distance from the plane, measured
// with the normal scaled to unit length, is at most 1e-5. False for a zero normal.
bool IsPlaneCoord3D(const API_Coord3D& point, const PlaneEq& plane);

}  // namespace Geometry
