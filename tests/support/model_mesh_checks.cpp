/*
 * Inspects and measures the meshes that the modeller's tests get back from the host. All vertex,
 * edge, vector and pedge numbers are 1-based. Loops turns a polygon's range of edge references
 * into loops of start vertices. MeshFaults, SignedVolume and Faces are all built on Loops.
 * MeshFaults checks chaining, per-edge use counts, orientation and planarity, and only then the
 * enclosed volume. ReadThroughApi fills a MeshBody by querying the host one component at a time.
 * SectionAt slices a body's upright faces at one height, and UnionVolume unites such slices with
 * Clipper, slab by slab, to integrate a volume.
 */
#include "model_mesh_checks.h"

#include "ACAPI_ModelAccess.h"

#include <clipper.hpp>

#include <algorithm>

#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

namespace model_test {
namespace {

API_Coord3D Sub(const API_Coord3D& a, const API_Coord3D& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Dot(const API_Coord3D& a, const API_Coord3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
API_Coord3D CrossP(const API_Coord3D& a, const API_Coord3D& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Gives a vector normal to the loop whose length is twice the loop's area and which points where
// the loop turns counterclockwise. For the unit square (0,0,0), (1,0,0), (1,1,0), (0,1,0) only the
// third step adds (1 - 0) * (1 + 1) = 2 to z, so the result is (0,0,2).
API_Coord3D Newell(const std::vector<API_Coord3D>& loop)
{
    API_Coord3D s{0, 0, 0};
    for (size_t i = 0; i < loop.size(); ++i) {
        const API_Coord3D& a = loop[i];
        const API_Coord3D& b = loop[(i + 1) % loop.size()];
        s.x += (a.y - b.y) * (a.z + b.z);
        s.y += (a.z - b.z) * (a.x + b.x);
        s.z += (a.x - b.x) * (a.y + b.y);
    }
    return s;
}

// Loops of directed start points, or false when a number is out of range.
bool Loops(const sim::MeshBody& b, const sim::MeshBody::Polygon& p, std::vector<std::vector<Int32>>& loops,
           std::vector<std::vector<Int32>>* refs = nullptr)
{
    // Walks pedges fpedg..lpedg inclusive. A positive reference r starts at edge r's vert1 and a
    // negative one at edge -r's vert2, while 0 opens the next loop. References 3, -5 thus give
    // edge 3's vert1, then edge 5's vert2.
    const Int32 nPedg = Int32(b.pedges.size()), nEdge = Int32(b.edges.size()), nVert = Int32(b.vertices.size());
    // An empty or reversed range is rejected before any pedge is read.
    if (p.fpedg < 1 || p.lpedg > nPedg || p.fpedg > p.lpedg)
        return false;
    // There is always a first loop, so a leading, trailing or doubled 0 yields an empty loop,
    // which MeshFaults reports as too short.
    loops.assign(1, {});
    if (refs != nullptr)
        refs->assign(1, {});
    for (Int32 i = p.fpedg; i <= p.lpedg; ++i) {
        const Int32 r = b.pedges[size_t(i - 1)];
        if (r == 0) {
            loops.emplace_back();
            if (refs != nullptr)
                refs->emplace_back();
            continue;
        }
        const Int32 e = std::abs(r);
        if (e > nEdge)
            return false;
        const auto& edge = b.edges[size_t(e - 1)];
        if (edge.vert1 < 1 || edge.vert1 > nVert || edge.vert2 < 1 || edge.vert2 > nVert)
            return false;
        loops.back().push_back(r > 0 ? edge.vert1 : edge.vert2);
        if (refs != nullptr)
            refs->back().push_back(r);
    }
    return true;
}

// Polygon numbers in messages are 1-based, like the host's.
std::string Where(size_t polygon) { return "polygon " + std::to_string(polygon + 1) + ": "; }

// Metres are scaled by 1e8 and rounded to Clipper's integers; areas come back scaled by 1e16.
constexpr double kClipScale = 1e8;  // 10 nm steps for the union's arithmetic

ClipperLib::Path ToPath(const std::vector<API_Coord>& ring)
{
    ClipperLib::Path path;
    for (const API_Coord& p : ring)
        path.emplace_back(ClipperLib::cInt(std::llround(p.x * kClipScale)),
                          ClipperLib::cInt(std::llround(p.y * kClipScale)));
    return path;
}

}  // namespace

std::vector<std::string> MeshFaults(const sim::MeshBody& b)
{
    std::vector<std::string> faults;
    // Only bitwise-equal coordinates count as duplicates; points 1e-15 apart pass.
    std::set<std::tuple<double, double, double>> seen;
    for (const auto& v : b.vertices)
        if (!seen.insert({v.x, v.y, v.z}).second)
            faults.push_back("duplicate vertex");
    for (const auto& v : b.vectors)
        if (std::fabs(std::sqrt(Dot(v, v)) - 1) > 1e-9)
            faults.push_back("vector not unit");
    // Keyed by the unsigned edge number so that both directions of one edge meet in the same
    // entry.
    std::map<Int32, std::pair<int, int>> uses;  // edge -> (forward, backward)
    for (size_t pi = 0; pi < b.polygons.size(); ++pi) {
        const auto& p = b.polygons[pi];
        std::vector<std::vector<Int32>> loops, refs;
        if (!Loops(b, p, loops, &refs)) {
            faults.push_back(Where(pi) + "number out of range");
            continue;
        }
        // A negative iVect means the stored vector reversed; 0 has no vector.
        if (p.iVect == 0 || std::abs(p.iVect) > Int32(b.vectors.size())) {
            faults.push_back(Where(pi) + "normal number out of range");
            continue;
        }
        API_Coord3D normal = b.vectors[size_t(std::abs(p.iVect) - 1)];
        if (p.iVect < 0)
            normal = {-normal.x, -normal.y, -normal.z};
        for (size_t l = 0; l < loops.size(); ++l) {
            const auto& loop = loops[l];
            if (loop.size() < 3) {
                faults.push_back(Where(pi) + "loop of fewer than three edges (or stray separator)");
                continue;
            }
            // loops[l] and refs[l] are filled together by Loops, so index i matches; the edge
            // numbers are already range-checked there. Each reference must end where the next one
            // starts, with the last wrapping round to the first.
            for (size_t i = 0; i < refs[l].size(); ++i) {
                const Int32 r = refs[l][i];
                const auto& e = b.edges[size_t(std::abs(r) - 1)];
                const Int32 endV = r > 0 ? e.vert2 : e.vert1;
                if (endV != loop[(i + 1) % loop.size()])
                    faults.push_back(Where(pi) + "edges do not chain");
                auto& u = uses[std::abs(r)];
                (r > 0 ? u.first : u.second)++;
            }
            std::vector<API_Coord3D> pts;
            for (Int32 v : loop)
                pts.push_back(b.vertices[size_t(v - 1)]);
            const API_Coord3D nw = Newell(pts);
            const double turn = Dot(nw, normal);
            // The outer loop must turn with the normal and every hole against it; a loop of zero
            // area gives turn 0 and is reported like a reversed outer loop.
            if ((l == 0) != (turn > 0))
                faults.push_back(Where(pi) + (l == 0 ? "outer loop against its normal" : "hole with its normal"));
            // Distances are measured along the normal from the loop's first point, and each point
            // off the plane adds its own line.
            for (const auto& q : pts)
                if (std::fabs(Dot(Sub(q, pts[0]), normal)) > 1e-9)
                    faults.push_back(Where(pi) + "not planar");
        }
    }
    // A closed, consistently oriented mesh uses each edge once forwards and once backwards; an
    // edge no polygon refers to is reported as 0x and 0x.
    for (Int32 e = 1; e <= Int32(b.edges.size()); ++e) {
        auto it = uses.find(e);
        if (it == uses.end() || it->second.first != 1 || it->second.second != 1) {
            std::ostringstream s;
            s << "edge " << e << " used " << (it == uses.end() ? 0 : it->second.first) << "x forward, "
              << (it == uses.end() ? 0 : it->second.second) << "x backward";
            faults.push_back(s.str());
        }
    }
    // The volume is looked at only when no other fault was found; the negated comparison also
    // reports a NaN volume.
    if (faults.empty() && !(SignedVolume(b) > 1e-12))
        faults.push_back("normals point inward (volume " + std::to_string(SignedVolume(b)) + ")");
    return faults;
}

// Fans each loop into triangles from its first vertex and sums the signed tetrahedra a . (c x d) /
// 6 with the origin. Hole loops run the other way and so subtract. A unit cube with outward
// normals gives 1. Polygons that Loops rejects are skipped.
double SignedVolume(const sim::MeshBody& b)
{
    double volume = 0;
    for (const auto& p : b.polygons) {
        std::vector<std::vector<Int32>> loops;
        if (!Loops(b, p, loops))
            continue;
        for (const auto& loop : loops)
            for (size_t i = 1; i + 1 < loop.size(); ++i) {
                const API_Coord3D& a = b.vertices[size_t(loop[0] - 1)];
                const API_Coord3D& c = b.vertices[size_t(loop[i] - 1)];
                const API_Coord3D& d = b.vertices[size_t(loop[i + 1] - 1)];
                volume += Dot(a, CrossP(c, d)) / 6;
            }
    }
    return volume;
}

// Polygons with bad references or a missing normal are left out, so the result can be shorter than
// the polygon list; loop order is kept, outer loop first.
std::vector<Face> Faces(const sim::MeshBody& b)
{
    std::vector<Face> faces;
    for (const auto& p : b.polygons) {
        std::vector<std::vector<Int32>> loops;
        if (!Loops(b, p, loops) || p.iVect == 0 || std::abs(p.iVect) > Int32(b.vectors.size()))
            continue;
        Face f;
        f.normal = b.vectors[size_t(std::abs(p.iVect) - 1)];
        if (p.iVect < 0)
            f.normal = {-f.normal.x, -f.normal.y, -f.normal.z};
        for (const auto& loop : loops) {
            f.loops.emplace_back();
            for (Int32 v : loop)
                f.loops.back().push_back(b.vertices[size_t(v - 1)]);
        }
        faces.push_back(std::move(f));
    }
    return faces;
}

std::vector<Face> FacesInPlane(const sim::MeshBody& b, API_Coord3D normal, double d)
{
    std::vector<Face> result;
    // The normal must match component by component, not just in direction, before every point is
    // checked against the plane.
    for (Face& f : Faces(b)) {
        if (std::fabs(f.normal.x - normal.x) > 1e-9 || std::fabs(f.normal.y - normal.y) > 1e-9 ||
            std::fabs(f.normal.z - normal.z) > 1e-9)
            continue;
        bool inPlane = true;
        for (const auto& loop : f.loops)
            for (const auto& p : loop)
                inPlane = inPlane && std::fabs(Dot(p, normal) - d) <= 1e-9;
        if (inPlane)
            result.push_back(std::move(f));
    }
    return result;
}

// Get3DInfo gives the element's body range fbody..lbody. Each body, then each of its vertices,
// edges, vectors, pedges and polygons, is fetched in turn into the same component record. The
// first error ends all reading. A body whose items failed part way is still appended with what was
// read, but a failed body fetch appends nothing.
std::vector<sim::MeshBody> ReadThroughApi(const API_Guid& element, GSErrCode* errOut)
{
    std::vector<sim::MeshBody> bodies;
    API_Elem_Head head{};
    head.guid = element;
    API_ElemInfo3D info{};
#if PLIVET_HOST_VERSION >= 27
    auto get3DInfo = ACAPI_ModelAccess_Get3DInfo;
    auto getComponent = ACAPI_ModelAccess_GetComponent;
#else
    auto get3DInfo = ACAPI_Element_Get3DInfo;
    auto getComponent = ACAPI_3D_GetComponent;
#endif
    GSErrCode err = get3DInfo(head, &info);
    for (Int32 i = info.fbody; err == NoError && i <= info.lbody; ++i) {
        API_Component3D c{};
        c.header.typeID = API_BodyID;
        c.header.index = i;
        if ((err = getComponent(&c)) != NoError)
            break;
        sim::MeshBody m;
        m.tranmat = c.body.tranmat;
        // Copied because each item fetch below overwrites c, whose body counts the loops still
        // need.
        const API_BodyType body = c.body;
        auto item = [&](API_3DTypeID kind, Int32 n) {
            c.header.typeID = kind;
            c.header.index = n;
            return getComponent(&c);
        };
        for (Int32 n = 1; err == NoError && n <= body.nVert; ++n)
            if ((err = item(API_VertID, n)) == NoError)
                m.vertices.push_back({c.vert.x, c.vert.y, c.vert.z});
        for (Int32 n = 1; err == NoError && n <= body.nEdge; ++n)
            if ((err = item(API_EdgeID, n)) == NoError)
                m.edges.push_back({c.edge.vert1, c.edge.vert2});
        for (Int32 n = 1; err == NoError && n <= body.nVect; ++n)
            if ((err = item(API_VectID, n)) == NoError)
                m.vectors.push_back({c.vect.x, c.vect.y, c.vect.z});
        for (Int32 n = 1; err == NoError && n <= body.nPedg; ++n)
            if ((err = item(API_PedgID, n)) == NoError)
                m.pedges.push_back(c.pedg.pedg);
        for (Int32 n = 1; err == NoError && n <= body.nPgon; ++n)
            if ((err = item(API_PgonID, n)) == NoError)
                m.polygons.push_back({c.pgon.iVect, c.pgon.fpedg, c.pgon.lpedg});
        bodies.push_back(std::move(m));
    }
    // NoError when everything was read, otherwise the error that ended the reading.
    if (errOut != nullptr)
        *errOut = err;
    return bodies;
}

}  // namespace model_test

namespace model_test {

// s is the distance along the unit direction from begC, and t the signed distance to its left. For
// begC (0,0) and endC (4,0), the vertex (2,-0.15,1) gives s = 2 and t = -0.15. Bounds are widened
// by 1e-9.
std::vector<std::string> ExtentFaults(const sim::MeshBody& body, API_Coord begC, API_Coord endC, double beyond,
                                      double lo, double hi)
{
    std::vector<std::string> faults;
    const double length = std::hypot(endC.x - begC.x, endC.y - begC.y);
    const double ux = (endC.x - begC.x) / length, uy = (endC.y - begC.y) / length;
    for (const API_Coord3D& v : body.vertices) {
        const double s = (v.x - begC.x) * ux + (v.y - begC.y) * uy;
        const double t = -(v.x - begC.x) * uy + (v.y - begC.y) * ux;
        if (s < -beyond - 1e-9 || s > length + beyond + 1e-9 || t < lo - 1e-9 || t > hi + 1e-9) {
            std::ostringstream out;
            out << "vertex (" << v.x << ", " << v.y << ", " << v.z << ") lies " << s << " along and " << t
                << " across the reference line of length " << length;
            faults.push_back(out.str());
        }
    }
    return faults;
}

// Only upright faces are cut. An edge counts only when its ends lie strictly on opposite sides of
// z, so a corner exactly at z adds no hit. Hits are sorted along up x normal and paired, giving
// segments with the solid on the left. For a face with normal (0,-1,0) the order runs towards +x,
// which puts the solid on the +y side. Segments are then chained end to start into loops.
std::vector<std::vector<API_Coord>> SectionAt(const sim::MeshBody& body, double z)
{
    // Each upright face cut at z gives segments running with the solid on their left.
    struct Segment {
        API_Coord a, b;
    };
    std::vector<Segment> segments;
    for (const Face& face : Faces(body)) {
        if (std::fabs(face.normal.z) > 1e-9)
            continue;
        const double dx = -face.normal.y, dy = face.normal.x;  // up x normal: along the section
        std::vector<std::pair<double, API_Coord>> hits;
        for (const auto& loop : face.loops)
            for (size_t i = 0; i < loop.size(); ++i) {
                const API_Coord3D& p = loop[i];
                const API_Coord3D& q = loop[(i + 1) % loop.size()];
                if ((p.z - z) * (q.z - z) >= 0)
                    continue;
                const double f = (z - p.z) / (q.z - p.z);
                const API_Coord hit{p.x + (q.x - p.x) * f, p.y + (q.y - p.y) * f};
                hits.emplace_back(hit.x * dx + hit.y * dy, hit);
            }
        std::sort(hits.begin(), hits.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
        for (size_t i = 0; i + 1 < hits.size(); i += 2)
            segments.push_back({hits[i].second, hits[i + 1].second});
    }
    // Hits on different faces at one corner are computed separately, so ends are matched on a 1e-8
    // m grid instead of exactly.
    auto key = [](const API_Coord& p) { return std::make_pair(std::llround(p.x * 1e8), std::llround(p.y * 1e8)); };
    std::multimap<std::pair<long long, long long>, size_t> starts;
    for (size_t i = 0; i < segments.size(); ++i)
        starts.emplace(key(segments[i].a), i);
    std::vector<bool> used(segments.size(), false);
    std::vector<std::vector<API_Coord>> loops;
    for (size_t first = 0; first < segments.size(); ++first) {
        if (used[first])
            continue;
        std::vector<API_Coord> loop;
        size_t cur = first;
        // The chain stops when the next segment is already used, usually the loop's first, or when
        // no unused segment starts at the current end.
        while (!used[cur]) {
            used[cur] = true;
            loop.push_back(segments[cur].a);
            auto range = starts.equal_range(key(segments[cur].b));
            for (auto it = range.first; it != range.second; ++it)
                if (!used[it->second]) {
                    cur = it->second;
                    break;
                }
        }
        loops.push_back(std::move(loop));
    }
    return loops;
}

// Unbounded limits clamp nothing, so the whole height of every body is summed.
double UnionVolume(const std::vector<sim::MeshBody>& bodies)
{
    return UnionVolume(bodies, -HUGE_VAL, HUGE_VAL);
}

// Between two successive corner heights the section of upright and level faces does not change, so
// one cut at the middle of each slab times its thickness is exact. For bodies spanning 0..3 and
// 1..2, the cuts are at 0.5, 1.5 and 2.5. Clamping to [zFrom, zTo] leaves slabs outside the range
// with zero thickness.
double UnionVolume(const std::vector<sim::MeshBody>& bodies, double zFrom, double zTo)
{
    std::vector<double> zs;
    for (const auto& body : bodies)
        for (const auto& v : body.vertices)
            zs.push_back(std::clamp(v.z, zFrom, zTo));
    std::sort(zs.begin(), zs.end());
    // A height within 1e-9 of the last one kept merges into it, so slabs of rounding noise are not
    // cut.
    zs.erase(std::unique(zs.begin(), zs.end(), [](double a, double b) { return b - a < 1e-9; }), zs.end());
    double volume = 0;
    for (size_t k = 0; k + 1 < zs.size(); ++k) {
        const double z = (zs[k] + zs[k + 1]) / 2;
        ClipperLib::Clipper clipper;
        for (const auto& body : bodies)
            for (const auto& loop : SectionAt(body, z))
                clipper.AddPath(ToPath(loop), ClipperLib::ptSubject, true);
        ClipperLib::Paths united;
        // Nonzero filling counts overlapping sections once, while holes, which run the other way,
        // cancel the winding and are left out.
        clipper.Execute(ClipperLib::ctUnion, united, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        double area = 0;
        for (const auto& path : united)
            area += ClipperLib::Area(path);
        volume += area / (kClipScale * kClipScale) * (zs[k + 1] - zs[k]);
    }
    return volume;
}

}  // namespace model_test
