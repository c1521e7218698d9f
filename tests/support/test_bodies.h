// Closed test bodies in the host's numbering, built from faces.
#pragma once

#include "sim/Model.hpp"

#include <string>
#include <vector>

namespace model_test {

using Loop = std::vector<API_Coord3D>;

// A body whose faces are given as loops of points (outer loop counter-clockwise
// seen from outside, holes the other way); points are shared by their
// coordinates, edges by their two points, and every polygon gets its own
// unit normal.
sim::MeshBody BodyFromFaces(const std::vector<std::vector<Loop>>& faces);

// A straight prism between z0 and z1 over plan rings: the outer ring
// counter-clockwise, holes clockwise.
sim::MeshBody Prism(const std::vector<std::vector<API_Coord>>& rings, double z0, double z1);

sim::MeshBody Cuboid(const API_Coord3D& lo, const API_Coord3D& hi);

// A pyramid over the square [0, 3]^2 with its apex at (1.5, 1.5, 2).
sim::MeshBody Pyramid();

// Every fault of model_test::MeshFaults as one text; empty for a closed, consistent mesh.
std::string FaultText(const sim::MeshBody& body);

}  // namespace model_test
