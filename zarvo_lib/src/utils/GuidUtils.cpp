/*
 * Turns GUID texts into host API GUIDs. The overloads either report the conversion error or give
 * the null GUID on failure. UnIdToGuid first cuts a unique ID down to its leading braced GUID.
 */
#include "utils/GuidUtils.h"

#include "ACAPI_Report.h"
#include "ErrorNames.h"
#include "GSRoot.hpp"

#include <cstring>

namespace zarvo::GuidUtils {

// The memcpy in ToGuid copies the bytes of a GS::Guid straight into an API_Guid, which only works
// if the two have the same size.
static_assert(sizeof(GS::Guid) == sizeof(API_Guid), "the two GUID classes share their 16 bytes");

GSErrCode ToGuid(const char* text, API_Guid& out)
{
    out = APINULLGuid;
    GS::Guid guid;
    // A null text gets the same error, report and alert as an unreadable one.
    const GSErrCode err = text != nullptr ? guid.ConvertFromString(text) : GS::ErrorGuidInvalidString;
    if (err != NoError) {
        ACAPI_WriteReport("Error: GS::GUIDInvalidString : %s", true, ErrToString(err));
        return err;
    }
    std::memcpy(&out, guid.Bytes(), sizeof out);
    return NoError;
}

API_Guid ToGuid(const char* text)
{
    API_Guid guid = APINULLGuid;
    ToGuid(text, guid);
    return guid;
}

API_Guid UnIdToGuid(const char* unId)
{
    if (unId == nullptr)
        return ToGuid(nullptr);
    constexpr std::size_t mainGuidLength = 38;  // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
    // The buffer starts zeroed and strncpy copies at most 38 bytes, so it stays terminated even
    // when unId is longer; a shorter text stops at its own NUL.
    char buffer[mainGuidLength + 1] = {};
    std::strncpy(buffer, unId, mainGuidLength);
    return ToGuid(buffer);
}

}  // namespace zarvo::GuidUtils
