/*
 * Implements the owned handle. The count constructor allocates a zero-cleared host handle, the
 * GUID-array constructor delegates to it and then fills, and the destructor kills the handle. Put
 * writes one GUID into a record according to its type.
 */
#include "generic/GuidHandle.h"

#include "generic/ElementTypes.h"

#include <algorithm>

namespace zarvo {
namespace {

void Put(API_Elem_Head& head, const API_Guid& guid)
{
    head.guid = guid;
    zarvo::SetTypeId(head, API_ZombieElemID);
}

void Put(API_Guid& record, const API_Guid& guid) { record = guid; }

}  // namespace

template <typename T>
ACDoublePtrGuidRaii<T>::ACDoublePtrGuidRaii(UInt32 count) : error(NoError), count(count), handle(nullptr)
{
    // Computed in 64 bits so count times record size cannot wrap; above 0x7FFFFFFF it would not
    // fit the allocator's Int32. For example, 200,000,000 records of 16 bytes are 3,200,000,000
    // bytes, so nothing is allocated and the count becomes 0.
    const UInt64 bytes = UInt64(count) * sizeof(T);
    if (bytes <= 0x7FFFFFFFu)
        handle = reinterpret_cast<T**>(BMAllocateHandle(Int32(bytes), ALLCLEAR, 0));
    if (handle == nullptr) {
        error = APIERR_MEMFULL;
        this->count = 0;
    }
}

template <typename T>
ACDoublePtrGuidRaii<T>::ACDoublePtrGuidRaii(const GS::Array<API_Guid>& guids) : ACDoublePtrGuidRaii(guids.GetSize())
{
    // fill returns at once after a failed allocation, so nothing is written then.
    fill(handle, guids);
}

template <typename T>
ACDoublePtrGuidRaii<T>::~ACDoublePtrGuidRaii()
{
    GSHandle h = reinterpret_cast<GSHandle>(handle);
    BMKillHandle(&h);
}

template <typename T>
void ACDoublePtrGuidRaii<T>::fill(T**, GS::Array<API_Guid> guids)
{
    if (error != NoError)
        return;
    const UInt32 n = std::min(count, guids.GetSize());
    for (UInt32 i = 0; i < n; ++i)
        Put((*handle)[i], guids[i]);
}

// The member definitions are in this file, so only these two instantiations exist, matching the
// header's extern declarations.
template class ACDoublePtrGuidRaii<API_Elem_Head>;
template class ACDoublePtrGuidRaii<API_Guid>;

}  // namespace zarvo
