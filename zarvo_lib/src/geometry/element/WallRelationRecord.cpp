/*
 * Wraps the host's relation query for one wall: the constructor fills the record and keeps the
 * query's result, the destructor releases the record's handles, and AppendGuids copies one
 * connection list's GUIDs out, bounded by the handle's real size.
 */
#include "geometry/element/WallRelationRecord.h"

#include "APIdefs_Elements.h"
#include "BM.hpp"

namespace zarvo {

namespace {

GSErrCode QueryRelations(const API_Guid& wall, API_WallRelation& record)
{
#if PLIVET_HOST_VERSION >= 26
    return ACAPI_Element_GetRelations(wall, MakeElemType(API_WallID), &record, 0);
#else
    return ACAPI_Element_GetRelations(wall, API_WallID, &record, 0);
#endif
}

}  // namespace

// record is declared before error, so it is already value-initialised when the query writes into
// it.
WallRelationRecord::WallRelationRecord(const API_Guid& wall) : error(QueryRelations(wall, record))
{
    if (error != NoError) {
        // A refused query may have left partial data behind; free what is there
        // and read nothing from it.
        ACAPI_DisposeWallRelationHdls(&record);
        // Zeroed again so the destructor's second dispose finds nothing to free and every list
        // reads empty.
        record = API_WallRelation{};
    }
}

WallRelationRecord::~WallRelationRecord() { ACAPI_DisposeWallRelationHdls(&record); }

void WallRelationRecord::AppendGuids(List list, GS::Array<API_Guid>& guids) const
{
    API_ConnectedWallItem** handle = nullptr;
    Int32 count = 0;
    switch (list) {
        case Begin: handle = record.conBegin; count = record.nConBegin; break;
        case End: handle = record.conEnd; count = record.nConEnd; break;
        case RefLine: handle = record.conRefLine; count = record.nConRefLine; break;
        case Side0: handle = record.conSide0; count = record.nConSide0; break;
        case Side1: handle = record.conSide1; count = record.nConSide1; break;
        default: return;
    }
    if (handle == nullptr || *handle == nullptr || count < 1)
        return;
    // Never trust the count beyond what the handle holds.
    const Int32 held = BMGetHandleSize(reinterpret_cast<GSConstHandle>(handle)) / Int32(sizeof(API_ConnectedWallItem));
    if (count > held)
        count = held;
    for (Int32 i = 0; i < count; ++i)
        guids.Push((*handle)[i].guid);
}

}  // namespace zarvo
