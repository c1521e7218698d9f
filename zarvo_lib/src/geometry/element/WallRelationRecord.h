// Owner of one wall's relation record as the host fills it.
#pragma once

#include "ACAPI_WallRelations.h"
#include "APIdefs_Base.h"
#include "GSRoot.hpp"

namespace zarvo {

// Queries the host for the walls connected to a wall and releases every handle
// of the record (with ACAPI_DisposeWallRelationHdls) when it goes out of scope,
// whatever the query returned. Not copyable: the handles have one owner.
class WallRelationRecord {
public:
    // The five connection lists, in the order the record holds them.
    enum List : int { Begin = 0, End = 1, RefLine = 2, Side0 = 3, Side1 = 4 };

    explicit WallRelationRecord(const API_Guid& wall);
    ~WallRelationRecord();
    WallRelationRecord(const WallRelationRecord&) = delete;
    WallRelationRecord& operator=(const WallRelationRecord&) = delete;

    // The host's answer to the query; a failed query leaves every list empty.
    GSErrCode Error() const { return error; }
    const API_WallRelation& Record() const { return record; }

    // Appends the GUIDs of one list, in the host's order. A list with a null
    // handle or a count below 1 appends nothing; so does an unknown list.
    void AppendGuids(List list, GS::Array<API_Guid>& guids) const;

private:
    API_WallRelation record{};
    GSErrCode error;
};

}  // namespace zarvo
