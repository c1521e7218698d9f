/*
 * Turns the simulated host's recorded activity into blocks of events, with every event given both
 * a JSON member set and its text lines. The Printer keeps a cursor for each append-only host log
 * (dialog calls, zooms, point inputs, reports, alerts and so on). Each Collect call therefore
 * emits only the entries added since the previous call. For state that changes in place, it keeps
 * snapshots and reports the differences: elements, links, observed elements, the selection, the
 * memory count and the undo history. The first CollectProject call only records a baseline, and
 * later calls report new, changed and removed elements and links. Names for elements come from
 * Names when given, or are generated once and registered there, so a name stays the same for the
 * rest of the run.
 */
#include "scenario/Printer.hpp"

#include "scenario/ErrorNames.hpp"
#include "scenario/TileDescription.hpp"

#include "GSRoot.hpp"
#include "sim/AddOn.hpp"
#include "sim/Changes.hpp"
#include "sim/Dialogs.hpp"
#include "sim/Interface.hpp"
#include "sim/Library.hpp"
#include "sim/Memory.hpp"
#include "sim/Notifications.hpp"
#include "sim/Observers.hpp"
#include "sim/Platform.hpp"
#include "sim/Report.hpp"
#include "sim/Resources.hpp"
#include "sim/Selection.hpp"
#include "sim/Undo.hpp"
#include "sim/View.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

namespace scenario {
namespace {

// Link flags as the add-on uses them.
constexpr UInt32 kSideATile = 2;
constexpr UInt32 kSideBTile = 3;
constexpr UInt32 kSlabTile = 4;
// Tile-to-host links point from the tile to its host, the reverse of the three flags above, which
// point from the host to the tile; FindTiles reads the two directions accordingly.
constexpr UInt32 kTileToHost = 5;

// The link's role, or null for a flag the add-on does not use.
const char* FlagName(UInt32 flag)
{
    switch (flag) {
        case 1:
            return "connection";
        case kSideATile:
            return "side A tile";
        case kSideBTile:
            return "side B tile";
        case kSlabTile:
            return "slab tile";
        case kTileToHost:
            return "tile to host";
        default:
            // A null result lets AddLink write a JSON null and leave the text form's parenthesised
            // role out.
            return nullptr;
    }
}

// Both wall sides give the wall kind and the slab flag the slab kind; the tile-to-host flag and
// any other value give none, so the object is described without a tile kind.
std::optional<TileKind> KindOf(UInt32 flag)
{
    if (flag == kSideATile || flag == kSideBTile)
        return TileKind::Wall;
    if (flag == kSlabTile)
        return TileKind::Slab;
    return std::nullopt;
}

// Always "0x" plus eight upper-case hex digits, e.g. 42 becomes "0x0000002A"; the 16-byte buffer
// holds those ten characters and the terminator.
std::string Hex(UInt32 value)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", value);
    return buf;
}

// Types not listed read "element"; these words are also the bases of generated names, so an
// unlisted type yields names like "element-3".
const char* TypeName(API_ElemTypeID type)
{
    switch (type) {
        case API_WallID:
            return "wall";
        case API_ColumnID:
            return "column";
        case API_BeamID:
            return "beam";
        case API_WindowID:
            return "window";
        case API_DoorID:
            return "door";
        case API_ObjectID:
            return "object";
        case API_LampID:
            return "lamp";
        case API_SlabID:
            return "slab";
        case API_RoofID:
            return "roof";
        case API_MeshID:
            return "mesh";
        case API_ZoneID:
            return "zone";
        case API_MorphID:
            return "morph";
        case API_OpeningID:
            return "opening";
        default:
            return "element";
    }
}

const char* AddonTypeText(API_AddonType type)
{
    switch (type) {
        case APIAddon_DontRegister:
            return "do not register";
        case APIAddon_Normal:
            return "load on demand";
        case APIAddon_Preload:
            return "preload";
    }
    // Reached for a value outside the three enumerators.
    return "unknown";
}

// An empty optional means the entry point's result was never recorded, shown as "not called";
// otherwise the error code's name.
std::string Optional(const std::optional<GSErrCode>& err)
{
    return err ? Printer::ErrorName(*err) : std::string("not called");
}

std::string AnswerText(const sim::Interface::DialogAnswer& answer)
{
    switch (answer.kind) {
        case sim::Interface::DialogAnswer::Accept:
            return "accept";
        case sim::Interface::DialogAnswer::Cancel:
            return "cancel";
        case sim::Interface::DialogAnswer::ChooseLibPart:
            return "choose " + Quote(answer.unId);
    }
    // Only for a kind outside the enumerators; AnswerNode then gives an object with no members.
    return "";
}

Node AnswerNode(const sim::Interface::DialogAnswer& answer)
{
    Node n = Node::Object();
    switch (answer.kind) {
        case sim::Interface::DialogAnswer::Accept:
            n.Set("answer", "accept");
            break;
        case sim::Interface::DialogAnswer::Cancel:
            n.Set("answer", "cancel");
            break;
        case sim::Interface::DialogAnswer::ChooseLibPart:
            n.Set("answer", "choose");
            n.Set("part", answer.unId);
            break;
    }
    return n;
}

// Parameters match only when the counts are equal and, position by position, both the raw record
// bytes and the array member compare equal.
bool SameParams(const sim::StoredParams& a, const sim::StoredParams& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::memcmp(&a[i].record, &b[i].record, sizeof a[i].record) != 0 || a[i].array != b[i].array)
            return false;
    return true;
}

// The empty test keeps memcmp from being given the data pointers of empty vectors; equal sizes
// with no elements count as the same.
template <typename T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// CollectProject treats an element as unchanged only when the record bytes, the parameters and all
// three polygon arrays (coordinates, ends, arcs) match.
bool SameElement(const sim::StoredElement& a, const sim::StoredElement& b)
{
    return std::memcmp(&a.record, &b.record, sizeof a.record) == 0 && SameParams(a.params, b.params) &&
           SameBytes(a.polygon.coords, b.polygon.coords) && SameBytes(a.polygon.pends, b.polygon.pends) &&
           SameBytes(a.polygon.parcs, b.polygon.parcs);
}

}  // namespace

const char* ElementTypeName(API_ElemTypeID type) { return TypeName(type); }

std::string Printer::ErrorName(GSErrCode err) { return scenario::ErrorName(err); }

// Only references are kept: the project description and the names must outlive the Printer.
Printer::Printer(const ProjectDescription& project, Names& names) : project(project), names(names) {}

// A name from Names wins. Otherwise the base is the stored element's type word, or "unknown" when
// no element is found. A per-base counter in nextNumber then gives the next number not already
// taken. For example, with "wall-2" given by the user, the first two unnamed walls get "wall-1"
// and "wall-3". The new name is added to Names, so later calls return it directly.
std::string Printer::NameOf(const API_Guid& guid)
{
    std::string name = names.NameOf(guid);
    if (!name.empty())
        return name;
    const sim::StoredElement* e = sim::Elements::FindAny(guid);
    const std::string base = e != nullptr ? TypeName(sim::Elements::TypeOf(e->record)) : "unknown";
    int& next = nextNumber[base];
    do
        name = base + "-" + std::to_string(++next);
    while (names.Taken(name));
    names.Add(name, guid);
    return name;
}

// A tile's name is its host's name plus ".A", ".B", "." (slab tile) or ".?" and a per-base
// counter: the first side A tile of "wall-1" is "wall-1.A1" and a slab tile on "slab-2" is
// "slab-2.1". Without a host the base is "tile.A" and so on. Naming the host here may itself
// generate and register the host's name.
std::string Printer::TileName(const API_Guid& guid, const TileInfo& info)
{
    std::string name = names.NameOf(guid);
    if (!name.empty())
        return name;
    const std::string host = info.host == APINULLGuid ? std::string("tile") : NameOf(info.host);
    const std::string base =
        host + (info.flag == kSideATile ? ".A" : info.flag == kSideBTile ? ".B" : info.flag == kSlabTile ? "." : ".?");
    int& next = nextNumber[base];
    do
        name = base + std::to_string(++next);
    while (names.Taken(name));
    names.Add(name, guid);
    return name;
}

// ---- start-up and shut-down ---------------------------------------------------------

void Printer::StartUp(Block& block, const sim::LoadedAddOn& addOn)
{
    const std::string path = addOn.Path();
    // Keeps what follows the last '/', e.g. "/x/y/Plug.apx" gives "Plug.apx"; a path without '/'
    // is kept whole.
    const std::string file = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    block.headline = "start-up of " + file + " (host " + std::to_string(PLIVET_HOST_VERSION) + ")";
    block.fields.Set("addOn", file);
    block.fields.Set("hostVersion", PLIVET_HOST_VERSION);
    // The CheckEnvironment event is written only when an add-on type was recorded; the rest of
    // start-up is written either way.
    if (addOn.AddonType()) {
        Event& e = block.Add("CheckEnvironment");
        e.data.Set("answer", int(*addOn.AddonType()));
        e.data.Set("meaning", AddonTypeText(*addOn.AddonType()));
        e.data.Set("name", addOn.Envir().addOnInfo.name.ToUtf8());
        e.data.Set("description", addOn.Envir().addOnInfo.description.ToUtf8());
        e.Line("CheckEnvironment: " + std::to_string(int(*addOn.AddonType())) + " (" +
               AddonTypeText(*addOn.AddonType()) + "), name " + Quote(addOn.Envir().addOnInfo.name.ToUtf8()) +
               ", description " + Quote(addOn.Envir().addOnInfo.description.ToUtf8()));
    }
    {
        Event& e = block.Add("RegisterInterface");
        e.data.Set("result", Optional(addOn.RegisterInterfaceResult()));
        e.Line("RegisterInterface: " + Optional(addOn.RegisterInterfaceResult()));
    }
    // One event per menu the add-on registered. Its title and items come from the add-on's
    // resource module; when that resource is missing, the JSON has no title or items and the text
    // says so.
    for (const auto& menu : sim::Interface::Menus()) {
        auto resource = sim::Resources::FindMenu(addOn.ResModule(), menu.menuResID);
        Event& e = block.Add("menu");
        e.data.Set("menu", menu.menuResID);
        if (resource) {
            e.data.Set("title", resource->title);
            e.data.Set("items", Node::Names(resource->items));
        }
        e.data.Set("prompts", menu.promptResID);
        e.data.Set("position", int(menu.menuPosCode));
        e.data.Set("flags", double(menu.flags));
        e.data.SetBool("handler", menu.handler != nullptr);
        // Menu lines sit one level under the RegisterInterface line before them.
        e.Line("menu " + std::to_string(menu.menuResID) + " " +
                   (resource ? Quote(resource->title) + " (" + std::to_string(resource->items.size()) + " items)"
                             : std::string("(no such menu resource)")) +
                   ", prompts " + std::to_string(menu.promptResID) + ", position " +
                   std::to_string(int(menu.menuPosCode)) + ", flags " + std::to_string(menu.flags) +
                   (menu.handler != nullptr ? ", handler installed" : ", no handler"),
               1);
    }
    {
        const bool builtIn = sim::Library::BuiltInLibraryRegistered();
        Event& e = block.Add("built-in library");
        e.data.SetBool("registered", builtIn);
        e.Line(std::string("built-in library registered: ") + (builtIn ? "yes" : "no"), 1);
    }
    {
        Event& e = block.Add("Initialize");
        e.data.Set("result", Optional(addOn.InitializeResult()));
        e.data.SetBool("keptInMemory", sim::AddOn::KeptInMemory());
        e.data.SetBool("elementObserver", sim::Notifications::ElementObserver() != nullptr);
        // The caught types are gathered once into both the JSON list and the text line, so the two
        // forms list them in the same order.
        Node caught = Node::List();
        std::string caughtText;
        for (API_ElemTypeID type : sim::Notifications::CaughtNewElementTypes()) {
            caught.Append(Node::Text(TypeName(type)));
            caughtText += std::string(" ") + TypeName(type);
        }
        e.data.Set("newElementsCaught", std::move(caught));
        const bool events = sim::Notifications::ProjectEventHandler() != nullptr;
        // The mask is shown in hex only when a project event handler is installed; without one,
        // the mask is not read and "none" is written.
        e.data.Set("projectEvents", events ? Hex(sim::Notifications::ProjectEventMask()) : std::string("none"));
        e.data.SetBool("selectionChanges", sim::Notifications::SelectionHandler() != nullptr);
        e.Line("Initialize: " + Optional(addOn.InitializeResult()));
        e.Line(std::string("kept in memory: ") + (sim::AddOn::KeptInMemory() ? "yes" : "no"), 1);
        e.Line(std::string("element observer: ") +
                   (sim::Notifications::ElementObserver() != nullptr ? "installed" : "none"),
               1);
        e.Line("new elements caught:" + caughtText, 1);
        e.Line("project events: " + (events ? Hex(sim::Notifications::ProjectEventMask()) : std::string("none")), 1);
        e.Line(std::string("selection changes: ") +
                   (sim::Notifications::SelectionHandler() != nullptr ? "installed" : "none"),
               1);
    }
    // One event per palette registered at this point; ShutDown later reports only how many remain.
    for (const auto& palette : sim::AddOn::Palettes()) {
        Event& e = block.Add("palette registered");
        e.data.Set("referenceID", Hex(UInt32(palette.referenceID)));
        e.data.Set("guid", palette.guid.ToUniString().ToUtf8());
        e.data.Set("flags", Hex(palette.controlFlags));
        e.Line("palette " + Hex(UInt32(palette.referenceID)) + " {" + palette.guid.ToUniString().ToUtf8() +
                   "}, flags " + Hex(palette.controlFlags),
               1);
    }
    // Passing true runs CollectProject. Since this is the first project look, it records every
    // element and link as the baseline without reporting them as new.
    Collect(block, true);
}

// FreeData's result comes first. Then the usual collection runs without comparing the project
// again. The palette and memory counts are always written last, even when unchanged. CollectMemory
// may already have added a "host memory held" event just before them.
void Printer::ShutDown(Block& block, const sim::LoadedAddOn& addOn)
{
    block.headline = "shut-down";
    Event& e = block.Add("FreeData");
    e.data.Set("result", Optional(addOn.FreeDataResult()));
    e.Line("FreeData: " + Optional(addOn.FreeDataResult()));
    Collect(block, false);
    Event& p = block.Add("palettes still registered");
    p.data.Set("count", static_cast<unsigned long>(sim::AddOn::Palettes().size()));
    p.Line("palettes still registered: " + std::to_string(sim::AddOn::Palettes().size()));
    Event& m = block.Add("host memory still held");
    m.data.Set("count", static_cast<unsigned long>(sim::Memory::Live()));
    m.Line("host memory still held by the add-on: " + std::to_string(sim::Memory::Live()));
}

// ---- what happened -------------------------------------------------------------

void Printer::Collect(Block& block, bool projectMayHaveChanged)
{
    // This order fixes the order of the events in a block. The selection and memory events appear
    // only when their values changed since the last look.
    CollectDialogs(block);
    CollectInput(block);
    CollectMessages(block);
    CollectUndo(block);
    if (projectMayHaveChanged)
        CollectProject(block);
    CollectSelection(block, false);
    CollectMemory(block, false);
}

void Printer::CollectDialogs(Block& block)
{
    const auto& settings = sim::Interface::SettingsDialogCalls();
    // settingsDialogs counts the calls already reported, so the loop resumes there; the same
    // cursor pattern serves every host log below.
    for (; settingsDialogs < settings.size(); ++settingsDialogs) {
        const auto& call = settings[settingsDialogs];
        Event& e = block.Add("settings dialog");
        e.data.Set("tool", TypeName(call.type));
        e.data.Set("answer", AnswerNode(call.answer));
        e.data.Set("result", ErrorName(call.result));
        e.data.SetBool("answerQueued", call.answerQueued);
        // The text names the result only when it is not NoError; the JSON always carries it.
        e.Line("settings dialog of the " + std::string(TypeName(call.type)) + " tool: " + AnswerText(call.answer) +
               (call.result != NoError ? " -> " + ErrorName(call.result) : std::string()) +
               NoAnswerText(call.answerQueued));
    }
    const auto& objects = sim::Interface::ObjectSettingsCalls();
    for (; objectSettings < objects.size(); ++objectSettings) {
        const auto& call = objects[objectSettings];
        Event& e = block.Add("object settings dialog");
        e.data.Set("preset", call.presetUnId);
        e.data.Set("answer", AnswerNode(call.answer));
        e.data.Set("result", ErrorName(call.result));
        e.data.SetBool("answerQueued", call.answerQueued);
        e.Line("object settings dialog (preset " + Quote(call.presetUnId) + "): " + AnswerText(call.answer) +
               (call.result != NoError ? " -> " + ErrorName(call.result) : std::string()) +
               NoAnswerText(call.answerQueued));
    }
    const auto& runs = sim::Dialogs::Runs();
    for (; dialogRuns < runs.size(); ++dialogRuns) {
        const auto& run = runs[dialogRuns];
        Event& e = block.Add("dialog");
        Node clicks = Node::List();
        std::string clickText;
        for (short item : run.clicksSent) {
            clicks.Append(Node::Number(item));
            clickText += " " + std::to_string(item);
        }
        e.data.Set("dialog", run.dialogId);
        e.data.Set("clicks", std::move(clicks));
        e.data.Set("closedBy", run.result);
        e.data.SetBool("answerQueued", run.answerQueued);
        // A result of 0 means no item closed the dialog, so the text blames the host.
        const std::string closed =
            run.result != 0 ? "closed by item " + std::to_string(run.result) : std::string("closed by the host");
        // Without a queued answer there were no clicks to tell.
        e.Line("dialog " + std::to_string(run.dialogId) + ": " +
               (run.answerQueued ? "clicks" + clickText + ", " + closed : closed + NoAnswerText(false)));
        Node items = Node::Object();
        // Item texts become JSON members keyed by the item number written as text, in the order
        // the run recorded them.
        for (const auto& item : run.itemTexts) {
            items.Set(std::to_string(item.first), item.second);
            e.Line("item " + std::to_string(item.first) + ": " + Quote(item.second), 1);
        }
        e.data.Set("items", std::move(items));
    }
}

void Printer::CollectInput(Block& block)
{
    const auto& zoomList = sim::View::Zooms();
    for (; zooms < zoomList.size(); ++zooms) {
        const auto& z = zoomList[zooms];
        Event& e = block.Add("zoom");
        // Only a box zoom that carries a box gets corners. Selection zooms, element lists and a
        // box request without a box take the else branch. There, the text says "whole view" for a
        // box request but "elements" for the rest, while the JSON kind is "selection" or
        // "elements".
        if (z.kind == sim::View::ZoomRequest::Box && z.box) {
            e.data.Set("from", Node::Point(z.box->xMin, z.box->yMin));
            e.data.Set("to", Node::Point(z.box->xMax, z.box->yMax));
            e.Line("zoom to " + FormatPoint(API_Coord{z.box->xMin, z.box->yMin}) + " - " +
                   FormatPoint(API_Coord{z.box->xMax, z.box->yMax}));
        } else {
            Node elems = Node::List();
            std::string text;
            for (const API_Guid& g : z.elements) {
                elems.Append(Node::Text(NameOf(g)));
                text += " " + Quote(NameOf(g));
            }
            e.data.Set("kind", z.kind == sim::View::ZoomRequest::Selected ? "selection" : "elements");
            e.data.Set("elements", std::move(elems));
            e.Line(std::string("zoom to the ") + (z.kind == sim::View::ZoomRequest::Box ? "whole view" : "elements") +
                   text);
        }
    }
    const auto& requests = sim::View::Requests();
    for (; viewRequests < requests.size(); ++viewRequests) {
        const auto& r = requests[viewRequests];
        Event& e = block.Add("view request");
        e.data.Set("what", r.what);
        if (!r.path.empty())
            e.data.Set("path", r.path);
        e.Line("view request: " + r.what + (r.path.empty() ? std::string() : " " + Quote(r.path)));
    }
    const auto& inputs = sim::Interface::PointInputs();
    const auto& rubber = sim::Interface::RubberLines();
    for (; pointInputs < inputs.size(); ++pointInputs) {
        const auto& input = inputs[pointInputs];
        // The prompt is a fixed-size char array; strnlen stops at its size, so an array filled to
        // the end without a terminator still reads within bounds.
        const std::string prompt(input.request.prompt, strnlen(input.request.prompt, sizeof input.request.prompt));
        Event& e = block.Add("point input");
        e.data.Set("prompt", prompt);
        e.Line("point input: " + Quote(prompt));
        Node cursor = Node::List();
        // Rubber lines for this input lie in [firstRubberLine, endRubberLine) of the shared list;
        // the size check also keeps the walk inside that list.
        std::size_t line = input.firstRubberLine;
        for (const API_Coord3D& position : input.cursorPositions) {
            Node moved = Node::Object();
            moved.Set("cursor", Node::Point(position));
            e.Line("cursor at " + FormatPoint(position), 1);
            // Rubber lines are drawn while the cursor moves; the host keeps them
            // in order, so they follow the position that drew them.
            Node drawn = Node::List();
            // At most one rubber line is paired with each cursor position, taken in order.
            if (line < input.endRubberLine && line < rubber.size()) {
                const auto& r = rubber[line++];
                Node l = Node::Object();
                l.Set("from", Node::Point(r.c1));
                l.Set("to", Node::Point(r.c2));
                l.Set("drawMode", r.drawMode);
                drawn.Append(std::move(l));
                e.Line("rubber line " + FormatPoint(r.c1) + " - " + FormatPoint(r.c2) + ", mode " +
                           std::to_string(r.drawMode),
                       2);
            }
            moved.Set("rubberLines", std::move(drawn));
            cursor.Append(std::move(moved));
        }
        // Rubber lines left over after the last position go only into the text, one level up and
        // without a draw mode.
        for (; line < input.endRubberLine && line < rubber.size(); ++line)
            e.Line("rubber line " + FormatPoint(rubber[line].c1) + " - " + FormatPoint(rubber[line].c2), 1);
        e.data.Set("cursor", std::move(cursor));
        e.data.SetBool("answerQueued", input.answerQueued);
        // No click means the input ended without a point: the JSON click is null and the text says
        // "cancelled".
        if (input.click) {
            e.data.Set("click", Node::Point(*input.click));
            e.Line("click at " + FormatPoint(*input.click), 1);
        } else {
            e.data.Set("click", Node());
            e.Line("cancelled" + NoAnswerText(input.answerQueued), 1);
        }
    }
}

void Printer::CollectMessages(Block& block)
{
    const auto& lines = sim::Report::Lines();
    for (; reportLines < lines.size(); ++reportLines) {
        const auto& l = lines[reportLines];
        Event& e = block.Add("report");
        e.data.Set("text", l.text);
        e.data.SetBool("alert", l.alert);
        e.Line(std::string("report") + (l.alert ? " with alert" : "") + ": " + Quote(l.text));
    }
    const auto& shown = sim::Dialogs::Alerts();
    for (; alerts < shown.size(); ++alerts) {
        const auto& a = shown[alerts];
        Event& e = block.Add("alert");
        Node texts = Node::List();
        Node buttons = Node::List();
        std::string text;
        // Empty texts and empty button labels are left out of both forms.
        for (const auto& t : a.texts)
            if (!t.empty()) {
                texts.Append(Node::Text(t));
                text += " " + Quote(t);
            }
        for (const auto& b : a.buttons)
            if (!b.empty())
                buttons.Append(Node::Text(b));
        e.data.Set("texts", std::move(texts));
        e.data.Set("buttons", std::move(buttons));
        e.data.Set("answer", a.answer);
        e.data.SetBool("answerQueued", a.answerQueued);
        // The answer is the button number the alert returned.
        e.Line("alert:" + text + ", answered with button " + std::to_string(a.answer) + NoAnswerText(a.answerQueued));
    }
    const auto& opened = sim::Platform::OpenedUrls();
    for (; urls < opened.size(); ++urls) {
        Event& e = block.Add("opened");
        e.data.Set("address", opened[urls]);
        e.Line("opened: " + Quote(opened[urls]));
    }
    const auto& escaped = sim::AddOn::Escapes();
    for (; escapes < escaped.size(); ++escapes) {
        Event& e = block.Add("exception");
        e.data.Set("where", escaped[escapes].where);
        e.data.Set("what", escaped[escapes].what);
        e.Line("EXCEPTION reached the host in " + escaped[escapes].where + ": " + Quote(escaped[escapes].what));
    }
}

// HistoryChanges acts as a change counter; when it equals the one stored last time, nothing in the
// undo history moved and no event is written.
void Printer::CollectUndo(Block& block)
{
    const UInt64 changes = sim::Undo::HistoryChanges();
    if (changes == historyChanges)
        return;
    // Read once, so every "undo step" event from this call carries the same current step count.
    const std::size_t count = sim::Undo::StepCount();
    std::vector<sim::Undo::HistoryEvent> events;
    // When the host cannot give the events since the stored count, the local history is rebuilt
    // from the current step titles. Each of those titles is then reported again as an added step,
    // numbered from 1.
    if (!sim::Undo::HistoryEventsSince(historyChanges, events)) {
        // Too far behind (or the host was reset): show the history as it stands.
        history.clear();
        for (const std::string& title : sim::Undo::StepTitles())
            events.push_back(sim::Undo::HistoryEvent{sim::Undo::HistoryEvent::Added, title});
    }
    historyChanges = changes;
    for (const sim::Undo::HistoryEvent& event : events) {
        switch (event.kind) {
            case sim::Undo::HistoryEvent::Added: {
                history.push_back(event.title);
                Event& e = block.Add("undo step");
                e.data.Set("title", event.title);
                e.data.Set("steps", static_cast<unsigned long>(count));
                // Steps are numbered by the local history's size after the push: with two steps
                // held, an added one is "undo step 3".
                e.Line("undo step " + std::to_string(history.size()) + ": " + Quote(event.title));
                break;
            }
            case sim::Undo::HistoryEvent::Undone: {
                Event& e = block.Add("undone");
                e.data.Set("title", event.title);
                e.Line("undone: " + Quote(event.title));
                if (!history.empty())
                    history.pop_back();
                break;
            }
            // Forgotten steps leave from the front, while undone ones leave from the back, keeping
            // history in the host's order.
            case sim::Undo::HistoryEvent::Forgotten:
                // The host keeps so many steps; the oldest goes without a word.
                if (!history.empty())
                    history.pop_front();
                break;
        }
    }
}

// ---- the project ---------------------------------------------------------------

std::map<API_Guid, Printer::TileInfo> Printer::FindTiles(const std::vector<sim::Linking::Link>& all) const
{
    // A side or slab flag whose target is an object makes the target a tile with the source as
    // host, overwriting any host set before. A tile-to-host link from an object sets the host only
    // while none is known. Because of this, the side and slab links decide the host whatever order
    // the links come in.
    std::map<API_Guid, TileInfo> tiles;
    for (const auto& link : all) {
        const sim::StoredElement* to = sim::Elements::FindAny(link.to);
        const sim::StoredElement* from = sim::Elements::FindAny(link.from);
        if ((link.flags == kSideATile || link.flags == kSideBTile || link.flags == kSlabTile) && to != nullptr &&
            sim::Elements::TypeOf(to->record) == API_ObjectID) {
            TileInfo& info = tiles[link.to];
            info.host = link.from;
            info.flag = link.flags;
        } else if (link.flags == kTileToHost && from != nullptr &&
                   sim::Elements::TypeOf(from->record) == API_ObjectID) {
            TileInfo& info = tiles[link.from];
            if (info.host == APINULLGuid)
                info.host = link.to;
        }
    }
    return tiles;
}

void Printer::AddElement(Block& block, const char* event, const API_Guid& guid, const sim::StoredElement& stored,
                         const std::map<API_Guid, TileInfo>& tiles, const sim::StoredElement* before)
{
    const API_Element& r = stored.record;
    const API_ElemTypeID type = sim::Elements::TypeOf(r);
    auto tile = tiles.find(guid);
    // An element once seen as a tile stays a tile in its title even after its links are gone; only
    // the current tile map gives it a host, a side and a tile-style name.
    const bool isTile = tile != tiles.end() || tileGuids.count(guid) != 0;
    const std::string name = tile != tiles.end() ? TileName(guid, tile->second) : NameOf(guid);
    if (isTile)
        tileGuids.insert(guid);
    const std::string kind = isTile ? "tile" : TypeName(type);
    // An empty event word gives a bare title such as "tile" or "wall", as PrintState uses.
    const std::string title = *event != '\0' ? std::string(event) + " " + kind : kind;
    Event& e = block.Add(title);
    e.data.Set("name", name);
    std::string head = title + " " + Quote(name);
    // A removed element gets only its title and name, since its story and description no longer
    // matter.
    if (std::strcmp(event, "removed") == 0) {
        e.Line(head);
        return;
    }
    if (tile != tiles.end()) {
        const std::string host = tile->second.host == APINULLGuid ? std::string() : NameOf(tile->second.host);
        const sim::StoredElement* hostElement = sim::Elements::FindAny(tile->second.host);
        const std::string hostType = hostElement != nullptr ? TypeName(sim::Elements::TypeOf(hostElement->record))
                                                            : "element";
        // A slab tile's side is "top", which the text omits; wall tiles read "side A" or "side B",
        // and any other flag "?".
        const std::string side = tile->second.flag == kSideATile   ? "A"
                                 : tile->second.flag == kSideBTile ? "B"
                                 : tile->second.flag == kSlabTile  ? "top"
                                                                   : "?";
        e.data.Set("host", host);
        e.data.Set("hostType", hostType);
        e.data.Set("side", side);
        head += " on " + hostType + " " + Quote(host) + (side == "top" ? "" : ", side " + side);
    }
    const std::string story = project.StoryName(r.header.floorInd);
    e.data.Set("story", story);
    head += ", story " + Quote(story);
    e.Line(head);
    // Only objects are described further; with a stored earlier copy, only the differences from it
    // are written.
    if (type == API_ObjectID) {
        const std::optional<TileKind> kind = tile != tiles.end() ? KindOf(tile->second.flag) : std::nullopt;
        if (before != nullptr)
            DescribeObjectChanges(e, *before, stored, kind, project);
        else
            DescribeObject(e, stored, kind);
    }
}

void Printer::AddLink(Block& block, const char* event, const sim::Linking::Link& link)
{
    Event& e = block.Add(event);
    const std::string from = NameOf(link.from);
    const std::string to = NameOf(link.to);
    e.data.Set("from", from);
    e.data.Set("to", to);
    e.data.Set("flag", double(link.flags));
    const char* name = FlagName(link.flags);
    // A flag without a known role is written as JSON null and gets no parenthesis in the text.
    e.data.Set("flagName", name != nullptr ? Node::Text(name) : Node());
    e.Line(std::string(event) + ": " + Quote(from) + " -> " + Quote(to) + ", flag " + std::to_string(link.flags) +
           (name != nullptr ? " (" + std::string(name) + ")" : std::string()));
}

void Printer::CollectProject(Block& block)
{
    // Tiles are known by their links; those are read again only when they changed.
    const UInt64 linksNow = sim::Linking::Version();
    // Links are read on the first call and whenever the link version moved; otherwise `now` stays
    // empty and `links` and `tiles` keep their last values.
    const bool linksChanged = !started || linksNow != linksVersion;
    std::vector<sim::Linking::Link> now;
    if (linksChanged) {
        now = sim::Linking::All();
        tiles = FindTiles(now);
        linksVersion = linksNow;
    }

    // The elements to compare: those the host says changed since the last
    // look, or all of them when it cannot say.
    std::vector<API_Guid> candidates;
    // Everything is compared on the first call or when the host cannot list the changes since the
    // mark. The mark is renewed right after, so the next call asks only about later changes.
    const bool everything = !started || !sim::Changes::ElementsChangedSince(elementsMark, candidates);
    elementsMark = sim::Changes::Mark();
    if (everything) {
        candidates = sim::Elements::AllLive();
        // Known guids are added so that elements gone from the live list are still found and
        // reported as removed.
        for (const auto& known : elements)
            candidates.push_back(known.first);
    }
    // Sorting and removing repeats drops the overlap between the live and the known guids, so each
    // guid is handled once.
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());

    // Tiles get their names before the links that name them are shown.
    std::vector<std::pair<UInt64, API_Guid>> live;  // in creation order
    // Removed elements are reported at once, in guid order; live ones are queued so they can be
    // reported in creation order.
    for (const API_Guid& guid : candidates) {
        const sim::StoredElement* e = sim::Elements::Find(guid);
        auto known = elements.find(guid);
        if (e != nullptr) {
            live.emplace_back(e->creationSerial, guid);
        } else if (known != elements.end()) {
            AddElement(block, "removed", guid, known->second, tiles);
            tileGuids.erase(guid);
            elements.erase(known);
        }
    }
    std::sort(live.begin(), live.end());
    std::vector<API_Guid> newlyObserved;
    std::vector<API_Guid> noLongerObserved;
    // A candidate that no longer exists leaves the observed set and is reported as no longer
    // observed if it was in it.
    for (const API_Guid& guid : candidates)
        if (sim::Elements::Find(guid) == nullptr && observed.erase(guid) != 0)
            noLongerObserved.push_back(guid);
    for (const auto& [serial, guid] : live) {
        const sim::StoredElement* e = sim::Elements::Find(guid);
        // For an observed element, insert returns true only if it was new to the set; for one not
        // observed, erase returns 1 only if it was there. Either way, true means its observed
        // state flipped.
        if (e->observed ? observed.insert(guid).second : observed.erase(guid) != 0)
            (e->observed ? newlyObserved : noLongerObserved).push_back(guid);
        auto known = elements.find(guid);
        if (known == elements.end()) {
            // The first call stores each element without reporting it as new.
            if (started)
                AddElement(block, "new", guid, *e, tiles);
            elements.emplace(guid, *e);
        } else if (!SameElement(known->second, *e)) {
            AddElement(block, "changed", guid, *e, tiles, &known->second);
            known->second = *e;
        }
    }
    // The first call keeps the links as the baseline and returns before any link or observer
    // events, so observers present from the start are not reported.
    if (!started) {
        links = std::move(now);
        started = true;
        return;
    }
    if (linksChanged) {
        // A link is identified by source, target and flag; links equal in all three collapse into
        // one key.
        auto key = [](const sim::Linking::Link& l) { return std::make_tuple(l.from, l.to, l.flags); };
        std::set<std::tuple<API_Guid, API_Guid, UInt32>> before, after;
        for (const auto& l : links)
            before.insert(key(l));
        for (const auto& l : now)
            after.insert(key(l));
        // Removed links are written first, in their old order, then new links, in their new order.
        for (const auto& l : links)
            if (after.count(key(l)) == 0)
                AddLink(block, "removed link", l);
        for (const auto& l : now)
            if (before.count(key(l)) == 0)
                AddLink(block, "new link", l);
        links = std::move(now);
    }
    // This list mixes removed guids and live ones in creation order, so it is sorted. Newly
    // observed elements keep creation order.
    std::sort(noLongerObserved.begin(), noLongerObserved.end());
    for (const API_Guid& g : noLongerObserved) {
        Event& e = block.Add("removed observer");
        e.data.Set("element", NameOf(g));
        e.Line("removed observer: " + Quote(NameOf(g)));
    }
    for (const API_Guid& g : newlyObserved) {
        Event& e = block.Add("new observer");
        e.data.Set("element", NameOf(g));
        e.Line("new observer: " + Quote(NameOf(g)));
    }
}

// The comparison is of the guid list in selection order, so a reordering alone counts as a change;
// `always` forces the event.
void Printer::CollectSelection(Block& block, bool always)
{
    std::vector<API_Guid> now;
    for (const API_Neig& item : sim::Selection::Items())
        now.push_back(item.guid);
    if (!always && now == selection)
        return;
    selection = now;
    Event& e = block.Add("selection");
    Node list = Node::List();
    std::string text;
    for (const API_Guid& g : now) {
        // Guids with no stored element read "(no element)" instead of getting a generated
        // "unknown-N" name.
        const std::string name = sim::Elements::FindAny(g) != nullptr ? NameOf(g) : std::string("(no element)");
        list.Append(Node::Text(name));
        // The first name follows a space and the rest a comma, e.g. selection: "a", "b"; an empty
        // selection reads " none".
        text += (text.empty() ? " " : ", ") + Quote(name);
    }
    e.data.Set("elements", std::move(list));
    e.Line("selection:" + (text.empty() ? std::string(" none") : text));
}

void Printer::CollectMemory(Block& block, bool always)
{
    const std::size_t live = sim::Memory::Live();
    // Without `always`, the event is written only when the live count differs from the last one
    // written.
    if (!always && live == memory)
        return;
    memory = live;
    Event& e = block.Add("host memory held");
    e.data.Set("count", static_cast<unsigned long>(live));
    e.Line("host memory held by the add-on: " + std::to_string(live));
}

// Collects first, so the tile map, links, observed set and undo history are current. The remaining
// state is then listed whether or not it changed.
void Printer::PrintState(Block& block)
{
    Collect(block, true);
    // Live tiles are listed in the host's live order, each with an empty event word, so titles
    // read "tile".
    for (const API_Guid& guid : sim::Elements::AllLive())
        if (tiles.count(guid) != 0)
            AddElement(block, "", guid, *sim::Elements::Find(guid), tiles);
    for (const auto& l : links)
        AddLink(block, "link", l);
    // Observers follow the host's live order, not the set's order.
    for (const API_Guid& g : sim::Elements::AllLive())
        if (observed.count(g) != 0) {
            Event& e = block.Add("observer");
            e.data.Set("element", NameOf(g));
            e.Line("observer: " + Quote(NameOf(g)));
        }
    CollectSelection(block, true);
    // The undo summary gives the local history's size and its last title, or JSON null when there
    // is none.
    Event& u = block.Add("undo history");
    u.data.Set("steps", static_cast<unsigned long>(history.size()));
    u.data.Set("last", history.empty() ? Node() : Node::Text(history.back()));
    u.Line("undo history: " + std::to_string(history.size()) + (history.size() == 1 ? " step" : " steps") +
           (history.empty() ? std::string() : ", the last " + Quote(history.back())));
    CollectMemory(block, true);
}

}  // namespace scenario
