/*
 * Simulates the host's attribute table inside the current project, keyed by attribute type and
 * index. Test setup adds pens and composite structures through the Attributes namespace; the
 * exported calls read records, hand out composite skin lists as memory handles that the caller
 * frees with the dispose calls, and delete entries. Writes go through Store, which takes the part
 * through Part<T>() so the change is tracked, while reads use Read. Every delete-more call is
 * appended to a process-wide log that a reset clears and undo does not rewind.
 */
#include "ACAPI_Attributes.h"
#include "APIdefs_Errors.h"
#include "BM.hpp"
#include "sim/Attributes.hpp"
#include "sim/Journal.hpp"
#include "sim/Project.hpp"
#include "sim/Sim.hpp"
#include "sim/Undo.hpp"

#include <cstring>
#include <map>
#include <utility>

namespace sim {
namespace {

// The record is kept without a name string pointer; skins are stored separately and turned into a
// fresh handle on each definition read.
struct StoredAttribute {
    API_Attribute record{};  // header.uniStringNamePtr is always null here
    std::vector<API_CWallComponent> skins;
};

struct AttributesPart : CopyablePart<AttributesPart> {
    // The type is part of the key, so the same index under two types names two separate
    // attributes.
    std::map<std::pair<Int32, Int32>, StoredAttribute> attributes;  // (type, index)
};

AttributesPart& Store() { return CurrentProject().Part<AttributesPart>(); }
const AttributesPart& Read() { return CurrentProject().Get<AttributesPart>(); }

// The log lives outside the project, so undoing a deletion leaves its log entry in place; only the
// reset hook clears it.
std::vector<Attributes::DeleteMoreCall>& DeleteMoreLog()
{
    static auto* log = new std::vector<Attributes::DeleteMoreCall>;
    return *log;
}

// Runs during static initialisation so the log is cleared on every reset.
const bool registered = [] {
    RegisterResetHook([] { DeleteMoreLog().clear(); });
    return true;
}();

Int32 ToInt(const API_AttributeIndex& index) { return Attributes::IndexValue(index); }

API_AttributeIndex FromInt(Int32 value)
{
#if PLIVET_HOST_VERSION >= 27
    return API_AttributeIndex(value);
#else
    return value;
#endif
}

const StoredAttribute* Find(Int32 type, Int32 index)
{
    const auto& attributes = Read().attributes;
    auto it = attributes.find({type, index});
    return it == attributes.end() ? nullptr : &it->second;
}

// Replaces whatever was stored at (type, index). The record is reset to zero first, and strncpy
// copies at most API_AttrNameLen - 1 characters, so the last byte stays zero and a longer name is
// cut short but still terminated.
StoredAttribute& Put(API_AttrTypeID type, Int32 index, const std::string& name)
{
    StoredAttribute& a = Store().attributes[{Int32(type), index}];
    a = StoredAttribute{};
    a.record.header.typeID = type;
    a.record.header.index = FromInt(index);
    std::strncpy(a.record.header.name, name.c_str(), API_AttrNameLen - 1);
    return a;
}

// Copying the whole stored record would put the stored null into uniStringNamePtr, so the caller's
// pointer is saved and restored, then filled with the stored name when it is not null.
GSErrCode ReadInto(const StoredAttribute& stored, API_Attribute* attribute)
{
    GS::UniString* namePtr = attribute->header.uniStringNamePtr;
    *attribute = stored.record;
    attribute->header.uniStringNamePtr = namePtr;
    if (namePtr != nullptr)
        *namePtr = GS::UniString(stored.record.header.name);
    return NoError;
}

// Non-composite attributes get no handle. For a composite, an empty skin list asks for a zero-byte
// handle and copies nothing into it.
API_CWallComponent** SkinHandle(const StoredAttribute& stored)
{
    if (Int32(stored.record.header.typeID) != Int32(API_CompWallID))
        return nullptr;
    auto handle = reinterpret_cast<API_CWallComponent**>(
        BMAllocateHandle(Int32(stored.skins.size() * sizeof(API_CWallComponent)), ALLCLEAR, 0));
    if (handle != nullptr && !stored.skins.empty())
        std::memcpy(*handle, stored.skins.data(), stored.skins.size() * sizeof(API_CWallComponent));
    return handle;
}

void KillSkins(API_CWallComponent**& handle)
{
    // The handle is nulled afterwards, so the caller's field no longer refers to the freed block.
    GSHandle h = reinterpret_cast<GSHandle>(handle);
    BMKillHandle(&h);
    handle = nullptr;
}

GSErrCode DeleteSome(Int32 type, const std::vector<Int32>& indexes)
{
    // Logged before any check, so empty and failing calls are recorded as well.
    DeleteMoreLog().push_back(Attributes::DeleteMoreCall{API_AttrTypeID(type), indexes});
    // An empty list succeeds without needing an undo scope.
    if (indexes.empty())
        return NoError;
    if (GSErrCode err = Undo::RequireScope())
        return err;
    bool any = false;
    for (Int32 index : indexes)
        any = Store().attributes.erase({type, index}) != 0 || any;
    return any ? NoError : APIERR_BADINDEX;
}

}  // namespace

namespace Attributes {

void AddPen(Int32 index, const API_RGBColor& rgb)
{
    // Each pen is named after its index and gets the same fixed width.
    StoredAttribute& a = Put(API_PenID, index, "Pen " + std::to_string(index));
    a.record.pen.rgb = rgb;
    a.record.pen.width = 0.00025;
}

void AddComposite(Int32 index, const std::string& name, const std::vector<Skin>& skins)
{
    StoredAttribute& a = Put(API_CompWallID, index, name);
    double total = 0.0;
    for (const Skin& skin : skins) {
        API_CWallComponent c{};
        c.flags = skin.flags;
        c.thickness = skin.thickness;
        c.framePen = 1;
        a.skins.push_back(c);
        total += skin.thickness;
    }
    a.record.compWall.totalThick = total;
    a.record.compWall.nComps = short(skins.size());
}

// Only flags and thickness come back, and an index with no composite yields an empty list.
std::vector<Skin> CompositeSkins(Int32 index)
{
    std::vector<Skin> skins;
    if (const StoredAttribute* stored = Find(Int32(API_CompWallID), index))
        for (const API_CWallComponent& c : stored->skins)
            skins.push_back({c.flags, c.thickness});
    return skins;
}

bool Exists(API_AttrTypeID type, Int32 index) { return Find(Int32(type), index) != nullptr; }

// Scans every stored attribute of every type.
std::size_t Count(API_AttrTypeID type)
{
    std::size_t n = 0;
    for (const auto& item : Read().attributes)
        if (item.first.first == Int32(type))
            ++n;
    return n;
}

const std::vector<DeleteMoreCall>& DeleteMoreCalls() { return DeleteMoreLog(); }

}  // namespace Attributes
}  // namespace sim

// The lookup uses the type and index from the caller's header; on success the whole record is
// overwritten except the name pointer.
GSErrCode ACAPI_Attribute_Get(API_Attribute* attribute)
{
    if (GSErrCode err = sim::Enter("ACAPI_Attribute_Get"))
        return err;
    if (attribute == nullptr)
        return APIERR_BADPARS;
    const sim::StoredAttribute* stored =
        sim::Find(Int32(attribute->header.typeID), sim::ToInt(attribute->header.index));
    if (stored == nullptr)
        return APIERR_BADINDEX;
    return sim::ReadInto(*stored, attribute);
}

#if PLIVET_HOST_VERSION >= 27
GSErrCode ACAPI_Attribute_GetPen(API_Attribute* pen)
{
    if (GSErrCode err = sim::Enter("ACAPI_Attribute_GetPen"))
        return err;
    if (pen == nullptr)
        return APIERR_BADPARS;
    // The type is always pen here, whatever typeID the caller's header holds.
    const sim::StoredAttribute* stored = sim::Find(Int32(API_PenID), sim::ToInt(pen->header.index));
    if (stored == nullptr)
        return APIERR_BADINDEX;
    return sim::ReadInto(*stored, pen);
}
#endif

namespace {

// Both definition records carry the same skin list.
template <typename Definition>
GSErrCode ReadDefinition(const char* function, API_AttrTypeID typeID, API_AttributeIndex index, Definition* defs)
{
    // Enter runs before the null check, so a refused call returns its error even for a null
    // record.
    if (GSErrCode err = sim::Enter(function))
        return err;
    if (defs == nullptr)
        return APIERR_BADPARS;
    // Zeroed before the lookup, so on APIERR_BADINDEX the caller still holds a zeroed record with
    // null handles that the dispose calls can take.
    std::memset(static_cast<void*>(defs), 0, sizeof *defs);
    const sim::StoredAttribute* stored = sim::Find(Int32(typeID), sim::ToInt(index));
    if (stored == nullptr)
        return APIERR_BADINDEX;
    // A non-composite attribute gets a null skin handle with NoError; only a composite whose
    // handle could not be allocated reports APIERR_MEMFULL.
    defs->cwall_compItems = sim::SkinHandle(*stored);
    if (defs->cwall_compItems == nullptr && Int32(stored->record.header.typeID) == Int32(API_CompWallID))
        return APIERR_MEMFULL;
    return NoError;
}

}  // namespace

GSErrCode ACAPI_Attribute_GetDef(API_AttrTypeID typeID, API_AttributeIndex index, API_AttributeDef* defs)
{
    return ReadDefinition("ACAPI_Attribute_GetDef", typeID, index, defs);
}

GSErrCode ACAPI_Attribute_GetDefExt(API_AttrTypeID typeID, API_AttributeIndex index, API_AttributeDefExt* defs)
{
    return ReadDefinition("ACAPI_Attribute_GetDefExt", typeID, index, defs);
}

void ACAPI_DisposeAttrDefsHdls(API_AttributeDef* defs)
{
    // The result of Enter is ignored, so the handles are freed even when Enter reports an error.
    sim::Enter("ACAPI_DisposeAttrDefsHdls");
    if (defs == nullptr)
        return;
    sim::KillSkins(defs->cwall_compItems);
    BMKillHandle(&defs->reserved);
}

void ACAPI_DisposeAttrDefsHdlsExt(API_AttributeDefExt* defs)
{
    sim::Enter("ACAPI_DisposeAttrDefsHdlsExt");
    if (defs == nullptr)
        return;
    sim::KillSkins(defs->cwall_compItems);
    for (GSHandle& h : defs->reserved)
        BMKillHandle(&h);
}

GSErrCode ACAPI_Attribute_Delete(const API_Attr_Head& attrHead)
{
    if (GSErrCode err = sim::Enter("ACAPI_Attribute_Delete"))
        return err;
    // Deleting needs an open undo scope; its error is returned before anything is erased.
    if (GSErrCode err = sim::Undo::RequireScope())
        return err;
    auto& attributes = sim::Store().attributes;
    // Removes exactly one entry; an absent one gives APIERR_BADINDEX.
    if (attributes.erase({Int32(attrHead.typeID), sim::ToInt(attrHead.index)}) == 0)
        return APIERR_BADINDEX;
    return NoError;
}

#if PLIVET_HOST_VERSION >= 27
GSErrCode ACAPI_Attribute_DeleteMore(API_AttrTypeID attrTypeID, const GS::Array<API_AttributeIndex>& attrIndexList)
{
    if (GSErrCode err = sim::Enter("ACAPI_Attribute_DeleteMore"))
        return err;
    std::vector<Int32> indexes;
    for (const API_AttributeIndex& index : attrIndexList)
        indexes.push_back(sim::ToInt(index));
    return sim::DeleteSome(Int32(attrTypeID), indexes);
}
#elif PLIVET_HOST_VERSION == 26
GSErrCode ACAPI_Attribute_DeleteMore(API_AttrTypeID attrTypeID, const GS::Array<Int32>& attrIndexList)
{
    if (GSErrCode err = sim::Enter("ACAPI_Attribute_DeleteMore"))
        return err;
    std::vector<Int32> indexes(attrIndexList.begin(), attrIndexList.end());
    return sim::DeleteSome(Int32(attrTypeID), indexes);
}
#else
GSErrCode ACAPI_Attribute_DeleteMore(const API_Attr_Head& attrHead, const Int32* attrIndexes)
{
    if (GSErrCode err = sim::Enter("ACAPI_Attribute_DeleteMore"))
        return err;
    // The block's own size tells the count; a block the host did not give out reads as empty.
    Int32 bytes = BMGetPtrSize(reinterpret_cast<GSConstPtr>(attrIndexes));
    // The count is the block size divided by four bytes: a 12-byte block yields three indexes.
    std::vector<Int32> indexes;
    for (Int32 i = 0; i < bytes / Int32(sizeof(Int32)); ++i)
        indexes.push_back(attrIndexes[i]);
    return sim::DeleteSome(Int32(attrHead.typeID), indexes);
}
#endif
