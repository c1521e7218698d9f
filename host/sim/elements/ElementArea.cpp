// Shared pieces of the element area: its project part, the type table, lookups
// and the memo polygon conversions.
#include "ElementParts.hpp"

#include "APIdefs_Errors.h"
#include "BM.hpp"

#include <cstdint>
#include <cstring>

namespace sim::elements {

// Area reaches the part through Part, for changes; ReadArea reaches it through Get, giving a const
// reference.
ElementAreaPart& Area() { return CurrentProject().Part<ElementAreaPart>(); }
const ElementAreaPart& ReadArea() { return CurrentProject().Get<ElementAreaPart>(); }

namespace {

struct TypeRow {
    API_ElemTypeID type;
    const char* name;
};

// A type missing from this table has no name, and IsKnownType refuses it.
const TypeRow typeTable[] = {
    {API_WallID, "Wall"},   {API_ColumnID, "Column"}, {API_BeamID, "Beam"}, {API_WindowID, "Window"},
    {API_DoorID, "Door"},   {API_ObjectID, "Object"}, {API_LampID, "Lamp"}, {API_SlabID, "Slab"},
    {API_RoofID, "Roof"},   {API_MeshID, "Mesh"},     {API_ZoneID, "Zone"}, {API_MorphID, "Morph"},
    {API_OpeningID, "Opening"},
};

}  // namespace

const char* TypeName(API_ElemTypeID type)
{
    for (const TypeRow& row : typeTable)
        if (row.type == type)
            return row.name;
    return nullptr;
}

bool IsKnownType(API_ElemTypeID type) { return TypeName(type) != nullptr; }

// Only objects and lamps carry a library part index that creation and change check.
bool HasLibPart(API_ElemTypeID type) { return type == API_ObjectID || type == API_LampID; }

// Unlike Editable, a deleted element comes back as nullptr with APIERR_DELETED, and no lock is
// checked.
GSErrCode Lookup(const API_Guid& guid, const StoredElement*& element)
{
    element = Elements::FindAny(guid);
    if (element == nullptr)
        return APIERR_BADID;
    if (element->deleted) {
        element = nullptr;
        return APIERR_DELETED;
    }
    return NoError;
}

GSErrCode LookupForChange(const API_Guid& guid, StoredElement*& element)
{
    const StoredElement* found = nullptr;
    GSErrCode err = Lookup(guid, found);
    // A write pointer is taken only when Lookup succeeds; otherwise element is nullptr.
    element = err == NoError ? Elements::Change(guid) : nullptr;
    return err;
}

GSErrCode PolygonFromMemo(const API_ElementMemo& memo, StoredPolygon& polygon)
{
    if (memo.coords == nullptr || memo.pends == nullptr)
        return APIERR_BADPOLY;
    // Counts come from the handle sizes, not from any field of the memo.
    const Int32 coordBytes = BMGetHandleSize(reinterpret_cast<GSConstHandle>(memo.coords));
    const Int32 pendBytes = BMGetHandleSize(reinterpret_cast<GSConstHandle>(memo.pends));
    const std::size_t nCoordSlots = std::size_t(coordBytes) / sizeof(API_Coord);
    const std::size_t nPends = std::size_t(pendBytes) / sizeof(Int32);
    // Slot 0 is unused; a ring needs at least three points plus its closing repeat.
    if (nCoordSlots < 5 || nPends < 2)
        return APIERR_BADPOLY;
    const Int32* pends = *memo.pends;
    // The first ring must start at slot 0, and each ring spans at least four slots. A single
    // triangle has five coordinate slots (0 to 4) and pends {0, 4}: 4 ≥ 0 + 4, and the last end,
    // 4, equals 5 − 1.
    if (pends[0] != 0)
        return APIERR_BADPOLY;
    // Widened: an end near the integer limit must not overflow the sum.
    for (std::size_t j = 1; j < nPends; ++j)
        if (std::int64_t(pends[j]) < std::int64_t(pends[j - 1]) + 4)
            return APIERR_BADPOLY;
    // The last ring must end at the last slot, so no coordinates lie past it.
    if (std::size_t(pends[nPends - 1]) != nCoordSlots - 1)
        return APIERR_BADPOLY;

    StoredPolygon result;
    result.coords.assign(*memo.coords, *memo.coords + nCoordSlots);
    result.pends.assign(pends, pends + nPends);
    if (memo.parcs != nullptr) {
        const std::size_t nArcs =
            std::size_t(BMGetHandleSize(reinterpret_cast<GSConstHandle>(memo.parcs))) / sizeof(API_PolyArc);
        for (std::size_t i = 0; i < nArcs; ++i) {
            const API_PolyArc& arc = (*memo.parcs)[i];
            // Arc indices must point at slots 1 to nCoordSlots − 1; slot 0 is refused.
            if (arc.begIndex < 1 || arc.endIndex < 1 || std::size_t(arc.begIndex) >= nCoordSlots ||
                std::size_t(arc.endIndex) >= nCoordSlots)
                return APIERR_BADPOLY;
            result.parcs.push_back(arc);
        }
    }
    // The output is written only on success, so a rejected memo leaves polygon as it was.
    polygon = std::move(result);
    return NoError;
}

namespace {

template <typename T>
T** CopyToHandle(const std::vector<T>& items)
{
    // An empty vector still asks for a handle of size zero. The copy is skipped when no handle
    // came back or there is nothing to copy.
    GSHandle h = BMAllocateHandle(Int32(items.size() * sizeof(T)), ALLCLEAR, 0);
    if (h != nullptr && !items.empty())
        std::memcpy(*h, items.data(), items.size() * sizeof(T));
    return reinterpret_cast<T**>(h);
}

}  // namespace

bool PolygonToMemo(const StoredPolygon& polygon, API_ElementMemo& memo)
{
    // An element with no outline leaves the memo untouched and counts as success.
    if (polygon.coords.empty())
        return true;
    memo.coords = CopyToHandle(polygon.coords);
    memo.pends = CopyToHandle(polygon.pends);
    if (!polygon.parcs.empty())
        memo.parcs = CopyToHandle(polygon.parcs);
    // False when any handle that was needed could not be made.
    return memo.coords != nullptr && memo.pends != nullptr && (polygon.parcs.empty() || memo.parcs != nullptr);
}

}  // namespace sim::elements
