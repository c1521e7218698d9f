// What plivet_host prints: blocks (the start-up, one per action, the
// shut-down) of events, written as text for a person or as one JSON document.
// Both forms come from the same data; the text of an event may be given
// explicitly, otherwise it is derived from the data.
#pragma once

#include "APIdefs_Base.h"

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace scenario {

// A value of the JSON form: null, boolean, number, text, list or object
// (members in insertion order).
class Node {
public:
    enum class Kind { Null, Bool, Number, Text, List, Object };

    Node() = default;
    static Node Bool(bool value);
    static Node Number(double value);
    static Node Text(std::string value);
    static Node List();
    static Node Object();
    // A list of numbers shown as "(x, y)" in text.
    static Node Point(double x, double y);
    static Node Point(double x, double y, double z);
    static Node Point(const API_Coord& c) { return Point(c.x, c.y); }
    static Node Point(const API_Coord3D& c) { return Point(c.x, c.y, c.z); }
    // A list of the names.
    static Node Names(const std::vector<std::string>& names);

    Kind kind() const { return kind_; }
    bool IsPoint() const { return point; }

    // Object: appends the member (keys are not checked for repeats).
    Node& Set(const std::string& key, Node value);
    Node& Set(const std::string& key, double value) { return Set(key, Number(value)); }
    Node& Set(const std::string& key, int value) { return Set(key, Number(value)); }
    Node& Set(const std::string& key, long value) { return Set(key, Number(double(value))); }
    Node& Set(const std::string& key, unsigned long value) { return Set(key, Number(double(value))); }
    Node& Set(const std::string& key, const char* value) { return Set(key, Text(value)); }
    Node& Set(const std::string& key, const std::string& value) { return Set(key, Text(value)); }
    Node& SetBool(const std::string& key, bool value) { return Set(key, Bool(value)); }
    // List: appends the item and returns it.
    Node& Append(Node value);

    bool boolean() const { return bool_; }
    double number() const { return number_; }
    const std::string& text() const { return text_; }
    const std::vector<Node>& items() const { return items_; }
    const std::vector<std::string>& keys() const { return keys_; }
    // Object member, or null when there is none.
    const Node* Find(const std::string& key) const;

private:
    Kind kind_ = Kind::Null;
    bool point = false;
    bool bool_ = false;
    double number_ = 0;
    std::string text_;
    std::vector<Node> items_;
    std::vector<std::string> keys_;
};

// One thing the host saw or the user did: `data` is an object whose member
// "event" names it.
struct Event {
    Node data;
    // Lines for a person, each indented further by two spaces per level (the
    // pair's first). Empty: derived from `data`.
    std::vector<std::pair<int, std::string>> lines;

    explicit Event(const std::string& name);
    Event& Line(std::string text, int level = 0)
    {
        lines.emplace_back(level, std::move(text));
        return *this;
    }
};

struct Block {
    std::string headline;  // the text form's first line
    Node fields = Node::Object();  // the JSON form's own members, before "events"
    std::vector<Event> events;

    Event& Add(const std::string& name)
    {
        events.emplace_back(name);
        return events.back();
    }
};

// Why a run stopped: a file refused, an element missing while it runs, an
// add-on that cannot be loaded.
struct RunError {
    std::string file;     // the scenario file, or the add-on file
    int line = 0;         // 0: the fault has no line
    std::string member;   // the JSON member concerned, empty when none
    std::string message;
};

class Writer {
public:
    virtual ~Writer() = default;
    virtual void StartUp(const Block& block) = 0;
    virtual void Action(const Block& block) = 0;
    virtual void ShutDown(const Block& block) = 0;
    // The run stopped. The JSON form holds it as "error" (written by Finish);
    // the text form leaves it to the standard error stream.
    virtual void Stopped(const RunError& error) = 0;
    // Ends the document; also after an error, so that the JSON stays whole.
    virtual void Finish() = 0;
};

std::unique_ptr<Writer> MakeTextWriter(std::ostream& out);
std::unique_ptr<Writer> MakeJsonWriter(std::ostream& out);

// ---- formatting helpers shared by whoever makes events -------------------------

// At most ten decimals, no trailing zeros, no "-0" (the text form).
std::string FormatNumber(double value);
// The shortest text that reads back as the same double (the JSON form):
// "3", "0.30000000000000004", "1e+20", "-0.0"; "nan", "inf" or "-inf" for the
// values JSON has no number for (the JSON form writes those as strings).
std::string FormatExactNumber(double value);
// "(x, y)" and "(x, y, z)".
std::string FormatPoint(const API_Coord& c);
std::string FormatPoint(const API_Coord3D& c);
// The text made safe to show: control characters, quotes' backslashes and
// bytes that are not UTF-8 written as escapes, and anything past `limit`
// characters cut off with the full length said.
constexpr std::size_t kShownLength = 200;
std::string Shorten(const std::string& text, std::size_t limit = kShownLength);
// Shorten, in double quotes.
std::string Quote(const std::string& text);
// What the text form adds to an input's or dialog's event when the host found
// no answer of the user's queued for it: ": no answer was queued"; nothing
// when one was.
std::string NoAnswerText(bool answerQueued);

}  // namespace scenario
