/*
 * Holds a polygon as an outer contour ring and a list of hole rings, built vertex by vertex or
 * loaded from a slab's element memo, and writes it as rows of a tile object's coordinate
 * parameter. Loading checks the memo's contour end indexes, turns each arc into chords, moves the
 * outline so the memo's first coordinate sits at the origin and gives every ring a non-negative
 * signed area. Translation, rotation, hole edits and the bounding box then work on those rings in
 * place.
 */
#include "TPolygon/TPolygon.h"

#include "APIdefs_Errors.h"
#include "BM.hpp"
#include "Geometry.h"
#include "operation/TileParameters.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kPi = 3.14159265358979323846;

template <typename T>
std::size_t HandleCount(T** handle)
{
    if (handle == nullptr)
        return 0;
    // The handle's byte size divided by the element size; a null handle counts as empty.
    return std::size_t(BMGetHandleSize(reinterpret_cast<GSConstHandle>(handle))) / sizeof(T);
}

// An empty ring has no first vertex to repeat: it gives no rows at all.
std::size_t RowsOf(const TPolygon::Ring& ring) { return ring.IsEmpty() ? 0 : ring.GetSize() + 1; }

// Each vertex becomes a row (0, x, y), then a row (-1, x, y) repeats the first vertex: a triangle
// gives 4 rows, 12 numbers.
void AppendRows(const TPolygon::Ring& ring, double*& out)
{
    for (const API_Coord& v : ring) {
        *out++ = 0.0;
        *out++ = v.x;
        *out++ = v.y;
    }
    if (ring.IsEmpty())
        return;
    *out++ = -1.0;
    *out++ = ring[0].x;
    *out++ = ring[0].y;
}

// The first usable arc that starts at coordinate `index`, or null.
const API_PolyArc* ArcStartingAt(API_PolyArc** arcs, std::size_t arcCount, std::size_t coordCount, UInt32 index)
{
    // Scans every arc; the first one that starts at `index` and passes the checks wins, and later
    // duplicates are ignored.
    for (std::size_t a = 0; a < arcCount; ++a) {
        const API_PolyArc& arc = (*arcs)[a];
        if (arc.begIndex < 0 || UInt32(arc.begIndex) != index)
            continue;
        if (arc.endIndex < 1 || std::size_t(arc.endIndex) >= coordCount || !std::isfinite(arc.arcAngle))
            continue;  // an arc naming a coordinate the memo does not hold is no arc
        return &arc;
    }
    return nullptr;
}

}  // namespace

bool TPolygon::IsValid() const { return contour.GetSize() >= 3; }

UInt32 TPolygon::GetHoleCount() const { return holes.GetSize(); }

void TPolygon::AddContour(const API_Coord& vertex) { contour.Push(vertex); }

void TPolygon::AddHoles(const Ring& hole) { holes.Push(hole); }

GSErrCode TPolygon::SaveDataToCserepMemo(API_ElementMemo* memo) const
{
    if (memo == nullptr)
        return APIERR_BADPARS;
    // Counted before writing so the array is sized once: a 4-vertex contour and one 3-vertex hole
    // need 5 + 4 = 9 rows of 3.
    std::size_t rows = RowsOf(contour);
    for (const Ring& hole : holes)
        rows += RowsOf(hole);
    GSErrCode result = NoError;
    const unsigned int count = ParameterCount(memo->params);
    // Every parameter with the coordinate name and a number array gets the same rows; one that
    // cannot be resized makes the result APIERR_MEMFULL, but the others are still written.
    for (unsigned int i = 0; i < count; ++i) {
        API_AddParType& record = (*memo->params)[i];
        if (!IsParameterNamed(record, TileParameter::Coords) || !IsNumberArrayParameter(record))
            continue;
        double* out = rows <= std::size_t(std::numeric_limits<Int32>::max())
                          ? ResizeArrayParameter(record, Int32(rows), 3)
                          : nullptr;
        if (out == nullptr) {
            result = APIERR_MEMFULL;
            continue;
        }
        AppendRows(contour, out);
        for (const Ring& hole : holes)
            AppendRows(hole, out);
    }
    return result;
}

API_Box TPolygon::GetBoundingBox() const
{
    API_Box box{0, 0, 0, 0};
    if (contour.IsEmpty())
        return box;
    box.xMin = box.xMax = contour[0].x;
    box.yMin = box.yMax = contour[0].y;
    for (UInt32 i = 1; i < contour.GetSize(); ++i) {
        const API_Coord& v = contour[i];
        if (v.x < box.xMin)
            box.xMin = v.x;
        else if (v.x > box.xMax)
            box.xMax = v.x;
        if (v.y < box.yMin)
            box.yMin = v.y;
        else if (v.y > box.yMax)
            box.yMax = v.y;
    }
    return box;
}

GSErrCode TPolygon::LoadDataFromSlabMemo(const API_ElementMemo* memo)
{
    contour.Clear();
    holes.Clear();
    if (memo == nullptr || memo->coords == nullptr || memo->pends == nullptr)
        return APIERR_BADPOLY;
    const std::size_t coordCount = HandleCount(memo->coords);  // index 0 is not a coordinate
    const std::size_t endCount = HandleCount(memo->pends);
    if (endCount < 2 || coordCount < 2)
        return APIERR_BADPOLY;
    const Int32* ends = *memo->pends;
    // Every contour must end after the one before it, within the coordinates.
    for (std::size_t j = 0; j + 1 < endCount; ++j)
        if (ends[j] < 0 || ends[j + 1] <= ends[j] || std::size_t(ends[j + 1]) >= coordCount)
            return APIERR_BADPOLY;

    // Contour j runs from ends[j] + 1 up to but not including ends[j + 1]: with ends {0, 5, 10}
    // the contour is coordinates 1 to 4 and the one hole 6 to 9.
    LoadContourData(memo->coords, UInt32(ends[0] + 1), UInt32(ends[1]), memo->parcs, &contour);
    for (std::size_t j = 1; j + 1 < endCount; ++j) {
        Ring hole;
        LoadContourData(memo->coords, UInt32(ends[j] + 1), UInt32(ends[j + 1]), memo->parcs, &hole);
        holes.Push(hole);
    }
    if (contour.GetSize() < 2) {
        contour.Clear();
        holes.Clear();
        return APIERR_BADPOLY;
    }

    const API_Coord first = (*memo->coords)[1];
    // Coordinate 1, the contour's first vertex, becomes the origin for the contour and the holes
    // alike.
    MoveByXY(-first.x, -first.y);
    // Rings with a negative signed area are reversed, so each ring, holes included, ends with a
    // non-negative area.
    if (Area(&contour) < 0)
        Reverse(&contour);
    for (Ring& hole : holes)
        if (Area(&hole) < 0)
            Reverse(&hole);
    return NoError;
}

void TPolygon::LoadContourData(API_Coord** coords, UInt32 first, UInt32 end, API_PolyArc** arcs, Ring* ring) const
{
    if (coords == nullptr || ring == nullptr)
        return;
    const std::size_t coordCount = HandleCount(coords);
    const std::size_t arcCount = HandleCount(arcs);
    for (UInt32 i = first < 1 ? 1 : first; i < end && i < coordCount; ++i) {
        const API_Coord vertex = (*coords)[i];
        ring->Push(vertex);
        if (arcCount == 0)
            continue;
        const API_PolyArc* arc = ArcStartingAt(arcs, arcCount, coordCount, i);
        if (arc == nullptr)
            continue;
        API_Coord centre{0, 0};
        if (!ArcGetOrigo(&(*coords)[arc->begIndex], &(*coords)[arc->endIndex], arc->arcAngle, &centre))
            continue;
        // Never more chords than a full circle has (an arc cannot turn further).
        const double wanted = std::ceil(double(arcResolution) * std::fabs(arc->arcAngle / (2.0 * kPi)));
        const UInt16 chords = wanted > double(arcResolution) ? arcResolution : UInt16(wanted);
        // A chord count of 0 or 1 adds nothing; each point comes from RotatePoint on the start
        // vertex with the share k/chords of the arc's angle.
        for (UInt16 k = 1; chords >= 2 && k < chords; ++k)
            ring->Push(RotatePoint(vertex, centre, arc->arcAngle * k / chords));
    }
}

void TPolygon::MoveByXY(double dx, double dy)
{
    for (API_Coord& v : contour) {
        v.x += dx;
        v.y += dy;
    }
    for (Ring& hole : holes)
        for (API_Coord& v : hole) {
            v.x += dx;
            v.y += dy;
        }
}

double TPolygon::Area(const Ring* ring)
{
    if (ring == nullptr)
        return 0;
    const UInt32 n = ring->GetSize();
    double sum = 0;
    for (UInt32 i = 0; i < n; ++i) {
        const API_Coord& a = (*ring)[i];
        const API_Coord& b = (*ring)[(i + 1) % n];
        // The trapezoid sum is positive for counterclockwise rings: the unit square (0,0), (1,0),
        // (1,1), (0,1) sums to 2, which gives an area of 1.
        sum += (a.x + b.x) * (b.y - a.y);
    }
    return 0.5 * sum;
}

void TPolygon::Reverse(Ring* ring)
{
    if (ring == nullptr)
        return;
    const UInt32 n = ring->GetSize();
    if (n < 3)
        return;
    // Vertex 0 stays in place and i swaps with n - i: for 5 vertices 1 swaps with 4 and 2 with 3,
    // giving 0, 4, 3, 2, 1.
    for (UInt32 i = 1; i < (n + 1) / 2; ++i) {
        const API_Coord swap = (*ring)[i];
        (*ring)[i] = (*ring)[n - i];
        (*ring)[n - i] = swap;
    }
}

void TPolygon::Rotate(double angle)
{
    for (API_Coord& v : contour)
        v = RotatePoint(v, angle);
    for (Ring& hole : holes)
        for (API_Coord& v : hole)
            v = RotatePoint(v, angle);
}

void TPolygon::ModifyHole(int holeIndex, int vertexIndex, const API_Coord& vector)
{
    if (holeIndex < 0 || UInt32(holeIndex) >= holes.GetSize())
        return;
    Ring& hole = holes[UInt32(holeIndex)];
    if (vertexIndex < 0 || UInt32(vertexIndex) >= hole.GetSize())
        return;
    // The vertex moves by the negated vector; indexes outside the holes or the hole are ignored.
    hole[UInt32(vertexIndex)].x -= vector.x;
    hole[UInt32(vertexIndex)].y -= vector.y;
}

void TPolygon::GetMinVertex(Ring ring, double scale)
{
    if (contour.IsEmpty()) {
        minX = minY = 0;
        return;
    }
    minX = contour[0].x;
    minY = contour[0].y;
    // The ring argument only limits how many contour vertices are read; its own coordinates are
    // never looked at.
    for (UInt32 i = 0; i < ring.GetSize() && i < contour.GetSize(); ++i) {
        const API_Coord& v = contour[i];
        if (v.x * scale < minX)
            minX = v.x * scale;
        if (v.y < minY)
            minY = v.y;
    }
}
