// Numbers and texts as the output shows them, and the JSON form.
#include "scenario/Output.hpp"

#include <gtest/gtest.h>

#include "scenario/RapidJson.hpp"

#include <cmath>
#include <limits>
#include <sstream>

using scenario::FormatNumber;
using scenario::Quote;
using scenario::Shorten;

// FormatNumber rounds to ten decimals and drops trailing zeros. For example, 1.5707963267948966
// shows as 1.5707963268 and 0.1 + 0.2 as 0.3. Negative zero, and a value such as -1e-12 that
// rounds to zero, show as "0" with no sign. Values too large for fixed notation, infinity and NaN
// keep their short forms.
TEST(Output, NumbersShowAtMostTenDecimals)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {-1e-12, "0"},
        {5, "5"},
        {-2.5, "-2.5"},
        {0.1 + 0.2, "0.3"},
        {1.5707963268, "1.5707963268"},
        {1.5707963267948966, "1.5707963268"},
        {4.7000000000000002, "4.7"},
        {1234567.125, "1234567.125"},
        {1e20, "1e+20"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {std::nan(""), "nan"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatNumber(c.value), c.text) << c.value;
}

// Shorten keeps valid multi-byte UTF-8 as it is. It writes control bytes, stray bytes, overlong
// forms and surrogates as \xHH per byte. Texts over 200 bytes are cut to their first 200 bytes,
// followed by the full byte count. For example, 210 'a' plus a two-byte é is 212 bytes, so it
// shows as 200 'a' then "... (212 bytes)".
TEST(Output, LongAndBinaryTextsAreShownShortenedAndEscaped)
{
    struct Case {
        const char* what;
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"plain", "Click onto a side", "Click onto a side"},
        {"accented", "Fal \xC3\xA9s", "Fal \xC3\xA9s"},
        {"control", std::string("a\0b\n", 4), "a\\x00b\\x0A"},
        {"not UTF-8", "a\xFF\xC3", "a\\xFF\\xC3"},
        {"overlong", "\xC0\xAF", "\\xC0\\xAF"},
        {"surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
        {"long", std::string(250, 'x'), std::string(200, 'x') + "... (250 bytes)"},
        {"long accented", std::string(210, 'a') + "\xC3\xA9", std::string(200, 'a') + "... (212 bytes)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Shorten(c.text), c.shown) << c.what;
    // Quote wraps the text in double quotes and escapes both double quotes and backslashes.
    EXPECT_EQ(Quote("say \"hi\" \\"), "\"say \\\"hi\\\" \\\\\"");
}

// An event with no lines of its own gets one line from its data: members as "name value" joined by
// commas, a point as (x, y), true as yes, strings quoted. A list goes on an indented "name:" block
// of its own with one "-:" line per item. An event given lines prints them instead, each indented
// two more spaces per level given.
TEST(Output, TextDerivesLinesFromDataWhenAnEventGivesNone)
{
    scenario::Block block;
    block.headline = "action 1";
    scenario::Event& e = block.Add("palette layout");
    e.data.Set("size", scenario::Node::Point(120, 180));
    e.data.SetBool("visible", true);
    scenario::Node items = scenario::Node::List();
    scenario::Node item = scenario::Node::Object();
    item.Set("id", 1);
    item.Set("label", "Walls");
    items.Append(item);
    e.data.Set("items", items);
    block.Add("shown").Line("given line").Line("nested", 1);
    std::ostringstream out;
    auto writer = scenario::MakeTextWriter(out);
    writer->Action(block);
    EXPECT_EQ(out.str(),
              "action 1\n"
              "  palette layout: size (120, 180), visible yes\n"
              "    items:\n"
              "      -: id 1, label \"Walls\"\n"
              "  given line\n"
              "    nested\n");
}

// Finish alone, with no shut-down, still closes a single document that parses. "actions" is an
// array even with no actions written.
TEST(Output, JsonIsOneDocumentAlsoWhenCutShort)
{
    scenario::Block start;
    start.fields.Set("hostVersion", 29);
    scenario::Block action;
    action.fields.Set("action", 1);
    // An 11-byte text holding 0xFF and 0x01; the JSON carries it escaped as \xHH text, as Shorten
    // shows it.
    action.Add("report").data.Set("text", std::string("bad \xFF byte\x01", 11));
    action.Add("numbers").data.Set("values", scenario::Node::Point(0.1 + 0.2, -0.0));
    for (int actions : {0, 2}) {
        SCOPED_TRACE(actions);
        std::ostringstream out;
        auto writer = scenario::MakeJsonWriter(out);
        writer->StartUp(start);
        for (int i = 0; i < actions; ++i)
            writer->Action(action);
        writer->Finish();  // no shut-down: the run stopped
        rapidjson::Document doc;
        doc.Parse(out.str().c_str());
        ASSERT_FALSE(doc.HasParseError()) << out.str();
        EXPECT_EQ(doc["startUp"]["hostVersion"].GetInt(), 29);
        ASSERT_TRUE(doc["actions"].IsArray());
        EXPECT_EQ(doc["actions"].Size(), unsigned(actions));
        if (actions > 0) {
            const auto& events = doc["actions"][0]["events"];
            EXPECT_STREQ(events[0]["text"].GetString(), "bad \\xFF byte\\x01");
            EXPECT_EQ(events[1]["values"][0].GetDouble(), 0.1 + 0.2);
            // The JSON keeps the sign of negative zero, which the text form drops.
            EXPECT_TRUE(std::signbit(events[1]["values"][1].GetDouble()));
        }
    }
}

TEST(Output, JsonNumbersAreTheShortestTextThatReadsBackExactly)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {3, "3"},
        {-2.5, "-2.5"},
        {0.1 + 0.2, "0.30000000000000004"},
        {M_PI, "3.141592653589793"},
        {M_PI / 2, "1.5707963267948966"},
        {0.099999, "0.099999"},
        {1e20, "1e+20"},
        {1e-7, "1e-07"},
        {5e-324, "5e-324"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {-0.0, "-0.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scenario::FormatExactNumber(c.value), c.text) << c.text;
    scenario::Node values = scenario::Node::List();
    for (const Case& c : cases)
        values.Append(scenario::Node::Number(c.value));
    values.Append(scenario::Node::Number(std::numeric_limits<double>::infinity()));
    values.Append(scenario::Node::Number(std::nan("")));
    scenario::Block numbers;
    numbers.Add("numbers").data.Set("values", values);
    std::ostringstream out;
    auto writer = scenario::MakeJsonWriter(out);
    writer->Action(numbers);
    writer->Finish();
    rapidjson::Document doc;
    // Full precision parsing, so each read-back can be compared exactly with the value written.
    doc.Parse<rapidjson::kParseFullPrecisionFlag>(out.str().c_str());
    ASSERT_FALSE(doc.HasParseError()) << out.str();
    const auto& read = doc["actions"][0]["events"][0]["values"];
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(read[rapidjson::SizeType(i)].GetDouble(), cases[i].value) << cases[i].text;
        EXPECT_EQ(std::signbit(read[rapidjson::SizeType(i)].GetDouble()), std::signbit(cases[i].value));
    }
    // Index 1 holds 3, which has no decimal point and so parses as an integer.
    EXPECT_TRUE(read[1].IsInt()) << "whole numbers stay whole";
    // JSON has no number for these: they are strings.
    EXPECT_STREQ(read[rapidjson::SizeType(std::size(cases))].GetString(), "inf");
    EXPECT_STREQ(read[rapidjson::SizeType(std::size(cases) + 1)].GetString(), "nan");
}

// After Stopped, the JSON holds an "error" object. A line of 0 means the error has no place in the
// file, so "line" and "member" are null. The text writer writes nothing for the error.
TEST(Output, AStoppedRunCarriesItsErrorInJsonOnly)
{
    scenario::Block action;
    action.Add("report").data.Set("text", "before the stop");
    const scenario::RunError errors[] = {
        {"scenario.json", 7, "elements", "no element is named \"x\""},
        {"gone.json", 0, "", "cannot read: No such file or directory"},
    };
    for (const scenario::RunError& error : errors) {
        SCOPED_TRACE(error.file);
        std::ostringstream json;
        auto writer = scenario::MakeJsonWriter(json);
        writer->Action(action);
        writer->Stopped(error);
        writer->Finish();
        rapidjson::Document doc;
        doc.Parse(json.str().c_str());
        ASSERT_FALSE(doc.HasParseError()) << json.str();
        EXPECT_EQ(doc["actions"].Size(), 1u);
        const auto& e = doc["error"];
        EXPECT_EQ(e["file"].GetString(), error.file);
        EXPECT_EQ(e["message"].GetString(), error.message);
        if (error.line > 0) {
            EXPECT_EQ(e["line"].GetInt(), error.line);
            EXPECT_EQ(e["member"].GetString(), error.member);
        } else {
            EXPECT_TRUE(e["line"].IsNull());
            EXPECT_TRUE(e["member"].IsNull());
        }

        std::ostringstream text;
        auto textWriter = scenario::MakeTextWriter(text);
        textWriter->Action(action);
        textWriter->Stopped(error);
        textWriter->Finish();
        // The block has no headline, so the text begins with an empty line before its event.
        EXPECT_EQ(text.str(), "\n  report: text \"before the stop\"\n") << "the text leaves it to stderr";
    }
}
