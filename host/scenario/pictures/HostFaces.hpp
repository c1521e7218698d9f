// Faces of an element as the simulated host models it: the polygons of the
// element's 3D bodies (sim::Model::BuildBodies), each body's matrix applied,
// in project coordinates (metres, z absolute).
#pragma once

#include "APIdefs_Base.h"

#include <vector>

namespace scenario::pictures {

struct Polygon3 {
    API_Coord3D normal{};  // unit, pointing out of the body
    // loops[0] the outer contour, the others its holes; no closing repeat.
    std::vector<std::vector<API_Coord3D>> loops;
};

// Every polygon of the element's model. A polygon whose numbering points
// outside its body (only an injected body can have one), or without a normal
// to take, is left out.
std::vector<Polygon3> ModelPolygons(const API_Guid& element);

// The polygons that face the way of `outward` (a unit vector; within 60
// degrees) and lie in the plane of the largest of them: one face of the body
// with its holes, or its pieces where the model cuts it. With `anyPlane`
// every polygon facing that way is kept (the chords of a curved wall).
std::vector<Polygon3> FacingPolygons(const std::vector<Polygon3>& polygons, const API_Coord3D& outward,
                                     bool anyPlane);

}  // namespace scenario::pictures
