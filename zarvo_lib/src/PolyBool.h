// Predicates on 2D sections (segments), lines and simple polygons: sides,
// incidence, crossing points, point in polygon, and how two polygons lie.
// Tolerances: 1e-6 for coincidence, betweenness and parallelism; 1e-4 for the
// edge distance of IsOnEdge and per coordinate in EqEdge (1e-6 for z).
#pragma once

#include "APIdefs_Base.h"

// A 2D section from P to Q.
struct TSection {
    API_Coord P;
    API_Coord Q;
};

// A 3D section from P to Q.
struct TSection3D {
    API_Coord3D P;
    API_Coord3D Q;
};

// The line A*x + B*y + C = 0.
struct TLine {
    double A;
    double B;
    double C;
};

// A simple polygon of nCoords vertices whose last vertex repeats the first, so
// it has nCoords - 1 edges (edge k from coords[k] to coords[k + 1]). The
// predicates read only nCoords and coords; the fields between them are for the
// callers' bookkeeping. The caller owns the coordinate array.
struct TCoordPolygon {
    Int32 nCoords;
    Int32 nSubPolys;
    Int32 nArcs;
    API_Coord* coords;
};

// One item of a TPoly3D list.
struct TPoly3DItem {
    TSection3D section;
    TPoly3DItem* next;  // null after the last item
};

// A singly linked list of 3D sections owned by the caller; `count` equals the
// number of items. `current` is a cursor that IsEdge moves.
struct TPoly3D {
    TPoly3DItem* first;
    TPoly3DItem* last;
    mutable TPoly3DItem* current;
    Int32 count;
};

// --- points and lines ----------------------------------------------------------

// p lies to the left of the direction P -> Q by more than the tolerance.
bool IsOnTheLeftSide(const API_Coord& p, const TSection& s);
// The line through p1 and p2.
TLine Line(const API_Coord& p1, const API_Coord& p2);
bool IsParalell(const TLine& l1, const TLine& l2);
// Crossing point of two lines; parallel lines give the formula's infinities or NaNs.
API_Coord CP_2Lines(const TLine& l1, const TLine& l2);
// p on the infinite line of s.
bool IsOnLine(const API_Coord& p, TSection s);
// p on the section: within 1e-6 of an end point, or strictly between the ends
// (by more than 1e-6) and on the line.
bool IsOnSection(const API_Coord& p, TSection s);

// --- sections ------------------------------------------------------------------

// Crossing point of two sections, touching at end points included. False, and
// `out` left unwritten, for parallel sections; otherwise `out` receives the
// crossing point of the two lines even when the result is false.
bool CP_2Section(const TSection& s1, const TSection& s2, API_Coord* out);
// As CP_2Section, but a crossing at any end point does not count.
bool CP_2Section_2(const TSection& s1, const TSection& s2, API_Coord* out);
bool HasIntersection(const API_Coord& a1, const API_Coord& a2, const API_Coord& b1, const API_Coord& b2);
// Same end points, in the same or reversed order.
bool EqEdge(const TSection* s1, const TSection* s2);
bool EqEdge(const TSection3D* s1, const TSection3D* s2);
void SwapCoords(TSection* s);
void SwapCoords(TSection3D* s);
// Has no effect.
void ShiftSection(TSection s, double d);
void ShiftSection(TSection3D s, double d);
// Whether s coincides with, or covers in plan, one of the list's sections. Leaves
// the list's cursor on the match, or past the last item examined.
bool IsEdge(const TSection* s, const TPoly3D* list);

// --- polygons ------------------------------------------------------------------

// p within 1e-6 of one of the vertices 0 .. n-2.
bool Vertex(const API_Coord& p, const TCoordPolygon* poly);
// p on the boundary.
bool IsOnEdge(const API_Coord& p, const TCoordPolygon* poly);
// p inside or on the boundary, by the parity of a ray towards a random far
// point (from the library's own generator, seeded once). Edges of zero
// length are passed over; when 1000 far points have been drawn without a ray
// that passes through no vertex and runs parallel to no edge, the answer is false.
bool InnerPoint(const API_Coord& p, const TCoordPolygon* poly);
// a lies inside b: no edges cross and every vertex of a is an inner point of b.
bool IsInnerPolygon(const TCoordPolygon* a, const TCoordPolygon* b);
// Some edge of a crosses some edge of b (CP_2Section_2).
bool IsIntersectingPolygons(const TCoordPolygon* a, const TCoordPolygon* b);
// Neither lies inside the other and their edges do not cross.
bool IsDisjunctPolygons(const TCoordPolygon* a, const TCoordPolygon* b);
