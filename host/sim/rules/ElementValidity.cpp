// The rules of single values, walls, openings, slab heights and stories.
#include "sim/Validity.hpp"

#include "../model/Arcs.hpp"
#include "../model/Plan.hpp"
#include "APIdefs_Errors.h"

#include <algorithm>
#include <cmath>

namespace sim::Validity {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Every refusal from these rules carries APIERR_BADPARS. An item of -1 means the refusal points to
// no particular element of a list.
Refusal Refuse(const std::string& field, const std::string& why, int item = -1)
{
    return Refusal{APIERR_BADPARS, field, item, why};
}

}  // namespace

Refusal Coordinate(double value, const std::string& field)
{
    // NaN and infinity are refused first, so the range check that follows only ever sees finite
    // values.
    if (!std::isfinite(value))
        return Refuse(field, "not a finite number");
    if (std::fabs(value) > kModelSpace)
        return Refuse(field, "beyond the model space: coordinates, levels and offsets lie within 100000 m of 0");
    return {};
}

Refusal Point(const API_Coord& point, const std::string& field)
{
    if (Refusal r = Coordinate(point.x, field))
        return r;
    return Coordinate(point.y, field);
}

Refusal Length(double value, const std::string& field)
{
    if (!std::isfinite(value))
        return Refuse(field, "not a finite number");
    // Written as a negated range so that a value failing either bound is refused; both bounds are
    // inclusive.
    if (!(value >= kMinLength && value <= kModelSpace))
        return Refuse(field, "a length is from 0.00001 to 100000 m");
    return {};
}

Refusal Wall(const API_WallType& w)
{
    for (const auto& [value, field] : {std::pair(w.begC, "begC"), std::pair(w.endC, "endC")})
        if (Refusal r = Point(value, field))
            return r;
    for (const auto& [value, field] : {std::pair(w.thickness, "thickness"), std::pair(w.height, "height")})
        if (Refusal r = Length(value, field))
            return r;
    for (const auto& [value, field] : {std::pair(w.offset, "offset"), std::pair(w.bottomOffset, "bottomOffset")})
        if (Refusal r = Coordinate(value, field))
            return r;
    // Checked after the endpoints, so the distance is computed only from valid coordinates.
    if (!(model::Length(model::Sub(w.endC, w.begC)) >= kMinLength))
        return Refuse("endC", "a wall's reference line is at least 0.00001 m long");
    for (const auto& [slant, field] : {std::pair(w.slantAlpha, "slantAlpha"), std::pair(w.slantBeta, "slantBeta")}) {
        // For example, slantAlpha of pi/4 on a 3 m wall gives a lean of 3·|cot(pi/4)| = 3 m, which
        // passes; an angle near 0 or pi makes the lean grow without bound.
        if (!(slant > 0 && slant < kPi))
            return Refuse(field, "a slant angle lies between 0 and pi (pi/2: upright)");
        if (!(w.height * std::fabs(std::cos(slant) / std::sin(slant)) <= kModelSpace))
            return Refuse(field, "the slanted side leans beyond the model space across the wall's height");
    }
    // The refusal names arcAngle, although the value tested is w.angle.
    if (!(std::fabs(w.angle) < 2 * kPi))
        return Refuse("arcAngle", "an arc angle is less than a full turn");
    API_Coord low, high;
    // The bounding box of the arc is computed first, and both its corners must lie in the model
    // space.
    model::ArcBox(w.begC, w.endC, w.angle, low, high);
    if (Point(low, "arcAngle") || Point(high, "arcAngle"))
        return Refuse("arcAngle", "the wall's arc leaves the model space");
    return {};
}

Refusal Opening(double position, double width, double height, double sill)
{
    if (Refusal r = Coordinate(position, "position"))
        return r;
    if (Refusal r = Length(width, "width"))
        return r;
    if (Refusal r = Length(height, "height"))
        return r;
    return Coordinate(sill, "sill");
}

Refusal Slab(const API_SlabType& slab, const StoredPolygon& outline)
{
    if (Refusal r = Coordinate(slab.level, "level"))
        return r;
    if (Refusal r = Coordinate(slab.offsetFromTop, "offsetFromTop"))
        return r;
    if (Refusal r = Length(slab.thickness, "thickness"))
        return r;
    return SlabOutline(outline);
}

Refusal Stories(int firstStory, const std::vector<double>& levels)
{
    if (levels.empty())
        return Refuse("levels", "a project has at least one story");
    // Story numbers run from firstStory to firstStory+size-1. For example, firstStory -2 with 5
    // levels ends at story 2. The item is the index of the first level that lies beyond the top
    // number.
    if (firstStory < -kMaxStoryIndex - 1 || firstStory + double(levels.size()) - 1 > kMaxStoryIndex)
        return Refuse("levels", "story numbers go up to " + std::to_string(kMaxStoryIndex),
                      int(std::max(0.0, kMaxStoryIndex - double(firstStory) + 1)));
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (Refusal r = Coordinate(levels[i], "level")) {
            // The index of the bad level is attached to the refusal that Coordinate returned.
            r.item = int(i);
            return r;
        }
        // Equal neighbouring levels pass; only a level lower than the one before it is refused.
        if (i > 0 && levels[i] < levels[i - 1])
            return Refuse("level", "stories go from the lowest up", int(i));
    }
    return {};
}

}  // namespace sim::Validity
