/*
 * Reads JSON text into a JsonValue tree using RapidJSON's event (SAX) reader and records a line
 * number for every value. LineStream feeds the reader from the string and counts the newlines it
 * consumes. TreeBuilder receives the reader's callbacks and appends each value to the innermost
 * open container. It rejects repeated keys, deep nesting and numbers that do not fit a double, and
 * records its own message and line when it does. ParseJson runs the reader in iterative mode with
 * numbers passed as text and UTF-8 validated, reports whichever error occurred, and on failure
 * leaves the root empty.
 */
#include "scenario/Json.hpp"

#include "scenario/RapidJson.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>
#include <unordered_set>

namespace scenario {
namespace {

// Counts the containers open at once; Open refuses the 65th. This keeps the tree shallow enough
// that destroying it, which recurses through nested vectors, stays within the stack.
constexpr std::size_t kMaxDepth = 64;

// A memory stream that counts the lines it has read past.
class LineStream {
public:
    using Ch = char;
    explicit LineStream(const std::string& text) : text(text) {}

    // Returns '\0' past the end, which the reader takes as the end of input.
    Ch Peek() const { return pos < text.size() ? text[pos] : '\0'; }
    Ch Take()
    {
        if (pos >= text.size())
            return '\0';
        Ch c = text[pos++];
        // The line advances only as newlines are consumed, so at each callback Line() is the line
        // holding the last character the reader took.
        if (c == '\n')
            ++line;
        return c;
    }
    std::size_t Tell() const { return pos; }
    int Line() const { return line; }

    // Unused (read-only stream), but part of the stream concept.
    Ch* PutBegin() { return nullptr; }
    void Put(Ch) {}
    void Flush() {}
    std::size_t PutEnd(Ch*) { return 0; }

private:
    const std::string& text;
    std::size_t pos = 0;
    int line = 1;
};

class TreeBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, TreeBuilder> {
public:
    // Keeps a reference to the stream so that each callback can read the current line; both the
    // stream and root must outlive the builder.
    TreeBuilder(const LineStream& stream, JsonValue* root) : stream(stream), root(root) {}

    bool Null() { return Add(JsonValue{}); }
    bool Bool(bool b)
    {
        JsonValue v;
        v.type = JsonValue::Type::Bool;
        v.boolean = b;
        return Add(std::move(v));
    }
    // Numbers come as their text, checked against the JSON grammar. RapidJSON's
    // own exact conversion is undefined for a zero with a large exponent
    // (0e-144); the standard library's is exact and ignores the locale.
    bool RawNumber(const char* text, rapidjson::SizeType length, bool)
    {
        const char* end = text + length;
        // Written without fraction or exponent and within 64 bits: an integer.
        if (std::none_of(text, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; })) {
            std::int64_t i = 0;
            if (std::from_chars(text, end, i).ec == std::errc())
                return Integer(double(i));
            std::uint64_t u = 0;
            if (std::from_chars(text, end, u).ec == std::errc())
                return Integer(double(u));
        }
        double d = 0;
        const std::from_chars_result read = std::from_chars(text, end, d);
        // This branch covers both overflow and underflow; TooBig tells them apart.
        if (read.ec == std::errc::result_out_of_range) {
            if (TooBig(text, end))
                return Fail("number too big to be stored in double");
            // Underflow becomes a signed zero: "1e-400" gives 0.0 and "-1e-400" gives -0.0.
            d = text[0] == '-' ? -0.0 : 0.0;  // below the smallest double
        } else if (read.ec != std::errc() || read.ptr != end || !std::isfinite(d)) {
            return Fail("the number is out of range");
        }
        JsonValue v;
        v.type = JsonValue::Type::Number;
        v.number = d;
        return Add(std::move(v));
    }
    bool String(const char* s, rapidjson::SizeType length, bool)
    {
        JsonValue v;
        v.type = JsonValue::Type::String;
        v.text.assign(s, length);
        return Add(std::move(v));
    }
    bool Key(const char* s, rapidjson::SizeType length, bool)
    {
        pendingKey.assign(s, length);
        if (!keySets.back().insert(pendingKey).second)
            return Fail("the member \"" + pendingKey + "\" appears twice");
        return true;
    }
    bool StartObject() { return Open(JsonValue::Type::Object); }
    bool EndObject(rapidjson::SizeType) { return Close(); }
    bool StartArray() { return Open(JsonValue::Type::Array); }
    bool EndArray(rapidjson::SizeType) { return Close(); }

    const std::string& Error() const { return error; }
    int ErrorLine() const { return errorLine; }

private:
    // A number outside the double's range: too big, or too close to zero.
    static bool TooBig(const char* text, const char* end)
    {
        long double wide = 0;
        if (std::from_chars(text, end, wide).ec == std::errc())
            return std::fabs(wide) > 1;
        const char* e = std::find_if(text, end, [](char c) { return c == 'e' || c == 'E'; });
        return e == end || e + 1 == end || e[1] != '-';
    }

    bool Integer(double value)
    {
        JsonValue v;
        v.type = JsonValue::Type::Number;
        v.number = value;
        v.integral = true;
        return Add(std::move(v));
    }

    bool Fail(std::string why)
    {
        error = std::move(why);
        errorLine = stream.Line();
        return false;
    }

    // Places the value in the open container, or makes it the root.
    JsonValue* Place(JsonValue value)
    {
        // Containers are placed when they open, so their line is the opening line; scalars get the
        // line where the reader finished them.
        value.line = stream.Line();
        if (open.empty()) {
            *root = std::move(value);
            return root;
        }
        JsonValue* parent = open.back();
        // Object keys and items stay parallel, with the key taken from the Key callback that came
        // just before.
        if (parent->IsObject())
            parent->keys.push_back(pendingKey);
        parent->items.push_back(std::move(value));
        // Returns the stored item's address, which Open keeps on the open stack.
        return &parent->items.back();
    }

    bool Add(JsonValue value)
    {
        Place(std::move(value));
        return true;
    }

    bool Open(JsonValue::Type type)
    {
        // With 64 containers already open, the next StartObject or StartArray fails.
        if (open.size() >= kMaxDepth)
            return Fail("nested more than " + std::to_string(kMaxDepth) + " levels deep");
        JsonValue v;
        v.type = type;
        // A container's items are only appended to while it is the innermost
        // open one, so the pointers to the outer ones stay valid.
        open.push_back(Place(std::move(v)));
        keySets.emplace_back();
        return true;
    }

    // Pops one container and its key set; the reader reports balanced brackets, so this matches an
    // earlier Open.
    bool Close()
    {
        open.pop_back();
        keySets.pop_back();
        return true;
    }

    const LineStream& stream;
    JsonValue* root;
    std::vector<JsonValue*> open;
    // Open pushes to both stacks, so keySets always holds one more entry than open. Key is only
    // called inside an object, whose own set is then back().
    std::vector<std::unordered_set<std::string>> keySets{1};
    std::string pendingKey;
    std::string error;
    int errorLine = 0;
};

}  // namespace

// A linear search that returns the first match; ParseJson never produces an object with a repeated
// key.
const JsonValue* JsonValue::Find(const std::string& key) const
{
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key)
            return &items[i];
    return nullptr;
}

const char* TypeName(JsonValue::Type type)
{
    switch (type) {
        case JsonValue::Type::Null:
            return "null";
        case JsonValue::Type::Bool:
            return "a boolean";
        case JsonValue::Type::Number:
            return "a number";
        case JsonValue::Type::String:
            return "a string";
        case JsonValue::Type::Array:
            return "a list";
        case JsonValue::Type::Object:
            return "an object";
    }
    return "a value";
}

int LineOfOffset(const std::string& text, std::size_t offset)
{
    int line = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i)
        if (text[i] == '\n')
            ++line;
    return line;
}

bool ParseJson(const std::string& text, JsonValue* root, int* errorLine, std::string* error)
{
    // The root is cleared before parsing, so values from an earlier parse never mix into this one.
    LineStream stream(text);
    *root = JsonValue{};
    TreeBuilder builder(stream, root);
    rapidjson::Reader reader;
    constexpr unsigned kFlags =
        rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;
    rapidjson::ParseResult result = reader.Parse<kFlags>(stream, builder);
    if (result)
        return true;
    // When a handler returns false the reader reports only that parsing stopped, so the builder's
    // own message and line take priority.
    if (!builder.Error().empty()) {
        *errorLine = builder.ErrorLine();
        *error = builder.Error();
    } else {
        *errorLine = LineOfOffset(text, result.Offset());
        *error = rapidjson::GetParseError_En(result.Code());
        // The reader's texts end with a full stop; ours do not.
        if (!error->empty() && error->back() == '.')
            error->pop_back();
        if (!error->empty())
            (*error)[0] = char(std::tolower(static_cast<unsigned char>((*error)[0])));
    }
    *root = JsonValue{};
    return false;
}

}  // namespace scenario
