/*
 * Reads the arguments of scenario actions out of parsed JSON objects, keeps the action types by
 * name, and resolves element names while actions run. Every malformed value becomes a
 * ScenarioError carrying a JSON line and member. Args marks each member it hands out as read, so
 * CheckAllRead can refuse what no reader touched. A declared member list also turns a reader's use
 * of an undeclared key into a host fault, and lets RefuseUnknown reject unlisted keys up front.
 * Registration never throws: bad types are collected as problems and left out of the registry.
 */
#include "scenario/Action.hpp"

#include "scenario/Names.hpp"

#include <algorithm>
#include <cmath>
#include <map>

namespace scenario {
namespace {

// The map is created on first use and never destroyed, so it can be used whenever this is called,
// whatever the order of static initialization or destruction.
std::map<std::string, ActionType>& Registry()
{
    static auto* registry = new std::map<std::string, ActionType>;
    return *registry;
}

std::vector<std::string>& Problems()
{
    static auto* problems = new std::vector<std::string>;
    return *problems;
}

[[noreturn]] void Refuse(const JsonValue& v, const std::string& member, const std::string& why)
{
    throw ScenarioError(v.line, member, why);
}

// Returns v itself so that callers can read the member of the expected type in the same
// expression; the message names both the expected and the found type.
const JsonValue& Expect(const JsonValue& v, JsonValue::Type type, const std::string& member, const char* what)
{
    if (v.type != type)
        Refuse(v, member, std::string("expected ") + what + ", found " + TypeName(v.type));
    return v;
}

}  // namespace

double NumberOf(const JsonValue& v, const std::string& member)
{
    return Expect(v, JsonValue::Type::Number, member, "a number").number;
}

// Exactly two numbers: [1, 2, 3] is refused here, unlike in Point3Of.
API_Coord PointOf(const JsonValue& v, const std::string& member)
{
    if (v.type != JsonValue::Type::Array || v.items.size() != 2)
        Refuse(v, member, "expected a point [x, y]");
    return {NumberOf(v.items[0], member), NumberOf(v.items[1], member)};
}

API_Coord3D Point3Of(const JsonValue& v, const std::string& member)
{
    if (v.type != JsonValue::Type::Array || (v.items.size() != 2 && v.items.size() != 3))
        Refuse(v, member, "expected a point [x, y] or [x, y, z]");
    // A two-item point gets z 0, so [1, 2] gives (1, 2, 0).
    return {NumberOf(v.items[0], member), NumberOf(v.items[1], member),
            v.items.size() == 3 ? NumberOf(v.items[2], member) : 0.0};
}

std::string TextOf(const JsonValue& v, const std::string& member)
{
    return Expect(v, JsonValue::Type::String, member, "a string").text;
}

std::vector<std::vector<API_Coord>> RingsOf(Args& args, const std::string& member)
{
    const JsonValue* rings = args.Raw(member);
    // A rings member that is absent, not an array or empty fails at the member's line, or at the
    // object's line when it is absent.
    if (rings == nullptr || !rings->IsArray() || rings->items.empty())
        args.Fail(member, "a slab needs a list of rings: its outline, then its holes");
    std::vector<std::vector<API_Coord>> result;
    for (const JsonValue& ring : rings->items) {
        // The ring's size is checked before any of its points is read; closure, holes and
        // crossings are not checked here.
        if (!ring.IsArray() || ring.items.size() < 3)
            throw ScenarioError(ring.line, member, "a ring is a list of at least three points");
        std::vector<API_Coord> points;
        for (const JsonValue& p : ring.items)
            points.push_back(PointOf(p, member));
        result.push_back(std::move(points));
    }
    return result;
}

// ---- Args ----------------------------------------------------------------------

Args::Args(const JsonValue& object, std::string action)
    : object(object), action(std::move(action)), read(object.items.size(), false)
{
}

// With a member list, reading an unlisted key throws and RefuseUnknown can refuse the object's
// extra keys; without one, both checks are skipped. The read flags hold one entry per member of
// the object.
Args::Args(const JsonValue& object, std::string action, std::vector<std::string> members)
    : object(object), action(std::move(action)), read(object.items.size(), false), members(std::move(members))
{
}

void Args::CheckDeclared(const std::string& key) const
{
    // Reading an undeclared key is reported as a host fault at the object's line, not as a mistake
    // in the scenario.
    if (members && std::find(members->begin(), members->end(), key) == members->end())
        throw ScenarioError(object.line, key,
                            "plivet_host fault: \"" + action + "\" reads the member " + Quote(key) +
                                ", which it does not list among its members");
}

void Args::RefuseMember(std::size_t index) const
{
    throw ScenarioError(object.items[index].line, object.keys[index],
                        "\"" + action + "\" has no member " + Quote(object.keys[index]));
}

void Args::RefuseUnknown() const
{
    if (!members)
        return;
    // Refuses the first unlisted key in the object's order.
    for (std::size_t i = 0; i < object.keys.size(); ++i)
        if (std::find(members->begin(), members->end(), object.keys[i]) == members->end())
            RefuseMember(i);
}

int Args::LineOf(const std::string& key) const
{
    CheckDeclared(key);
    const JsonValue* v = object.Find(key);
    // Falls back to the object's own line when the member is absent, so that Fail on a missing key
    // still points into the file.
    return v != nullptr ? v->line : object.line;
}

// Has does not mark the member read; only Optional and the readers built on it do.
bool Args::Has(const std::string& key) const
{
    CheckDeclared(key);
    return object.Find(key) != nullptr;
}

const JsonValue* Args::Optional(const std::string& key)
{
    CheckDeclared(key);
    // The first matching key is marked read and returned. Later duplicates of that key are never
    // returned or marked, so CheckAllRead refuses them.
    for (std::size_t i = 0; i < object.keys.size(); ++i) {
        if (object.keys[i] == key) {
            read[i] = true;
            return &object.items[i];
        }
    }
    return nullptr;
}

const JsonValue* Args::Raw(const std::string& key) { return Optional(key); }

const JsonValue& Args::Get(const std::string& key)
{
    const JsonValue* v = Optional(key);
    // A missing required member has no line of its own, so the object's line is reported.
    if (v == nullptr)
        throw ScenarioError(object.line, key, "\"" + action + "\" needs the member \"" + key + "\"");
    return *v;
}

void Args::Fail(const std::string& key, const std::string& why) const { throw ScenarioError(LineOf(key), key, why); }

double Args::Number(const std::string& key) { return NumberOf(Get(key), key); }

// The fallback applies only when the member is absent; a present member of the wrong type still
// throws.
double Args::Number(const std::string& key, double fallback)
{
    const JsonValue* v = Optional(key);
    return v != nullptr ? NumberOf(*v, key) : fallback;
}

long Args::Integer(const std::string& key, long min, long max)
{
    const JsonValue& v = Get(key);
    const double d = NumberOf(v, key);
    // With min 0 and max 10, 2.5 fails the whole-number test and 11 fails the range.
    if (d != std::floor(d) || d < double(min) || d > double(max))
        Refuse(v, key, "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    return long(d);
}

long Args::Integer(const std::string& key, long min, long max, long fallback)
{
    // An absent member returns the fallback, which is not checked against min and max.
    return Has(key) ? Integer(key, min, max) : fallback;
}

bool Args::Boolean(const std::string& key, bool fallback)
{
    const JsonValue* v = Optional(key);
    return v != nullptr ? Expect(*v, JsonValue::Type::Bool, key, "true or false").boolean : fallback;
}

std::string Args::Text(const std::string& key) { return TextOf(Get(key), key); }

std::string Args::Text(const std::string& key, const std::string& fallback)
{
    const JsonValue* v = Optional(key);
    return v != nullptr ? TextOf(*v, key) : fallback;
}

std::string Args::Word(const std::string& key, std::initializer_list<const char*> words)
{
    const JsonValue& v = Get(key);
    const std::string text = TextOf(v, key);
    std::string list;
    // The allowed words are gathered while they are compared, so the refusal names every allowed
    // word in quotes.
    for (const char* w : words) {
        if (text == w)
            return text;
        list += (list.empty() ? "\"" : ", \"") + std::string(w) + "\"";
    }
    Refuse(v, key, Quote(text) + " is not one of " + list);
}

std::string Args::Word(const std::string& key, std::initializer_list<const char*> words, const std::string& fallback)
{
    return Has(key) ? Word(key, words) : fallback;
}

API_Coord Args::Point(const std::string& key) { return PointOf(Get(key), key); }

API_Coord3D Args::Point3(const std::string& key) { return Point3Of(Get(key), key); }

// Each item must be a two-number point; an empty array gives an empty list without error.
std::vector<API_Coord> Args::Points(const std::string& key)
{
    const JsonValue& v = Expect(Get(key), JsonValue::Type::Array, key, "a list of points");
    std::vector<API_Coord> points;
    for (const JsonValue& item : v.items)
        points.push_back(PointOf(item, key));
    return points;
}

std::vector<API_Coord3D> Args::Points3(const std::string& key)
{
    const JsonValue& v = Expect(Get(key), JsonValue::Type::Array, key, "a list of points");
    std::vector<API_Coord3D> points;
    for (const JsonValue& item : v.items)
        points.push_back(Point3Of(item, key));
    return points;
}

std::vector<std::string> Args::Texts(const std::string& key)
{
    const JsonValue& v = Expect(Get(key), JsonValue::Type::Array, key, "a list of strings");
    std::vector<std::string> texts;
    for (const JsonValue& item : v.items)
        texts.push_back(TextOf(item, key));
    return texts;
}

// Meant to run after the action's reader has taken the members it wants. Any member left unread,
// including a duplicate key, is refused at its own line.
void Args::CheckAllRead() const
{
    for (std::size_t i = 0; i < object.keys.size(); ++i)
        if (!read[i])
            RefuseMember(i);
}

// ---- running ---------------------------------------------------------------------

void RunContext::Fail(const std::string& why, const std::string& member, int atLine) const
{
    // An atLine of 0 means no line was given, so the action's own line is used.
    throw ScenarioError(atLine != 0 ? atLine : line, member, why);
}

API_Guid RunContext::Element(const std::string& name, const std::string& member, int atLine) const
{
    // An unknown name throws instead of returning an empty GUID.
    if (std::optional<API_Guid> guid = names.Find(name))
        return *guid;
    Fail("no element is named " + Quote(name), member, atLine);
}

// ---- registry --------------------------------------------------------------------

ActionType CommandAction(std::string name, std::string usage, std::vector<std::string> members, ReadAction read,
                         bool changesProject)
{
    ActionType type;
    type.name = std::move(name);
    type.kind = ActionKind::Command;
    type.usage = std::move(usage);
    type.members = std::move(members);
    type.read = std::move(read);
    // Commands set changesProject and leave discardUnused empty.
    type.changesProject = changesProject;
    return type;
}

ActionType AnswerAction(std::string name, std::string usage, std::vector<std::string> members, ReadAction read,
                        std::function<std::size_t()> discardUnused)
{
    ActionType type;
    type.name = std::move(name);
    type.kind = ActionKind::Answer;
    type.usage = std::move(usage);
    type.members = std::move(members);
    type.read = std::move(read);
    // Answers set discardUnused and do not set changesProject.
    type.discardUnused = std::move(discardUnused);
    return type;
}

bool RegisterAction(ActionType type)
{
    if (type.name.empty() || !type.read || Registry().count(type.name) != 0) {
        // The first failing check picks the message, so a nameless type without a reader is
        // reported as nameless. When a name is registered twice, the first registration stays.
        Problems().push_back(type.name.empty()  ? std::string("an action without a name")
                             : !type.read       ? "the action \"" + type.name + "\" has no reader"
                                                : "the action \"" + type.name + "\" is registered twice");
        return false;
    }
    // The key is taken out first, so it does not depend on a member of the type that is moved in
    // the same call.
    std::string name = type.name;
    Registry().emplace(std::move(name), std::move(type));
    return true;
}

const ActionType* FindAction(const std::string& name)
{
    auto it = Registry().find(name);
    // The pointer stays valid as long as the entry exists, since std::map nodes do not move when
    // others are inserted.
    return it != Registry().end() ? &it->second : nullptr;
}

const std::vector<std::string>& RegistrationProblems() { return Problems(); }

// Returned in name order, which is the map's order.
std::vector<const ActionType*> AllActions()
{
    std::vector<const ActionType*> all;
    for (const auto& entry : Registry())
        all.push_back(&entry.second);
    return all;
}

}  // namespace scenario
