/*
 * Wraps one host element record and throws whenever the record's type differs from the one the
 * caller names; both constructors end in the same check.
 */
#include "geometry/element/Element.h"

#include "ACUtils.h"
#include "generic/ElementTypes.h"

#include <cstring>
#include <stdexcept>

namespace zarvo {

Element::Element(API_ElemTypeID expected, const API_Guid& guid)
{
    // Zeroed first, so a refused fetch leaves type 0, which then fails the type check unless 0 was
    // expected.
    std::memset(&element, 0, sizeof element);
    element.header.guid = guid;
    ACAPI_Element_Get(&element, 0);
    if (GetTypeId() != expected)
        ThrowWrongType(expected, GetTypeId());
}

Element::Element(API_ElemTypeID expected, const API_Element& record) : element(record)
{
    if (GetTypeId() != expected)
        ThrowWrongType(expected, GetTypeId());
}

API_ElemTypeID Element::GetTypeId() const { return zarvo::GetTypeId(element); }

void Element::SetTypeId(API_ElemTypeID type) { zarvo::SetTypeId(element, type); }

void Element::ThrowWrongType(API_ElemTypeID expected, API_ElemTypeID actual)
{
    // No blank after the expected name: callers match this text as it is.
    const GS::UniString message =
        GS::UniString("Tried to create ") + ElemID_To_Name(expected) + "from : " + ElemID_To_Name(actual);
    // The text is converted to a plain C string, since std::logic_error keeps only narrow text.
    throw std::logic_error(message.ToCStr(CC_Default).Get());
}

}  // namespace zarvo

GSErrCode UniAC_Element_Get(API_Element* element, unsigned int mask) { return ACAPI_Element_Get(element, mask); }

GSErrCode UniAC_Element_Delete(const GS::Array<API_Guid>& guids) { return ACAPI_Element_Delete(guids); }
