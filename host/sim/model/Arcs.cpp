/*
 * Plane geometry for arcs given by two end points and a signed turning angle: telling an arc from
 * a straight segment, finding its centre, splitting it into points and bounding it. ArcPoints and
 * ArcBox both test IsArc before calling ArcCentre, which needs a real arc.
 */
#include "Arcs.hpp"

#include "Plan.hpp"

#include <algorithm>
#include <cmath>

namespace sim::model {
namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

bool IsArc(API_Coord p, API_Coord q, double angle)
{
    const double c = Length(Sub(q, p));
    // A zero or non-finite chord counts as straight. So does an angle that is not finite, nearly
    // zero, or a full turn or more.
    return c > 0 && std::isfinite(c) && std::isfinite(angle) && std::fabs(angle) >= 1e-9 &&
           std::fabs(angle) < 2 * kPi;
}

API_Coord ArcCentre(API_Coord p, API_Coord q, double angle)
{
    const API_Coord chord = Sub(q, p);
    // d is the distance from the chord's midpoint to the centre. For a chord of 2 and a quarter
    // turn, d = 1/tan(π/4) = 1. A half turn gives d near 0, so the centre is the midpoint. A
    // negative angle gives a negative d, putting the centre on the other side.
    const double d = (Length(chord) / 2) / std::tan(angle / 2);
    return Add(Scale(Add(p, q), 0.5), Scale(Left(chord), d / Length(chord)));
}

void ArcPoints(API_Coord p, API_Coord q, double angle, std::vector<API_Coord>& out)
{
    if (!IsArc(p, q, angle))
        return;
    const API_Coord centre = ArcCentre(p, q, angle);
    // A quarter turn gives about 9 steps and 8 points. Every arc gets at least 2 steps, so at
    // least its midpoint.
    const int steps = std::max(2, int(std::ceil(std::fabs(angle) / kArcStep)));
    const API_Coord r = Sub(p, centre);
    for (int i = 1; i < steps; ++i) {
        const double t = angle * i / steps;
        // Rotates p about the centre by t, the i-th fraction of the turn. The loop stops short of
        // steps, so q is not repeated.
        out.push_back(Add(centre, {r.x * std::cos(t) - r.y * std::sin(t), r.x * std::sin(t) + r.y * std::cos(t)}));
    }
}

void ArcBox(API_Coord p, API_Coord q, double angle, API_Coord& low, API_Coord& high)
{
    low = {std::min(p.x, q.x), std::min(p.y, q.y)};
    high = {std::max(p.x, q.x), std::max(p.y, q.y)};
    if (!IsArc(p, q, angle))
        return;
    // The circle's points due east, north, west and south that the arc passes.
    const API_Coord centre = ArcCentre(p, q, angle);
    const double radius = Length(Sub(p, centre));
    const double start = std::atan2(p.y - centre.y, p.x - centre.x);
    for (int k = 0; k < 4; ++k) {
        const double towards = k * kPi / 2;
        // How far the arc turns from p to reach that direction, in its own sense.
        double turn = angle > 0 ? towards - start : start - towards;
        // fmod and the correction bring the turn into [0, 2π). A direction just behind p therefore
        // counts as almost a full turn away and is skipped.
        turn = std::fmod(turn, 2 * kPi);
        if (turn < 0)
            turn += 2 * kPi;
        if (turn > std::fabs(angle))
            continue;
        const API_Coord at = Add(centre, {radius * std::cos(towards), radius * std::sin(towards)});
        low = {std::min(low.x, at.x), std::min(low.y, at.y)};
        high = {std::max(high.x, at.x), std::max(high.y, at.y)};
    }
}

}  // namespace sim::model
