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

// Faults of a straight wall's extent, one line per vertex outside it: every
// vertex must lie within the reference line begC -> endC extended by
// `beyond` at each end, and laterally within [lo, hi] (left of the line
// positive).
std::vector<std::string> ExtentFaults(const sim::MeshBody& body, API_Coord begC, API_Coord endC, double beyond,
                                      double lo, double hi);

// The outline loops of the body's section at height z (taken from its
// upright faces: for bodies whose faces are upright or level).
std::vector<std::vector<API_Coord>> SectionAt(const sim::MeshBody& body, double z);

// The volume of the union of the bodies (upright or level faces only),
// summed section by section between the heights of their corners.
double UnionVolume(const std::vector<sim::MeshBody>& bodies);
// The same, of the part between the heights zFrom and zTo.
double UnionVolume(const std::vector<sim::MeshBody>& bodies, double zFrom, double zTo);

}  // namespace model_test
