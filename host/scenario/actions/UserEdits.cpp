// The user edits the model: walls, windows, doors, openings and slabs are
// created, changed, moved, copied and deleted, a step is redone, or a
// notification is sent on its own. Each edit is one undo step of the user's;
// the output tells which notifications the host sent the add-on (the add-on's
// answer, its tiles and links, the printer shows as for every action).
#include "scenario/Action.hpp"
#include "scenario/Names.hpp"
#include "scenario/Printer.hpp"
#include "scenario/ProjectDescription.hpp"
#include "sim/Edits.hpp"
#include "sim/Journal.hpp"
#include "sim/Notifications.hpp"
#include "sim/Undo.hpp"

#include <cmath>
#include <functional>
#include <optional>

namespace scenario {
namespace {

// Words for the notification ids that the output prints beside each number. Any id not listed
// here, such as 8, reads "other".
const char* IdName(API_NotifyElementID id)
{
    switch (int(id)) {
        case 1: return "created";
        case 2: return "copied";
        case 3: return "changed";
        case 4: return "changed in its settings";
        case 5: return "deleted";
        case 6: return "undone";
        case 7: return "redone";
        case 12: return "re-fit";
        default: return "other";
    }
}

// Runs the edit and tells what it sent: one event per notification the host
// delivered to the add-on (those raised by the add-on's own changes marked).
// `named` names what the edit made, before the output speaks of it.
void RunEdit(RunContext& context, const std::string& what, const std::function<GSErrCode()>& edit,
             const std::function<void()>& named = nullptr)
{
    // Delivered notifications are counted before the edit, and the report below walks only the
    // entries from this index on. Those left by earlier edits are therefore skipped: with 4
    // delivered before and 6 after, only entries 4 and 5 belong to this edit.
    const std::size_t seen = sim::Notifications::DeliveredElementNotifications().size();
    // These are the three element-writing host calls whose journal counts are compared before and
    // after the edit. The indexes of writesBefore follow this order.
    const char* const writes[] = {"ACAPI_Element_Create", "ACAPI_Element_Change", "ACAPI_Element_Delete"};
    std::size_t writesBefore[3];
    for (int i = 0; i < 3; ++i)
        writesBefore[i] = sim::Journal::Count(writes[i]);
    // The event is added before the edit runs, so the lines and data below, whether for a refusal
    // or a success, all land in this edit's event.
    Event& e = context.block.Add("edit");
    e.data.Set("edit", what);
    // The returned refusal is dropped. Taking it first means the refusal read after a failed edit
    // is this edit's own, not one left over from an earlier edit.
    sim::Edits::TakeRefusal();
    const GSErrCode err = edit();
    // A name is given only when the host accepted the edit, since the guid the edit fills may be
    // unset after a refusal. It is given before any line below is written, so the notification
    // lines find the new element under its name.
    if (err == NoError && named)
        named();
    if (err != NoError) {
        e.data.Set("refused", Printer::ErrorName(err));
        std::string why;
        // A refusal may come without details; then the line ends at the error's name and the data
        // holds no field or why.
        if (const sim::Validity::Refusal refusal = sim::Edits::TakeRefusal()) {
            // The record's field that breaks the rule, named as the host names it.
            e.data.Set("field", refusal.field);
            e.data.Set("why", refusal.why);
            why = ": " + refusal.field + ": " + refusal.why;
        }
        e.Line("edit: " + what + ": refused by the host, " + Printer::ErrorName(err) + why);
        // A refused edit reports no notifications and no call counts.
        return;
    }
    e.Line("edit: " + what);
    const auto delivered = sim::Notifications::DeliveredElementNotifications();
    Node list = Node::List();
    // Each new notification becomes one data item and one indented line, and the two flags show up
    // both as booleans and as text suffixes.
    for (std::size_t i = seen; i < delivered.size(); ++i) {
        const sim::Notifications::Delivered& d = delivered[i];
        const std::string name = context.printer.NameOf(d.guid);
        Node& item = list.Append(Node::Object());
        item.Set("id", int(d.id));
        item.Set("element", name);
        item.SetBool("recordFromBefore", d.withParent);
        item.SetBool("raisedByTheAddOn", d.deferred);
        e.Line("notified: " + std::to_string(int(d.id)) + " (" + IdName(d.id) + ") " + name +
                   (d.withParent ? ", with its record from before" : "") +
                   (d.deferred ? ", raised by the add-on's change" : ""),
               1);
    }
    e.data.Set("notifications", std::move(list));
    // How often the add-on wrote elements while it was told: a tile re-fitted
    // twice, or tiles deleted in one call, show here.
    std::string calls;
    Node counts = Node::Object();
    for (int i = 0; i < 3; ++i) {
        // The count is the journal count after the edit minus the one before. For example, 5 calls
        // to ACAPI_Element_Change before and 7 after record 2 for this edit.
        const std::size_t n = sim::Journal::Count(writes[i]) - writesBefore[i];
        counts.Set(writes[i], n);
        if (n != 0)
            calls += (calls.empty() ? "" : ", ") + std::string(writes[i]) + " " + std::to_string(n);
    }
    e.data.Set("addOnCalls", std::move(counts));
    // The line is written only when at least one of the three calls was made. The data, though,
    // always holds all three counts, zeros included.
    if (!calls.empty())
        e.Line("the add-on called " + calls, 1);
}

// A name already in use fails the run, blaming the argument given as `member`, such as "name" or
// "names".
void NameNew(RunContext& context, const std::string& name, const API_Guid& guid, const char* member)
{
    if (!context.names.Add(name, guid))
        context.Fail("the name " + Quote(name) + " is taken", member);
}

// A name for what an edit makes, as the project's names are.
std::string NewName(Args& args)
{
    // NameProblem returns an empty string for an acceptable name; any other text is the reason
    // given against the "name" member.
    const std::string name = args.Text("name");
    if (const std::string problem = NameProblem(name); !problem.empty())
        args.Fail("name", problem);
    return name;
}

// An absent key gives nullopt rather than a default, so callers can tell "not given" from a given
// zero.
std::optional<double> OptionalNumber(Args& args, const std::string& key)
{
    return args.Has(key) ? std::optional<double>(args.Number(key)) : std::nullopt;
}

// Joins the names with ", ": {"a", "b"} gives "a, b", and an empty list gives an empty string.
std::string Names(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

// Names are looked up in order, and the result has one guid per name at the same index. The
// "elements" member and its line are passed on to each lookup.
std::vector<API_Guid> Elements(RunContext& context, const std::vector<std::string>& names, int line)
{
    std::vector<API_Guid> guids;
    for (const std::string& name : names)
        guids.push_back(context.Element(name, "elements", line));
    return guids;
}

// Each action is registered when this namespace-scope bool is initialised, before main runs. The
// parsing lambda reads and checks the arguments and returns the action that later runs against the
// context.
const bool changeWallRegistered = RegisterAction(CommandAction(
    "changeWall",
    R"("wall"; any of "from", "to", "thickness", "offset", "height", "bottomOffset", "flipped", "slantAlpha", "slantBeta", "arcAngle")",
    {"wall", "from", "to", "thickness", "offset", "height", "bottomOffset", "flipped", "slantAlpha", "slantBeta",
     "arcAngle"},
    [](Args& args) -> RunAction {
        const std::string wall = args.Text("wall");
        // The line is kept now because the wall is looked up only when the action runs.
        const int line = args.LineOf("wall");
        sim::Edits::WallChange change;
        std::string what;
        // Collects the description of what changes: given "to" and "height" it becomes "to ...,
        // height 2.5".
        auto note = [&what](const std::string& text) { what += (what.empty() ? "" : ", ") + text; };
        if (args.Has("from")) {
            change.begC = args.Point("from");
            note("from " + FormatPoint(*change.begC));
        }
        if (args.Has("to")) {
            change.endC = args.Point("to");
            note("to " + FormatPoint(*change.endC));
        }
        // Each numeric key is paired with the optional of the change that it fills.
        const std::pair<const char*, std::optional<double>*> numbers[] = {
            {"thickness", &change.thickness},   {"offset", &change.offset},         {"height", &change.height},
            {"bottomOffset", &change.bottomOffset}, {"slantAlpha", &change.slantAlpha}, {"slantBeta", &change.slantBeta},
            {"arcAngle", &change.arcAngle}};
        // The assignment inside the condition fills the field and notes it only when the key is
        // present. Absent keys leave the field empty, and the change record keeps such fields out
        // of the edit.
        for (const auto& [key, field] : numbers)
            if ((*field = OptionalNumber(args, key)))
                note(std::string(key) + " " + FormatNumber(**field));
        if (args.Has("flipped")) {
            // The false default is never used, because the value is read only when "flipped" is
            // present.
            change.flipped = args.Boolean("flipped", false);
            note(*change.flipped ? "flipped" : "not flipped");
        }
        // At least one member besides "wall" must be given; otherwise the parse fails on "wall".
        if (what.empty())
            args.Fail("wall", "say what changes");
        // Everything is captured by value because the action runs after parsing. The lookup waits
        // until then since the wall may be named by an earlier action of the same run, such as
        // createWall.
        return [wall, line, change, what](RunContext& context) {
            const API_Guid guid = context.Element(wall, "wall", line);
            RunEdit(context, "change wall " + wall + ": " + what,
                    [&] { return sim::Edits::ChangeWall(guid, change); });
        };
    }));

const bool moveRegistered = RegisterAction(CommandAction(
    "move",
    R"("elements": walls, slabs or objects by name, "by": [dx, dy])",
    {"elements", "by"},
    [](Args& args) -> RunAction {
        const std::vector<std::string> names = args.Texts("elements");
        const int line = args.LineOf("elements");
        const API_Coord by = args.Point("by");
        return [names, line, by](RunContext& context) {
            const std::vector<API_Guid> guids = Elements(context, names, line);
            RunEdit(context, "move " + Names(names) + " by " + FormatPoint(by),
                    [&] { return sim::Edits::Move(guids, by); });
        };
    }));

const bool createWallRegistered = RegisterAction(CommandAction(
    "createWall",
    R"("name", "from", "to", "thickness" (0.3), "offset" (0), "height" (3), "bottomOffset" (0), "flipped" (false), "slantAlpha", "slantBeta" (pi/2), "arcAngle" (0); on story 0)",
    {"name", "from", "to", "thickness", "offset", "height", "bottomOffset", "flipped", "slantAlpha", "slantBeta",
     "arcAngle"},
    [](Args& args) -> RunAction {
        const std::string name = NewName(args);
        sim::Build::WallSpec spec;
        ReadWallShape(args, spec);
        return [name, spec](RunContext& context) {
            // The guid starts zeroed, CreateWall fills it through the pointer, and NameNew reads
            // it only after the host accepted the wall.
            API_Guid guid{};
            RunEdit(
                context, "create wall " + name + " from " + FormatPoint(spec.begC) + " to " + FormatPoint(spec.endC),
                [&] { return sim::Edits::CreateWall(spec, &guid); }, [&] { NameNew(context, name, guid, "name"); });
        };
    }));

// createWindow, createDoor and createOpening share this reader; they differ only in the element
// type and the noun used in the output.
RunAction ReadCreateOpening(Args& args, API_ElemTypeID type, const std::string& noun)
{
    const std::string name = NewName(args);
    const std::string wall = args.Text("wall");
    const int line = args.LineOf("wall");
    sim::Edits::OpeningSpec spec;
    spec.type = type;
    spec.position = args.Number("position");
    spec.width = args.Number("width");
    spec.height = args.Number("height");
    // The sill is 0 when left out, while position, width and height must be given.
    spec.sill = args.Number("sill", 0);
    return [name, wall, line, spec, noun](RunContext& context) {
        // A copy is made because captures of a non-mutable lambda are const, and the owner wall
        // can be filled in only at run time.
        sim::Edits::OpeningSpec s = spec;
        s.owner = context.Element(wall, "wall", line);
        API_Guid guid{};
        RunEdit(
            context, "create " + noun + " " + name + " in " + wall + " at " + FormatNumber(s.position),
            [&] { return sim::Edits::CreateOpening(s, &guid); }, [&] { NameNew(context, name, guid, "name"); });
    };
}

const char* const kOpeningUsage =
    R"("name", "wall", "position" (its left edge along the wall from its begin point), "width", "height", "sill" (0))";

const std::vector<std::string> kOpeningMembers = {"name", "wall", "position", "width", "height", "sill"};

// The three actions share the same usage text and member list, so they accept the same arguments.
const bool createWindowRegistered = RegisterAction(
    CommandAction("createWindow", kOpeningUsage, kOpeningMembers,
                  [](Args& args) { return ReadCreateOpening(args, API_WindowID, "window"); }));
const bool createDoorRegistered = RegisterAction(CommandAction(
    "createDoor", kOpeningUsage, kOpeningMembers, [](Args& args) { return ReadCreateOpening(args, API_DoorID, "door"); }));
const bool createOpeningRegistered = RegisterAction(
    CommandAction("createOpening", kOpeningUsage, kOpeningMembers,
                  [](Args& args) { return ReadCreateOpening(args, API_OpeningID, "opening"); }));

const bool moveOpeningRegistered = RegisterAction(CommandAction(
    "moveOpening",
    R"("element": a window, door or opening, "position": its new left edge along the wall, "wall": another wall to move it into (optional))",
    {"element", "position", "wall"},
    [](Args& args) -> RunAction {
        const std::string element = args.Text("element");
        const int line = args.LineOf("element");
        const double position = args.Number("position");
        // An empty default marks "no wall given"; LineOf's result is used only when a wall is
        // named.
        const std::string wall = args.Text("wall", "");
        const int wallLine = args.LineOf("wall");
        return [element, line, position, wall, wallLine](RunContext& context) {
            const API_Guid guid = context.Element(element, "element", line);
            // Without a wall, APINULLGuid is passed as the owner to MoveOpening.
            const API_Guid owner = wall.empty() ? APINULLGuid : context.Element(wall, "wall", wallLine);
            RunEdit(context,
                    "move " + element + " to " + FormatNumber(position) + (wall.empty() ? "" : " in " + wall),
                    [&] { return sim::Edits::MoveOpening(guid, position, owner); });
        };
    }));

const bool changeSlabRegistered = RegisterAction(CommandAction(
    "changeSlab",
    R"("slab"; any of "rings" (a new outline, then its holes; no arcs), "level", "offsetFromTop", "thickness")",
    {"slab", "rings", "level", "offsetFromTop", "thickness"},
    [](Args& args) -> RunAction {
        const std::string slab = args.Text("slab");
        const int line = args.LineOf("slab");
        sim::Edits::SlabChange change;
        std::string what;
        auto note = [&what](const std::string& text) { what += (what.empty() ? "" : ", ") + text; };
        if (args.Has("rings")) {
            // The new rings replace the outline, holes included; the description just says "a new
            // outline".
            change.rings = RingsOf(args, "rings");
            note("a new outline");
        }
        const std::pair<const char*, std::optional<double>*> numbers[] = {
            {"level", &change.level}, {"offsetFromTop", &change.offsetFromTop}, {"thickness", &change.thickness}};
        for (const auto& [key, field] : numbers)
            if ((*field = OptionalNumber(args, key)))
                note(std::string(key) + " " + FormatNumber(**field));
        // As with walls, at least one member besides "slab" must be given.
        if (what.empty())
            args.Fail("slab", "say what changes");
        return [slab, line, change, what](RunContext& context) {
            const API_Guid guid = context.Element(slab, "slab", line);
            RunEdit(context, "change slab " + slab + ": " + what, [&] { return sim::Edits::ChangeSlab(guid, change); });
        };
    }));

const bool deleteRegistered = RegisterAction(CommandAction(
    "delete",
    R"("elements": names (a wall takes its windows, doors and openings along))",
    {"elements"},
    [](Args& args) -> RunAction {
        const std::vector<std::string> names = args.Texts("elements");
        const int line = args.LineOf("elements");
        return [names, line](RunContext& context) {
            const std::vector<API_Guid> guids = Elements(context, names, line);
            // All the named elements go to the host in one Delete call, so they form one edit and
            // one event.
            RunEdit(context, "delete " + Names(names), [&] { return sim::Edits::Delete(guids); });
        };
    }));

const bool copyRegistered = RegisterAction(CommandAction(
    "copy",
    R"("elements": names, "by": [dx, dy], "names": names for the copies in the order they are made (optional))",
    {"elements", "by", "names"},
    [](Args& args) -> RunAction {
        const std::vector<std::string> names = args.Texts("elements");
        const int line = args.LineOf("elements");
        const API_Coord by = args.Point("by");
        // "names" is optional. When it is left out, the copies are made but none of them is named.
        const std::vector<std::string> copyNames = args.Has("names") ? args.Texts("names") : std::vector<std::string>{};
        // Copy names are checked at parse time, so a bad name stops the scenario before anything
        // runs. Names already taken are found only at run time, by NameNew.
        for (const std::string& name : copyNames)
            if (const std::string problem = NameProblem(name); !problem.empty())
                args.Fail("names", problem);
        return [names, line, by, copyNames](RunContext& context) {
            const std::vector<API_Guid> guids = Elements(context, names, line);
            // Copy fills this with the new elements' guids, and names are paired with the copies
            // by index.
            std::vector<API_Guid> copies;
            RunEdit(
                context, "copy " + Names(names) + " by " + FormatPoint(by),
                [&] { return sim::Edits::Copy(guids, by, &copies); },
                [&] {
                    // The loop stops at the shorter list. With 3 copies and 2 names, the third
                    // copy stays unnamed; with 2 copies and 3 names, the third name is unused.
                    for (std::size_t i = 0; i < copies.size() && i < copyNames.size(); ++i)
                        NameNew(context, copyNames[i], copies[i], "names");
                });
        };
    }));

const bool notifyRegistered = RegisterAction(CommandAction(
    "notify",
    R"("element", "id": the notification id (0 to 15) the host sends it, without changing it)",
    {"element", "id"},
    [](Args& args) -> RunAction {
        const std::string element = args.Text("element");
        const int line = args.LineOf("element");
        // The id must lie from 0 to 15, and anything outside that range fails the parse.
        const long id = args.Integer("id", 0, 15);
        return [element, line, id](RunContext& context) {
            const API_Guid guid = context.Element(element, "element", line);
            RunEdit(context, "send " + std::to_string(id) + " to " + element,
                    [&] { return sim::Edits::Send(guid, API_NotifyElementID(id)); });
        };
    }));

const bool redoRegistered = RegisterAction(CommandAction(
    "redo",
    R"("steps": how many undone steps to redo (1 when left out))",
    {"steps"},
    [](Args& args) -> RunAction {
        // The step count is 1 when left out and may range from 1 to 100000.
        const long steps = args.Integer("steps", 1, 100000, 1);
        return [steps](RunContext& context) {
            for (long i = 0; i < steps; ++i) {
                // Redo stops early once nothing is left to redo. With "steps" 3 and one undone
                // step, the output has one redo edit, then a "nothing to redo" event.
                if (sim::Undo::RedoTitles().empty()) {
                    Event& e = context.block.Add("nothing to redo");
                    e.Line("nothing to redo");
                    return;
                }
                // Each step is its own edit event, with its own notifications and add-on call
                // counts.
                RunEdit(context, "redo", [] { return sim::Edits::Redo(); });
            }
        };
    }));

}  // namespace
}  // namespace scenario
