// Project state of the element area kept beside the element store: tool
// defaults, user data and parameter-script runs. Undo restores all of it.
#pragma once

#include "ACAPI_Elements.h"
#include "sim/Elements.hpp"
#include "sim/Project.hpp"
#include "../core/ShardedMap.hpp"

#include <map>
#include <utility>
#include <vector>

namespace sim::elements {

struct StoredUserData {
    short dataVersion = 0;
    unsigned short platformSign = 0;
    GSFlags flags = 0;
    std::vector<char> bytes;
};

struct ScriptRuns {
    std::size_t count = 0;
    UInt32 lastFlags = 0;
};

struct ByGuid {
    std::size_t operator()(const API_Guid& guid) const { return GuidShard(guid); }
};

// Entries per element are sharded: a step's copy of the part shares those it
// does not change.
struct ElementAreaPart : CopyablePart<ElementAreaPart> {
    std::map<std::pair<API_ElemTypeID, API_ElemVariationID>, StoredElement> defaults;
    ShardedMap<API_Guid, StoredUserData, ByGuid, GuidHash> userData;
    ShardedMap<API_Guid, ScriptRuns, ByGuid, GuidHash> scriptRuns;
    bool FeedsModels() const override { return false; }
};

ElementAreaPart& Area();
const ElementAreaPart& ReadArea();

// The element types the simulated host knows, with their localized names.
const char* TypeName(API_ElemTypeID type);
bool IsKnownType(API_ElemTypeID type);
// Object-like types carry a library part and additional parameters.
bool HasLibPart(API_ElemTypeID type);

// Finds a live element: NoError, APIERR_BADID (unknown) or APIERR_DELETED.
GSErrCode Lookup(const API_Guid& guid, const StoredElement*& element);
// The same, to change it (checked first: a refused change is not recorded).
GSErrCode LookupForChange(const API_Guid& guid, StoredElement*& element);

// Copies the fields of `from` marked in `mask` into `to`, for the record of `type`.
void ApplyMask(API_ElemTypeID type, const API_Element& from, const API_Element& mask, API_Element& to);

// Polygon handles of a memo, checked: coords from index 1, each ring closed by
// pends. APIERR_BADPOLY when the handles do not agree.
GSErrCode PolygonFromMemo(const API_ElementMemo& memo, StoredPolygon& polygon);
// False when memory ran out; the handles made are in the memo all the same.
bool PolygonToMemo(const StoredPolygon& polygon, API_ElementMemo& memo);
// Frees every handle of the memo and nulls it.
void ReleaseMemo(API_ElementMemo& memo);

}  // namespace sim::elements
