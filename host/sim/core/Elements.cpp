/*
 * Keeps the current project's elements by GUID, with deleted elements kept in the store and marked
 * deleted rather than erased. Every way to write an element (Change, ChangeAny, ChangeFlags and
 * Add) first reports to changes::ElementWillChange, which records the pre-change state for undo
 * and moves the change generations; detail::Exchange is the swap that undo and redo use. GUIDs
 * come from a serial counter stored in the project. The rest converts parameter lists to and from
 * memory handles and builds single parameters.
 */
#include "sim/Elements.hpp"

#include "Changes.hpp"
#include "UndoRecord.hpp"

#include "BM.hpp"

#include <algorithm>
#include <cstring>

namespace sim {
namespace Elements {

namespace {

// The store records its own changes, element by element (see Change).
ElementsPart& Stored() { return CurrentProject().UntrackedPart<ElementsPart>(); }

// Finds deleted elements too; the public finders decide whether to hide them.
StoredElement* Lookup(const API_Guid& guid)
{
    auto& elements = Stored().elements;
    auto it = elements.find(guid);
    return it == elements.end() ? nullptr : &it->second;
}

}  // namespace

const ElementsPart& Store() { return Stored(); }

API_Guid NewGuid()
{
    // Deterministic: the counter lives in the project, so undo also rewinds it.
    static const API_Guid base = {0x5A000000u, 0x1000, 0x4000, 0x80, 0x00, {0, 0, 0, 0, 0, 0}};
    // Each GUID is the fixed base with the serial written in: the low 24 bits are added to
    // time_low and the low 48 bits fill node, most significant byte first. Serial 0x0102 gives
    // node {0,0,0,0,0x01,0x02} and time_low of base plus 0x102.
    API_Guid guid = base;
    UInt64 serial = Stored().nextSerial++;
    guid.time_low = 0x5A000000u + UInt32(serial & 0x00FFFFFFu);
    for (int i = 0; i < 6; ++i)
        guid.node[5 - i] = UInt8((serial >> (8 * i)) & 0xFF);
    return guid;
}

// Deleted elements read as absent.
const StoredElement* Find(const API_Guid& guid)
{
    const StoredElement* e = Lookup(guid);
    return e != nullptr && !e->deleted ? e : nullptr;
}

const StoredElement* FindAny(const API_Guid& guid) { return Lookup(guid); }

// Hands out a deleted element as null; a pointer for writing must be taken through here before
// each change so undo sees the state before it.
StoredElement* Change(const API_Guid& guid)
{
    StoredElement* e = Lookup(guid);
    if (e == nullptr || e->deleted)
        return nullptr;
    changes::ElementWillChange(guid, e);
    return e;
}

// Also hands out deleted elements for writing, and reports them as changed.
StoredElement* ChangeAny(const API_Guid& guid)
{
    StoredElement* e = Lookup(guid);
    if (e != nullptr)
        changes::ElementWillChange(guid, e);
    return e;
}

// Reports a change that no model reads, so no model generation moves.
StoredElement* ChangeFlags(const API_Guid& guid)
{
    StoredElement* e = Lookup(guid);
    if (e != nullptr)
        changes::ElementWillChange(guid, e, false);
    return e;
}

API_Guid Add(const API_Element& record, StoredParams params, StoredPolygon polygon)
{
    StoredElement e;
    e.record = record;
    API_Guid guid = NewGuid();
    e.record.header.guid = guid;
    // Read after NewGuid has advanced the counter, so each new element gets a larger
    // creationSerial than the ones before it.
    e.creationSerial = Stored().nextSerial;
    e.params = std::move(params);
    e.polygon = std::move(polygon);
    // Reported with a null element before insertion, so undo records that the GUID was absent.
    changes::ElementWillChange(guid, nullptr);
    e.version = changes::Tick();
    Stored().elements[guid] = std::move(e);
    return guid;
}

namespace detail {

// Swaps the stored entry with image: afterwards image holds what was there, or nullopt if nothing
// was, so a second call with the same image swaps back.
void Exchange(const API_Guid& guid, std::optional<StoredElement>& image)
{
    auto& elements = Stored().elements;
    auto it = elements.find(guid);
    std::optional<StoredElement> went;
    if (it != elements.end()) {
        went = std::move(it->second);
        elements.erase(it);
    }
    if (image)
        elements.emplace(guid, std::move(*image));
    image = std::move(went);
    changes::ElementRestored(guid, image ? &*image : nullptr);
}

// Exposed by reference so undo can rewind the counter together with the elements.
UInt64& NextSerial() { return Stored().nextSerial; }

}  // namespace detail

std::vector<API_Guid> AllLive()
{
    std::vector<std::pair<UInt64, API_Guid>> order;
    for (const auto& [guid, e] : Store().elements)
        if (!e.deleted)
            order.emplace_back(e.creationSerial, guid);
    // The map is ordered by GUID, so the live elements are sorted by creationSerial to list them
    // in creation order.
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<API_Guid> result;
    for (const auto& item : order)
        result.push_back(item.second);
    return result;
}

API_ElemTypeID TypeOf(const API_Element& record) { return TypeOf(record.header); }

API_ElemTypeID TypeOf(const API_Elem_Head& head)
{
#if PLIVET_HOST_VERSION >= 26
    return head.type.typeID;
#else
    return head.typeID;
#endif
}

API_ElemVariationID VariationOf(const API_Elem_Head& head)
{
#if PLIVET_HOST_VERSION >= 26
    return head.type.variationID;
#else
    return head.variationID;
#endif
}

API_ElemTypeID TypeOf(const API_ToolBoxItem& item)
{
#if PLIVET_HOST_VERSION >= 26
    return item.type.typeID;
#else
    return item.typeID;
#endif
}

API_ElemVariationID VariationOf(const API_ToolBoxItem& item)
{
#if PLIVET_HOST_VERSION >= 26
    return item.type.variationID;
#else
    return item.variationID;
#endif
}

void SetType(API_Elem_Head& head, API_ElemTypeID type, API_ElemVariationID variation)
{
#if PLIVET_HOST_VERSION >= 26
    head.type.typeID = type;
    head.type.variationID = variation;
#else
    head.typeID = type;
    head.variationID = variation;
#endif
}

}  // namespace Elements

// Records are copied as they stand and each array parameter gets its own handle of doubles, sized
// from the stored values rather than from dim1 and dim2. If any allocation fails, everything
// allocated so far is freed and null is returned.
API_AddParType** ParamsToHandle(const StoredParams& params)
{
    auto handle = reinterpret_cast<API_AddParType**>(
        BMAllocateHandle(Int32(params.size() * sizeof(API_AddParType)), ALLCLEAR, 0));
    if (handle == nullptr)
        return nullptr;
    for (size_t i = 0; i < params.size(); ++i) {
        API_AddParType& out = (*handle)[i];
        out = params[i].record;
        if (params[i].record.typeMod == API_ParArray) {
            // Only an array parameter's value is a handle; the others keep their real or text.
            out.value.array = nullptr;
            GSHandle array = BMAllocateHandle(Int32(params[i].array.size() * sizeof(double)), ALLCLEAR, 0);
            if (array == nullptr) {
                // The records not yet copied are still zero: no array handle to free there.
                DisposeParamsHandle(handle);
                return nullptr;
            }
            if (!params[i].array.empty())
                std::memcpy(*array, params[i].array.data(), params[i].array.size() * sizeof(double));
            (*handle)[i].value.array = array;
        }
    }
    return handle;
}

StoredParams ParamsFromHandle(API_AddParType** const handle)
{
    StoredParams params;
    if (handle == nullptr)
        return params;
    // The record count comes from the handle size: a handle holding three records' bytes gives
    // three parameters.
    size_t count = size_t(BMGetHandleSize(reinterpret_cast<GSConstHandle>(handle))) / sizeof(API_AddParType);
    for (size_t i = 0; i < count; ++i) {
        StoredParam p;
        p.record = (*handle)[i];
        if (p.record.typeMod == API_ParArray) {
            GSHandle array = p.record.value.array;
            // Array values are copied out and the pointer nulled, so the stored parameter holds no
            // handle; the caller still owns the handle and its arrays.
            p.record.value.array = nullptr;
            if (array != nullptr) {
                size_t n = size_t(BMGetHandleSize(array)) / sizeof(double);
                p.array.resize(n);
                if (n != 0)
                    std::memcpy(p.array.data(), *array, n * sizeof(double));
            }
        }
        params.push_back(std::move(p));
    }
    return params;
}

void DisposeParamsHandle(API_AddParType** handle)
{
    if (handle == nullptr)
        return;
    // Each array handle is freed before the outer handle, because the outer block holds the only
    // pointers to them.
    size_t count = size_t(BMGetHandleSize(reinterpret_cast<GSConstHandle>(handle))) / sizeof(API_AddParType);
    for (size_t i = 0; i < count; ++i)
        if ((*handle)[i].typeMod == API_ParArray && (*handle)[i].value.array != nullptr)
            BMKillHandle(&(*handle)[i].value.array);
    GSHandle h = reinterpret_cast<GSHandle>(handle);
    BMKillHandle(&h);
}

namespace {

void SetName(API_AddParType& record, const std::string& name)
{
    // Zeroed first, so every byte after the copied name is zero.
    std::memset(record.name, 0, sizeof record.name);
    std::strncpy(record.name, name.c_str(), API_NameLen);
}

}  // namespace

StoredParam RealParam(const std::string& name, double value, API_AddParID type)
{
    StoredParam p;
    p.record.typeID = type;
    p.record.typeMod = API_ParSimple;
    SetName(p.record, name);
    p.record.value.real = value;
    return p;
}

StoredParam ArrayParam(const std::string& name, Int32 dim1, Int32 dim2, std::vector<double> values)
{
    StoredParam p;
    p.record.typeID = APIParT_RealNum;
    p.record.typeMod = API_ParArray;
    SetName(p.record, name);
    p.record.dim1 = dim1;
    p.record.dim2 = dim2;
    // Values are resized to dim1 × dim2, with negative dimensions counted as 0: dims 2 and 3 pad
    // four values with two zeros and cut eight values down to six.
    values.resize(size_t(std::max(0, dim1)) * size_t(std::max(0, dim2)));
    p.array = std::move(values);
    return p;
}

StoredParam StringParam(const std::string& name, const std::u16string& value)
{
    StoredParam p;
    p.record.typeID = APIParT_CString;
    p.record.typeMod = API_ParSimple;
    SetName(p.record, name);
    // Text longer than API_UAddParStrLen - 1 units is cut short.
    size_t n = std::min(value.size(), size_t(API_UAddParStrLen - 1));
    std::memcpy(p.record.value.uStr, value.data(), n * sizeof(char16_t));
    return p;
}

}  // namespace sim
