// The actions of a scenario and their registry. Every action lives in its own
// file under host/scenario/actions/ and registers itself there; see
// host/scenario/README.md for how to add one.
//
// An action is read when the scenario file is read (every error of the file
// is found before anything runs) and gives back what it will do when its turn
// comes. There are two kinds:
//   - a command does something now: the user chooses a menu item, selects,
//     presses a tool, undoes; the host sends a message; the scenario prints;
//   - an answer is what the user does while the command before it runs: the
//     dialog's button, the clicked point, the alert's button. The answers that
//     follow a command in the file are queued in the simulated host before that
//     command runs; what the command did not use is reported and thrown away.
#pragma once

#include "APIdefs_Base.h"
#include "scenario/Json.hpp"
#include "scenario/Output.hpp"

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class HostSession;

namespace scenario {

class Names;
class Printer;

// A fault of the scenario (not of the add-on): where it is and why.
class ScenarioError : public std::runtime_error {
public:
    ScenarioError(int line, std::string member, const std::string& why)
        : std::runtime_error(why), line(line), member(std::move(member))
    {
    }
    int line;
    std::string member;  // the JSON member concerned, empty when none
};

// The members of one action's object. Each getter marks its member as read;
// a member nobody read is refused as unknown once the action is read. Every
// failure throws ScenarioError with the member's line.
class Args {
public:
    Args(const JsonValue& object, std::string action);
    // With the members the object may have: RefuseUnknown can then refuse a
    // member the action does not take before any getter runs, and a getter
    // asked for a member outside the list fails (a fault of the reader).
    Args(const JsonValue& object, std::string action, std::vector<std::string> members);

    const std::string& Action() const { return action; }
    int Line() const { return object.line; }
    // The member's line (the action's line when it is missing).
    int LineOf(const std::string& key) const;
    bool Has(const std::string& key) const;

    double Number(const std::string& key);
    double Number(const std::string& key, double fallback);
    // A whole number from min to max.
    long Integer(const std::string& key, long min, long max);
    long Integer(const std::string& key, long min, long max, long fallback);
    bool Boolean(const std::string& key, bool fallback);
    std::string Text(const std::string& key);
    std::string Text(const std::string& key, const std::string& fallback);
    // One of the given words.
    std::string Word(const std::string& key, std::initializer_list<const char*> words);
    std::string Word(const std::string& key, std::initializer_list<const char*> words, const std::string& fallback);
    // [x, y] in metres.
    API_Coord Point(const std::string& key);
    // [x, y] or [x, y, z] (z 0 when left out).
    API_Coord3D Point3(const std::string& key);
    std::vector<API_Coord> Points(const std::string& key);
    std::vector<API_Coord3D> Points3(const std::string& key);
    std::vector<std::string> Texts(const std::string& key);
    // The member as it stands, for shapes the getters above do not cover;
    // null when missing.
    const JsonValue* Raw(const std::string& key);

    [[noreturn]] void Fail(const std::string& key, const std::string& why) const;
    // Refuses the first member, in the file's order, that is not among the
    // members given to the constructor. Called before any getter, so that a
    // misspelt member is named rather than a check it upset ("needs the
    // member", or a rule between members).
    void RefuseUnknown() const;
    // Refuses members that no getter read.
    void CheckAllRead() const;

private:
    const JsonValue& Get(const std::string& key);
    const JsonValue* Optional(const std::string& key);
    void CheckDeclared(const std::string& key) const;
    [[noreturn]] void RefuseMember(std::size_t index) const;

    const JsonValue& object;
    std::string action;
    std::vector<bool> read;
    std::optional<std::vector<std::string>> members;  // none: any member may be asked for
};

// Reading values that are not members of an action (the project uses them too).
double NumberOf(const JsonValue& v, const std::string& member);
API_Coord PointOf(const JsonValue& v, const std::string& member);
API_Coord3D Point3Of(const JsonValue& v, const std::string& member);
std::string TextOf(const JsonValue& v, const std::string& member);
class Args;
// A slab's rings: a list of at least one list of at least three points.
std::vector<std::vector<API_Coord>> RingsOf(Args& args, const std::string& member);

// What a running action may use.
struct RunContext {
    HostSession& session;
    Names& names;
    Printer& printer;  // NameOf gives any element's name in the output
    Block& block;      // the action's output: add events here
    int line;          // the action's line

    // Stops the scenario: "file:line: why" (exit status 1).
    [[noreturn]] void Fail(const std::string& why, const std::string& member = {}, int atLine = 0) const;
    // The element of that name; fails when there is none.
    API_Guid Element(const std::string& name, const std::string& member = {}, int atLine = 0) const;
};

using RunAction = std::function<void(RunContext&)>;

enum class ActionKind { Command, Answer };

struct ActionType {
    std::string name;   // the value of "do"
    ActionKind kind = ActionKind::Command;
    std::string usage;  // one line: its members, for the documentation and errors
    // Every member it may have besides "do" and "note"; any other is refused
    // before `read` runs.
    std::vector<std::string> members;
    // Reads the action's members and returns what it will do.
    std::function<RunAction(Args&)> read;
    // Answers only: throws away the answers of this kind that the command left
    // in the simulated host and returns how many there were.
    std::function<std::size_t()> discardUnused;
    // Commands only: false when it cannot change the project (the printer then
    // does not look for changed elements, links and observers).
    bool changesProject = true;
};

using ReadAction = std::function<RunAction(Args&)>;
ActionType CommandAction(std::string name, std::string usage, std::vector<std::string> members, ReadAction read,
                         bool changesProject = true);
ActionType AnswerAction(std::string name, std::string usage, std::vector<std::string> members, ReadAction read,
                        std::function<std::size_t()> discardUnused);

// Registers an action type; false (and nothing registered) when the name is
// taken. Call it from a static initializer of the action's file:
//   const bool registered = scenario::RegisterAction(scenario::CommandAction(...));
bool RegisterAction(ActionType type);
const ActionType* FindAction(const std::string& name);
// Every registered type, by name.
std::vector<const ActionType*> AllActions();
// Registrations that were refused (a name taken twice, an empty name, no
// reader), one text each. plivet_host refuses to run while there is one, so
// that two files claiming one action cannot go unnoticed.
const std::vector<std::string>& RegistrationProblems();

}  // namespace scenario
