// The user at the add-on's palette, through its real controls: pressing a
// tool, resizing the palette, looking at its layout; the user's answer to the
// folder dialog (the texture tool's); and the loaded libraries with the view
// options' library-global settings.
#include "scenario/Action.hpp"
#include "scenario/Printer.hpp"
#include "sim/AddOn.hpp"
#include "sim/Dialogs.hpp"
#include "sim/Elements.hpp"
#include "sim/Interface.hpp"
#include "sim/Library.hpp"
#include "sim/Panels.hpp"
#include "sim/ProjectSettings.hpp"
#include "sim/Report.hpp"
#include "sim/Selection.hpp"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>

namespace scenario {
namespace {

// A path as the output shows it: under the add-on file's folder it starts with
// "<add-on folder>", so that outputs do not depend on where the build lies.
std::string ShownPath(const std::string& path)
{
    // The comparison also takes the slash after the folder, so a sibling folder whose name merely
    // starts the same stays as it is. Example: folder "/a/b" and path "/a/b/tex" give "<add-on
    // folder>/tex". The folder itself, with no slash after it, is not shortened.
    const std::string folder = std::filesystem::path(sim::AddOn::OwnLocation()).parent_path().string();
    if (!folder.empty() && path.compare(0, folder.size() + 1, folder + "/") == 0)
        return "<add-on folder>" + path.substr(folder.size());
    return path;
}

// The panel of the palette the add-on registered with the host, if it made one.
std::optional<sim::Panels::PanelView> RegisteredPalette()
{
    // Only the first palette the add-on registered is looked at. Find gives nothing if the host no
    // longer holds its panel.
    const auto& palettes = sim::AddOn::Palettes();
    if (palettes.empty())
        return std::nullopt;
    return sim::Panels::Find(palettes.front().guid);
}

// Only icon buttons and push menu checks count as tools; texts and other items are skipped.
bool IsControl(const sim::Panels::ItemView& item) { return item.kind == "IconButton" || item.kind == "PushMenuCheck"; }

// The palette's tool controls in creation order: tool k is the k-th (from 1).
std::vector<sim::Panels::ItemView> Tools(const sim::Panels::PanelView& palette)
{
    // Nothing is sorted: the tools keep the panel's item order, which is what makes tool numbers
    // match creation order.
    std::vector<sim::Panels::ItemView> tools;
    for (const auto& item : palette.items)
        if (IsControl(item))
            tools.push_back(item);
    return tools;
}

// What the host's selection holds, counted by element kind in the order of
// the kinds' type ids ("1 wall, 2 slabs"; "empty"), with its items that name
// no live element last; in JSON each kind with its count.
struct SelectionSummary {
    std::string text;
    Node data = Node::Object();
};

SelectionSummary SummarizeSelection()
{
    // A std::map keyed by type id, so the kinds come out in ascending id order.
    std::map<API_ElemTypeID, long> kinds;
    long noElement = 0;
    // A selection item whose guid finds no stored element is counted apart, not by kind.
    for (const API_Neig& item : sim::Selection::Items()) {
        if (const sim::StoredElement* e = sim::Elements::Find(item.guid))
            ++kinds[sim::Elements::TypeOf(e->record)];
        else
            ++noElement;
    }
    SelectionSummary summary;
    // Entries are joined with ", ", and the count picks the singular or the plural word. The JSON
    // key is always the singular word.
    const auto add = [&summary](const std::string& one, const std::string& many, long count) {
        summary.text += (summary.text.empty() ? "" : ", ") + std::to_string(count) + " " + (count == 1 ? one : many);
        summary.data.Set(one, count);
    };
    for (const auto& [type, count] : kinds) {
        const std::string kind = ElementTypeName(type);
        // A name ending in "sh" takes "es" and any other takes "s". Example: a kind named mesh
        // with count 2 reads "2 meshes", and a wall with count 1 reads "1 wall".
        add(kind, kind + (kind.size() >= 2 && kind.compare(kind.size() - 2, 2, "sh") == 0 ? "es" : "s"), count);
    }
    if (noElement > 0)
        add("item with no element", "items with no element", noElement);
    // With no kinds and no stray items the text is "empty", and the JSON object stays without
    // members.
    if (summary.text.empty())
        summary.text = "empty";
    return summary;
}

// What a person sees of a press: a dialog of the object tool's or the folder's,
// or a report line.
struct ToolTrace {
    // Each member records a log's length when the trace is made. NothingShown is true only if none
    // of the four logs has grown since, so the trace must be made before the click.
    std::size_t settingsDialogs = sim::Interface::SettingsDialogCalls().size();
    std::size_t objectSettings = sim::Interface::ObjectSettingsCalls().size();
    std::size_t folderDialogs = sim::Dialogs::FolderDialogs().size();
    std::size_t reportLines = sim::Report::Lines().size();

    bool NothingShown() const
    {
        return settingsDialogs == sim::Interface::SettingsDialogCalls().size() &&
               objectSettings == sim::Interface::ObjectSettingsCalls().size() &&
               folderDialogs == sim::Dialogs::FolderDialogs().size() &&
               reportLines == sim::Report::Lines().size();
    }
};

// Adds the event and returns it, so a caller could add more to it.
Event& NoPalette(RunContext& context, const std::string& what)
{
    return context.block.Add("no palette").Line(what + ": the add-on has no palette");
}

const bool pressRegistered = RegisterAction(CommandAction(
    "pressTool",
    R"("tool": 1 to 4, the palette's tools in order (1 covers walls, 2 slabs, 4 chooses the texture folder); the palette must be shown (menu 32700 item 1); the tool's answers (settings dialog, clicks, folder) follow this action)",
    {"tool"},
    [](Args& args) -> RunAction {
        // Only 1 to 4 passes here. Whether the palette has that many tools is checked when the
        // step runs.
        const long tool = args.Integer("tool", 1, 4);
        return [tool](RunContext& context) {
            // The palette is looked up at run time, since an earlier step may have shown or closed
            // it.
            const auto palette = RegisteredPalette();
            Event& e = context.block.Add("tool pressed");
            e.data.Set("tool", tool);
            if (!palette) {
                e.data.Set("result", "no palette");
                e.Line("tool " + std::to_string(tool) + " pressed: there is no palette");
                return;
            }
            const auto tools = Tools(*palette);
            // A tool number beyond the controls the palette holds is reported as a failure of the
            // "tool" member.
            if (std::size_t(tool) > tools.size())
                context.Fail("the palette has " + std::to_string(tools.size()) + " tools", "tool");
            // A snapshot of the loaded libraries, compared after the click to report only the ones
            // it added.
            const std::vector<std::string> librariesBefore = sim::Library::LoadedFolders();
            // Why a press is refused or shows nothing is the add-on's to know; the
            // host tells what it holds: the selection as it was at the press.
            const SelectionSummary selection = SummarizeSelection();
            // Made before the click so that its lengths are the "before" state for NothingShown
            // and the folder dialog loop.
            const ToolTrace trace;
            // The user clicks the control: a hidden or disabled one takes no click.
            const sim::Panels::Action result = sim::Panels::Click(palette->guid, tools[std::size_t(tool - 1)].id);
            e.data.Set("result", sim::Panels::ActionName(result));
            std::string line = "tool " + std::to_string(tool) + " pressed: " + sim::Panels::ActionName(result);
            // "nothing shown" is only claimed for a click that was delivered. A refused click says
            // why in its result instead.
            const bool nothingShown = result == sim::Panels::Action::Delivered && trace.NothingShown();
            if (nothingShown) {
                e.data.SetBool("nothingShown", true);
                line += "; nothing shown";
            }
            // The selection is added only when it may explain the outcome: a disabled control, or
            // a delivered click that showed nothing.
            if (result == sim::Panels::Action::ItemDisabled || nothingShown) {
                e.data.Set("selection", selection.data);
                line += "; selection: " + selection.text;
            }
            e.Line(line);

            // What only this area sees: the folder dialogs and the libraries added meanwhile.
            const auto& dialogs = sim::Dialogs::FolderDialogs();
            // Starts at the count the trace took, so only dialogs opened by this press are
            // reported.
            for (std::size_t i = trace.folderDialogs; i < dialogs.size(); ++i) {
                Event& d = context.block.Add("folder dialog");
                d.data.Set("start", ShownPath(dialogs[i].startFolder));
                // A dialog with no chosen folder is written as null in JSON and as "cancelled" in
                // the text.
                d.data.Set("chosen", dialogs[i].chosen ? Node::Text(ShownPath(*dialogs[i].chosen)) : Node());
                d.data.SetBool("answerQueued", dialogs[i].answerQueued);
                d.Line("folder dialog from " + Quote(ShownPath(dialogs[i].startFolder)) + ": " +
                       (dialogs[i].chosen ? "chose " + Quote(ShownPath(*dialogs[i].chosen)) : std::string("cancelled")) +
                       NoAnswerText(dialogs[i].answerQueued));
            }
            // Each folder loaded now but missing from the snapshot is one added by this press, in
            // the order the library reports them.
            for (const std::string& folder : sim::Library::LoadedFolders())
                if (std::find(librariesBefore.begin(), librariesBefore.end(), folder) == librariesBefore.end()) {
                    Event& l = context.block.Add("library added");
                    l.data.Set("folder", ShownPath(folder));
                    l.Line("library added: " + Quote(ShownPath(folder)));
                }
        };
    }));

// Resizing shows only what the host's panel ends up with. It is passed as not changing the
// project.
const bool resizeRegistered = RegisterAction(CommandAction(
    "resizePalette",
    R"("width", "height": the client size the user drags the palette to, in pixels)",
    {"width", "height"},
    [](Args& args) -> RunAction {
        // The 1 to 10000 range fits a short, so the casts keep the values.
        const short width = short(args.Integer("width", 1, 10000));
        const short height = short(args.Integer("height", 1, 10000));
        return [width, height](RunContext& context) {
            const auto palette = RegisteredPalette();
            const std::string asked = std::to_string(width) + " x " + std::to_string(height);
            if (!palette) {
                NoPalette(context, "resize the palette to " + asked);
                return;
            }
            const sim::Panels::Action result = sim::Panels::Resize(palette->guid, width, height);
            // Looked up again after the resize to read the client size the panel really took. If
            // the panel is gone, only the result is reported.
            const auto after = sim::Panels::Find(palette->guid);
            Event& e = context.block.Add("palette resized");
            e.data.Set("width", long(width));
            e.data.Set("height", long(height));
            e.data.Set("result", sim::Panels::ActionName(result));
            std::string line = "resize the palette to " + asked + ": " + sim::Panels::ActionName(result);
            if (after) {
                e.data.Set("clientWidth", long(after->clientWidth));
                e.data.Set("clientHeight", long(after->clientHeight));
                // Example: asking 500 x 300 and getting 480 x 300 adds " (the client area is 480 x
                // 300)".
                if (after->clientWidth != width || after->clientHeight != height)
                    line += " (the client area is " + std::to_string(after->clientWidth) + " x " +
                            std::to_string(after->clientHeight) + ")";
            }
            e.Line(line);
        };
    },
    /* changesProject = */ false));

// The visibility and enabled state as the layout lines show them, for example "hidden, enabled".
std::string Flags(const sim::Panels::ItemView& item)
{
    return std::string(item.visible ? "shown" : "hidden") + ", " + (item.enabled ? "enabled" : "disabled");
}

// Reads the layout only. With no palette it reports that and nothing else.
const bool layoutRegistered = RegisterAction(CommandAction(
    "printPalette",
    "no members: the palette's size and every control's position, size, visibility and enabled state",
    {},
    [](Args&) -> RunAction {
        return [](RunContext& context) {
            const auto palette = RegisteredPalette();
            if (!palette) {
                NoPalette(context, "palette layout");
                return;
            }
            Event& e = context.block.Add("palette layout");
            e.data.Set("title", palette->title);
            e.data.Set("clientWidth", long(palette->clientWidth));
            e.data.Set("clientHeight", long(palette->clientHeight));
            e.data.SetBool("visible", palette->visible);
            e.Line("palette " + Quote(palette->title) + ", " + std::to_string(palette->clientWidth) + " x " +
                   std::to_string(palette->clientHeight) + ", " + (palette->visible ? "shown" : "hidden"));
            Node items = Node::List();
            for (const auto& item : palette->items) {
                Node& n = items.Append(Node::Object());
                n.Set("item", long(item.id));
                n.Set("kind", item.kind);
                // Controls carry an icon number instead of text, so text is written only for the
                // other items, both in JSON and in the line.
                if (!IsControl(item))
                    n.Set("text", item.text);
                n.Set("x", long(item.x));
                n.Set("y", long(item.y));
                n.Set("width", long(item.width));
                n.Set("height", long(item.height));
                n.SetBool("visible", item.visible);
                n.SetBool("enabled", item.enabled);
                std::string line = "item " + std::to_string(item.id) + " " + item.kind;
                line += IsControl(item) ? " icon " + std::to_string(item.icon) : " " + Quote(item.text);
                line += " at (" + std::to_string(item.x) + ", " + std::to_string(item.y) + "), " +
                        std::to_string(item.width) + " x " + std::to_string(item.height) + ", " + Flags(item);
                // The second argument indents the item lines one level under the palette line.
                e.Line(line, 1);
            }
            e.data.Set("items", items);
        };
    },
    /* changesProject = */ false));

// Copies the 16 bytes of the API guid into a GS::Guid to use its text form. The static_assert
// stops the build if the sizes ever differ.
std::string GuidText(const API_Guid& guid)
{
    GS::Guid g;
    static_assert(sizeof guid == 16, "a GUID is 16 bytes");
    std::memcpy(g.Bytes(), &guid, sizeof guid);
    return "{" + g.ToUniString().ToUtf8() + "}";
}

// A parameter's value as the output shows it, in text and JSON.
std::string ValueText(const sim::StoredParam& param)
{
    // An array shows only its size, such as "3 x 2 values". A string is quoted, with a path under
    // the add-on folder shortened. Any other type prints its real value.
    if (param.record.typeMod == API_ParArray)
        return std::to_string(param.record.dim1) + " x " + std::to_string(param.record.dim2) + " values";
    if (param.record.typeID == APIParT_CString)
        return Quote(ShownPath(GS::UniString(std::u16string(param.record.value.uStr)).ToUtf8()));
    return FormatNumber(param.record.value.real);
}

// The JSON twin of ValueText: an array becomes an object with its rows and columns, a string
// becomes text and anything else becomes a number.
Node ValueNode(const sim::StoredParam& param)
{
    if (param.record.typeMod == API_ParArray) {
        Node array = Node::Object();
        array.Set("rows", long(param.record.dim1));
        array.Set("columns", long(param.record.dim2));
        return array;
    }
    if (param.record.typeID == APIParT_CString)
        return Node::Text(ShownPath(GS::UniString(std::u16string(param.record.value.uStr)).ToUtf8()));
    return Node::Number(param.record.value.real);
}

const bool librariesRegistered = RegisterAction(CommandAction(
    "printLibraries",
    "no members: the loaded library folders, and every library-global object of the view options with its values",
    {},
    [](Args&) -> RunAction {
        return [](RunContext& context) {
            Event& e = context.block.Add("libraries");
            Node folders = Node::List();
            // Taken once, so the count line and the listed folders come from the same list.
            const std::vector<std::string> loaded = sim::Library::LoadedFolders();
            e.Line("libraries: " + std::to_string(loaded.size()));
            for (const std::string& folder : loaded) {
                folders.Append(Node::Text(ShownPath(folder)));
                e.Line(Quote(ShownPath(folder)), 1);
            }
            e.data.Set("folders", folders);
            Node objects = Node::List();
            for (const auto& object : sim::ProjectSettings::GlobalObjects()) {
                // Each library-global object is one line at indent 1, with its parameters under it
                // at indent 2.
                e.Line("library-global " + GuidText(object.guid), 1);
                Node values = Node::Object();
                for (const auto& param : object.params) {
                    values.Set(param.record.name, ValueNode(param));
                    e.Line(std::string(param.record.name) + " = " + ValueText(param), 2);
                }
                Node& o = objects.Append(Node::Object());
                o.Set("guid", GuidText(object.guid));
                o.Set("parameters", values);
            }
            e.data.Set("globalObjects", objects);
        };
    },
    /* changesProject = */ false));

// An answer to the folder dialog. The last function given returns what sim::Dialogs gives when its
// queued folder answers are discarded.
const bool folderRegistered = RegisterAction(AnswerAction(
    "folder",
    R"(the folder dialog: "path": the folder the user confirms, or "beside": a folder relative to the add-on file's folder, or "cancel": true)",
    {"path", "beside", "cancel"},
    [](Args& args) -> RunAction {
        const bool cancel = args.Boolean("cancel", false);
        // Exactly one form must be given. "cancel": false counts as none, so path and beside
        // together give 2 and fail, and no member at all gives 0 and fails.
        const int given = int(cancel) + int(args.Has("path")) + int(args.Has("beside"));
        if (given != 1)
            args.Fail(cancel ? "cancel" : "path", "a folder answer has one of \"path\", \"beside\" or \"cancel\": true");
        if (cancel)
            return [](RunContext&) { sim::Dialogs::QueueFolderCancel(); };
        if (args.Has("path")) {
            const std::string path = args.Text("path");
            // Only a path that starts with "/" is taken as absolute.
            if (path.empty() || path[0] != '/')
                args.Fail("path", "expected an absolute path (or \"beside\" for one beside the add-on)");
            return [path](RunContext&) { sim::Dialogs::QueueFolderChoice(path); };
        }
        const std::string beside = args.Text("beside");
        // A beside path must be non-empty and must not start with "/", so it always joins onto the
        // add-on's folder.
        if (beside.empty() || beside[0] == '/')
            args.Fail("beside", "expected a path relative to the add-on file's folder");
        return [beside](RunContext&) {
            // Resolved when the step runs. lexically_normal folds "." and ".." without touching
            // the disk, so "../tex" beside "/x/addons/plugin" becomes "/x/addons/tex".
            const std::filesystem::path folder = std::filesystem::path(sim::AddOn::OwnLocation()).parent_path();
            sim::Dialogs::QueueFolderChoice((folder / beside).lexically_normal().string());
        };
    },
    [] { return sim::Dialogs::DiscardFolderAnswers(); }));

}  // namespace
}  // namespace scenario
