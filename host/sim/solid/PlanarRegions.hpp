// Regions of a plane bounded by directed edges: the region lies on the left
// of each edge, seen from the tip of the plane's normal.
#pragma once

#include "PolyMesh.hpp"

#include <vector>

namespace sim::solid {

struct DirectedEdge {
    Int32 from;
    Int32 to;
};

// A region: its outer loop (counter-clockwise about the normal), then its
// holes (clockwise); each loop lists vertex numbers without repeating the first.
using Region = std::vector<std::vector<Int32>>;

// Chains the edges into loops (at a vertex where several continue, the one
// turning most sharply to the right keeps the region on the left) and groups
// them into regions: every hole goes to the smallest outer loop around it.
// Edges that close no loop and loops of no area are dropped.
std::vector<Region> TraceRegions(const std::vector<API_Coord3D>& vertices, const std::vector<DirectedEdge>& edges,
                                 const API_Coord3D& normal);

// The edges left when every edge is paired off with one reverse edge.
std::vector<DirectedEdge> Unmatched(const std::vector<DirectedEdge>& edges);

// The edges of the face's loops, appended.
void AppendEdges(const Face& face, std::vector<DirectedEdge>& edges);

// The cap that closes faces whose open boundary lies in one plane: their
// unmatched edges, run backwards.
std::vector<DirectedEdge> CapEdges(const std::vector<DirectedEdge>& uses);

// The regions the edges bound, appended as faces of that normal and source.
void AppendRegions(const std::vector<API_Coord3D>& vertices, const std::vector<DirectedEdge>& edges,
                   const API_Coord3D& normal, Int32 source, std::vector<Face>& faces);

}  // namespace sim::solid
