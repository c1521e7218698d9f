/*
 * Reads a JSON scenario. ReadScenario checks the path with stat, reads the whole file and hands
 * the text to ParseScenario. ParseScenario rejects NUL bytes, parses the JSON and reads the
 * top-level members through Args. The optional project goes through ReadProject. Each action goes
 * through ReadStep, which looks up its ActionType and lets the type's reader take its members.
 * ReadStep also builds the printable headline and the "given" tree from the members as written.
 */
#include "scenario/Scenario.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace scenario {
namespace {

// Far beyond any scenario a person writes (20,000 actions take about 2 MB).
constexpr std::size_t kMaxFileSize = std::size_t(64) << 20;

// Object keys and items are parallel vectors paired by index, so member order is kept.
Node ToNode(const JsonValue& v)
{
    switch (v.type) {
        case JsonValue::Type::Null:
            return Node();
        case JsonValue::Type::Bool:
            return Node::Bool(v.boolean);
        case JsonValue::Type::Number:
            return Node::Number(v.number);
        case JsonValue::Type::String:
            return Node::Text(v.text);
        case JsonValue::Type::Array: {
            Node n = Node::List();
            for (const JsonValue& item : v.items)
                n.Append(ToNode(item));
            return n;
        }
        case JsonValue::Type::Object: {
            Node n = Node::Object();
            for (std::size_t i = 0; i < v.keys.size(); ++i)
                n.Set(v.keys[i], ToNode(v.items[i]));
            return n;
        }
    }
    // Reached only for a type value outside the enumerators.
    return Node();
}

// Members as "key=value", values in compact JSON-like form.
std::string Compact(const JsonValue& v)
{
    switch (v.type) {
        case JsonValue::Type::Null:
            return "null";
        case JsonValue::Type::Bool:
            return v.boolean ? "true" : "false";
        case JsonValue::Type::Number:
            return FormatNumber(v.number);
        case JsonValue::Type::String:
            return Quote(v.text);
        case JsonValue::Type::Array: {
            std::string s = "[";
            for (std::size_t i = 0; i < v.items.size(); ++i)
                s += (i ? ", " : "") + Compact(v.items[i]);
            return s + "]";
        }
        case JsonValue::Type::Object: {
            std::string s = "{";
            for (std::size_t i = 0; i < v.items.size(); ++i)
                s += (i ? ", " : "") + Shorten(v.keys[i]) + ": " + Compact(v.items[i]);
            return s + "}";
        }
    }
    return "";
}

Step ReadStep(const JsonValue& item)
{
    if (!item.IsObject())
        throw ScenarioError(item.line, "actions", "expected an object for each action");
    const JsonValue* what = item.Find("do");
    if (what == nullptr)
        throw ScenarioError(item.line, "do", "an action needs the member \"do\"");
    const std::string name = TextOf(*what, "do");
    Step step;
    step.type = FindAction(name);
    if (step.type == nullptr)
        throw ScenarioError(what->line, "do", "unknown action " + Quote(name));
    step.line = item.line;
    // Args is given the action's own members plus "do" and "note" as the ones it may accept.
    std::vector<std::string> members = step.type->members;
    members.insert(members.end(), {"do", "note"});
    Args args(item, name, std::move(members));
    args.RefuseUnknown();
    // "do" was taken straight from `item` by TextOf, so it is read through `args` too, like the
    // others.
    args.Raw("do");
    step.note = args.Text("note", "");
    // The type's reader takes its members from `args` and returns the function that runs the step.
    // It must come before CheckAllRead.
    step.run = step.type->read(args);
    args.CheckAllRead();
    step.headline = name;
    step.given = Node::Object();
    // For `{"do": "x", "a": 2, "note": "n"}` the headline is `x a=2` and given holds only a: 2.
    // Keys are shortened in the headline but kept whole in given.
    for (std::size_t i = 0; i < item.keys.size(); ++i) {
        if (item.keys[i] == "do" || item.keys[i] == "note")
            continue;
        step.headline += " " + Shorten(item.keys[i]) + "=" + Compact(item.items[i]);
        step.given.Set(item.keys[i], ToNode(item.items[i]));
    }
    return step;
}

}  // namespace

std::string Located(const std::string& file, const ScenarioError& error)
{
    return Located(RunError{file, error.line, error.member, error.what()});
}

std::string Located(const RunError& error)
{
    // Any line of 0 or below leaves out the ":line" part.
    std::string text = error.file + (error.line > 0 ? ":" + std::to_string(error.line) : std::string()) + ": " +
                       error.message;
    if (!error.member.empty())
        text += " (member " + Quote(error.member) + ")";
    return text;
}

Scenario ParseScenario(const std::string& text)
{
    // Checked before JSON parsing, and the byte's offset is turned into a line for the message.
    const std::size_t nul = text.find('\0');
    if (nul != std::string::npos)
        throw ScenarioError(LineOfOffset(text, nul), {}, "the file holds a NUL byte");
    JsonValue root;
    int line = 0;
    std::string why;
    if (!ParseJson(text, &root, &line, &why))
        throw ScenarioError(line, {}, why);
    if (!root.IsObject())
        throw ScenarioError(root.line, {}, "a scenario is an object with \"project\" and \"actions\"");
    // The top level allows only "note", "project" and "actions".
    Args top(root, "scenario", {"note", "project", "actions"});
    top.RefuseUnknown();
    Scenario scenario;
    // Without "project", the scenario keeps a default-constructed ProjectDescription.
    if (const JsonValue* project = top.Raw("project"))
        scenario.project = ReadProject(*project);
    const JsonValue* actions = top.Raw("actions");
    if (actions == nullptr)
        throw ScenarioError(root.line, "actions", "a scenario needs the member \"actions\"");
    if (!actions->IsArray())
        throw ScenarioError(actions->line, "actions", "expected a list of actions");
    // The note is read only so that it counts as read, and its value is dropped.
    top.Text("note", "");
    top.CheckAllRead();
    for (const JsonValue& item : actions->items) {
        Step step = ReadStep(item);
        // Only an answer in first place is refused. An answer after another answer is accepted,
        // and at run time it joins the preceding command's group.
        if (step.type->kind == ActionKind::Answer && scenario.steps.empty())
            throw ScenarioError(step.line, "do",
                                Quote(step.type->name) + " answers a command, so a command must come before it");
        scenario.steps.push_back(std::move(step));
    }
    return scenario;
}

bool ReadScenario(const std::string& path, Scenario* scenario, std::string* error)
{
    RunError why;
    if (ReadScenario(path, scenario, &why))
        return true;
    *error = Located(why);
    return false;
}

bool ReadScenario(const std::string& path, Scenario* scenario, RunError* error)
{
    auto fail = [&](int, const std::string& why) {
        *error = RunError{path, 0, {}, why};
        return false;
    };
    struct stat info {};
    // The path is stat'ed before it is opened, so a directory, a FIFO or a device, or a file over
    // the size limit is refused without reading it.
    if (stat(path.c_str(), &info) != 0)
        return fail(0, std::string("cannot read: ") + std::strerror(errno));
    if (S_ISDIR(info.st_mode))
        return fail(0, "is a directory, not a scenario file");
    if (!S_ISREG(info.st_mode))
        return fail(0, "is not a regular file");
    if (std::size_t(info.st_size) > kMaxFileSize)
        return fail(0, "is larger than " + std::to_string(kMaxFileSize >> 20) + " MiB");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return fail(0, "cannot read");
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // A ScenarioError becomes a RunError that keeps its line and member, with the path added.
    try {
        *scenario = ParseScenario(buffer.str());
    } catch (const ScenarioError& e) {
        *error = RunError{path, e.line, e.member, e.what()};
        return false;
    }
    return true;
}

}  // namespace scenario
