// Union and difference of planar polygons with holes lying in the x-z plane of
// their frame (x to the right, z upwards; y is ignored and comes back 0).
//
// Coordinates are metres. They are clipped on an integer grid of 1e-6 m:
// v becomes trunc(v * 1e6) (toward zero). Outer loops go to the clipping
// engine clockwise and holes counter-clockwise, whatever their input turn,
// and the non-zero fill rule applies. Results: one polygon per outer contour
// (counter-clockwise) with its holes (clockwise); islands inside holes are
// not returned; every loop is closed by a copy of its first vertex.
//
// Input that cannot be clipped: a loop with a non-finite coordinate is left
// out (an outer loop with its whole polygon); a coordinate beyond the
// engine's range (about 4.6e12 m) makes the operation fail: the result is
// empty and Failed() is true until the next operation.
#pragma once

#include "geometry/3d/Vertex.h"

#include <cstdint>
#include <vector>

// A closed ring: the last vertex repeats the first.
using ZV_ClipLoop = std::vector<ZV_Vertex3D>;
// The outer contour first, then its holes.
using ZV_ClipPolygon = std::vector<ZV_ClipLoop>;
using ZV_ClipPolygons = std::vector<ZV_ClipPolygon>;

// A point of the integer grid: X from the model x, Y from the model z.
struct ZV_IntPoint {
    std::int64_t X;
    std::int64_t Y;
    bool operator==(const ZV_IntPoint& o) const { return X == o.X && Y == o.Y; }
};
using ZV_IntPath = std::vector<ZV_IntPoint>;
using ZV_IntPaths = std::vector<ZV_IntPath>;

class ZV_PolyClipper {
public:
    explicit ZV_PolyClipper(const ZV_ClipPolygons& subjects);
    ~ZV_PolyClipper() = default;

    // Replaces the clip list (does not append).
    void Add(const ZV_ClipPolygons& polys);
    // Replaces the subject list.
    void Replace(const ZV_ClipPolygons& polys);

    // Union of every subject and clip polygon; empties the clip list.
    ZV_ClipPolygons Union();
    // Subjects minus clips; empties the clip list.
    ZV_ClipPolygons Substract();
    // True when the last Union or Substract could not run (coordinates out of
    // range); its empty result then is not an empty answer.
    bool Failed() const { return failed; }

    // One integer path per loop, in loop order (the first loop as an outer
    // loop, the others as holes); a loop that is left out gives an empty path.
    ZV_IntPaths GetPathFromVector(const ZV_ClipPolygon& polygon) const;
    // Appends the loop's grid points (without the closing repeat) in the turn
    // that its role needs. Appends nothing for a loop of fewer than two
    // vertices or with a non-finite coordinate.
    void InsertIntoPath(ZV_IntPath& path, const ZV_ClipLoop& loop, bool hole) const;
    // True when the loop's winding sum on the grid is positive (clockwise).
    bool CheckLoopWindingOrder(const ZV_ClipLoop& loop) const;

private:
    ZV_ClipPolygons subjects;
    ZV_ClipPolygons clips;
    bool failed = false;
};

// Kept for callers of the old interface; does nothing.
void NudgePoints();
