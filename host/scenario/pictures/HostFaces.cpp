/*
 * Turns an element's 3D bodies from sim::Model::BuildBodies into polygons in world coordinates.
 * For each polygon it follows the body's edge numbering to get its loops, each point moved by the
 * body's matrix, and it takes a unit normal from the body's vectors or from the loop's area.
 * FacingPolygons then keeps the polygons within 60 degrees of a direction, and usually only those
 * in the plane of the largest one.
 */
#include "scenario/pictures/HostFaces.hpp"

#include "sim/Model.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace scenario::pictures {
namespace {

double Dot(const API_Coord3D& a, const API_Coord3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// tmx is read as three rows of four numbers: a 3x3 turn, and the fourth column as the shift.
API_Coord3D Apply(const API_Tranmat& m, const API_Coord3D& p)
{
    const double* t = m.tmx;
    return {t[0] * p.x + t[1] * p.y + t[2] * p.z + t[3], t[4] * p.x + t[5] * p.y + t[6] * p.z + t[7],
            t[8] * p.x + t[9] * p.y + t[10] * p.z + t[11]};
}

// The matrix's turn only: for normals.
API_Coord3D Turn(const API_Tranmat& m, const API_Coord3D& v)
{
    const double* t = m.tmx;
    return {t[0] * v.x + t[1] * v.y + t[2] * v.z, t[4] * v.x + t[5] * v.y + t[6] * v.z,
            t[8] * v.x + t[9] * v.y + t[10] * v.z};
}

bool MakeUnit(API_Coord3D& v)
{
    const double length = std::sqrt(Dot(v, v));
    // The negated test also refuses NaN. A zero or infinite length leaves `v` as it was and drops
    // the polygon.
    if (!(length > 0) || !std::isfinite(length))
        return false;
    v = {v.x / length, v.y / length, v.z / length};
    return true;
}

// Twice the area vector of a loop (Newell's method).
API_Coord3D AreaVector(const std::vector<API_Coord3D>& loop)
{
    API_Coord3D s{0, 0, 0};
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const API_Coord3D& a = loop[i];
        const API_Coord3D& b = loop[(i + 1) % loop.size()];
        s.x += (a.y - b.y) * (a.z + b.z);
        s.y += (a.z - b.z) * (a.x + b.x);
        s.z += (a.x - b.x) * (a.y + b.y);
    }
    return s;
}

// The loops of one polygon in world coordinates; false when its numbering
// points outside the body.
bool ReadLoops(const sim::MeshBody& body, const sim::MeshBody::Polygon& polygon,
               std::vector<std::vector<API_Coord3D>>& loops)
{
    const long first = polygon.fpedg, last = polygon.lpedg;
    // The polygon's entries in pedges are numbered from 1, from fpedg to lpedg inclusive.
    if (first < 1 || last < first || std::size_t(last) > body.pedges.size())
        return false;
    loops.assign(1, {});
    for (long i = first; i <= last; ++i) {
        const Int32 edge = body.pedges[std::size_t(i - 1)];
        // A zero entry ends one loop and starts the next, which is a hole.
        if (edge == 0) {
            loops.emplace_back();
            continue;
        }
        // The sign picks the edge's direction: a positive entry starts at vert1, a negative one at
        // vert2. Only each edge's start is stored, so a loop has no closing repeat.
        const std::size_t number = std::size_t(std::labs(long(edge)));
        if (number > body.edges.size())
            return false;
        const sim::MeshBody::Edge& e = body.edges[number - 1];
        const Int32 from = edge > 0 ? e.vert1 : e.vert2;
        if (from < 1 || std::size_t(from) > body.vertices.size())
            return false;
        loops.back().push_back(Apply(body.tranmat, body.vertices[std::size_t(from - 1)]));
    }
    // An outer contour with fewer than 3 points drops the whole polygon. Holes that short are only
    // removed.
    if (loops.front().size() < 3)
        return false;
    loops.erase(std::remove_if(loops.begin() + 1, loops.end(), [](const auto& loop) { return loop.size() < 3; }),
                loops.end());
    return true;
}

bool Normal(const sim::MeshBody& body, const sim::MeshBody::Polygon& polygon,
            const std::vector<API_Coord3D>& outer, API_Coord3D& normal)
{
    // iVect numbers the body's vectors from 1, and its sign flips the vector. Zero or out of range
    // falls back to the outer loop's area vector.
    const std::size_t number = std::size_t(std::labs(long(polygon.iVect)));
    if (number >= 1 && number <= body.vectors.size()) {
        const API_Coord3D& v = body.vectors[number - 1];
        normal = Turn(body.tranmat, polygon.iVect > 0 ? v : API_Coord3D{-v.x, -v.y, -v.z});
    } else {
        normal = AreaVector(outer);
    }
    return MakeUnit(normal);
}

// This is twice the area, and it is only compared between polygons.
double Area(const Polygon3& polygon) { return std::fabs(Dot(AreaVector(polygon.loops.front()), polygon.normal)); }

bool InPlane(const Polygon3& polygon, const API_Coord3D& normal, double offset)
{
    constexpr double kTolerance = 1e-6;  // the modeller's points are exact to far better
    // The normals must agree to within about 1e-9 of parallel.
    if (Dot(polygon.normal, normal) < 1 - 1e-9)
        return false;
    for (const auto& loop : polygon.loops)
        for (const API_Coord3D& p : loop)
            if (std::fabs(Dot(p, normal) - offset) > kTolerance)
                return false;
    return true;
}

}  // namespace

std::vector<Polygon3> ModelPolygons(const API_Guid& element)
{
    std::vector<Polygon3> result;
    for (const sim::MeshBody& body : sim::Model::BuildBodies(element))
        for (const sim::MeshBody::Polygon& polygon : body.polygons) {
            Polygon3 p;
            if (ReadLoops(body, polygon, p.loops) && Normal(body, polygon, p.loops.front(), p.normal))
                result.push_back(std::move(p));
        }
    return result;
}

std::vector<Polygon3> FacingPolygons(const std::vector<Polygon3>& polygons, const API_Coord3D& outward,
                                     bool anyPlane)
{
    std::vector<const Polygon3*> facing;
    const Polygon3* largest = nullptr;
    double largestArea = 0;
    // A dot product above 0.5 means within 60 degrees of `outward`.
    for (const Polygon3& p : polygons)
        if (Dot(p.normal, outward) > 0.5) {
            facing.push_back(&p);
            const double area = Area(p);
            if (largest == nullptr || area > largestArea) {
                largest = &p;
                largestArea = area;
            }
        }
    std::vector<Polygon3> result;
    // When nothing faces that way, `facing` is empty and `largest` is never read. The plane's
    // offset is the first outer point of the largest polygon, dotted with its normal.
    for (const Polygon3* p : facing)
        if (anyPlane || InPlane(*p, largest->normal, Dot(largest->loops.front().front(), largest->normal)))
            result.push_back(*p);
    return result;
}

}  // namespace scenario::pictures
