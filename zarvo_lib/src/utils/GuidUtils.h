// GUID texts to host GUIDs, with a report (and alert) when a text does not convert.
#pragma once

#include "APIdefs_Base.h"
#include "GSTypes.hpp"

namespace zarvo::GuidUtils {

// Sets `out` to the null GUID, then to the GUID of the text ("XXXXXXXX-XXXX-...",
// braces optional). On failure (a null text included) writes
// "Error: GS::GUIDInvalidString : <error name>" to the report window with an
// alert, leaves the null GUID and returns the conversion's error; 0 on success.
GSErrCode ToGuid(const char* text, API_Guid& out);
// The same, giving the GUID or the null GUID.
API_Guid ToGuid(const char* text);
// The main GUID of a library-part unique ID: its first 38 characters, the braced
// GUID; the rest of the text plays no part. Null GUID (with the report) on failure.
API_Guid UnIdToGuid(const char* unId);

}  // namespace zarvo::GuidUtils
