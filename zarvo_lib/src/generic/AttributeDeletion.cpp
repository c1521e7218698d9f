/*
 * Gives attribute deletion one signature across host generations. From host 26 on, the caller's
 * raw block of 32-bit indexes is unpacked into a host array, with each value wrapped in the index
 * class from host 27; before 26, the header and block go straight to the host.
 */
#include "generic/AttributeDeletion.h"

#include "BM.hpp"

#include <cstring>

namespace zarvo {

GSErrCode Attribute_Delete(const API_Attr_Head& head) { return ACAPI_Attribute_Delete(head); }

#if PLIVET_HOST_VERSION >= 26
namespace {

// The 32-bit values of the block, as many as whole ones fit in its size.
template <typename Index, typename Make>
GS::Array<Index> ReadIndexes(const void* block, Make make)
{
    GS::Array<Index> result;
    // The byte size comes from the host's own allocator record; a 10-byte block gives 2 indexes,
    // and its last 2 bytes are ignored.
    const Int32 bytes = BMGetPtrSize(static_cast<GSConstPtr>(block));
    const Int32 count = bytes < 4 ? 0 : bytes / 4;
    for (Int32 i = 0; i < count; ++i) {
        Int32 value = 0;
        // memcpy reads each value without relying on the block's alignment.
        std::memcpy(&value, static_cast<const char*>(block) + 4 * i, sizeof value);
        result.Push(make(value));
    }
    return result;
}

}  // namespace
#endif

#if PLIVET_HOST_VERSION >= 27
GSErrCode Attribute_DeleteMore(const API_Attr_Head& head, API_AttributeIndex* indexes)
{
    GS::Array<API_AttributeIndex> list =
        ReadIndexes<API_AttributeIndex>(indexes, [](Int32 v) { return ACAPI_CreateAttributeIndex(v); });
    return ACAPI_Attribute_DeleteMore(head.typeID, list);
}
#elif PLIVET_HOST_VERSION == 26
GSErrCode Attribute_DeleteMore(const API_Attr_Head& head, int* indexes)
{
    GS::Array<Int32> list = ReadIndexes<Int32>(indexes, [](Int32 v) { return v; });
    return ACAPI_Attribute_DeleteMore(head.typeID, list);
}
#else
GSErrCode Attribute_DeleteMore(const API_Attr_Head& head, int* indexes)
{
    // Older hosts take the whole header and the raw block themselves.
    return ACAPI_Attribute_DeleteMore(head, indexes);
}
#endif

}  // namespace zarvo
