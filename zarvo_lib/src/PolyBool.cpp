#include "PolyBool.h"

#include "Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <random>

namespace {

constexpr double Eps = 1e-6;
// Distance of a point from an edge in IsOnEdge; also EqEdge's per-axis x, y tolerance.
constexpr double EdgeEps = 1e-4;
// Far points InnerPoint may draw before it gives up on a degenerate polygon.
constexpr int MaxFarPoints = 1000;

bool Near(const API_Coord& a, const API_Coord& b)
{
    return std::fabs(a.x - b.x) <= Eps && std::fabs(a.y - b.y) <= Eps;
}

double Determinant(const TLine& l1, const TLine& l2)
{
    return l1.A * l2.B - l2.A * l1.B;
}

// Steps shared by IsOnLine and IsOnSection: P becomes the end with the smaller
// x; true when p coincides with an end point.
bool OrderAndMatchEnds(const API_Coord& p, TSection& s)
{
    if (s.P.x - s.Q.x > Eps) {
        std::swap(s.P, s.Q);
    }
    return Near(p, s.P) || Near(p, s.Q);
}

double LineYAt(const API_Coord& from, const API_Coord& to, double x)
{
    return from.y + (to.y - from.y) / (to.x - from.x) * (x - from.x);
}

// Strictly between a and b (in either order) by a margin of more than Eps.
bool StrictlyBetween(double v, double a, double b)
{
    return v - std::min(a, b) > Eps && std::max(a, b) - v > Eps;
}

bool SameEnds(const API_Coord& a1, const API_Coord& a2, const API_Coord& b1, const API_Coord& b2)
{
    const auto eq = [](const API_Coord& u, const API_Coord& v) {
        return std::fabs(u.x - v.x) <= EdgeEps && std::fabs(u.y - v.y) <= EdgeEps;
    };
    return (eq(a1, b1) && eq(a2, b2)) || (eq(a1, b2) && eq(a2, b1));
}

API_Coord Plan(const API_Coord3D& c)
{
    return {c.x, c.y};
}

// The far points' generator: the library's own, so that the host's and other
// code's rand() sequences are left alone. Seeded once, with the current time.
std::mt19937& FarPointGenerator()
{
    static std::mt19937 generator(static_cast<std::mt19937::result_type>(std::time(nullptr)));
    return generator;
}

// A far point with coordinates in [0, 2147483.647], as a 31-bit rand() / 1000 gives.
API_Coord DrawFarPoint()
{
    std::uniform_int_distribution<std::int32_t> draw(0, 2147483647);
    const std::int32_t r1 = draw(FarPointGenerator());
    const std::int32_t r2 = draw(FarPointGenerator());
    return {r1 / 1000.0, r2 / 1000.0};
}

// Outcome of one ray in InnerPoint.
enum class RayResult { Inside, Outside, Restart };

RayResult CastRay(const API_Coord& p, const API_Coord& q, const TCoordPolygon* poly)
{
    const TLine ray = Line(q, p);
    const double rayLength = PointDistance(p, q);
    int crossings = 0;
    for (Int32 k = 0; k + 1 < poly->nCoords; ++k) {
        const API_Coord& a = poly->coords[k];
        const API_Coord& b = poly->coords[k + 1];
        if (a.x == b.x && a.y == b.y) {
            continue;  // a zero-length edge is parallel to every ray
        }
        const TLine edge = Line(a, b);
        if (std::fabs(Determinant(ray, edge)) <= Eps) {
            return RayResult::Restart;
        }
        const API_Coord crossing = CP_2Lines(ray, edge);
        if (Near(crossing, a) || Near(crossing, b)) {
            return RayResult::Restart;
        }
        // The range is checked on the edge's longer axis: on a steep edge the
        // x slack would reach far past the end point in y, and a ray passing
        // near that end would count on both edges meeting there.
        const double dx = std::fabs(a.x - b.x);
        const bool byX = dx > Eps && dx >= std::fabs(a.y - b.y);
        const bool onEdge = byX ? crossing.x >= std::min(a.x, b.x) - Eps && crossing.x <= std::max(a.x, b.x) + Eps
                                : crossing.y >= std::min(a.y, b.y) - Eps && crossing.y <= std::max(a.y, b.y) + Eps;
        // Measured in metres along the ray: as a fraction of the ray, whose far
        // point lies some 1e6 m away, the tolerance would drop every crossing
        // within about a metre of p.
        const double along = ((crossing.x - p.x) * (q.x - p.x) + (crossing.y - p.y) * (q.y - p.y)) / rayLength;
        if (onEdge && along > Eps) {
            ++crossings;
        }
    }
    return crossings % 2 == 1 ? RayResult::Inside : RayResult::Outside;
}

}  // namespace

// --- points and lines ----------------------------------------------------------

bool IsOnTheLeftSide(const API_Coord& p, const TSection& s)
{
    const double cross = (s.Q.x - s.P.x) * (p.y - s.P.y) - (s.Q.y - s.P.y) * (p.x - s.P.x);
    return cross > Eps;
}

TLine Line(const API_Coord& p1, const API_Coord& p2)
{
    return {p1.y - p2.y, p2.x - p1.x, p1.x * p2.y - p1.y * p2.x};
}

bool IsParalell(const TLine& l1, const TLine& l2)
{
    return std::fabs(l1.A * l2.B - l1.B * l2.A) <= Eps;
}

API_Coord CP_2Lines(const TLine& l1, const TLine& l2)
{
    const double det = l1.A * l2.B - l1.B * l2.A;
    return {(l1.B * l2.C - l1.C * l2.B) / det, (l1.C * l2.A - l1.A * l2.C) / det};
}

bool IsOnLine(const API_Coord& p, TSection s)
{
    if (OrderAndMatchEnds(p, s)) {
        return true;
    }
    if (std::fabs(s.P.x - s.Q.x) <= Eps) {
        return std::fabs(p.x - s.P.x) <= Eps;
    }
    return std::fabs(p.y - LineYAt(s.P, s.Q, p.x)) <= Eps;
}

bool IsOnSection(const API_Coord& p, TSection s)
{
    if (OrderAndMatchEnds(p, s)) {
        return true;
    }
    if (std::fabs(s.P.x - s.Q.x) <= Eps) {
        if (s.P.y - s.Q.y > Eps) {
            std::swap(s.P, s.Q);
        }
        return p.y - s.P.y > Eps && s.Q.y - p.y > Eps && std::fabs(p.x - s.P.x) <= Eps;
    }
    return p.x - s.P.x > Eps && s.Q.x - p.x > Eps && std::fabs(p.y - LineYAt(s.P, s.Q, p.x)) <= Eps;
}

// --- sections ------------------------------------------------------------------

bool CP_2Section(const TSection& s1, const TSection& s2, API_Coord* out)
{
    const TLine l1 = Line(s1.P, s1.Q);
    const TLine l2 = Line(s2.P, s2.Q);
    if (std::fabs(Determinant(l1, l2)) <= Eps) {
        return false;
    }
    *out = CP_2Lines(l1, l2);
    return IsOnSection(*out, s1) && IsOnSection(*out, s2);
}

bool CP_2Section_2(const TSection& s1, const TSection& s2, API_Coord* out)
{
    if (!CP_2Section(s1, s2, out)) {
        return false;
    }
    return !(Near(*out, s1.P) || Near(*out, s1.Q) || Near(*out, s2.P) || Near(*out, s2.Q));
}

bool HasIntersection(const API_Coord& a1, const API_Coord& a2, const API_Coord& b1, const API_Coord& b2)
{
    API_Coord crossing = {0.0, 0.0};
    return CP_2Section_2(TSection{a1, a2}, TSection{b1, b2}, &crossing);
}

bool EqEdge(const TSection* s1, const TSection* s2)
{
    return SameEnds(s1->P, s1->Q, s2->P, s2->Q);
}

bool EqEdge(const TSection3D* s1, const TSection3D* s2)
{
    const auto eq = [](const API_Coord3D& u, const API_Coord3D& v) { return EqCoord(&u, &v); };
    return (eq(s1->P, s2->P) && eq(s1->Q, s2->Q)) || (eq(s1->P, s2->Q) && eq(s1->Q, s2->P));
}

void SwapCoords(TSection* s)
{
    std::swap(s->P, s->Q);
}

void SwapCoords(TSection3D* s)
{
    std::swap(s->P, s->Q);
}

void ShiftSection(TSection, double) {}

void ShiftSection(TSection3D, double) {}

bool IsEdge(const TSection* s, const TPoly3D* list)
{
    list->current = list->first;
    if (list->count <= 0) {
        return false;
    }
    for (Int32 i = 0; i < list->count && list->current != nullptr; ++i) {
        const TSection plan = {Plan(list->current->section.P), Plan(list->current->section.Q)};
        if (EqEdge(s, &plan)) {
            return true;
        }
        if (PointOnSegment(s->P, s->Q, plan.P) && PointOnSegment(s->P, s->Q, plan.Q)) {
            return true;
        }
        list->current = list->current->next;
    }
    return false;
}

// --- polygons ------------------------------------------------------------------

bool Vertex(const API_Coord& p, const TCoordPolygon* poly)
{
    for (Int32 k = 0; k + 1 < poly->nCoords; ++k) {
        if (Near(p, poly->coords[k])) {
            return true;
        }
    }
    return false;
}

bool IsOnEdge(const API_Coord& p, const TCoordPolygon* poly)
{
    if (Vertex(p, poly)) {
        return true;
    }
    for (Int32 k = 0; k + 1 < poly->nCoords; ++k) {
        const API_Coord& a = poly->coords[k];
        const API_Coord& b = poly->coords[k + 1];
        const bool matches = std::fabs(a.x - b.x) <= Eps
                                 ? StrictlyBetween(p.y, a.y, b.y) && std::fabs(p.x - a.x) <= EdgeEps
                                 : StrictlyBetween(p.x, a.x, b.x) && std::fabs(p.y - LineYAt(a, b, p.x)) <= EdgeEps;
        if (matches) {
            return true;
        }
    }
    return false;
}

bool InnerPoint(const API_Coord& p, const TCoordPolygon* poly)
{
    if (IsOnEdge(p, poly)) {
        return true;
    }
    int draws = 0;
    auto drawFarPoint = [&](API_Coord& q) {
        do {
            if (draws++ == MaxFarPoints) {
                return false;
            }
            q = DrawFarPoint();
        } while (std::fabs(q.x - p.x) <= Eps || std::fabs(q.y - p.y) <= Eps || IsOnEdge(q, poly));
        return true;
    };

    API_Coord q = {0.0, 0.0};
    if (!drawFarPoint(q)) {
        return false;
    }
    if (poly->nCoords < 2) {
        return false;
    }
    for (;;) {
        switch (CastRay(p, q, poly)) {
            case RayResult::Inside:
                return true;
            case RayResult::Outside:
                return false;
            case RayResult::Restart:
                if (!drawFarPoint(q)) {
                    return false;
                }
                break;
        }
    }
}

bool IsIntersectingPolygons(const TCoordPolygon* a, const TCoordPolygon* b)
{
    for (Int32 i = 0; i + 1 < a->nCoords; ++i) {
        const TSection edgeA = {a->coords[i], a->coords[i + 1]};
        for (Int32 k = 0; k + 1 < b->nCoords; ++k) {
            const TSection edgeB = {b->coords[k], b->coords[k + 1]};
            API_Coord crossing = {0.0, 0.0};
            if (CP_2Section_2(edgeA, edgeB, &crossing)) {
                return true;
            }
        }
    }
    return false;
}

bool IsInnerPolygon(const TCoordPolygon* a, const TCoordPolygon* b)
{
    if (IsIntersectingPolygons(a, b)) {
        return false;
    }
    for (Int32 k = 0; k + 1 < a->nCoords; ++k) {
        if (!InnerPoint(a->coords[k], b)) {
            return false;
        }
    }
    return true;
}

bool IsDisjunctPolygons(const TCoordPolygon* a, const TCoordPolygon* b)
{
    if (IsInnerPolygon(a, b) || IsInnerPolygon(b, a)) {
        return false;
    }
    return !IsIntersectingPolygons(a, b);
}
