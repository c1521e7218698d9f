// The user selects elements by name, or drags a marquee.
#include "scenario/Action.hpp"
#include "sim/Selection.hpp"

namespace scenario {
namespace {

// Replaces the selection and adds no event of its own. Its effect shows only in later output.
const bool selectRegistered = RegisterAction(CommandAction(
    "select",
    R"("elements": list of element names (empty: nothing selected); the selection is replaced)",
    {"elements"},
    [](Args& args) -> RunAction {
        const std::vector<std::string> elements = args.Texts("elements");
        const int line = args.LineOf("elements");
        // Names are resolved when the step runs. One that finds no element is reported against
        // "elements" at its line.
        return [elements, line](RunContext& context) {
            std::vector<API_Guid> guids;
            for (const std::string& name : elements)
                guids.push_back(context.Element(name, "elements", line));
            // An empty list still replaces the selection, which leaves nothing selected.
            sim::Selection::SelectElements(guids);
        };
    },
    false));

const bool marqueeRegistered = RegisterAction(CommandAction(
    "marquee",
    R"("corners": list of points [x, y] (empty: no marquee))",
    {"corners"},
    [](Args& args) -> RunAction {
        // The points are read when the file is read. Only setting them waits for the run.
        const std::vector<API_Coord> corners = args.Points("corners");
        return [corners](RunContext& context) {
            // The marquee is set first and then reported with its corners in the given order. An
            // empty list reads "marquee: none" and a JSON empty list.
            sim::Selection::SetMarquee(corners);
            Event& e = context.block.Add("marquee");
            Node list = Node::List();
            std::string text;
            for (const API_Coord& c : corners) {
                list.Append(Node::Point(c));
                text += " " + FormatPoint(c);
            }
            e.data.Set("corners", std::move(list));
            e.Line("marquee:" + (text.empty() ? std::string(" none") : text));
        };
    },
    false));

}  // namespace
}  // namespace scenario
