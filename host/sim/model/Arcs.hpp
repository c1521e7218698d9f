// Arcs in plan as the modeller draws them: a slab's arc edges and a curved
// wall's reference line, from p to q turning by a signed angle (radians,
// counter-clockwise positive).
#pragma once

#include "APIdefs_Base.h"

#include <vector>

namespace sim::model {

// Arc segments: one per this many radians at most.
constexpr double kArcStep = 3.14159265358979323846 / 18;

// False for an arc the modeller takes as straight: p and q one point, an
// angle that is not finite, below 1e-9 or a full turn and more.
bool IsArc(API_Coord p, API_Coord q, double angle);
// The centre of the arc's circle; only for an arc (IsArc).
API_Coord ArcCentre(API_Coord p, API_Coord q, double angle);
// The points strictly between p and q, one chord per kArcStep at most;
// nothing for what is not an arc.
void ArcPoints(API_Coord p, API_Coord q, double angle, std::vector<API_Coord>& out);
// The smallest box around the arc (or the segment, for what is not an arc).
void ArcBox(API_Coord p, API_Coord q, double angle, API_Coord& low, API_Coord& high);

}  // namespace sim::model
