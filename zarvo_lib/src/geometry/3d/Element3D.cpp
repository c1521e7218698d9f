/*
 * Reads one element's 3D model from the host into ZV_Body3D lists, and passes geometric operations
 * on to every body. Read asks the host for the element's body range, then queries each body
 * record. For each body, a BodyReader queries the vertices, edges, normal vectors, edge references
 * and polygons, each by a number counted from 1, and builds the body from them. List memory is
 * taken from, and handed back to, the thread's ZV_ModelStorage when there is one, and each body's
 * read is written to the debug log as one text.
 */
#include "geometry/3d/Element3D.h"

#include "APIdefs_Errors.h"
#include "ACAPI_Report.h"
#include "ErrorNames.h"
#include "generic/GenericHelpers.h"
#include "geometry/3d/ModelDump.h"
#include "geometry/3d/ModelStorage.h"
#include "geometry/3d/TransformationMatrices.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

// The text goes through a %s format, so any percent sign in it is printed as it stands.
void Log(const char* text) { DBPrintf("%s", text); }

// Lists are sized from the host's counts, but no more than this up front:
// a count is only a claim until its items have been read.
constexpr Int32 kMaxReserved = 1 << 16;

std::size_t Bounded(std::int64_t count)
{
    // Example: -3 gives 0, 100 gives 100, and 1000000 gives 65536.
    return count > 0 ? std::size_t(count < kMaxReserved ? count : kMaxReserved) : 0;
}

template <typename T>
bool InList(std::int64_t number, const std::vector<T>& list)
{
    // Host numbers count from 1: with four items, 1 to 4 pass, while 0 and 5 fail.
    return number >= 1 && std::uint64_t(number) <= list.size();
}

// An empty list with room for `count` items: kept memory of a dropped model
// when there is some.
template <typename T>
std::vector<T> NewList(ZV_ModelStorage* storage, std::vector<T> (ZV_ModelStorage::*take)(std::size_t),
                       std::size_t count)
{
    // Reserving after the take costs nothing when the kept list already has room.
    std::vector<T> list = storage != nullptr ? (storage->*take)(count) : std::vector<T>();
    list.reserve(count);
    return list;
}

// Reads the numbered items of one body; see the header for the rules on numbers.
class BodyReader {
public:
    BodyReader(API_Component3D& record, const API_BodyType& body, ZV_ReaderScratch& scratch,
               ZV_ModelStorage* storageIn)
        : c(record), counts(body), references(scratch.references), dump(scratch.dump), storage(storageIn)
    {
        // Both are shared working memory, so the previous body's references and text are dropped
        // here.
        references.clear();
        dump.Clear();
    }

    // The body's result: NoError or the first item query's error. The body's
    // dump goes to the debug log in one piece.
    GSErrCode ReadLists()
    {
        ReserveDump();
        dump.Text(" Vertice Indexes:\n");
        // The order matters: edges index the vertices, and polygons index the vectors, the
        // references and the edges. After the first error no later list is read, but every heading
        // is still written, so the log keeps its shape.
        GSErrCode err = Vertices();
        dump.Text("\n Edge Indexes:\n");
        if (err == NoError)
            err = Edges();
        dump.Text(" Normal V Indexes:\n");
        if (err == NoError)
            err = Vectors();
        dump.Text("\n Poly Edge Refs: ");
        if (err == NoError)
            err = References();
        dump.Text("\n Poly Refs:\n");
        if (err == NoError)
            err = Polygons();
        Log(dump.CString());
        return err;
    }

    // The body read; the reader's lists go into it.
    ZV_Body3D TakeBody()
    {
        // The reader's lists are moved out, so TakeBody is called once; the vectors become the
        // body's normals.
        return ZV_Body3D(std::move(vertices), std::move(edges), std::move(polygons), std::move(vectors),
                         counts.tranmat);
    }

private:
    // Room for the whole dump as the counts announce it, so that it is not
    // copied as it grows: a point's line takes about 45 characters, a
    // reference about 6 in each of its two lists.
    void ReserveDump()
    {
        // Example: 10 vertices, 2 vectors, 12 references and 3 polygons reserve 96 + 48 * 12 + 16
        // * 12 + 8 * 3 = 888 characters.
        dump.Reserve(96 + 48 * (Bounded(counts.nVert) + Bounded(counts.nVect)) + 16 * Bounded(counts.nPedg) +
                     8 * Bounded(counts.nPgon));
    }

    GSErrCode Query(API_3DTypeID kind, Int32 number)
    {
        // Every query overwrites the one shared record, so a caller reads the fields it needs
        // before the next Query.
        c.header.typeID = kind;
        c.header.index = number;
        return zarvo::Get3DComponent(c);
    }

    GSErrCode Vertices()
    {
        // The matrix is read as three rows of four: t[0] to t[2] weigh x, y and z for the new x
        // and t[3] is added to it; likewise for y and z.
        const double* t = counts.tranmat.tmx;
        vertices = NewList(storage, &ZV_ModelStorage::Vertices, Bounded(counts.nVert));
        for (Int32 i = 1; i <= counts.nVert; ++i) {
            const GSErrCode err = Query(API_VertID, i);
            const double x = c.vert.x, y = c.vert.y, z = c.vert.z;
            vertices.emplace_back(x, y, z);
            // The log shows the vertex moved by the body's matrix; the list keeps it as read.
            dump.Point(i, t[0] * x + t[1] * y + t[2] * z + t[3], t[4] * x + t[5] * y + t[6] * z + t[7],
                       t[8] * x + t[9] * y + t[10] * z + t[11]);
            if (err != NoError)
                return err;
        }
        return NoError;
    }

    GSErrCode Edges()
    {
        edges = NewList(storage, &ZV_ModelStorage::Edges, Bounded(counts.nEdge));
        for (Int32 i = 1; i <= counts.nEdge; ++i) {
            const GSErrCode err = Query(API_EdgeID, i);
            const Int32 a = c.edge.vert1, b = c.edge.vert2;
            if (!InList(a, vertices) || !InList(b, vertices))
                return err;  // not a vertex read: the edge list ends here
            edges.emplace_back(vertices[size_t(a - 1)], vertices[size_t(b - 1)], false);
            if (err != NoError)
                return err;
        }
        return NoError;
    }

    GSErrCode Vectors()
    {
        vectors = NewList(storage, &ZV_ModelStorage::Vectors, Bounded(counts.nVect));
        for (Int32 i = 1; i <= counts.nVect; ++i) {
            const GSErrCode err = Query(API_VectID, i);
            vectors.emplace_back(c.vect.x, c.vect.y, c.vect.z);
            dump.Point(i, c.vect.x, c.vect.y, c.vect.z);
            if (err != NoError)
                return err;
        }
        return NoError;
    }

    GSErrCode References()
    {
        references.reserve(Bounded(counts.nPedg));
        for (Int32 i = 1; i <= counts.nPedg; ++i) {
            const GSErrCode err = Query(API_PedgID, i);
            // A reference is a signed edge number: a negative one walks the edge from its end, and
            // 0 marks a break between loops.
            references.push_back(c.pedg.pedg);
            dump.Number(c.pedg.pedg, ' ');
            if (err != NoError)
                return err;
        }
        return NoError;
    }

    GSErrCode Polygons()
    {
        polygons = NewList(storage, &ZV_ModelStorage::Polygons, Bounded(counts.nPgon));
        for (Int32 i = 1; i <= counts.nPgon; ++i) {
            const GSErrCode err = Query(API_PgonID, i);
            const Int32 n = c.pgon.iVect, f = c.pgon.fpedg, l = c.pgon.lpedg;
            dump.Number(i, '\n');
            // The references are logged from last to first, and only when the range lies inside
            // the list.
            if (f <= l && InList(f, references) && InList(l, references))
                for (Int32 k = l; k >= f; --k)
                    dump.Number(references[size_t(k - 1)], '\t');
            dump.Text("\n");
            Polygon(n, f, l);
            if (err != NoError)
                return err;
        }
        return NoError;
    }

    // References from `from` up to the next separator (or `to`).
    std::size_t LoopLength(Int32 from, Int32 to) const
    {
        std::size_t n = 0;
        // Precondition: the range from from to to lies inside the references, or from is past to.
        // Example: references 3, -5, 0, 7 from 1 to 4 give 2.
        for (Int32 k = from; k <= to && references[size_t(k - 1)] != 0; ++k)
            ++n;
        return n;
    }

    std::vector<ZV_Vertex3D> NewLoop(Int32 from, Int32 to)
    {
        return NewList(storage, &ZV_ModelStorage::Loop, LoopLength(from, to));
    }

    // Appends the polygon unless one of its numbers lies outside the lists.
    void Polygon(Int32 n, Int32 f, Int32 l)
    {
        const std::int64_t normalNumber = n < 0 ? -std::int64_t(n) : std::int64_t(n);
        if (!InList(normalNumber, vectors))
            return;
        if (f <= l && (!InList(f, references) || !InList(l, references)))
            return;
        // With f greater than l the polygon has no edges: it is appended with an empty ring, no
        // loops and its normal.
        const bool walked = f <= l;
        // Example: references 4, -2, 6, 0, 9, 10, 11 give two loops and a ring of seven entries,
        // the separator among them.
        const std::size_t loopCount =
            walked ? 1 + std::size_t(std::count(references.begin() + (f - 1), references.begin() + l, 0)) : 0;
        auto ring = NewList(storage, &ZV_ModelStorage::Ring, walked ? std::size_t(l - f) + 1 : 0);
        auto loops = NewList(storage, &ZV_ModelStorage::Loops, loopCount);
        std::vector<ZV_Vertex3D> current = NewLoop(f, l);
        for (Int32 k = f; k <= l; ++k) {
            const Int32 r = references[size_t(k - 1)];
            if (r == 0) {
                ring.emplace_back(ZV_Edge3D::GetHoleSeparator(), false);
                loops.push_back(std::move(current));
                // After a separator, the next loop starts at k + 1; when the separator ends the
                // range, that loop stays empty and is not appended.
                current = NewLoop(k + 1, l);
                continue;
            }
            const std::int64_t e = r < 0 ? -std::int64_t(r) : std::int64_t(r);
            if (!InList(e, edges))
                return;
            const ZV_Edge3D& edge = edges[size_t(e - 1)];
            // Each ring entry is built from the edge and its reversed flag. The loop gathers each
            // edge's start in walking direction, so a triangle gives three vertices, none
            // repeated.
            ring.emplace_back(edge, r < 0);
            current.push_back(edge.GetDirectedStartPoint(r < 0));
        }
        if (!current.empty())
            loops.push_back(std::move(current));
        const ZV_Vector3D& v = vectors[size_t(normalNumber - 1)];
        const ZV_Vector3D normal = n < 0 ? ZV_Vector3D(-v.x, -v.y, -v.z) : v;
        polygons.emplace_back(std::move(ring), std::move(loops), normal);
    }

    API_Component3D& c;
    // A copy, not a reference: the body record given to the constructor lives inside c, which
    // every Query overwrites.
    const API_BodyType counts;
    std::vector<ZV_Vertex3D> vertices;
    std::vector<ZV_Edge3D> edges;
    std::vector<ZV_Vector3D> vectors;
    std::vector<Int32>& references;
    std::vector<ZV_Polygon3D_with_Openings> polygons;
    ZV_ModelDump& dump;
    ZV_ModelStorage* storage;
};

}  // namespace

ZV_Element3D::ZV_Element3D(const GS::Guid& elementGuid) : guid(elementGuid) { Read(); }

// Nothing is read and both arguments are ignored: the element starts with no bodies.
ZV_Element3D::ZV_Element3D(const API_ElemInfo3D&, const API_Component3D&) {}

// A copy reads the model again from the host by GUID. The bodies of other, with any transforms
// applied to them, are not copied, unlike in copy assignment.
ZV_Element3D::ZV_Element3D(const ZV_Element3D& other) : ZV_I3DTransformable(other), guid(other.guid) { Read(); }

ZV_Element3D& ZV_Element3D::operator=(const ZV_Element3D& other)
{
    if (this != &other) {
        bodies = other.bodies;
        guid = other.guid;
    }
    return *this;
}

ZV_Element3D& ZV_Element3D::operator=(ZV_Element3D&& other) noexcept
{
    if (this != &other) {
        // The old bodies' memory is handed to the storage before they are replaced, so the next
        // read can reuse it.
        if (ZV_ModelStorage* storage = ZV_ModelStorage::ForThisThread())
            storage->KeepBodyList(bodies);
        bodies = std::move(other.bodies);
        guid = other.guid;
    }
    return *this;
}

ZV_Element3D::~ZV_Element3D()
{
    if (ZV_ModelStorage* storage = ZV_ModelStorage::ForThisThread())
        storage->KeepBodyList(bodies);
}

void ZV_Element3D::Read()
{
    ZV_ModelStorage* const storage = ZV_ModelStorage::ForThisThread();
    // The previous bodies' lists are handed over before clearing, so the read below can take their
    // memory back.
    if (storage != nullptr)
        storage->Keep(bodies);
    bodies.clear();
    API_Elem_Head head{};
    static_assert(sizeof(API_Guid) == sizeof(GS::Guid), "the two GUIDs share their layout");
    std::memcpy(&head.guid, guid.Bytes(), sizeof head.guid);
    API_ElemInfo3D info{};
    const GSErrCode infoErr = zarvo::Get3DInfo(head, info);
    if (infoErr != NoError) {
        // On this failure the element is left with no bodies.
        Log(zarvo::ErrToString(infoErr));
        return;
    }
    if (info.fbody <= info.lbody) {
        // Example: fbody 3 and lbody 7 give room for 5 bodies; with fbody past lbody nothing is
        // reserved and the loop below reads none.
        const std::size_t count = Bounded(std::int64_t(info.lbody) - info.fbody + 1);
        if (bodies.capacity() < count && storage != nullptr)
            bodies = storage->BodyList(count);
        bodies.reserve(count);
    }
    // The storage's working memory on the host's main thread; on any other, one of this read's own.
    ZV_ReaderScratch ownScratch;
    ZV_ReaderScratch& scratch = storage != nullptr ? storage->Scratch() : ownScratch;
    for (Int32 i = info.fbody; i <= info.lbody; ++i) {
        API_Component3D c;
        std::memset(&c, 0, sizeof c);
        c.header.typeID = API_BodyID;
        c.header.index = i;
        GSErrCode err = zarvo::Get3DComponent(c);
        if (err == NoError) {
            BodyReader reader(c, c.body, scratch, storage);
            err = reader.ReadLists();
            // The body is kept even when ReadLists failed; it holds the lists read up to the
            // failing query.
            bodies.push_back(reader.TakeBody());
        }
        // A deleted body is passed over; any other error ends the read with the bodies gathered so
        // far.
        if (err != NoError && err != APIERR_DELETED)
            break;
        // Stops before ++i could overflow when lbody is INT32_MAX.
        if (i == INT32_MAX)
            break;
    }
    if (storage != nullptr)
        storage->BoundScratch();
}

const std::vector<ZV_Body3D>& ZV_Element3D::GetBodies() const { return bodies; }

std::vector<std::vector<std::vector<ZV_Vertex3D>>> ZV_Element3D::GetPolygonVerticesInPlane(const ZV_Plane& plane) const
{
    std::vector<std::vector<std::vector<ZV_Vertex3D>>> result;
    for (const ZV_Body3D& body : bodies) {
        auto part = body.GetContourPolygonVertices(plane);
        // Polygons are gathered in body order, then in each body's polygon order.
        result.insert(result.end(), part.begin(), part.end());
    }
    return result;
}

std::vector<ZV_Polygon3D_with_Openings> ZV_Element3D::GetPolygonsInPlane(const ZV_Plane& plane) const
{
    std::vector<ZV_Polygon3D_with_Openings> result;
    for (const ZV_Body3D& body : bodies) {
        auto part = body.GetPolygonInPlane(plane);
        result.insert(result.end(), part.begin(), part.end());
    }
    return result;
}

void ZV_Element3D::Transform(const linalg::mat<double, 4, 4>& m)
{
    for (ZV_Body3D& b : bodies)
        b.Transform(m);
}

void ZV_Element3D::Move(double dx, double dy, double dz)
{
    for (ZV_Body3D& b : bodies)
        b.Move(dx, dy, dz);
}

void ZV_Element3D::MoveThenRotateZ(double dx, double dy, double dz, double angle)
{
    const linalg::mat<double, 4, 4> turn = RotationZMatrix(angle);
    for (ZV_Body3D& b : bodies)
        b.MoveThenTurnZ(dx, dy, dz, turn);
}

void ZV_Element3D::RotateX(double angle)
{
    for (ZV_Body3D& b : bodies)
        b.RotateX(angle);
}

void ZV_Element3D::RotateY(double angle)
{
    for (ZV_Body3D& b : bodies)
        b.RotateY(angle);
}

void ZV_Element3D::RotateZ(double angle)
{
    for (ZV_Body3D& b : bodies)
        b.RotateZ(angle);
}

void ZV_Element3D::Project(const API_Coord3D& axisX, const API_Coord3D& axisY, const API_Coord3D& origin)
{
    for (ZV_Body3D& b : bodies)
        b.Project(axisX, axisY, origin);
}
