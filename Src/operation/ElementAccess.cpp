/*
 * Two host steps the tile operations share: reading an element's record by GUID into a zeroed
 * record, and reporting an error's name.
 */
#include "operation/ElementAccess.h"

#include "ACAPI_Elements.h"
#include "ACUtils.h"
#include "ErrorNames.h"

#include <cstring>

GSErrCode ReadElement(const API_Guid& guid, API_Element& element)
{
    std::memset(static_cast<void*>(&element), 0, sizeof element);
    element.header.guid = guid;
    return ACAPI_Element_Get(&element, 0);
}

void ReportErrorName(GSErrCode err) { zarvo::WriteReport_utf8_Alert(GS::UniString(zarvo::ErrToString(err))); }
