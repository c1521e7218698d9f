// Builds one body in the host's numbering from faces given as loops of
// vertices: vertices are shared by exact coordinates, edges by their two
// vertices, so two faces that meet walk their common edge in opposite
// directions (both loops are oriented from their outward normal).
#pragma once

#include "sim/Model.hpp"

#include <map>
#include <tuple>
#include <vector>

namespace sim::model {

class MeshBuilder {
public:
    // The number (0-based) of the vertex at exactly this point.
    Int32 Vertex(const API_Coord3D& p);
    // A face with its outward normal (made unit here); loops[0] is the outer
    // contour, the others holes. Each loop is turned so that its orientation
    // agrees with the normal (outer counter-clockwise seen from outside,
    // holes clockwise). Loops of fewer than three vertices are dropped.
    void Face(API_Coord3D normal, std::vector<std::vector<Int32>> loops);
    MeshBody Finish() const;

private:
    struct FaceRec {
        API_Coord3D normal;
        std::vector<std::vector<Int32>> loops;
    };
    std::vector<API_Coord3D> vertices;
    std::map<std::tuple<double, double, double>, Int32> index;
    std::vector<FaceRec> faces;
};

}  // namespace sim::model
