// Cutting polygon meshes by planes.
#pragma once

#include "PolyMesh.hpp"

#include <vector>

namespace sim::solid {

// The points p with normal . p = d; the positive side is where normal . p > d.
// `axis` is 0, 1 or 2 when the normal is plus or minus that unit axis (points
// made on such a plane get that coordinate exactly), -1 otherwise.
struct CutPlane {
    API_Coord3D normal{0, 0, 1};
    double d = 0;
    int axis = -1;
};

// Points closer to a plane than this (metres) lie on it.
constexpr double kOnPlane = 1e-9;

CutPlane AxisPlane(int axis, double sign, double value);

// The side of each vertex: -1, 0 (on the plane) or +1. A vertex on an axis
// plane is moved exactly onto it.
std::vector<int> Sides(PolyMesh& mesh, const CutPlane& plane);

// The side of a face from its vertices' sides: +1 or -1 when a vertex lies
// on that side, 0 when every vertex lies on the plane.
int FaceSide(const Face& face, const std::vector<int>& sides);

// Splits every edge and every face that crosses the plane, so that no face has
// vertices on both sides. A new vertex is shared by the faces that meet at
// its edge; the pieces of a face keep its normal and source.
void Refine(PolyMesh& mesh, const CutPlane& plane);

// The parts of a closed mesh on the negative and on the positive side, each
// closed by a cap in the plane (a face lying in the plane goes to the part
// it bounds). Either part may be empty.
void Split(const PolyMesh& mesh, const CutPlane& plane, PolyMesh& negative, PolyMesh& positive);

}  // namespace sim::solid
