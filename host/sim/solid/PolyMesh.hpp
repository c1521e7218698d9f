// Polygon meshes for the simulated host's solid operations: planar faces with
// holes over one shared vertex list, so two faces that meet share the vertices
// of their common boundary. A closed mesh uses every edge once in each
// direction (as vertex pairs, counted).
#pragma once

#include "sim/Model.hpp"

#include <vector>

namespace sim::solid {

struct Face {
    API_Coord3D normal{0, 0, 0};  // unit, out of the solid
    // Vertex numbers (0-based). loops[0] is the outer contour, turning
    // counter-clockwise seen from the normal's tip; holes turn the other way.
    std::vector<std::vector<Int32>> loops;
    Int32 source = -1;  // the input face this face is a piece of; -1 for a cap
};

struct PolyMesh {
    std::vector<API_Coord3D> vertices;
    std::vector<Face> faces;
};

// The body as a polygon mesh, its matrix not applied: vertices welded by
// exact coordinates, each polygon's normal taken from its outer loop's
// turning, polygons of no area left out. False when a number lies outside
// the body's lists or a polygon's edges do not chain.
bool FromBody(const MeshBody& body, PolyMesh& mesh);

// The body in the host's numbering: unused vertices dropped, one edge per
// pair of opposite uses, one vector per distinct normal.
MeshBody ToBody(const PolyMesh& mesh, const API_Tranmat& tranmat);

// Every directed edge is matched by one reverse use.
bool IsClosed(const PolyMesh& mesh);

// Enclosed volume (positive for outward normals).
double Volume(const PolyMesh& mesh);

// The smallest and largest coordinates of the vertices the faces use;
// false for a mesh without faces.
bool Bounds(const PolyMesh& mesh, API_Coord3D& lo, API_Coord3D& hi);

// Drops the vertices no face uses and numbers the rest in order.
void Compact(PolyMesh& mesh);

}  // namespace sim::solid
