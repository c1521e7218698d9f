// ACDoublePtrGuidRaii: a host handle of element heads or GUIDs, owned for its
// lifetime and filled from a GUID array.
#pragma once

#include "APIdefs_Elements.h"
#include "APIdefs_Errors.h"
#include "BM.hpp"
#include "GSRoot.hpp"

#include <type_traits>

namespace zarvo {

// T is API_Elem_Head or API_Guid. The object allocates a zero-filled block of
// `count` records and frees it when it goes; error is APIERR_MEMFULL when the
// host could not give the block (the count is then 0).
template <typename T>
class ACDoublePtrGuidRaii {
    static_assert(std::is_same<T, API_Elem_Head>::value || std::is_same<T, API_Guid>::value,
                  "element heads or GUIDs only");

public:
    explicit ACDoublePtrGuidRaii(UInt32 count);
    // A block of guids.GetSize() records, filled from them.
    explicit ACDoublePtrGuidRaii(const GS::Array<API_Guid>& guids);
    ~ACDoublePtrGuidRaii();
    ACDoublePtrGuidRaii(const ACDoublePtrGuidRaii&) = delete;
    ACDoublePtrGuidRaii& operator=(const ACDoublePtrGuidRaii&) = delete;

    // Copies guids[i] into record i of the object's own block, for i below both the
    // count and the array's size (heads get the GUID and element type 0). Does
    // nothing when the error is set. The handle argument is not written: the
    // object's block is.
    void fill(T** handle, GS::Array<API_Guid> guids);

    GSErrCode GetError() const { return error; }
    UInt32 GetCount() const { return count; }
    T** GetHandle() const { return handle; }

private:
    GSErrCode error;
    UInt32 count;
    T** handle;
};

extern template class ACDoublePtrGuidRaii<API_Elem_Head>;
extern template class ACDoublePtrGuidRaii<API_Guid>;

}  // namespace zarvo
