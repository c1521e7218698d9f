/*
 * Reads typed values out of RapidJSON values. Each value form tests the JSON type before it reads,
 * and most member forms find the member through FindMember and pass it to the value form through
 * ReadMember. Strings must pass a UTF-8 check first, GUIDs go through GuidUtils, and date texts go
 * through std::get_time in the classic locale. Integer date-times are broken down with gmtime_r,
 * and every date field is range-checked before it is written to the 16-bit record fields.
 * ThrowAssertion is what RAPIDJSON_ASSERT calls, so a failed RapidJSON check becomes an
 * AssertionError carrying its condition text and its file:line.
 */
#include "utils/RapidJsonParsers.h"

#include "ACAPI_Report.h"
#include "utils/GuidUtils.h"

#include <cstdint>
#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>

namespace zarvo::RapidJsonParsers {

void ThrowAssertion(const char* condition, const char* file, int line)
{
    throw AssertionError(std::string("RapidJSON assertion failed: ") + condition + " (" + file + ":" +
                         std::to_string(line) + ")");
}

namespace {

// The member `name` of an object, or null when `value` is no object or has no such member.
const JsonValue* FindMember(const JsonValue& value, const char* name)
{
    // Both guards come before the lookup because RapidJSON's own lookup asserts an object, and
    // here that assert would throw AssertionError instead of answering "not found".
    if (name == nullptr || !value.IsObject())
        return nullptr;
    auto it = value.FindMember(name);
    if (it == value.MemberEnd())
        return nullptr;
    return &it->value;
}

template <typename Out, typename ValueReader>
bool ReadMember(const JsonValue& value, const char* name, Out& out, ValueReader read)
{
    const JsonValue* member = FindMember(value, name);
    return member != nullptr && read(*member, out);
}

// Well-formed UTF-8 up to the first NUL: no stray or missing continuation
// bytes, no overlong forms, no UTF-16 surrogates (RapidJSON writes a lone
// escaped one as is) and nothing past U+10FFFF.
bool IsWellFormedUtf8(const char* text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    // If the terminator cuts a sequence short, the range test fails because 0 is below every
    // continuation range, so the scan never runs past the NUL.
    while (*p != 0) {
        const unsigned char lead = *p++;
        if (lead < 0x80)
            continue;
        int more = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        // C0 and C1 could only make overlong two-byte forms, so two-byte leads start at C2; bytes
        // 80..BF used as a lead, and bytes F5..FF, fall through to the final else.
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            // After E0 the first continuation must be at least A0, else the three bytes encode
            // something below U+0800. After ED it must be at most 9F, else they encode a
            // surrogate, for example ED A0 80 is U+D800.
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            // After F0 the first continuation starts at 90, else the form is overlong below
            // U+10000. After F4 it ends at 8F, because F4 90 80 80 would be U+110000.
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        // Only the first continuation byte has the narrower range.
        for (int i = 0; i < more; ++i, ++p) {
            if (*p < low || *p > high)
                return false;
            low = 0x80;
            high = 0xBF;
        }
    }
    return true;
}

void ReportParseError(const char* prefix, const std::string& detail)
{
    std::string text = std::string(prefix) + detail;
    // The text goes in as a %s argument rather than as the format, so a '%' inside the JSON text
    // prints as it is; `true` also raises the alert.
    ACAPI_WriteReport("%s", true, text.c_str());
}

bool FitsUInt16(long long v) { return v >= 0 && v <= 0xFFFF; }

struct ParsedTime {
    long long year, month, day, hour, minute, second;
};

ParsedTime FromTm(const std::tm& tm)
{
    // std::tm counts years from 1900 and months from 0: tm_year 124 with tm_mon 0 gives year 2024,
    // month 1. Adding in long long keeps an extreme tm_year from overflowing int.
    return {tm.tm_year + 1900LL, tm.tm_mon + 1LL, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

bool Fits(const ParsedTime& t)
{
    // Every field is checked before any is written, so a refused value leaves the record as it
    // was; a year before 0 fails here.
    return FitsUInt16(t.year) && FitsUInt16(t.month) && FitsUInt16(t.day) && FitsUInt16(t.hour) &&
           FitsUInt16(t.minute) && FitsUInt16(t.second);
}

void Write(const ParsedTime& t, GSTimeRecord& out)
{
    out.year = UInt16(t.year);
    out.month = UInt16(t.month);
    out.day = UInt16(t.day);
    out.hour = UInt16(t.hour);
    out.minute = UInt16(t.minute);
    out.second = UInt16(t.second);
}

void Write(const ParsedTime& t, GSDateRecord& out)
{
    out.year = UInt16(t.year);
    out.month = UInt16(t.month);
    out.day = UInt16(t.day);
}

// Reads a JSON string with std::get_time into the record. The classic locale
// keeps the result independent of the locale the host process runs in.
template <typename Record>
bool ReadDateText(const JsonValue& value, const char* format, const char* prefix, Record& out)
{
    // With no format there is nothing to parse with, so the reader refuses without a report.
    if (format == nullptr)
        return false;
    try {
        GS::UniString text;
        // A non-string or ill-formed string gives false silently; only text that fails to parse is
        // reported.
        if (!ReadStringFromJsonObj(value, text))
            return false;
        std::string narrow = text.ToCStr(CC_UTF8).Get();
        // Zero-initialised, so fields the format does not fill read as 0: tm_mon 0 becomes month
        // 1, while tm_mday 0 stays day 0 and still fits.
        std::tm tm{};
        std::istringstream stream(narrow);
        stream.imbue(std::locale::classic());
        stream >> std::get_time(&tm, format);
        ParsedTime parsed = FromTm(tm);
        // get_time sets failbit on a mismatch, for example "2024/01/01" read with "%Y-%m-%d". Text
        // after the matched part is not examined, so "2024-01-01xyz" passes.
        if (stream.fail() || stream.bad() || !Fits(parsed)) {
            ReportParseError(prefix, narrow);
            return false;
        }
        Write(parsed, out);
        return true;
    } catch (const GS::GSException& e) {
        ReportParseError(prefix, e.GetMessage().ToUtf8());
    } catch (const std::exception& e) {
        ReportParseError(prefix, e.what());
    }
    return false;
}

constexpr const char* kTimePrefix = "Error in parsing 'GSTimeRecord': ";
constexpr const char* kDatePrefix = "Error in parsing 'GSDateRecord': ";

}  // namespace

bool ReadBoolFromJsonObj(const JsonValue& value, bool& out)
{
    if (!value.IsBool())
        return false;
    out = value.GetBool();
    return true;
}

bool ReadBoolFromJsonObj(const JsonValue& value, const char* name, bool& out)
{
    return ReadMember(value, name, out, [](const JsonValue& v, bool& o) { return ReadBoolFromJsonObj(v, o); });
}

bool ReadShortFromJsonObj(const JsonValue& value, short& out)
{
    if (!value.IsInt())
        return false;
    // Going through the unsigned types keeps only the low 16 bits, so 70000 becomes 4464.
    out = short(std::uint16_t(std::uint32_t(value.GetInt())));
    return true;
}

bool ReadShortFromJsonObj(const JsonValue& value, const char* name, short& out)
{
    return ReadMember(value, name, out, [](const JsonValue& v, short& o) { return ReadShortFromJsonObj(v, o); });
}

bool ReadIntFromJsonObj(const JsonValue& value, int& out)
{
    if (!value.IsInt())
        return false;
    out = value.GetInt();
    return true;
}

bool ReadIntFromJsonObj(const JsonValue& value, const char* name, int& out)
{
    return ReadMember(value, name, out, [](const JsonValue& v, int& o) { return ReadIntFromJsonObj(v, o); });
}

bool ReadUIntFromJsonObj(const JsonValue& value, unsigned int& out)
{
    if (!value.IsUint())
        return false;
    out = value.GetUint();
    return true;
}

bool ReadUIntFromJsonObj(const JsonValue& value, const char* name, unsigned int& out)
{
    return ReadMember(value, name, out,
                      [](const JsonValue& v, unsigned int& o) { return ReadUIntFromJsonObj(v, o); });
}

bool ReadLongFromJsonObj(const JsonValue& value, long long& out)
{
    if (!value.IsInt())
        return false;
    // IsInt limits the value to the 32-bit range, so GetInt64 only widens it.
    out = value.GetInt64();
    return true;
}

bool ReadLongFromJsonObj(const JsonValue& value, const char* name, long long& out)
{
    return ReadMember(value, name, out, [](const JsonValue& v, long long& o) { return ReadLongFromJsonObj(v, o); });
}

bool ReadUShortFromJsonObj(const JsonValue& value, unsigned short& out)
{
    if (!value.IsUint())
        return false;
    // The mask keeps the low 16 bits, so 65537 becomes 1.
    out = static_cast<unsigned short>(value.GetUint() & 0xFFFFu);
    return true;
}

bool ReadUShortFromJsonObj(const JsonValue& value, const char* name, unsigned short& out)
{
    return ReadMember(value, name, out,
                      [](const JsonValue& v, unsigned short& o) { return ReadUShortFromJsonObj(v, o); });
}

bool ReadDoubleFromJsonObj(const JsonValue& value, double& out)
{
    if (!value.IsDouble())
        return false;
    out = value.GetDouble();
    return true;
}

bool ReadDoubleFromJsonObj(const JsonValue& value, const char* name, double& out)
{
    return ReadMember(value, name, out, [](const JsonValue& v, double& o) { return ReadDoubleFromJsonObj(v, o); });
}

bool ReadStringFromJsonObj(const JsonValue& value, GS::UniString& out)
{
    // The UTF-8 check comes before the conversion, so ill-formed bytes are refused instead of
    // converted.
    if (!value.IsString() || !IsWellFormedUtf8(value.GetString()))
        return false;
    out = GS::UniString(value.GetString(), CC_UTF8);
    return true;
}

bool ReadStringFromJsonObj(const JsonValue& value, const char* name, GS::UniString& out)
{
    return ReadMember(value, name, out,
                      [](const JsonValue& v, GS::UniString& o) { return ReadStringFromJsonObj(v, o); });
}

bool ReadStringFromJsonObj(const JsonValue& value, std::string& out)
{
    if (!value.IsString() || !IsWellFormedUtf8(value.GetString()))
        return false;
    out = value.GetString();  // stops at the first NUL, as the readers promise
    return true;
}

bool ReadStringFromJsonObj(const JsonValue& value, const char* name, std::string& out)
{
    return ReadMember(value, name, out,
                      [](const JsonValue& v, std::string& o) { return ReadStringFromJsonObj(v, o); });
}

bool ReadGuidFromJsonObj(const JsonValue& value, API_Guid& out)
{
    if (!value.IsString())
        return false;
    // ToGuid resets `out` to the null GUID and writes the report itself when the text does not
    // convert.
    return GuidUtils::ToGuid(value.GetString(), out) == NoError;
}

bool ReadGuidFromJsonObj(const JsonValue& value, const char* name, API_Guid& out)
{
    return ReadMember(value, name, out, [](const JsonValue& v, API_Guid& o) { return ReadGuidFromJsonObj(v, o); });
}

bool ReadDateTimeFromJsonObj(const JsonValue& value, const char* name, GSTimeRecord& out, const char* format)
{
    const JsonValue* member = FindMember(value, name);
    if (member == nullptr)
        return false;
    // A string takes the text path and its report; an integer takes the epoch path, which fails
    // without a report; any other kind is refused.
    if (member->IsString())
        return ReadDateText(*member, format, kTimePrefix, out);
    if (!member->IsInt())
        return false;
    // Seconds since 1970 in UTC: 86400 gives 1970-01-02 00:00:00, and -1 gives 1969-12-31
    // 23:59:59.
    std::time_t seconds = member->GetInt();
    std::tm tm{};
    // gmtime_r fills the local tm instead of a shared static one; null means the time could not be
    // broken down.
    if (gmtime_r(&seconds, &tm) == nullptr)
        return false;
    ParsedTime parsed = FromTm(tm);
    if (!Fits(parsed))
        return false;
    Write(parsed, out);
    return true;
}

bool ReadDateTimeFromJsonObj(const JsonValue& value, GSTimeRecord& out)
{
    return ReadDateText(value, "%Y-%m-%d %H:%M:%S", kTimePrefix, out);
}

bool ReadDateFromJsonObj(const JsonValue& value, const char* name, GSDateRecord& out, const char* format)
{
    const JsonValue* member = FindMember(value, name);
    return member != nullptr && ReadDateText(*member, format, kDatePrefix, out);
}

bool ReadDateFromJsonObj(const JsonValue& value, GSDateRecord& out)
{
    return ReadDateText(value, "%Y-%m-%d", kDatePrefix, out);
}

}  // namespace zarvo::RapidJsonParsers
