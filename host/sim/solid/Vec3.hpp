// Small vector helpers on API_Coord3D for the solid operations.
#pragma once

#include "APIdefs_Base.h"

#include <cmath>

namespace sim::solid {

inline API_Coord3D Add(const API_Coord3D& a, const API_Coord3D& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline API_Coord3D Sub(const API_Coord3D& a, const API_Coord3D& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline API_Coord3D Scale(const API_Coord3D& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline double Dot(const API_Coord3D& a, const API_Coord3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline API_Coord3D Cross(const API_Coord3D& a, const API_Coord3D& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double Norm(const API_Coord3D& a) { return std::sqrt(Dot(a, a)); }
// The zero vector stays zero.
inline API_Coord3D Unit(const API_Coord3D& a)
{
    const double n = Norm(a);
    return n > 0 ? Scale(a, 1 / n) : API_Coord3D{0, 0, 0};
}
inline double Coord(const API_Coord3D& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }
inline void SetCoord(API_Coord3D& p, int axis, double v) { (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v; }

// Two axes spanning the plane of a unit normal, (e1, e2, normal) right-handed:
// counter-clockwise in (e1, e2) is counter-clockwise seen from the normal's tip.
struct PlaneFrame {
    explicit PlaneFrame(const API_Coord3D& normal)
    {
        const API_Coord3D seed = std::fabs(normal.x) < 0.9 ? API_Coord3D{1, 0, 0} : API_Coord3D{0, 1, 0};
        e1 = Unit(Cross(seed, normal));
        e2 = Cross(normal, e1);
    }
    double U(const API_Coord3D& p) const { return Dot(p, e1); }
    double V(const API_Coord3D& p) const { return Dot(p, e2); }
    API_Coord3D e1;
    API_Coord3D e2;
};

}  // namespace sim::solid
