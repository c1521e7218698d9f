// Situations of the host's modeller that no user edit makes: a wall listed in
// a further relation list of another, an element the modeller gives no body.
// Not user actions, but what some rules of the add-on are for.
#include "scenario/Action.hpp"
#include "sim/Model.hpp"

namespace scenario {
namespace {

// Registers "hostRelations". The closing false sits where the palette actions pass the argument
// they label changesProject.
const bool relationsRegistered = RegisterAction(CommandAction(
    "hostRelations",
    R"("wall", "list": "begin", "end", "refLine", "side0" or "side1", "walls": names; the host lists those walls there from now on)",
    {"wall", "list", "walls"},
    [](Args& args) -> RunAction {
        const std::string wall = args.Text("wall");
        // Each member's scenario line is kept so that context.Element can report a name that finds
        // no element against that member and line.
        const int line = args.LineOf("wall");
        const std::string list = args.Word("list", {"begin", "end", "refLine", "side0", "side1"});
        // Word only accepts the five names, so the chain ends in side1. The list number follows
        // that order: "begin" gives 0 and "side0" gives 3.
        const int index = list == "begin" ? 0 : list == "end" ? 1 : list == "refLine" ? 2 : list == "side0" ? 3 : 4;
        const std::vector<std::string> walls = args.Texts("walls");
        const int wallsLine = args.LineOf("walls");
        // Names are turned into elements only when the step runs, against the elements that exist
        // at that point, not when the file is read.
        return [wall, line, list, index, walls, wallsLine](RunContext& context) {
            std::vector<API_Guid> guids;
            std::string text;
            for (const std::string& name : walls) {
                guids.push_back(context.Element(name, "walls", wallsLine));
                text += " " + name;
            }
            // An empty "walls" list overrides the chosen list with no walls at all. In that case
            // text stays empty and the line ends in " nothing".
            sim::Model::OverrideRelationList(context.Element(wall, "wall", line), index, guids);
            Event& e = context.block.Add("host relations");
            e.data.Set("wall", wall);
            e.data.Set("list", list);
            e.data.Set("walls", Node::Names(walls));
            // Example: wall "a", list "end", walls ["b", "c"] gives "the host lists in the end
            // list of a: b c".
            e.Line("the host lists in the " + list + " list of " + wall + ":" + (text.empty() ? " nothing" : text));
        };
    },
    false));

const bool noBodyRegistered = RegisterAction(CommandAction(
    "hostModelEmpty",
    R"("element": the host's modeller gives it no body from now on (its faces are gone))",
    {"element"},
    [](Args& args) -> RunAction {
        const std::string element = args.Text("element");
        const int line = args.LineOf("element");
        return [element, line](RunContext& context) {
            // The empty body list is what leaves the element without faces from here on.
            sim::Model::InjectBodies(context.Element(element, "element", line), {});
            Event& e = context.block.Add("host model empty");
            e.data.Set("element", element);
            e.Line("the host models " + element + " without a body");
        };
    },
    false));

}  // namespace
}  // namespace scenario
