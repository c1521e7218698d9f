/*
 * Wraps two host services: the element type's name, asked through the structured type from host
 * version 26 on, and a UTF-8 report line shown as an alert.
 */
#include "ACUtils.h"

#include "ACAPI_Elements.h"
#include "ACAPI_Report.h"

namespace zarvo {

GS::UniString ElemID_To_Name(API_ElemTypeID typeId)
{
    GS::UniString name;
#if PLIVET_HOST_VERSION >= 26
    const API_ElemType type{typeId, APIVarId_Generic, APINULLGuid};
    ACAPI_Element_GetElemTypeName(type, name);
#else
    ACAPI_Element_GetElemTypeName(typeId, APIVarId_Generic, name);
#endif
    return name;
}

void WriteReport_utf8_Alert(const GS::UniString& text)
{
    ACAPI_WriteReport("%s", true, text.ToCStr(CC_UTF8).Get());
}

}  // namespace zarvo
