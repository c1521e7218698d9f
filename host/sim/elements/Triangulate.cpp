// Triangulation of a memo polygon's outer contour (ear clipping).
#include "ElementParts.hpp"

#include "ACAPI_Dispatchers.h"
#include "APIdefs_Errors.h"
#include "BM.hpp"
#include "sim/Dispatch.hpp"
#include "sim/Journal.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sim::elements {
namespace {

// The z of (a−o)×(b−o) is positive when o→a→b turns left. Example: o=(0,0), a=(1,0), b=(0,1) gives
// 1·1−0·0=1.
double Cross(const API_Coord& o, const API_Coord& a, const API_Coord& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// For a counter-clockwise a, b, c; a point on an edge counts as inside.
bool InTriangle(const API_Coord& p, const API_Coord& a, const API_Coord& b, const API_Coord& c)
{
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Triangles of a simple ring, counter-clockwise; false when no ear is left.
bool EarClip(std::vector<API_Coord> ring, std::vector<API_Coord>& triangles)
{
    // The sum is twice the signed area. When it is negative the ring is clockwise and gets
    // reversed, so every later test can assume counter-clockwise.
    double area = 0;
    for (std::size_t i = 0; i < ring.size(); ++i)
        area += Cross({0, 0}, ring[i], ring[(i + 1) % ring.size()]);
    if (area < 0)
        std::reverse(ring.begin(), ring.end());
    // Each pass removes one vertex, so n vertices give n−2 triangles; a square gives 2.
    while (ring.size() > 3) {
        bool clipped = false;
        for (std::size_t i = 0; i < ring.size() && !clipped; ++i) {
            const API_Coord& a = ring[(i + ring.size() - 1) % ring.size()];
            const API_Coord& b = ring[i];
            const API_Coord& c = ring[(i + 1) % ring.size()];
            // A reflex or collinear tip cannot be an ear.
            if (Cross(a, b, c) <= 0)
                continue;
            bool empty = true;
            for (std::size_t j = 0; j < ring.size() && empty; ++j) {
                const API_Coord& p = ring[j];
                // Corners are skipped by address, so a repeated point stored at another index
                // still blocks the ear.
                if (&p != &a && &p != &b && &p != &c && InTriangle(p, a, b, c))
                    empty = false;
            }
            if (!empty)
                continue;
            triangles.insert(triangles.end(), {a, b, c});
            // Removes b, the ear's tip.
            ring.erase(ring.begin() + long(i));
            clipped = true;
        }
        if (!clipped)
            return false;
    }
    // The last three points must turn strictly left. A collinear remainder fails.
    if (Cross(ring[0], ring[1], ring[2]) <= 0)
        return false;
    triangles.insert(triangles.end(), {ring[0], ring[1], ring[2]});
    return true;
}

// Only the outer contour is used, and holes are ignored. On success the caller receives a new
// handle holding three consecutive coords per triangle.
GSErrCode Triangulate(API_ElementMemo* memo, API_Coord*** coords)
{
    if (memo == nullptr || coords == nullptr)
        return APIERR_BADPARS;
    StoredPolygon polygon;
    if (GSErrCode err = PolygonFromMemo(*memo, polygon))
        return err;
    // Outer contour without its closing repeat.
    std::vector<API_Coord> ring(polygon.coords.begin() + 1, polygon.coords.begin() + polygon.pends[1]);
    // Non-finite corners are rejected before clipping, because NaN would fail every cross-product
    // test.
    for (const API_Coord& c : ring)
        if (!std::isfinite(c.x) || !std::isfinite(c.y))
            return APIERR_BADPOLY;
    std::vector<API_Coord> triangles;
    if (!EarClip(ring, triangles))
        return APIERR_IRREGULARPOLY;
    // The size is in bytes: a square's 2 triangles take 6·sizeof(API_Coord).
    GSHandle h = BMAllocateHandle(Int32(triangles.size() * sizeof(API_Coord)), ALLCLEAR, 0);
    if (h == nullptr)
        return APIERR_MEMFULL;
    std::memcpy(*h, triangles.data(), triangles.size() * sizeof(API_Coord));
    *coords = reinterpret_cast<API_Coord**>(h);
    return NoError;
}

#if PLIVET_HOST_VERSION <= 26
const bool registered = [] {
    RegisterDispatch("ACAPI_Goodies", 'TRIP', [](void* p1, void* p2, void*, void*, void*) {
        return Triangulate(static_cast<API_ElementMemo*>(p1), static_cast<API_Coord***>(p2));
    });
    return true;
}();
#endif

}  // namespace
}  // namespace sim::elements

#if PLIVET_HOST_VERSION >= 27
GSErrCode ACAPI_Polygon_TriangulatePoly(API_ElementMemo* memo, API_Coord*** coords)
{
    if (GSErrCode err = sim::Enter("ACAPI_Polygon_TriangulatePoly"))
        return err;
    return sim::elements::Triangulate(memo, coords);
}
#endif
