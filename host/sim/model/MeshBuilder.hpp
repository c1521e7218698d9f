// Builds one body in the host's numbering from faces given as loops of
// vertices, for any coordinates. Points closer than 1e-9 m are one vertex; a vertex that lies on
// another face's edge is put into that edge, so faces that meet walk their
// common edges in opposite directions (every loop is oriented from its
// outward normal).
#pragma once

#include "sim/Model.hpp"

#include <map>
#include <tuple>
#include <vector>

namespace sim::model {

class MeshBuilder {
public:
    // A point that nearby points snap to (points shared with other bodies).
    void Anchor(const API_Coord3D& p);
    // The number (0-based) of the vertex at this point.
    Int32 Vertex(const API_Coord3D& p);
    // A face with its outward normal (made unit here); loops[0] is the outer
    // contour, the others holes. Each loop is turned so that its orientation
    // agrees with the normal (outer counter-clockwise seen from outside,
    // holes clockwise). Loops of fewer than three vertices are dropped.
    void Face(API_Coord3D normal, std::vector<std::vector<Int32>> loops);
    MeshBody Finish() const;

private:
    using Cell = std::tuple<long long, long long, long long>;
    Int32 Find(const API_Coord3D& p) const;
    struct FaceRec {
        API_Coord3D normal;
        std::vector<std::vector<Int32>> loops;
    };
    std::vector<API_Coord3D> vertices;
    std::map<Cell, std::vector<Int32>> cells;
    std::vector<FaceRec> faces;
};

}  // namespace sim::model
