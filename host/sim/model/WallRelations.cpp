// The wall relation query: the trimmed plan outline and the five lists.
#include "ACAPI_WallRelations.h"

#include "APIdefs_Errors.h"
#include "BM.hpp"
#include "ModelState.hpp"
#include "WallLayout.hpp"
#include "sim/Elements.hpp"
#include "sim/Journal.hpp"

#include <cstring>

namespace {

// Zero-filled (ALLCLEAR) handle of `count` elements. The byte size is narrowed to Int32.
template <typename T>
T** NewHandle(size_t count)
{
    return reinterpret_cast<T**>(BMAllocateHandle(Int32(count * sizeof(T)), ALLCLEAR, 0));
}

template <typename T>
void Kill(T**& handle)
{
    // Sets the caller's pointer to null, so the record keeps no freed handle.
    GSHandle h = reinterpret_cast<GSHandle>(handle);
    BMKillHandle(&h);
    handle = nullptr;
}

// False when memory ran out.
bool FillList(const std::vector<API_ConnectedWallItem>& items, API_ConnectedWallItem**& handle, Int32& count)
{
    // The count is set before any allocation. An empty list succeeds with a null handle and count
    // zero.
    count = Int32(items.size());
    handle = nullptr;
    if (items.empty())
        return true;
    handle = NewHandle<API_ConnectedWallItem>(items.size());
    if (handle == nullptr)
        return false;
    std::memcpy(*handle, items.data(), items.size() * sizeof(API_ConnectedWallItem));
    return true;
}

// Frees all seven handles of one relation record.
void Release(API_WallRelation& rel)
{
    Kill(rel.coords);
    Kill(rel.pends);
    Kill(rel.conBegin);
    Kill(rel.conEnd);
    Kill(rel.conRefLine);
    Kill(rel.conSide0);
    Kill(rel.conSide1);
}

GSErrCode GetWallRelations(const API_Guid& guid, API_ElemTypeID otherType, void* relData, UInt32 mask)
{
    // Only wall-to-wall queries with a zero mask are served. The checks run in order: arguments,
    // existence, deletion, type.
    if (relData == nullptr || mask != 0 || otherType != API_WallID)
        return APIERR_BADPARS;
    // FindAny, unlike Find, also returns deleted elements, so the deleted case gets its own error.
    const sim::StoredElement* e = sim::Elements::FindAny(guid);
    if (e == nullptr)
        return APIERR_BADID;
    if (e->deleted)
        return APIERR_DELETED;
    if (sim::Elements::TypeOf(e->record) != API_WallID)
        return APIERR_BADELEMENTTYPE;
    const std::shared_ptr<const sim::model::WallLayout> kept = sim::model::LayoutOf(guid);
    if (kept == nullptr)
        return APIERR_GENERAL;  // a wall without extent has no outline
    const sim::model::WallLayout& layout = *kept;

    std::vector<API_ConnectedWallItem> lists[5];
    // An override for (wall, list) replaces that computed list entirely. Its items carry only the
    // GUID; every other field is zero.
    const auto& overrides = sim::model::State().listOverrides;
    for (int list = 0; list < 5; ++list) {
        auto it = overrides.find({guid, list});
        if (it == overrides.end()) {
            lists[list] = layout.lists[list];
            continue;
        }
        for (const API_Guid& other : it->second) {
            API_ConnectedWallItem item{};
            item.guid = other;
            lists[list].push_back(item);
        }
    }

    API_WallRelation rel{};
    const std::vector<std::vector<API_Coord>> rings = sim::model::OutlineRings(layout);
    // Each ring is stored with a closing repeat of its first point. So two rings of 4 corners give
    // total 10.
    size_t total = 0;
    for (const auto& ring : rings)
        total += ring.size() + 1;
    rel.nCoords = Int32(total);
    rel.nSubPolys = Int32(rings.size());
    // Coordinates are 1-based: slot 0 stays unused, hence total + 1. pends[r + 1] holds the index
    // of ring r's closing point, after pends[0] = 0.
    rel.coords = NewHandle<API_Coord>(total + 1);
    rel.pends = NewHandle<Int32>(rings.size() + 1);
    // The || chain stops at the first failure. Handles not yet made stay null from rel{}, and
    // Release frees whatever was made.
    if (rel.coords == nullptr || rel.pends == nullptr || !FillList(lists[0], rel.conBegin, rel.nConBegin) ||
        !FillList(lists[1], rel.conEnd, rel.nConEnd) || !FillList(lists[2], rel.conRefLine, rel.nConRefLine) ||
        !FillList(lists[3], rel.conSide0, rel.nConSide0) || !FillList(lists[4], rel.conSide1, rel.nConSide1)) {
        Release(rel);
        return APIERR_MEMFULL;
    }
    (*rel.pends)[0] = 0;
    Int32 at = 0;
    // Tracing two 4-corner rings: the first fills coords 1..5 with pends[1] = 5, the second 6..10
    // with pends[2] = 10.
    for (size_t r = 0; r < rings.size(); ++r) {
        for (const API_Coord& c : rings[r])
            (*rel.coords)[++at] = c;
        (*rel.coords)[++at] = rings[r].front();
        (*rel.pends)[r + 1] = at;
    }
    *static_cast<API_WallRelation*>(relData) = rel;
    return NoError;
}

}  // namespace

#if PLIVET_HOST_VERSION >= 26
GSErrCode ACAPI_Element_GetRelations(const API_Guid& guid, const API_ElemType& otherType, void* relData, UInt32 mask)
{
    if (GSErrCode err = sim::Enter("ACAPI_Element_GetRelations"))
        return err;
    // Only the generic variation of the requested type is accepted.
    if (otherType.variationID != APIVarId_Generic)
        return APIERR_BADPARS;
    return GetWallRelations(guid, otherType.typeID, relData, mask);
}
#else
GSErrCode ACAPI_Element_GetRelations(const API_Guid& guid, API_ElemTypeID otherType, void* relData, UInt32 mask)
{
    if (GSErrCode err = sim::Enter("ACAPI_Element_GetRelations"))
        return err;
    return GetWallRelations(guid, otherType, relData, mask);
}
#endif

GSErrCode ACAPI_DisposeWallRelationHdls(API_WallRelation* relData)
{
    if (GSErrCode err = sim::Enter("ACAPI_DisposeWallRelationHdls"))
        return err;
    if (relData == nullptr)
        return APIERR_BADPARS;
    Release(*relData);
    // Counts are zeroed to match the null handles, so the record reads as empty.
    relData->nCoords = relData->nSubPolys = 0;
    relData->nConBegin = relData->nConEnd = relData->nConRefLine = relData->nConSide0 = relData->nConSide1 = 0;
    return NoError;
}
