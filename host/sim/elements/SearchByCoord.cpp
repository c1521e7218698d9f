// Finding the element of a type at a floor-plan position.
#include "ElementParts.hpp"

#include "ACAPI_Dispatchers.h"
#include "APIdefs_Errors.h"
#include "sim/Dispatch.hpp"
#include "sim/Journal.hpp"

#include <cmath>

namespace sim::elements {
namespace {

// Objects, lamps and columns must be this close to their point. Walls get the same margin beyond
// half their thickness.
constexpr double positionTolerance = 0.001;  // metres

// Projects p onto the line through a and b, clamps the parameter t into [0, 1], and measures to
// that point. Example: a=(0,0), b=(2,0), p=(3,1) gives t=1.5, clamped to 1, so the distance is
// hypot(1,1)≈1.414. A zero-length segment gives t=0, which is the distance to a.
double DistanceToSegment(const API_Coord& p, const API_Coord& a, const API_Coord& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    t = std::fmax(0.0, std::fmin(1.0, t));
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Even-odd rule over every ring, so holes are outside.
bool InsidePolygon(const StoredPolygon& polygon, const API_Coord& p)
{
    // Ring k runs from pends[k-1]+1 to pends[k]. Because each ring repeats its first point at its
    // end, the edge from i to i+1 also covers the closing edge. Rings whose end lies past the
    // coords are skipped by the loop condition.
    bool inside = false;
    for (std::size_t ring = 1; ring < polygon.pends.size(); ++ring) {
        const std::size_t first = std::size_t(polygon.pends[ring - 1]) + 1;
        const std::size_t last = std::size_t(polygon.pends[ring]);
        for (std::size_t i = first; i < last && last < polygon.coords.size(); ++i) {
            const API_Coord& a = polygon.coords[i];
            const API_Coord& b = polygon.coords[i + 1];
            // The division runs only when the edge crosses the point's height, so b.y never equals
            // a.y there.
            if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
                inside = !inside;
        }
    }
    return inside;
}

// Example: a wall 0.3 thick matches a point 0.15 from its reference line, since 0.15 ≤ 0.15+0.001.
// Slabs use their polygon, and any other type never matches.
bool IsAt(const StoredElement& e, const API_Coord& p)
{
    const API_Element& r = e.record;
    switch (Elements::TypeOf(r)) {
        case API_ObjectID:
        case API_LampID: return std::hypot(r.object.pos.x - p.x, r.object.pos.y - p.y) <= positionTolerance;
        case API_ColumnID:
            return std::hypot(r.column.origoPos.x - p.x, r.column.origoPos.y - p.y) <= positionTolerance;
        case API_WallID:
            return DistanceToSegment(p, r.wall.begC, r.wall.endC) <= r.wall.thickness / 2 + positionTolerance;
        case API_SlabID: return InsidePolygon(e.polygon, p);
        default: return false;
    }
}

// The searched type moved into a nested field from version 26.
API_ElemTypeID SearchedType(const API_ElemSearchPars& pars)
{
#if PLIVET_HOST_VERSION >= 26
    return pars.type.typeID;
#else
    return pars.typeID;
#endif
}

// Non-finite coordinates are rejected because NaN would fail every comparison. The first live
// element of the type at the position, in AllLive order, wins. APIERR_NOMORE means none matched.
GSErrCode Search(const API_ElemSearchPars* pars, API_Guid* guid)
{
    if (pars == nullptr || guid == nullptr)
        return APIERR_BADPARS;
    if (!std::isfinite(pars->loc.x) || !std::isfinite(pars->loc.y))
        return APIERR_BADPARS;
    const API_ElemTypeID type = SearchedType(*pars);
    for (const API_Guid& candidate : Elements::AllLive()) {
        const StoredElement* e = Elements::Find(candidate);
        if (e != nullptr && Elements::TypeOf(e->record) == type && IsAt(*e, pars->loc)) {
            *guid = candidate;
            return NoError;
        }
    }
    return APIERR_NOMORE;
}

#if PLIVET_HOST_VERSION <= 26
const bool registered = [] {
    RegisterDispatch("ACAPI_Goodies", 'SELM', [](void* p1, void* p2, void*, void*, void*) {
        return Search(static_cast<const API_ElemSearchPars*>(p1), static_cast<API_Guid*>(p2));
    });
    return true;
}();
#endif

}  // namespace
}  // namespace sim::elements

#if PLIVET_HOST_VERSION >= 27
GSErrCode ACAPI_Element_SearchElementByCoord(const API_ElemSearchPars* pars, API_Guid* guid)
{
    if (GSErrCode err = sim::Enter("ACAPI_Element_SearchElementByCoord"))
        return err;
    return sim::elements::Search(pars, guid);
}
#endif
