// The generated building (see Building.hpp), and the answer that clicks one
// side of every selected wall, so that a scenario can cover many walls in one
// command without a click of its own per wall.
#include "scenario/actions/Building.hpp"

#include "scenario/Action.hpp"
#include "scenario/Names.hpp"
#include "sim/Builder.hpp"
#include "sim/Elements.hpp"
#include "sim/Interface.hpp"
#include "sim/Selection.hpp"
#include "sim/Stories.hpp"

#include <cmath>

namespace scenario::building {

namespace {

// A window's top is its 1 m sill plus 1.25 m, or 2.25 m, the same as a door's height; the
// building's minimum height of 2.5 m clears both.
constexpr double kWindowWidth = 1.25;
constexpr double kWindowHeight = 1.25;
constexpr double kWindowSill = 1;
constexpr double kDoorWidth = 1;
constexpr double kDoorHeight = 2.25;

}  // namespace

// A grid of columns × rows rooms has rows + 1 lines of `columns` walls running across and columns
// + 1 lines of `rows` walls running up. Example: 2 columns and 1 row give 1·3 + 2·2 = 7 walls.
std::size_t WallsPerStory(long columns, long rows)
{
    return std::size_t(rows) * std::size_t(columns + 1) + std::size_t(columns) * std::size_t(rows + 1);
}

std::size_t WallCount(const Plan& plan) { return std::size_t(plan.stories) * WallsPerStory(plan.columns, plan.rows); }

// Names are prefix + "s<story>." followed by "h<r>.<c>" for a wall running across or "v<c>.<r>"
// for one running up. Walls on the top row and the west column run reversed, so the outer walls go
// counter-clockwise around the grid: bottom west to east, east column south to north, top east to
// west, and west column north to south.
std::vector<PlannedWall> Layout(const Plan& plan)
{
    std::vector<PlannedWall> walls;
    // Reserves exactly the count that the loops below produce.
    walls.reserve(WallCount(plan));
    const double w = plan.roomWidth;
    const double d = plan.roomDepth;
    for (long s = 0; s < plan.stories; ++s) {
        const std::string story = plan.prefix + "s" + std::to_string(s) + ".";
        for (long r = 0; r <= plan.rows; ++r) {
            const bool top = r == plan.rows;
            for (long c = 0; c < plan.columns; ++c) {
                const API_Coord west{double(c) * w, double(r) * d};
                const API_Coord east{double(c + 1) * w, double(r) * d};
                walls.push_back({story + "h" + std::to_string(r) + "." + std::to_string(c), top ? east : west,
                                 top ? west : east, s, r == 0 || top});
            }
        }
        for (long c = 0; c <= plan.columns; ++c) {
            const bool westmost = c == 0;
            for (long r = 0; r < plan.rows; ++r) {
                const API_Coord south{double(c) * w, double(r) * d};
                const API_Coord north{double(c) * w, double(r + 1) * d};
                walls.push_back({story + "v" + std::to_string(c) + "." + std::to_string(r), westmost ? north : south,
                                 westmost ? south : north, s, westmost || c == plan.columns});
            }
        }
    }
    return walls;
}

// Outer walls get a window and inner walls a door.
std::string OpeningName(const PlannedWall& wall) { return wall.name + (wall.outer ? ".window" : ".door"); }

// `stories` maps the plan's story index to a project story number and must hold at least
// plan.stories entries.
Generated Build(const Plan& plan, const std::vector<PlannedWall>& layout, const std::vector<short>& stories)
{
    Generated made;
    made.walls.reserve(layout.size());
    made.openings.reserve(layout.size());
    for (const PlannedWall& planned : layout) {
        sim::Build::WallSpec spec;
        spec.begC = planned.from;
        spec.endC = planned.to;
        spec.thickness = plan.thickness;
        spec.offset = plan.thickness / 2;
        spec.height = plan.height;
        // The plan's story index selects the project story, counting from the first entry of
        // `stories`.
        spec.story = stories[std::size_t(planned.story)];
        const API_Guid wall = sim::Build::Wall(spec);
        made.walls.push_back({planned.name, wall});
        // Each opening is centred along its wall; e.g. a 4 m wall and a 1.25 m window give an
        // offset of 1.375.
        const double length = std::hypot(planned.to.x - planned.from.x, planned.to.y - planned.from.y);
        const API_Guid opening =
            planned.outer
                ? sim::Build::Window(wall, (length - kWindowWidth) / 2, kWindowWidth, kWindowHeight, kWindowSill)
                : sim::Build::Door(wall, (length - kDoorWidth) / 2, kDoorWidth, kDoorHeight);
        // Walls and openings are pushed in layout order, so entry i of each matches layout[i]; the
        // command relies on this when it registers names.
        made.openings.push_back({OpeningName(planned), opening});
    }
    return made;
}

}  // namespace scenario::building

namespace scenario {
namespace {

// Example: Count(1, "story", "stories") is "1 story", Count(2, "story", "stories") is "2 stories",
// and Count(3, "wall") is "3 walls".
std::string Count(std::size_t n, const std::string& one, const std::string& many = {})
{
    return std::to_string(n) + " " + (n == 1 ? one : many.empty() ? one + "s" : many);
}

// The story numbers of the project from the lowest up.
std::vector<short> StoryNumbers()
{
    std::vector<short> numbers;
    for (const API_StoryType& story : sim::Stories::All())
        numbers.push_back(story.index);
    return numbers;
}

const bool buildingRegistered = RegisterAction(CommandAction(
    "building",
    R"("rooms": [columns, rows], "stories" (1: on the project's stories from the lowest), "room": [width, depth] ([4, 4]), "thickness" (0.25), "height" (3), "prefix" ("": put before every name), "select" (false: select every wall made))",
    {"rooms", "stories", "room", "thickness", "height", "prefix", "select"},
    [](Args& args) -> RunAction {
        building::Plan plan;
        const JsonValue* rooms = args.Raw("rooms");
        // "rooms" must be a two-item list: columns first, then rows.
        if (rooms == nullptr || !rooms->IsArray() || rooms->items.size() != 2)
            args.Fail("rooms", "expected [columns, rows]");
        for (std::size_t i = 0; i < 2; ++i) {
            const double n = NumberOf(rooms->items[i], "rooms");
            // NaN fails both comparisons and is refused; fractions are refused by the trunc test.
            if (!(n >= 1 && n <= 1000) || n != std::trunc(n))
                args.Fail("rooms", "columns and rows are whole numbers from 1 to 1000");
            (i == 0 ? plan.columns : plan.rows) = long(n);
        }
        // Defaults to 1; the range is 1 to 100.
        plan.stories = args.Integer("stories", 1, 100, 1);
        if (args.Has("room")) {
            const API_Coord room = args.Point("room");
            plan.roomWidth = room.x;
            plan.roomDepth = room.y;
            for (const double side : {room.x, room.y})
                if (!(side >= building::kMinRoom && side <= building::kMaxRoom))
                    args.Fail("room", "a room's width and depth are from 2 to 100 m");
        }
        plan.thickness = args.Number("thickness", plan.thickness);
        if (!(plan.thickness >= 0.05 && plan.thickness <= 1))
            args.Fail("thickness", "from 0.05 to 1 m");
        plan.height = args.Number("height", plan.height);
        // The height must clear the 2.25 m doors and window tops.
        if (!(plan.height >= 2.5 && plan.height <= 20))
            args.Fail("height", "from 2.5 to 20 m: the doors are 2.25 m high");
        plan.prefix = args.Text("prefix", "");
        // The longest names the plan makes: its last walls' windows.
        for (const std::string& last : {"s" + std::to_string(plan.stories - 1) + ".h" + std::to_string(plan.rows) +
                                            "." + std::to_string(plan.columns - 1),
                                        "s" + std::to_string(plan.stories - 1) + ".v" + std::to_string(plan.columns) +
                                            "." + std::to_string(plan.rows - 1)})
            if (const std::string problem = NameProblem(plan.prefix + last + ".window"); !problem.empty())
                args.Fail("prefix", "the names the prefix begins break a rule: " + problem);
        const bool select = args.Boolean("select", false);
        // Counted before running; e.g. 1000 × 1000 rooms on one story would give 2 002 000 walls.
        if (building::WallCount(plan) > 100000)
            args.Fail("rooms", "more than 100000 walls");
        // Story numbers are read when the action runs, so the story count is checked against the
        // project as it is then.
        return [plan, select](RunContext& context) {
            const std::vector<short> numbers = StoryNumbers();
            if (numbers.size() < std::size_t(plan.stories))
                context.Fail("the project has " + Count(numbers.size(), "story", "stories") + ", the building " +
                                 std::to_string(plan.stories),
                             "stories");
            // Every name is checked before anything is made: a refused
            // building leaves the project as it was.
            const std::vector<building::PlannedWall> layout = building::Layout(plan);
            // Both the wall names and the opening names are checked before anything is made.
            for (const building::PlannedWall& wall : layout)
                for (const std::string& name : {wall.name, building::OpeningName(wall)})
                    if (context.names.Taken(name))
                        context.Fail("the name " + Quote(name) + " is taken", "prefix");
            const building::Generated made = building::Build(plan, layout, numbers);
            std::size_t windows = 0;
            Node list = Node::List();
            std::vector<std::string> lines;
            for (std::size_t i = 0; i < layout.size(); ++i) {
                const building::PlannedWall& wall = layout[i];
                // Names are registered by index, which matches because Build keeps layout order.
                context.names.Add(made.walls[i].name, made.walls[i].guid);
                context.names.Add(made.openings[i].name, made.openings[i].guid);
                windows += wall.outer ? 1 : 0;
                Node& item = list.Append(Node::Object());
                item.Set("name", wall.name);
                item.Set("from", Node::Point(wall.from));
                item.Set("to", Node::Point(wall.to));
                item.Set(wall.outer ? "window" : "door", made.openings[i].name);
                lines.push_back("wall " + wall.name + " " + FormatPoint(wall.from) + " - " + FormatPoint(wall.to) +
                                ", " + (wall.outer ? "window " : "door ") + made.openings[i].name);
            }
            Event& e = context.block.Add("building");
            e.data.Set("walls", layout.size());
            e.data.Set("windows", windows);
            // Every wall gets exactly one opening, so doors are walls minus windows.
            e.data.Set("doors", layout.size() - windows);
            e.data.Set("list", std::move(list));
            e.Line("building: " + Count(layout.size(), "wall") + ", " + Count(windows, "window") + ", " +
                   Count(layout.size() - windows, "door") + " on " +
                   Count(std::size_t(plan.stories), "story", "stories"));
            for (std::string& line : lines)
                e.Line(std::move(line), 1);
            if (select) {
                std::vector<API_Guid> walls;
                walls.reserve(made.walls.size());
                for (const building::Named& wall : made.walls)
                    walls.push_back(wall.guid);
                // Selects only the walls, not the openings.
                sim::Selection::SelectElements(walls);
            }
        };
    }));

// One click per selected wall, in selection order, beside the middle of its
// reference line: the tile command asks for one for each wall it covers.
const bool clickWallsRegistered = RegisterAction(AnswerAction(
    "clickWalls",
    R"("side": "left" or "right" of each selected wall's reference line, "distance" (1): from the line)",
    {"side", "distance"},
    [](Args& args) -> RunAction {
        const bool left = args.Word("side", {"left", "right"}) == "left";
        const double distance = args.Number("distance", 1);
        // NaN fails both comparisons and is refused.
        if (!(distance > 0 && distance <= 100))
            args.Fail("distance", "more than 0, at most 100 m");
        return [left, distance](RunContext&) {
            // A selected item that is missing, deleted, not a wall, or of zero length gets no
            // click, so fewer clicks than selected items can be queued.
            for (const API_Neig& item : sim::Selection::Items()) {
                const sim::StoredElement* element = sim::Elements::Find(item.guid);
                if (element == nullptr || element->deleted ||
                    sim::Elements::TypeOf(element->record) != API_WallID)
                    continue;
                const API_WallType& wall = element->record.wall;
                const double dx = wall.endC.x - wall.begC.x;
                const double dy = wall.endC.y - wall.begC.y;
                const double length = std::hypot(dx, dy);
                if (length == 0)
                    continue;
                // The left normal of the direction, or its opposite.
                const double side = left ? distance / length : -distance / length;
                const API_Coord3D at{(wall.begC.x + wall.endC.x) / 2 - dy * side,
                                     (wall.begC.y + wall.endC.y) / 2 + dx * side, 0};
                // Each click carries no cursor points and a z of 0.
                sim::Interface::QueuePointInput({{}, at});
            }
        };
    },
    [] { return sim::Interface::DiscardPointAnswers(); }));

}  // namespace
}  // namespace scenario
