// Regions of a plane swept in bands. Between two heights y0 < y1 a region is
// a set of disjoint spans along x whose ends move linearly with y. The
// modeller builds every face of a wall this way, in the face's own
// coordinates, and traces the bands back into polygons with holes.
//
// Every x at a band's bottom or top is computed once and handed on as it is,
// so bands that meet at a height agree on their corners bit for bit and the
// traced outline closes without tolerances.
#pragma once

#include <vector>

namespace sim::model::sweep {

struct Pt {
    double x, y;
};

// One end of a span inside a band: x at the band's bottom and at its top.
struct End {
    double x0, x1;
};
struct Span {
    End l, r;
};

struct Band {
    double y0, y1;
    std::vector<Span> spans;  // sorted along x, disjoint
};

// An end that does not move.
inline End Fixed(double x) { return {x, x}; }
// A span that does not move.
inline Span FixedSpan(double l, double r) { return {Fixed(l), Fixed(r)}; }

// x of an end at height y of the band [y0, y1]: exact at both heights.
double At(const End& e, double y0, double y1, double y);

// The part of `a` outside `b` over the band [y0, y1], appended to `out` as
// bands split wherever two ends cross. Spans of one list may overlap; spans
// narrower than 1e-9 at both heights are left out.
void Subtract(double y0, double y1, const std::vector<Span>& a, const std::vector<Span>& b, std::vector<Band>& out);

// The outline of the union of the bands, as polygons: each an outer loop
// (counter-clockwise) followed by its holes (clockwise). Bands meeting at a
// height must carry the same x values there. Points where the outline runs
// straight on are left out.
using Loop = std::vector<Pt>;
using Polygon = std::vector<Loop>;
std::vector<Polygon> Trace(const std::vector<Band>& bands);

double SignedArea(const Loop& loop);

}  // namespace sim::model::sweep
