/*
 * Builds a slab's body as a prism over its polygon. Rings reads each contour of the stored
 * polygon, segments its arcs and rejects rings that are degenerate or non-finite. SlabBody places
 * the top at the story level plus the slab's level and the bottom one thickness below. It then
 * gives MeshBuilder a side face for every ring edge, plus one top face and one bottom face holding
 * all rings. It returns false, leaving body as it was, whenever an input is unusable.
 */
#include "Bodies.hpp"

#include "Arcs.hpp"
#include "MeshBuilder.hpp"
#include "ModelState.hpp"

#include <algorithm>
#include <cmath>

namespace sim::model {
namespace {

// Shoelace sum: positive for a counter-clockwise ring.
double SignedArea(const std::vector<API_Coord>& ring)
{
    double a = 0;
    for (size_t i = 0; i < ring.size(); ++i)
        a += Cross(ring[i], ring[(i + 1) % ring.size()]);
    return a / 2;
}

// Rings of the stored polygon, open (no closing repeat), arcs segmented.
bool Rings(const StoredPolygon& poly, std::vector<std::vector<API_Coord>>& rings)
{
    // coords is one-based (index 0 unused), and pends[j] is the index of the last coordinate of
    // contour j, which repeats its first.
    const Int32 nCoords = Int32(poly.coords.size()) - 1;
    if (poly.pends.size() < 2 || poly.pends[0] != 0)
        return false;
    for (size_t j = 1; j < poly.pends.size(); ++j) {
        // Example: pends {0, 5} gives one contour of coords 1 to 5. The loop below stops before 5,
        // the closing repeat, so the ring holds four points; last - first < 3 rejects contours of
        // fewer than three distinct points.
        const Int32 first = poly.pends[j - 1] + 1, last = poly.pends[j];
        if (first < 1 || last > nCoords || last - first < 3)
            return false;
        std::vector<API_Coord> ring;
        for (Int32 i = first; i < last; ++i) {
            const API_Coord p = poly.coords[size_t(i)];
            if (!Finite(p))
                return false;
            if (ring.empty() || Length(Sub(p, ring.back())) > 1e-9)
                ring.push_back(p);
            // Only arcs recorded from this coordinate to the next one are segmented, inserted
            // after the coordinate itself.
            for (const API_PolyArc& arc : poly.parcs)
                if (arc.begIndex == i && arc.endIndex == i + 1)
                    ArcPoints(p, poly.coords[size_t(i + 1)], arc.arcAngle, ring);
        }
        while (ring.size() > 1 && Length(Sub(ring.front(), ring.back())) <= 1e-9)
            ring.pop_back();
        const double area = SignedArea(ring);
        if (ring.size() < 3 || !(std::fabs(area) >= 1e-12) || !std::isfinite(area))
            return false;  // also an outline so large that its area overflows
        rings.push_back(std::move(ring));
    }
    return !rings.empty();
}

}  // namespace

bool SlabBody(const StoredElement& slab, MeshBody& body)
{
    const API_SlabType& s = slab.record.slab;
    if (!std::isfinite(s.level) || !std::isfinite(s.thickness) || s.thickness <= 0)
        return false;
    double storyLevel = 0;
    std::vector<std::vector<API_Coord>> rings;
    if (!StoryLevel(s.head.floorInd, storyLevel) || !Rings(slab.polygon, rings))
        return false;
    // zTop is relative to the project's origin, not to the story.
    const double zTop = storyLevel + s.level;
    const double zBottom = zTop - s.thickness;
    if (!(zTop > zBottom))
        return false;  // far from the origin the thickness is lost to rounding (or the sum overflows)
    MeshBuilder mesh;
    std::vector<std::vector<Int32>> topLoops, bottomLoops;
    for (size_t r = 0; r < rings.size(); ++r) {
        auto& ring = rings[r];
        // Outer ring counter-clockwise, holes clockwise: the material is on the left of every edge.
        if ((SignedArea(ring) > 0) != (r == 0))
            std::reverse(ring.begin(), ring.end());
        std::vector<Int32> top, bottom;
        for (const API_Coord& p : ring) {
            top.push_back(mesh.Vertex(At(p, zTop)));
            bottom.push_back(mesh.Vertex(At(p, zBottom)));
        }
        for (size_t i = 0; i < ring.size(); ++i) {
            const size_t k = (i + 1) % ring.size();
            const API_Coord d = Sub(ring[k], ring[i]);
            // (d.y, -d.x) points to the right of the edge. With the material on the left it points
            // outwards, and MeshBuilder turns the quad bottom i, bottom k, top k, top i to agree
            // with it.
            mesh.Face({d.y, -d.x, 0}, {{bottom[i], bottom[k], top[k], top[i]}});
        }
        topLoops.push_back(std::move(top));
        bottomLoops.push_back(std::move(bottom));
    }
    // The rings' order is kept, so loops[0] is the outer ring and the rest are holes in both caps.
    mesh.Face({0, 0, 1}, std::move(topLoops));
    mesh.Face({0, 0, -1}, std::move(bottomLoops));
    body = mesh.Finish();
    return true;
}

}  // namespace sim::model
