/*
 * Checks the JSON readers from RapidJsonParsers against tables of JSON texts. Each case is wrapped
 * in a one-member object, parsed, and read through both the member form (object plus member name)
 * and the value form (the member's value taken from the document); the two forms must agree. A
 * refused read must return false and leave its output as it was, so every output starts from a
 * sentinel. Each test starts from sim::Reset, and the report lines of the simulated host show
 * which refusals announce themselves. The last test checks that misusing a RapidJSON accessor
 * throws AssertionError.
 */
#include "utils/RapidJsonParsers.h"

#include "sim/Report.hpp"
#include "sim/Sim.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>

namespace {

using namespace zarvo::RapidJsonParsers;

// The length is passed explicitly, so RapidJSON reads exactly the bytes of the string. A parse
// error fails the current test and shows the text, but the document is still returned, so a caller
// must not assume it is well formed once that expectation has failed.
rapidjson::Document Parse(const std::string& json)
{
    rapidjson::Document doc;
    doc.Parse(json.c_str(), json.size());
    EXPECT_FALSE(doc.HasParseError()) << json;
    return doc;
}

class JsonReadersTest : public ::testing::Test {
protected:
    // Resets the simulated host before each test, so report lines and other host state left by an
    // earlier test cannot satisfy or spoil the checks of the next one.
    void SetUp() override { sim::Reset(); }
};

// ---------------------------------------------------------------------------
// Integer readers: member form of every kind over one table. A refused value
// must leave the output as it was, so each read starts from a sentinel.

enum class IntKind { Short, Int, UInt, Long, UShort };

// Gives the label used in SCOPED_TRACE messages. The final return is reached only for a value
// outside the five enumerators.
const char* Name(IntKind k)
{
    switch (k) {
    case IntKind::Short: return "Short";
    case IntKind::Int: return "Int";
    case IntKind::UInt: return "UInt";
    case IntKind::Long: return "Long";
    case IntKind::UShort: return "UShort";
    }
    return "?";
}

// The value read as a long long, or nothing when the reader answered false
// (having checked that the output kept its sentinel).
std::optional<long long> ReadInteger(IntKind kind, const JsonValue& object, const char* member)
{
    // 77 fits every output type, including short and unsigned short, so after a refused read got
    // must still equal 77 whatever kind was read.
    constexpr int kSentinel = 77;
    bool ok = false;
    // Each case widens its output into got; a long long holds every unsigned int, so 4294967295
    // stays positive.
    long long got = 0;
    switch (kind) {
    case IntKind::Short: {
        short v = kSentinel;
        ok = ReadShortFromJsonObj(object, member, v);
        got = v;
        break;
    }
    case IntKind::Int: {
        int v = kSentinel;
        ok = ReadIntFromJsonObj(object, member, v);
        got = v;
        break;
    }
    case IntKind::UInt: {
        unsigned int v = kSentinel;
        ok = ReadUIntFromJsonObj(object, member, v);
        got = v;
        break;
    }
    case IntKind::Long: {
        long long v = kSentinel;
        ok = ReadLongFromJsonObj(object, member, v);
        got = v;
        break;
    }
    case IntKind::UShort: {
        unsigned short v = kSentinel;
        ok = ReadUShortFromJsonObj(object, member, v);
        got = v;
        break;
    }
    }
    // A reader that returned false yet wrote to its output would show here as a value other than
    // 77.
    if (!ok) {
        EXPECT_EQ(got, kSentinel) << "a refused read changed the output";
        return std::nullopt;
    }
    return got;
}

// expected is the value the reader must produce, or nullopt when it must return false.
struct IntCase {
    IntKind kind;
    const char* member;  // JSON text of the member's value
    std::optional<long long> expected;
};

// Short and UShort keep the low 16 bits of a value: 70000 − 65536 = 4464, and 2147483647 is
// 0x7FFFFFFF, whose low 16 bits 0xFFFF read as −1 in a short and 65535 in an unsigned short. Short
// refuses 2147483648 and UShort refuses −1 but takes 4294967295. Long refuses 3000000000 yet takes
// both ends of the int range. UInt refuses −1 and 4294967296 and takes 4294967295. None of the
// kinds takes 3.0, 5.0, a string, a boolean or null.
const IntCase kIntCases[] = {
    {IntKind::UInt, "-1", std::nullopt},
    {IntKind::UInt, "4294967295", 4294967295LL},
    {IntKind::UInt, "4294967296", std::nullopt},
    {IntKind::UInt, "0", 0},
    {IntKind::UInt, "3.0", std::nullopt},
    {IntKind::UInt, "\"3\"", std::nullopt},
    {IntKind::Short, "70000", 4464},
    {IntKind::Short, "-1", -1},
    {IntKind::Short, "2147483647", -1},
    {IntKind::Short, "2147483648", std::nullopt},
    {IntKind::UShort, "70000", 4464},
    {IntKind::UShort, "4294967295", 65535},
    {IntKind::UShort, "-1", std::nullopt},
    {IntKind::Long, "3000000000", std::nullopt},
    {IntKind::Long, "-5", -5},
    {IntKind::Long, "2147483647", 2147483647LL},
    {IntKind::Long, "-2147483648", -2147483648LL},
    {IntKind::Int, "2147483648", std::nullopt},
    {IntKind::Int, "-2147483648", -2147483648LL},
    {IntKind::Int, "-2147483649", std::nullopt},
    {IntKind::Int, "5.0", std::nullopt},
    {IntKind::Int, "true", std::nullopt},
    {IntKind::Int, "null", std::nullopt},
};

TEST_F(JsonReadersTest, IntegerReadersCheckTheirRangeAndKeepLow16Bits)
{
    for (const IntCase& c : kIntCases) {
        SCOPED_TRACE(std::string(Name(c.kind)) + " of " + c.member);
        // Every case text becomes the value of the member "n", so the lookup below always finds
        // it.
        auto doc = Parse(std::string("{\"n\":") + c.member + "}");
        EXPECT_EQ(ReadInteger(c.kind, doc, "n"), c.expected);
        // The value form agrees with the member form.
        const JsonValue& value = doc["n"];
        std::optional<long long> viaValue;
        switch (c.kind) {
        case IntKind::Short: {
            // The value form starts from 0, and its output is compared only when it succeeds, so
            // this half checks the answer and the value but not that a refusal keeps the output.
            short v = 0;
            if (ReadShortFromJsonObj(value, v))
                viaValue = v;
            break;
        }
        case IntKind::Int: {
            int v = 0;
            if (ReadIntFromJsonObj(value, v))
                viaValue = v;
            break;
        }
        case IntKind::UInt: {
            unsigned int v = 0;
            if (ReadUIntFromJsonObj(value, v))
                viaValue = v;
            break;
        }
        case IntKind::Long: {
            long long v = 0;
            if (ReadLongFromJsonObj(value, v))
                viaValue = v;
            break;
        }
        case IntKind::UShort: {
            unsigned short v = 0;
            if (ReadUShortFromJsonObj(value, v))
                viaValue = v;
            break;
        }
        }
        EXPECT_EQ(viaValue, c.expected);
    }
}

// ---------------------------------------------------------------------------
// Member form on something that is not an object, or without the member.

struct ShapeCase {
    const char* name;
    const char* json;
};

// The Document itself is passed as the JSON value, so the first four shapes test a root that is
// not an object at all, and the last two test objects that lack "n".
const ShapeCase kNotAnObjectWithMember[] = {
    {"array", "[1, 2]"},
    {"number", "5"},
    {"string", "\"n\""},
    {"null", "null"},
    {"object without the member", "{\"m\": 5}"},
    {"empty object", "{}"},
};

TEST_F(JsonReadersTest, MemberFormRefusesNonObjectsAndMissingMembers)
{
    for (const ShapeCase& c : kNotAnObjectWithMember) {
        SCOPED_TRACE(c.name);
        auto doc = Parse(c.json);
        // Each integer kind must refuse, and ReadInteger also checks that each one kept its
        // sentinel.
        for (IntKind kind : {IntKind::Short, IntKind::Int, IntKind::UInt, IntKind::Long, IntKind::UShort})
            EXPECT_EQ(ReadInteger(kind, doc, "n"), std::nullopt) << Name(kind);
        // Each of the other outputs starts from a distinct value that is not a default, so a
        // reader that wrote anything before refusing would be caught by the checks below.
        bool b = true;
        double d = 1.5;
        std::string s = "keep";
        GS::UniString u("keep");
        API_Guid g = {1, 2, 3, 4, 5, {6, 7, 8, 9, 10, 11}};
        GSTimeRecord t{1, 2, 3, 4, 5, 6, 7, 8};
        GSDateRecord date{1, 2, 3};
        EXPECT_FALSE(ReadBoolFromJsonObj(doc, "n", b));
        EXPECT_FALSE(ReadDoubleFromJsonObj(doc, "n", d));
        EXPECT_FALSE(ReadStringFromJsonObj(doc, "n", s));
        EXPECT_FALSE(ReadStringFromJsonObj(doc, "n", u));
        EXPECT_FALSE(ReadGuidFromJsonObj(doc, "n", g));
        // The format is never used here, because the member is missing or the root is not an
        // object.
        EXPECT_FALSE(ReadDateTimeFromJsonObj(doc, "n", t, "%Y"));
        EXPECT_FALSE(ReadDateFromJsonObj(doc, "n", date, "%Y"));
        EXPECT_TRUE(b);
        EXPECT_EQ(d, 1.5);
        EXPECT_EQ(s, "keep");
        EXPECT_EQ(u, GS::UniString("keep"));
        EXPECT_EQ(g.time_low, 1u);
        EXPECT_EQ(t.year, 1);
        EXPECT_EQ(date.year, 1);
        // A missing member or a root that is not an object is refused silently. The GUID and date
        // readers write a report only when they find a text they cannot convert.
        EXPECT_TRUE(sim::Report::Lines().empty());
    }
}

// A null member name is refused instead of being looked up, and v keeps 1.
TEST_F(JsonReadersTest, NullMemberNameIsRefused)
{
    auto doc = Parse("{\"n\": 5}");
    int v = 1;
    EXPECT_FALSE(ReadIntFromJsonObj(doc, nullptr, v));
    EXPECT_EQ(v, 1);
}

// ---------------------------------------------------------------------------

struct DoubleCase {
    const char* member;
    std::optional<double> expected;
};

// Only numbers written in floating-point form are taken. 5, −5 and 4294967296 are integers in JSON
// text and are refused, while 5e0 and 1E2 are accepted through their exponent. Strings and
// booleans are refused.
const DoubleCase kDoubleCases[] = {
    {"5", std::nullopt},   {"5.0", 5.0},          {"5e0", 5.0},           {"-0.25", -0.25},
    {"1E2", 100.0},        {"\"5.0\"", std::nullopt}, {"true", std::nullopt}, {"-5", std::nullopt},
    {"4294967296", std::nullopt},
};

TEST_F(JsonReadersTest, DoubleReaderTakesOnlyNumbersWrittenAsFloatingPoint)
{
    for (const DoubleCase& c : kDoubleCases) {
        SCOPED_TRACE(c.member);
        auto doc = Parse(std::string("{\"x\":") + c.member + "}");
        double v = 42.0;
        bool ok = ReadDoubleFromJsonObj(doc, "x", v);
        EXPECT_EQ(ok, c.expected.has_value());
        // On refusal v must keep 42.0, which value_or supplies as the expectation.
        EXPECT_EQ(v, c.expected.value_or(42.0));
        double w = 42.0;
        // The value form is compared only on its answer, not on the value it wrote.
        EXPECT_EQ(ReadDoubleFromJsonObj(doc["x"], w), ok);
    }
}

struct BoolCase {
    const char* member;
    std::optional<bool> expected;
};

// JSON numbers 0 and 1, the string "true" and null are not JSON booleans, so all four are refused.
const BoolCase kBoolCases[] = {
    {"true", true}, {"false", false}, {"0", std::nullopt}, {"1", std::nullopt}, {"\"true\"", std::nullopt},
    {"null", std::nullopt},
};

TEST_F(JsonReadersTest, BoolReaderTakesOnlyJsonBooleans)
{
    for (const BoolCase& c : kBoolCases) {
        SCOPED_TRACE(c.member);
        auto doc = Parse(std::string("{\"b\":") + c.member + "}");
        // Starting from both false and true catches a reader that writes false when it refuses,
        // and one that can only set true.
        for (bool start : {false, true}) {
            bool v = start;
            EXPECT_EQ(ReadBoolFromJsonObj(doc, "b", v), c.expected.has_value());
            EXPECT_EQ(v, c.expected.value_or(start));
        }
    }
}

struct StringCase {
    const char* name;
    const char* member;
    std::optional<std::string> expected;  // UTF-8
};

const StringCase kStringCases[] = {
    {"plain", "\"abc\"", std::string("abc")},
    {"empty", "\"\"", std::string()},
    {"escaped NUL ends the text", "\"ab\\u0000cd\"", std::string("ab")},
    {"escaped non-ASCII", "\"caf\\u00e9\"", std::string("caf\xC3\xA9")},
    {"raw UTF-8", "\"\xE2\x82\xAC 5\"", std::string("\xE2\x82\xAC 5")},
    {"escaped surrogate pair", "\"\\ud83d\\ude00\"", std::string("\xF0\x9F\x98\x80")},
    {"highest code point", "\"\xF4\x8F\xBF\xBF\"", std::string("\xF4\x8F\xBF\xBF")},
    {"stray continuation byte", "\"a\x80\"", std::nullopt},
    {"sequence cut short", "\"\xE2\x82\"", std::nullopt},
    {"sequence cut by the end of the text", "\"ab\xE2\x82\\u0000cd\"", std::nullopt},
    {"overlong slash", "\"\xC0\xAF\"", std::nullopt},
    {"overlong three-byte form", "\"\xE0\x80\xAF\"", std::nullopt},
    {"encoded surrogate", "\"\xED\xA0\x80\"", std::nullopt},
    {"escaped lone low surrogate", "\"https://a\\udc00\"", std::nullopt},
    {"past U+10FFFF", "\"\xF4\x90\x80\x80\"", std::nullopt},
    {"byte never in UTF-8", "\"\xFF\"", std::nullopt},
    {"number", "5", std::nullopt},
    {"array", "[\"a\"]", std::nullopt},
    {"null", "null", std::nullopt},
};

TEST_F(JsonReadersTest, StringReadersStopAtTheFirstNulAndTakeOnlyWellFormedUtf8)
{
    for (const StringCase& c : kStringCases) {
        SCOPED_TRACE(c.name);
        auto doc = Parse(std::string("{\"s\":") + c.member + "}");
        std::string narrow = "keep";
        GS::UniString wide("keep");
        // The std::string and GS::UniString overloads must agree on every case; on refusal both
        // keep "keep".
        EXPECT_EQ(ReadStringFromJsonObj(doc, "s", narrow), c.expected.has_value());
        EXPECT_EQ(ReadStringFromJsonObj(doc, "s", wide), c.expected.has_value());
        EXPECT_EQ(narrow, c.expected.value_or("keep"));
        // The wide expectation is built from the UTF-8 expectation with CC_UTF8, so both outputs
        // must hold the same text.
        EXPECT_EQ(wide, GS::UniString(c.expected.value_or("keep").c_str(), CC_UTF8));
        std::string viaValue;
        // Only the answer of the value form is compared; its text is not checked.
        EXPECT_EQ(ReadStringFromJsonObj(doc["s"], viaValue), c.expected.has_value());
    }
}

// ---------------------------------------------------------------------------

TEST_F(JsonReadersTest, GuidReaderConvertsTextAndReportsBadText)
{
    // Fields that are not zero make any write by a refusing reader visible.
    const API_Guid kStart = {1, 2, 3, 4, 5, {6, 7, 8, 9, 10, 11}};
    auto doc = Parse(R"({"good":"{D361AB1E-C84F-4DA6-9347-F81D6AF4027C}","bad":"no guid","num":5})");

    API_Guid g = kStart;
    EXPECT_TRUE(ReadGuidFromJsonObj(doc, "good", g));
    EXPECT_EQ(g.time_low, 0xD361AB1Eu);
    EXPECT_EQ(g.time_mid, 0xC84F);
    EXPECT_TRUE(sim::Report::Lines().empty());

    g = kStart;
    // Text that is not a GUID is refused, but unlike the other refusals here it sets g to
    // APINULLGuid and writes one alert report naming GUIDInvalidString.
    EXPECT_FALSE(ReadGuidFromJsonObj(doc, "bad", g));
    EXPECT_EQ(g, APINULLGuid);
    ASSERT_EQ(sim::Report::Lines().size(), 1u);
    EXPECT_TRUE(sim::Report::Lines()[0].alert);
    EXPECT_NE(sim::Report::Lines()[0].text.find("GUIDInvalidString"), std::string::npos);

    // The report from the bad text is cleared, so the number case is judged on its own.
    sim::Report::Clear();
    g = kStart;
    // A number is refused by both forms without a report, and g keeps its start value.
    EXPECT_FALSE(ReadGuidFromJsonObj(doc, "num", g));
    EXPECT_EQ(g, kStart);
    EXPECT_FALSE(ReadGuidFromJsonObj(doc["num"], g));
    EXPECT_EQ(g, kStart);
    EXPECT_TRUE(sim::Report::Lines().empty());
}

// ---------------------------------------------------------------------------
// Date readers. Members the readers do not own keep a sentinel.

constexpr UInt16 kKeep = 999;

// All eight fields start at kKeep, including dayOfWeek and millisecond, which ExpectTime requires
// to stay unchanged.
GSTimeRecord FreshTime() { return {kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep}; }

struct TimeFields {
    UInt16 year, month, day, hour, minute, second;
};

// Compares the six fields the date-time reader owns and requires the other two to keep kKeep.
void ExpectTime(const GSTimeRecord& r, const TimeFields& f)
{
    EXPECT_EQ(r.year, f.year);
    EXPECT_EQ(r.month, f.month);
    EXPECT_EQ(r.day, f.day);
    EXPECT_EQ(r.hour, f.hour);
    EXPECT_EQ(r.minute, f.minute);
    EXPECT_EQ(r.second, f.second);
    EXPECT_EQ(r.dayOfWeek, kKeep);
    EXPECT_EQ(r.millisecond, kKeep);
}

struct DateTimeCase {
    const char* name;
    const char* member;
    const char* format;
    std::optional<TimeFields> expected;
    bool reported;  // a refused text writes one report with alert
};

// A number member is read as seconds from the epoch within the signed 32-bit range, negatives
// included. 2147483648, a fraction and a boolean are refused without a report. A text is parsed
// with the given format: "%Y" alone gives month 1 and day 0. A text the format refuses, or one
// with month 13, writes one alert report.
const DateTimeCase kDateTimeCases[] = {
    {"epoch", "0", "%Y", TimeFields{1970, 1, 1, 0, 0, 0}, false},
    {"last 32-bit second", "2147483647", "%Y", TimeFields{2038, 1, 19, 3, 14, 7}, false},
    {"before the epoch", "-1", "%Y", TimeFields{1969, 12, 31, 23, 59, 59}, false},
    {"past 32 bits", "2147483648", "%Y", std::nullopt, false},
    {"fraction", "1.5", "%Y", std::nullopt, false},
    {"boolean", "true", "%Y", std::nullopt, false},
    {"full text", "\"2024-05-17 10:20:30\"", "%Y-%m-%d %H:%M:%S", TimeFields{2024, 5, 17, 10, 20, 30}, false},
    {"other order", "\"17.05.2024\"", "%d.%m.%Y", TimeFields{2024, 5, 17, 0, 0, 0}, false},
    {"year only: month 1, day 0", "\"2024\"", "%Y", TimeFields{2024, 1, 0, 0, 0, 0}, false},
    {"text the format refuses", "\"yesterday\"", "%Y-%m-%d %H:%M:%S", std::nullopt, true},
    {"month out of range", "\"2024-13-01 00:00:00\"", "%Y-%m-%d %H:%M:%S", std::nullopt, true},
};

TEST_F(JsonReadersTest, DateTimeMemberFormReadsSecondsAndTexts)
{
    for (const DateTimeCase& c : kDateTimeCases) {
        SCOPED_TRACE(c.name);
        // Reports are cleared for each case because the expected count is per case.
        sim::Report::Clear();
        auto doc = Parse(std::string("{\"t\":") + c.member + "}");
        GSTimeRecord r = FreshTime();
        EXPECT_EQ(ReadDateTimeFromJsonObj(doc, "t", r, c.format), c.expected.has_value());
        // On refusal every field must still hold kKeep.
        ExpectTime(r, c.expected.value_or(TimeFields{kKeep, kKeep, kKeep, kKeep, kKeep, kKeep}));
        EXPECT_EQ(sim::Report::Lines().size(), c.reported ? 1u : 0u);
    }
}

TEST_F(JsonReadersTest, DateReportsCarryPrefixAndTextVerbatim)
{
    // Percent signs in the text reach the report as they are, never as a format.
    auto doc = Parse(R"({"t":"100%s%n%d","d":"x%s"})");
    GSTimeRecord t = FreshTime();
    GSDateRecord d{kKeep, kKeep, kKeep};
    EXPECT_FALSE(ReadDateTimeFromJsonObj(doc, "t", t, "%Y-%m-%d %H:%M:%S"));
    EXPECT_FALSE(ReadDateFromJsonObj(doc, "d", d, "%Y-%m-%d"));
    ASSERT_EQ(sim::Report::Lines().size(), 2u);
    // The report is a fixed prefix naming the record type, followed by the member's text exactly
    // as it was.
    EXPECT_EQ(sim::Report::Lines()[0].text, "Error in parsing 'GSTimeRecord': 100%s%n%d");
    EXPECT_TRUE(sim::Report::Lines()[0].alert);
    EXPECT_EQ(sim::Report::Lines()[1].text, "Error in parsing 'GSDateRecord': x%s");
    EXPECT_TRUE(sim::Report::Lines()[1].alert);
    // The date record is left untouched when its text is refused.
    EXPECT_EQ(d.year, kKeep);
}

// The value form has no format argument and takes the layout of the "ok" text; a number is refused
// silently, and a text in another layout is refused with one report.
TEST_F(JsonReadersTest, DateTimeValueFormUsesTheFullFormatAndHasNoIntegerPath)
{
    auto doc = Parse(R"({"ok":"2024-05-17 10:20:30","other":"17/05/2024 10:20:30","num":0})");
    GSTimeRecord r = FreshTime();
    EXPECT_TRUE(ReadDateTimeFromJsonObj(doc["ok"], r));
    ExpectTime(r, {2024, 5, 17, 10, 20, 30});

    r = FreshTime();
    // r was refilled from FreshTime, so the final ExpectTime shows that neither refusal wrote to
    // it.
    EXPECT_FALSE(ReadDateTimeFromJsonObj(doc["num"], r));
    EXPECT_TRUE(sim::Report::Lines().empty());
    EXPECT_FALSE(ReadDateTimeFromJsonObj(doc["other"], r));
    EXPECT_EQ(sim::Report::Lines().size(), 1u);
    ExpectTime(r, {kKeep, kKeep, kKeep, kKeep, kKeep, kKeep});
}

struct DateCase {
    const char* name;
    const char* member;
    const char* format;  // null: the value form
    std::optional<GSDateRecord> expected;
    bool reported;
};

// The value form reads year-month-day in a fixed layout and the member form uses the given format;
// neither form takes a number. Only text refusals write a report.
const DateCase kDateCases[] = {
    {"value form", "\"2024-05-17\"", nullptr, GSDateRecord{2024, 5, 17}, false},
    {"value form, not a date", "\"17/05/2024\"", nullptr, std::nullopt, true},
    {"value form, number", "20240517", nullptr, std::nullopt, false},
    {"member form", "\"17.05.2024\"", "%d.%m.%Y", GSDateRecord{2024, 5, 17}, false},
    {"member form, no integer path", "0", "%Y", std::nullopt, false},
    {"member form, bad day", "\"2024-05-32\"", "%Y-%m-%d", std::nullopt, true},
};

TEST_F(JsonReadersTest, DateReaderWritesYearMonthDayOnly)
{
    for (const DateCase& c : kDateCases) {
        SCOPED_TRACE(c.name);
        sim::Report::Clear();
        auto doc = Parse(std::string("{\"d\":") + c.member + "}");
        GSDateRecord r{kKeep, kKeep, kKeep};
        // A null format in the table selects the value form.
        bool ok = c.format == nullptr ? ReadDateFromJsonObj(doc["d"], r) : ReadDateFromJsonObj(doc, "d", r, c.format);
        EXPECT_EQ(ok, c.expected.has_value());
        GSDateRecord want = c.expected.value_or(GSDateRecord{kKeep, kKeep, kKeep});
        EXPECT_EQ(r.year, want.year);
        EXPECT_EQ(r.month, want.month);
        EXPECT_EQ(r.day, want.day);
        EXPECT_EQ(sim::Report::Lines().size(), c.reported ? 1u : 0u);
        if (c.reported) {
            // rfind with position 0 only matches at the start, so this checks that the text begins
            // with the prefix.
            EXPECT_EQ(sim::Report::Lines()[0].text.rfind("Error in parsing 'GSDateRecord': ", 0), 0u);
        }
    }
}

TEST_F(JsonReadersTest, DateTimeNullFormatIsRefusedWithoutReading)
{
    auto doc = Parse(R"({"t":"2024"})");
    GSTimeRecord r = FreshTime();
    // A null format is refused before any field is written.
    EXPECT_FALSE(ReadDateTimeFromJsonObj(doc, "t", r, nullptr));
    ExpectTime(r, {kKeep, kKeep, kKeep, kKeep, kKeep, kKeep});
}

// ---------------------------------------------------------------------------

TEST(RapidJsonAssertions, MisuseOfAnAccessorThrowsInsteadOfAborting)
{
    // This is a plain TEST, so the simulated host is not reset here.
    rapidjson::Document doc;
    doc.Parse("{\"n\":5}");
    // Calling GetString on a number, and using operator[] with a member that does not exist, must
    // both throw AssertionError in this build instead of stopping the process.
    EXPECT_THROW(doc["n"].GetString(), AssertionError);
    EXPECT_THROW(doc["missing"], AssertionError);
}

}  // namespace
