// The element database of the simulated host: records keyed by GUID, with the
// variable-length data (parameters, polygon) held by value, never as handles.
//
// Elements are read through Find and changed only through Change: that is
// how the undo history learns what a step changed and how the host knows
// which models it keeps are still valid. A pointer from Change is for the
// change at hand; write through it before asking the host anything else.
#pragma once

#include "APIdefs_Elements.h"
#include "sim/GuidHash.hpp"
#include "sim/Project.hpp"

#include <string>
#include <unordered_map>
#include <vector>

namespace sim {

// One additional parameter held by value; array parameters keep their doubles here.
struct StoredParam {
    API_AddParType record{};  // record.value.array is always null here
    std::vector<double> array;
};
using StoredParams = std::vector<StoredParam>;

// A polygon as the memo gives it, but 0-based vectors (index 0 of coords unused, as in the memo).
struct StoredPolygon {
    std::vector<API_Coord> coords;   // coords[0] unused
    std::vector<Int32> pends;        // pends[0] = 0
    std::vector<API_PolyArc> parcs;
};

struct StoredElement {
    API_Element record{};
    StoredParams params;
    StoredPolygon polygon;
    bool deleted = false;
    bool observed = false;
    bool locked = false;
    UInt64 creationSerial = 0;  // creation order
    UInt64 version = 0;         // when it last changed (the host's own clock)
};

// Elements by GUID, in no particular order (their creation order is
// creationSerial's).
struct ElementsPart : CopyablePart<ElementsPart> {
    std::unordered_map<API_Guid, StoredElement, GuidHash> elements;
    UInt64 nextSerial = 1;
};

namespace Elements {

const ElementsPart& Store();
// A fresh, deterministic GUID (counter based; never the null GUID).
API_Guid NewGuid();
// The live (not deleted) element, or null.
const StoredElement* Find(const API_Guid& guid);
// Live or deleted element, or null.
const StoredElement* FindAny(const API_Guid& guid);
// The same, to change the element.
StoredElement* Change(const API_Guid& guid);
StoredElement* ChangeAny(const API_Guid& guid);
// The same, to change only the element's flags (observed, locked) that no
// model reads: the change is undone and fed to watchers like any other, but
// the models kept of its story stay valid.
StoredElement* ChangeFlags(const API_Guid& guid);
// Adds an element under a fresh GUID written into its header; returns the GUID.
API_Guid Add(const API_Element& record, StoredParams params = {}, StoredPolygon polygon = {});
// Live elements in creation order.
std::vector<API_Guid> AllLive();

API_ElemTypeID TypeOf(const API_Element& record);
API_ElemTypeID TypeOf(const API_Elem_Head& head);
API_ElemVariationID VariationOf(const API_Elem_Head& head);
void SetType(API_Elem_Head& head, API_ElemTypeID type, API_ElemVariationID variation = 0);
API_ElemTypeID TypeOf(const API_ToolBoxItem& item);
API_ElemVariationID VariationOf(const API_ToolBoxItem& item);

}  // namespace Elements

// Conversions between the by-value forms and host handles (the handles are counted).
// ParamsToHandle gives null, and holds nothing, when memory runs out.
API_AddParType** ParamsToHandle(const StoredParams& params);
StoredParams ParamsFromHandle(API_AddParType** const handle);
// Frees a parameter handle and the array handles inside it.
void DisposeParamsHandle(API_AddParType** handle);

// Builders for parameters.
StoredParam RealParam(const std::string& name, double value, API_AddParID type = APIParT_RealNum);
StoredParam ArrayParam(const std::string& name, Int32 dim1, Int32 dim2, std::vector<double> values);
StoredParam StringParam(const std::string& name, const std::u16string& value);

}  // namespace sim
