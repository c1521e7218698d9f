// Plan (x-y) arithmetic of the modeller. Kept apart from the add-on's own
// geometry on purpose: the host's models must not share its faults.
#pragma once

#include "APIdefs_Base.h"

#include <cmath>

namespace sim::model {

inline API_Coord Add(API_Coord a, API_Coord b) { return {a.x + b.x, a.y + b.y}; }
inline API_Coord Sub(API_Coord a, API_Coord b) { return {a.x - b.x, a.y - b.y}; }
inline API_Coord Scale(API_Coord a, double s) { return {a.x * s, a.y * s}; }
inline double Dot(API_Coord a, API_Coord b) { return a.x * b.x + a.y * b.y; }
inline double Cross(API_Coord a, API_Coord b) { return a.x * b.y - a.y * b.x; }
inline double Length(API_Coord a) { return std::hypot(a.x, a.y); }
inline API_Coord Left(API_Coord a) { return {-a.y, a.x}; }
inline bool Finite(API_Coord a) { return std::isfinite(a.x) && std::isfinite(a.y); }

// A line through `point` along `dir` (not necessarily unit).
struct Line {
    API_Coord point;
    API_Coord dir;
};

// The crossing of two lines; false when they are parallel.
inline bool Intersect(const Line& a, const Line& b, API_Coord& result)
{
    const double denom = Cross(a.dir, b.dir);
    if (std::fabs(denom) < 1e-12 * Length(a.dir) * Length(b.dir) || denom == 0.0)
        return false;
    const double t = Cross(Sub(b.point, a.point), b.dir) / denom;
    result = Add(a.point, Scale(a.dir, t));
    return true;
}

inline API_Coord3D At(API_Coord p, double z) { return {p.x, p.y, z}; }

}  // namespace sim::model
