// Checks of host 3D bodies for the modeller's tests: topology, orientation
// and closedness, plus helpers to pick out faces.
#pragma once

#include "sim/Model.hpp"

#include <string>
#include <vector>

namespace model_test {

// Everything wrong with the body, one line per fault; empty when the body is a
// closed, consistent mesh: numbers in range, unique vertices, loops of three
// or more chained edges with single 0 separators, every edge used by exactly
// two polygons in opposite directions, planar polygons with unit normals that
// agree with their outer loop's turning, and a positive enclosed volume.
std::vector<std::string> MeshFaults(const sim::MeshBody& body);

// One polygon as loops of points (directed start points of its references).
struct Face {
    API_Coord3D normal;
    std::vector<std::vector<API_Coord3D>> loops;
};

std::vector<Face> Faces(const sim::MeshBody& body);
// Faces whose normal is within 1e-9 of `normal` and whose points all satisfy
// normal . p = d within 1e-9.
std::vector<Face> FacesInPlane(const sim::MeshBody& body, API_Coord3D normal, double d);

// The bodies of the element as read through the host's 3D access functions.
std::vector<sim::MeshBody> ReadThroughApi(const API_Guid& element, GSErrCode* err = nullptr);

double SignedVolume(const sim::MeshBody& body);

}  // namespace model_test
