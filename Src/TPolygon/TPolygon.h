// The outline of one tile object: an outer contour with holes, in the tile's
// own plane coordinates (metres), and its form in the tile's zp_coords
// parameter.
//
// Rings close implicitly from their last vertex back to the first. Rings read
// from a slab do not repeat their first vertex; rings made from wall faces do,
// and every operation treats the stored vertices as they are, the repeat
// included.
//
// zp_coords: an array parameter of rows x 3 doubles, row r column c at r*3+c.
// Each row is (flag, x, y): flag 0 for a vertex, -1 for a ring end. The
// contour's rows come first, one per stored vertex, then a ring-end row
// repeating its first vertex; then every hole the same way. So the row count
// is the sum over all rings of (vertex count + 1). Stored projects and the
// tile library part read this layout: never change it.
#pragma once

#include "APIdefs_Base.h"
#include "APIdefs_Elements.h"
#include "GSRoot.hpp"

class TPolygon {
public:
    using Ring = GS::Array<API_Coord>;

    // True when the contour has at least 3 vertices.
    bool IsValid() const;
    UInt32 GetHoleCount() const;
    void AddContour(const API_Coord& vertex);
    // Appends a copy of the ring as a new hole.
    void AddHoles(const Ring& hole);

    // Writes zp_coords into every array record of that exact name in the
    // memo's parameter list; other records are not touched. The array handle
    // is resized with the host's reallocation. When the host cannot resize one,
    // that record keeps its old handle and dimensions, nothing is written into
    // it, and APIERR_MEMFULL is returned (after the other records are written).
    // A list without such a record is left as it is (NoError).
    GSErrCode SaveDataToCserepMemo(API_ElementMemo* memo) const;

    // Smallest and largest x and y of the contour; all zero for an empty contour.
    API_Box GetBoundingBox() const;

    // Replaces contour and holes with a slab's outline from its polygon memo:
    // contour without its closing coordinate, holes likewise, arcs turned into
    // chords, then moved so that the first vertex is at the origin, and every
    // ring turned counter-clockwise. Reads nothing outside the memo's lists.
    // APIERR_BADPOLY, with contour and holes left empty, when the lists do not
    // agree or the contour has fewer than two vertices.
    GSErrCode LoadDataFromSlabMemo(const API_ElementMemo* memo);

    // Appends memo coordinates first .. end-1 to the ring, each arc that starts
    // at one of them divided into equal chords (arc resolution for a full turn).
    // Indexes outside the coordinate handle are not read; an arc with an index
    // outside it, or with a non-finite angle, is ignored.
    void LoadContourData(API_Coord** coords, UInt32 first, UInt32 end, API_PolyArc** arcs, Ring* ring) const;

    void MoveByXY(double dx, double dy);
    // Signed area; positive for counter-clockwise rings, 0 for one vertex.
    static double Area(const Ring* ring);
    // Reverses the ring's direction keeping its first vertex.
    static void Reverse(Ring* ring);
    // About the origin, counter-clockwise for positive angles (radians).
    void Rotate(double angle);
    // Subtracts the vector from that hole vertex; indexes outside do nothing.
    void ModifyHole(int holeIndex, int vertexIndex, const API_Coord& vector);
    // minX and minY from the contour's vertices, the x values scaled; only the
    // first ring.GetSize() contour vertices are looked at.
    void GetMinVertex(Ring ring, double scale);

    UInt16 arcResolution = 64;  // straight segments per full circle of an arc
    Ring contour;
    GS::Array<Ring> holes;
    double minX = 0;            // written by GetMinVertex
    double minY = 0;
    double faceOffset = 0;      // PolyData::offset of the face it was made from
    API_Coord wallBegC{0, 0};   // begin point of that face's wall
};
