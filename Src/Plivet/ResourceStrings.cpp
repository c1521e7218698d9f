/*
 * Reads items of the add-on's string lists from its own resource module, leaving an empty result
 * when a read fails, and shows list messages in the report window.
 */
#include "Plivet/ResourceStrings.h"

#include "ACAPI_AddOn.h"
#include "ACAPI_Report.h"
#include "Resources/ResourceIds.h"

#include <limits>

bool GetStringFromResource(char* buffer, std::size_t bufferSize, short listId, short index)
{
    if (buffer == nullptr || bufferSize == 0)
        return false;
    buffer[0] = '\0';
    // A size larger than USize can hold is clamped instead of truncated, so a huge buffer never
    // reports a small capacity.
    USize capacity = bufferSize > std::numeric_limits<USize>::max() ? std::numeric_limits<USize>::max()
                                                                      : USize(bufferSize);
    if (!ACAPI_Resource_GetLocStr(buffer, capacity, listId, index, ACAPI_GetOwnResModule())) {
        buffer[0] = '\0';
        return false;
    }
    return true;
}

bool GetStringFromResource(GS::UniString* str, short listId, short index)
{
    if (str == nullptr)
        return false;
    if (!RSGetIndString(str, listId, index, ACAPI_GetOwnResModule())) {
        str->Clear();
        return false;
    }
    return true;
}

void ReportPlivetMessage(Int32 index)
{
    GS::UniString text;
    if (!ACAPI_Resource_GetLocUStr(&text, PlivetRes::Messages, index, ACAPI_GetOwnResModule()))
        return;
    ACAPI_WriteReport("%s", true, text.ToCStr().Get());
}

// Only the first match goes: removing "-" from "a-b-c" gives "ab-c".
void eraseSubStr(std::string& str, const std::string& text)
{
    if (text.empty())
        return;
    std::size_t at = str.find(text);
    if (at != std::string::npos)
        str.erase(at, text.size());
}

GS::UniString AddOnString(short listId, Int32 index)
{
    GS::UniString text;
    // The reader's success is not checked, so callers cannot tell a failed read from an empty
    // item.
    ACAPI_Resource_GetLocUStr(&text, listId, index, ACAPI_GetOwnResModule());
    return text;
}
