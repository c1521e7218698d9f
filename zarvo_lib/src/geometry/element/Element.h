// One host element record, checked against the element type the caller expects.
#pragma once

#include "ACAPI_Elements.h"
#include "APIdefs_Elements.h"
#include "GSRoot.hpp"

namespace zarvo {

// A plain value: `element` is a full copy of the host record and the class owns
// no host memory (no memo, no handles), so copies are plain copies.
class Element {
public:
    // Fetches the element by GUID (mask 0; the host's error is not examined: a
    // refused fetch leaves a record of type 0). Throws std::logic_error when the
    // record's type is not `expected`.
    Element(API_ElemTypeID expected, const API_Guid& guid);
    // Copies the record; throws std::logic_error when its type is not `expected`.
    Element(API_ElemTypeID expected, const API_Element& record);
    ~Element() = default;

    API_ElemTypeID GetTypeId() const;
    void SetTypeId(API_ElemTypeID type);

    // Throws std::logic_error "Tried to create <expected>from : <actual>" with the
    // host's names of both types.
    [[noreturn]] static void ThrowWrongType(API_ElemTypeID expected, API_ElemTypeID actual);

    API_Element element;
};

}  // namespace zarvo

// Forwarders kept for callers that use them; the host functions bear these
// names in every supported host version.
GSErrCode UniAC_Element_Get(API_Element* element, unsigned int mask);
GSErrCode UniAC_Element_Delete(const GS::Array<API_Guid>& guids);
