/*
 * Builds run output as Node trees, which are small ordered JSON-like values, and writes them as
 * indented text or as one JSON object. Each Event holds a Node that starts with an "event" member;
 * each Block has a headline, fields and events. TextWriter prints a block's headline and then each
 * event's prepared lines, or lines derived from its node. JsonWriter streams one object (startUp,
 * an actions array, shutDown, and error if Stopped was called) and flushes after each block. It
 * expects StartUp, then the actions, then ShutDown, then Finish.
 */
#include "scenario/Output.hpp"

#include "scenario/RapidJson.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace scenario {

// ---- Node ------------------------------------------------------------------

Node Node::Bool(bool value)
{
    Node n;
    n.kind_ = Kind::Bool;
    n.bool_ = value;
    return n;
}

Node Node::Number(double value)
{
    Node n;
    n.kind_ = Kind::Number;
    n.number_ = value;
    return n;
}

Node Node::Text(std::string value)
{
    Node n;
    n.kind_ = Kind::Text;
    n.text_ = std::move(value);
    return n;
}

Node Node::List()
{
    Node n;
    n.kind_ = Kind::List;
    return n;
}

Node Node::Object()
{
    Node n;
    n.kind_ = Kind::Object;
    return n;
}

// Marked as a point so that text output keeps it inline as "(x, y)" instead of treating it as a
// nested list.
Node Node::Point(double x, double y)
{
    Node n = List();
    n.point = true;
    n.Append(Number(x));
    n.Append(Number(y));
    return n;
}

Node Node::Point(double x, double y, double z)
{
    Node n = Point(x, y);
    n.Append(Number(z));
    return n;
}

Node Node::Names(const std::vector<std::string>& names)
{
    Node n = List();
    for (const auto& name : names)
        n.Append(Text(name));
    return n;
}

// Turns the node into an object and appends; keys are not checked for repeats, and Find returns
// the first match.
Node& Node::Set(const std::string& key, Node value)
{
    kind_ = Kind::Object;
    keys_.push_back(key);
    items_.push_back(std::move(value));
    return *this;
}

// The returned reference is valid only until the next Append to this node, because the vector may
// reallocate.
Node& Node::Append(Node value)
{
    kind_ = Kind::List;
    items_.push_back(std::move(value));
    return items_.back();
}

const Node* Node::Find(const std::string& key) const
{
    for (std::size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == key)
            return &items_[i];
    return nullptr;
}

// The "event" member always comes first. TextWriter uses it as the headline and skips it when
// listing the members.
Event::Event(const std::string& name) : data(Node::Object()) { data.Set("event", name); }

// ---- formatting ------------------------------------------------------------

std::string FormatNumber(double value)
{
    // Rounds to 10 decimals and trims trailing zeros. For example, 1.5 becomes "1.5", 2.0 becomes
    // "2", and -1e-11 becomes "-0" and then "0". At 1e15 and above it switches to %.17g, so 1e20
    // prints as "1e+20".
    if (!std::isfinite(value))
        return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
    char buf[64];
    if (std::fabs(value) >= 1e15) {
        std::snprintf(buf, sizeof buf, "%.17g", value);
        return buf;
    }
    std::snprintf(buf, sizeof buf, "%.10f", value);
    std::string s = buf;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    if (s == "-0")
        s = "0";
    return s;
}

std::string FormatExactNumber(double value)
{
    if (!std::isfinite(value))
        return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
    // Readers take "-0" for the integer 0; "-0.0" keeps the sign.
    if (value == 0 && std::signbit(value))
        return "-0.0";
    char buf[64];
    // Produces the shortest text that reads back to the same double, e.g. 0.1 gives "0.1"; 64
    // bytes is enough for any finite double.
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

std::string FormatPoint(const API_Coord& c) { return "(" + FormatNumber(c.x) + ", " + FormatNumber(c.y) + ")"; }

std::string FormatPoint(const API_Coord3D& c)
{
    return "(" + FormatNumber(c.x) + ", " + FormatNumber(c.y) + ", " + FormatNumber(c.z) + ")";
}

namespace {

// Length of the UTF-8 sequence starting at s[i], or 0 when it is not one.
std::size_t Utf8Length(const std::string& s, std::size_t i)
{
    // Decodes one character and rejects overlong forms, surrogates and values above 0x10FFFF. For
    // example, C3 A9 gives code point 0xE9 and length 2, while C0 80 decodes to 0, below the
    // minimum of 0x80, and gives 0.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    std::size_t n = 0;
    unsigned min = 0;
    unsigned cp = 0;
    if (c < 0x80)
        return 1;
    if ((c & 0xE0) == 0xC0) {
        n = 2;
        min = 0x80;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3;
        min = 0x800;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4;
        min = 0x10000;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the string returns 0, so its lead byte is escaped on its
    // own.
    if (i + n > s.size())
        return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

std::string Escaped(unsigned char c)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\x%02X", c);
    return buf;
}

// The limit counts shown units (one character or one escape), not bytes. When limit units have
// been shown and more remain, it adds "..." and the total byte count, so limit 3 on "abcdef" gives
// "abc... (6 bytes)". A text of exactly the limit prints whole.
std::string ShortenImpl(const std::string& text, std::size_t limit, bool quoted)
{
    std::string out;
    std::size_t shown = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (shown == limit) {
            out += "...";
            out += " (" + std::to_string(text.size()) + " bytes)";
            return out;
        }
        const std::size_t n = Utf8Length(text, i);
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // An invalid byte or ASCII control is written as \xHH, e.g. a newline as \x0A and a lone
        // 0xFF as \xFF.
        if (n == 0 || (n == 1 && (c < 0x20 || c == 0x7F))) {
            out += Escaped(c);
            i += 1;
        } else if (quoted && (c == '"' || c == '\\')) {
            out += '\\';
            out += char(c);
            i += 1;
        } else {
            out.append(text, i, n);
            i += n;
        }
        ++shown;
    }
    return out;
}

}  // namespace

// With npos no truncation happens in practice; JsonWriter uses it only to escape bytes that are
// not valid UTF-8 and control bytes.
std::string Shorten(const std::string& text, std::size_t limit) { return ShortenImpl(text, limit, false); }

std::string Quote(const std::string& text) { return "\"" + ShortenImpl(text, kShownLength, true) + "\""; }

std::string NoAnswerText(bool answerQueued) { return answerQueued ? std::string() : ": no answer was queued"; }

// ---- text --------------------------------------------------------------------

namespace {

// Scalars and points are flat; every other list or object is not.
bool IsFlat(const Node& n)
{
    return n.kind() != Node::Kind::List && n.kind() != Node::Kind::Object ? true : n.IsPoint();
}

// An object gives an empty string; callers pass only flat nodes or lists of flat items.
std::string Scalar(const Node& n)
{
    switch (n.kind()) {
        case Node::Kind::Null:
            return "none";
        case Node::Kind::Bool:
            return n.boolean() ? "yes" : "no";
        case Node::Kind::Number:
            return FormatNumber(n.number());
        case Node::Kind::Text:
            return Quote(n.text());
        case Node::Kind::List: {
            std::string s = "(";
            for (std::size_t i = 0; i < n.items().size(); ++i)
                s += (i ? ", " : "") + Scalar(n.items()[i]);
            return s + ")";
        }
        case Node::Kind::Object:
            break;
    }
    return "";
}

// A list of flat values on one line, or null when the list holds more.
bool FlatList(const Node& n, std::string* line)
{
    // For example, [1, "a"] gives `1, "a"` and an empty list gives "none"; a list containing any
    // non-flat item returns false.
    for (const Node& item : n.items())
        if (!IsFlat(item))
            return false;
    line->clear();
    for (std::size_t i = 0; i < n.items().size(); ++i)
        *line += (i ? ", " : "") + Scalar(n.items()[i]);
    if (n.items().empty())
        *line = "none";
    return true;
}

void Derive(const std::string& key, const Node& n, int level, std::vector<std::pair<int, std::string>>* lines);

// The object's flat members on the head line, the others below it.
void DeriveObject(std::string head, const Node& n, int level, std::vector<std::pair<int, std::string>>* lines,
                  std::size_t skip)
{
    // Flat members, and lists of flat items shorter than 60 characters, join the head line as "key
    // value" separated by commas. For example, head "moved" with element "w" and a point by (1, 2)
    // gives `moved: element "w", by (1, 2)`. The skip count lets a caller leave out leading
    // members.
    std::string flat;
    for (std::size_t i = skip; i < n.items().size(); ++i) {
        std::string list;
        const Node& item = n.items()[i];
        if (IsFlat(item))
            flat += (flat.empty() ? "" : ", ") + n.keys()[i] + " " + Scalar(item);
        else if (item.kind() == Node::Kind::List && FlatList(item, &list) && list.size() < 60)
            flat += (flat.empty() ? "" : ", ") + n.keys()[i] + " " + list;
    }
    if (!flat.empty())
        head += head.empty() ? flat : ": " + flat;
    lines->emplace_back(level, head);
    for (std::size_t i = skip; i < n.items().size(); ++i) {
        std::string list;
        const Node& item = n.items()[i];
        // Uses the same test as the first pass, so each member is printed exactly once, either on
        // the head line or below it.
        if (IsFlat(item) || (item.kind() == Node::Kind::List && FlatList(item, &list) && list.size() < 60))
            continue;
        Derive(n.keys()[i], item, level + 1, lines);
    }
}

// A flat node gives "key: value". A list of flat items stays on one line with no length limit,
// unlike inside an object. Any other list gives "key:" and one "-" entry per item, and an object
// is handled by DeriveObject.
void Derive(const std::string& key, const Node& n, int level, std::vector<std::pair<int, std::string>>* lines)
{
    std::string list;
    if (IsFlat(n)) {
        lines->emplace_back(level, key + ": " + Scalar(n));
    } else if (n.kind() == Node::Kind::List && FlatList(n, &list)) {
        lines->emplace_back(level, key + ": " + list);
    } else if (n.kind() == Node::Kind::List) {
        lines->emplace_back(level, key + ":");
        for (const Node& item : n.items()) {
            if (item.kind() == Node::Kind::Object)
                DeriveObject("-", item, level + 1, lines, 0);
            else
                Derive("-", item, level + 1, lines);
        }
    } else {
        DeriveObject(key, n, level, lines, 0);
    }
}

class TextWriter : public Writer {
public:
    explicit TextWriter(std::ostream& out) : out(out) {}

    void StartUp(const Block& block) override { Write(block); }
    void Action(const Block& block) override { Write(block); }
    void ShutDown(const Block& block) override { Write(block); }
    void Stopped(const RunError&) override {}
    void Finish() override { out.flush(); }

private:
    void Write(const Block& block)
    {
        out << block.headline << "\n";
        for (const Event& e : block.events) {
            // Copied so that deriving lines never changes the event itself.
            std::vector<std::pair<int, std::string>> lines = e.lines;
            if (lines.empty()) {
                const Node* name = e.data.Find("event");
                DeriveObject(name != nullptr ? name->text() : std::string(), e.data, 0, &lines, 1);
            }
            for (const auto& line : lines)
                out << std::string(std::size_t(2 + 2 * line.first), ' ') << line.second << "\n";
        }
        out.flush();
    }

    std::ostream& out;
};

// ---- JSON --------------------------------------------------------------------

class JsonWriter : public Writer {
public:
    // The outer object opens here and closes only in Finish; Finish does nothing on a second call.
    explicit JsonWriter(std::ostream& out) : stream(out), writer(stream) { writer.StartObject(); }

    void StartUp(const Block& block) override
    {
        writer.Key("startUp");
        WriteBlock(block);
    }
    void Action(const Block& block) override
    {
        // The first action opens the array and later actions append to it.
        if (!inActions) {
            writer.Key("actions");
            writer.StartArray();
            inActions = true;
            actionsWritten = true;
        }
        WriteBlock(block);
    }
    void ShutDown(const Block& block) override
    {
        CloseActions();
        writer.Key("shutDown");
        WriteBlock(block);
    }
    void Stopped(const RunError& e) override
    {
        error = Node::Object();
        error.Set("file", e.file);
        error.Set("line", e.line > 0 ? Node::Number(e.line) : Node());
        error.Set("member", e.member.empty() ? Node() : Node::Text(e.member));
        error.Set("message", e.message);
    }
    void Finish() override
    {
        if (finished)
            return;
        finished = true;
        CloseActions();
        if (error.kind() == Node::Kind::Object) {
            writer.Key("error");
            Write(error);
        }
        writer.EndObject();
        stream.Put('\n');
        stream.Flush();
    }

private:
    void CloseActions()
    {
        // Makes sure "actions" is present, as an empty array when no action ran, and closes the
        // array only once.
        if (!actionsWritten) {
            writer.Key("actions");
            writer.StartArray();
            inActions = true;
            actionsWritten = true;
        }
        if (inActions) {
            writer.EndArray();
            inActions = false;
        }
    }

    void WriteBlock(const Block& block)
    {
        writer.StartObject();
        for (std::size_t i = 0; i < block.fields.items().size(); ++i) {
            writer.Key(block.fields.keys()[i].c_str());
            Write(block.fields.items()[i]);
        }
        writer.Key("events");
        writer.StartArray();
        for (const Event& e : block.events)
            Write(e.data);
        writer.EndArray();
        writer.EndObject();
        // A newline and a flush after each block put each finished block into the stream as it
        // completes; whitespace between members is still valid JSON.
        stream.Put('\n');
        stream.Flush();
    }

    void WriteText(const std::string& text)
    {
        // Invalid UTF-8 and control bytes become \xHH text before writing, so the JSON string is
        // always valid UTF-8; a byte 0xFF appears in the JSON as "\\xFF".
        const std::string safe = Shorten(text, std::string::npos);
        writer.String(safe.c_str(), rapidjson::SizeType(safe.size()));
    }

    void Write(const Node& n)
    {
        switch (n.kind()) {
            case Node::Kind::Null:
                writer.Null();
                break;
            case Node::Kind::Bool:
                writer.Bool(n.boolean());
                break;
            case Node::Kind::Number: {
                const std::string s = FormatExactNumber(n.number());
                // Finite numbers are written as raw number text; NaN and infinities are not JSON
                // numbers, so they are written as the strings "nan", "inf" or "-inf".
                if (std::isfinite(n.number()))
                    writer.RawValue(s.c_str(), s.size(), rapidjson::kNumberType);
                else
                    writer.String(s.c_str(), rapidjson::SizeType(s.size()));
                break;
            }
            case Node::Kind::Text:
                WriteText(n.text());
                break;
            case Node::Kind::List:
                writer.StartArray();
                for (const Node& item : n.items())
                    Write(item);
                writer.EndArray();
                break;
            case Node::Kind::Object:
                writer.StartObject();
                for (std::size_t i = 0; i < n.items().size(); ++i) {
                    // Keys are escaped the same way as text values.
                    const std::string key = Shorten(n.keys()[i], std::string::npos);
                    writer.Key(key.c_str(), rapidjson::SizeType(key.size()));
                    Write(n.items()[i]);
                }
                writer.EndObject();
                break;
        }
    }

    rapidjson::OStreamWrapper stream;
    rapidjson::Writer<rapidjson::OStreamWrapper> writer;
    bool inActions = false;
    bool actionsWritten = false;
    bool finished = false;
    // Stays null until Stopped is called, and Finish writes "error" only when it is an object.
    Node error;  // null until the run stopped
};

}  // namespace

std::unique_ptr<Writer> MakeTextWriter(std::ostream& out) { return std::make_unique<TextWriter>(out); }
std::unique_ptr<Writer> MakeJsonWriter(std::ostream& out) { return std::make_unique<JsonWriter>(out); }

}  // namespace scenario
