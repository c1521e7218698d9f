/*
 * Runs the add-on's palette of four tool cells. The constructor stacks the cells in one column and
 * reads the selection, and the static instance functions keep at most one palette. A close that
 * comes while a tool command runs only hides the palette and sets closePending, so that
 * ButtonClicked deletes it afterwards. ApplyToolStates sets each item's enabled state from the
 * add-on-wide hostDisabling flag and the sorted disabledToolIndexes, which SetOwnState keeps from
 * each tool's creation state and from the selection. Panel and button events go through
 * CallFromHost, and a click finds its tool by control id before RunTool runs it under group
 * suspension.
 */
#include "palette/PlivetPalette.h"

#include "ACAPI_AddOn.h"
#include "ACAPI_Elements.h"
#include "ACAPI_Report.h"
#include "ACAPI_Selection.h"
#include "APIdefs_Errors.h"
#include "BM.hpp"
#include "Plivet/HostBoundary.h"
#include "Plivet/PaletteIdentity.h"
#include "Plivet/ResourceStrings.h"
#include "Resources/ResourceIds.h"
#include "generic/ElementTypes.h"
#include "generic/Grouping.h"
#include "operation/LibraryLoading.h"
#include "operation/TilePlacement.h"

#include <algorithm>

const GS::Guid PlivetPalette::paletteGuid = PaletteIdentity::Guid();
const Int32 PlivetPalette::paletteRefId = PaletteIdentity::RefId();
PlivetPalette* PlivetPalette::singleInstance = nullptr;
// Shared by every palette, so a palette made during the period picks it up through the
// ApplyToolStates call its constructor reaches.
bool PlivetPalette::hostDisabling = false;

namespace {

constexpr short kWidth = 120;
constexpr short kHeight = 180;
constexpr short kMinClientSize = 40;
constexpr int kToolCount = 4;
// Vertical distance between cells; a cell's bottom label ends 47 below the cell's top, so
// neighbouring cells do not overlap.
constexpr short kCellStep = 49;
constexpr std::size_t kWallTool = 0;
constexpr std::size_t kSlabTool = 1;
// Tool 2 has no constant here and keeps the disabled state it is created with.
constexpr std::size_t kTextureTool = 3;
constexpr short kPushMenuIconStep = 10;

// Switches group suspension on for a tool's command and puts back the state
// it found, however the command ends. When the host cannot tell the state,
// it is left alone both ways.
class GroupSuspension {
public:
    GroupSuspension()
    {
        bool on = false;
        // If the state cannot be read, known stays false, and neither this constructor nor the
        // destructor changes suspension.
        if (zarvo::Grouping::IsSuspended(on) != NoError)
            return;
        known = true;
        before = on;
        zarvo::Grouping::Suspend(true);
    }
    ~GroupSuspension()
    {
        // Runs on every return, including the early one RunTool takes for the texture tool.
        if (known)
            zarvo::Grouping::Suspend(before);
    }
    GroupSuspension(const GroupSuspension&) = delete;
    GroupSuspension& operator=(const GroupSuspension&) = delete;

private:
    bool known = false;
    bool before = false;
};

}  // namespace

DG::Item* PlivetPalette::Tool::Control() const
{
    // The button is checked first, so a tool with both controls set counts as a button.
    if (button != nullptr)
        return button.get();
    return pushMenu.get();
}

PlivetPalette::PlivetPalette()
    : DG::Palette(DG::NativePoint(), kWidth, kHeight, paletteGuid, DG::Panel::HVGrow, DG::Panel::Close,
                  DG::Palette::TopCaption, DG::Palette::NormalFrame, DG::Palette::NoSpecFeat)
{
    SetTitle("ZarvoPlivet");
    Attach(static_cast<DG::PanelObserver&>(*this));
    // Tool i sits at y = 49*(i-1), that is 0, 49, 98 and 147, and takes icon FirstToolIcon+i-1;
    // only the fourth is created enabled, so tools 0 to 2 start in disabledToolIndexes.
    for (short i = 1; i <= kToolCount; ++i) {
        GS::UniString label = AddOnString(PlivetRes::PaletteLabels, i);
        CreateButtonTool(0, short(kCellStep * (i - 1)), short(PlivetRes::FirstToolIcon - 1 + i), label,
                         i == kToolCount);
    }
    // Turns tools 0 and 1 on or off from the current selection and applies every item's state,
    // host period included.
    CheckSelectedElements();
}

PlivetPalette::~PlivetPalette()
{
    Detach(static_cast<DG::PanelObserver&>(*this));
    disabledToolIndexes.clear();
    tools.clear();
}

void PlivetPalette::CreateInstance()
{
    if (singleInstance != nullptr) {
        if (singleInstance->closePending) {
            // Opened again before a waiting close took it: it stays, and reads
            // the selection it was not told of while closing.
            singleInstance->closePending = false;
            singleInstance->CheckSelectedElements();
        }
        // Already open and not closing: repeated calls leave the one palette as it is.
        return;
    }
    singleInstance = new PlivetPalette();
    singleInstance->BeginEventProcessing();
    singleInstance->SetMinClientSize(kMinClientSize, kMinClientSize);
}

PlivetPalette* PlivetPalette::GetInstance()
{
    // A palette waiting to close is not handed out, so a second CloseInstance during the wait does
    // nothing.
    if (singleInstance != nullptr && singleInstance->closePending)
        return nullptr;
    return singleInstance;
}

void PlivetPalette::DeleteInstance()
{
    // The pointer is cleared before delete, so anything reached during destruction finds no
    // palette.
    PlivetPalette* palette = singleInstance;
    singleInstance = nullptr;
    delete palette;
}

void PlivetPalette::CloseInstance()
{
    if (GetInstance() == nullptr)
        return;
    singleInstance->Hide();
    // Deleting it now would pull the palette away under its own button's callback.
    if (singleInstance->runningCommands > 0)
        singleInstance->closePending = true;
    else
        DeleteInstance();
}

void PlivetPalette::CheckSelectedElements()
{
    API_SelectionInfo info{};
    GS::Array<API_Neig> items;
    const GSErrCode err = ACAPI_Selection_Get(&info, &items, true, true, API_InsidePartially);
    // The marquee handle is freed before the error check, so every path frees it.
    BMKillHandle(reinterpret_cast<GSHandle*>(&info.marquee));
    // APIERR_NOSEL means an empty selection, not a failure: the loop sees no items and both tools
    // turn off.
    if (err != NoError && err != APIERR_NOSEL) {
        ACAPI_WriteReport("%s", true, AddOnString(PlivetRes::Messages, PlivetRes::MsgSelectionUnreadable).ToCStr().Get());
        // The own states stay as they were, but the host period is still applied.
        ApplyToolStates();
        return;
    }
    bool wall = false;
    bool slab = false;
    for (const API_Neig& item : items) {
        API_Element element{};
        element.header.guid = item.guid;
        // An element that cannot be read counts as neither wall nor slab.
        if (ACAPI_Element_Get(&element) != NoError)
            continue;
        const API_ElemTypeID type = zarvo::GetTypeId(element);
        wall = wall || type == API_WallID;
        slab = slab || type == API_SlabID;
    }
    SetOwnState(kWallTool, wall);
    SetOwnState(kSlabTool, slab);
    ApplyToolStates();
}

void PlivetPalette::SetOwnState(std::size_t toolIndex, bool enabled)
{
    // SetOwnState ignores out-of-range indexes and keeps disabledToolIndexes sorted and free of
    // duplicates: lower_bound finds the place, an index is inserted only when missing and erased
    // only when present. With {0, 2}, enabling 0 gives {2}, and then disabling 1 inserts before 2,
    // giving {1, 2}.
    if (toolIndex >= tools.size())
        return;
    const auto at = std::lower_bound(disabledToolIndexes.begin(), disabledToolIndexes.end(), int(toolIndex));
    const bool listed = at != disabledToolIndexes.end() && *at == int(toolIndex);
    if (enabled && listed)
        disabledToolIndexes.erase(at);
    else if (!enabled && !listed)
        disabledToolIndexes.insert(at, int(toolIndex));
}

namespace {

// The label texts of a cell, right of the icon and under it.
template <typename Text>
std::shared_ptr<Text> Label(const DG::Panel& panel, const DG::Rect& rect, const GS::UniString& text)
{
    auto label = std::make_shared<Text>(panel, rect, DG::NoFrame, DG::StaticText::VTop, DG::StaticText::EndTruncate);
    label->SetText(text);
    label->SetFontSize(DG::Font::Large);
    return label;
}

}  // namespace

void PlivetPalette::CreateButtonTool(short x, short y, short iconId, GS::UniString& label, bool enabled)
{
    Tool tool;
    // The button spans x+11 to x+41 and y to y+30; for the second tool (y 49) that is 49 to 79,
    // with the bottom label at 80 to 96.
    tool.button = std::make_shared<DG::IconButton>(*this, DG::Rect(DG::Point(short(x + 11), y), DG::Point(short(x + 41), short(y + 30))),
                                                   DG::ButtonItem::FlatBevelEdge, DG::NoFrame);
    tool.button->SetIcon(DG::Icon(ACAPI_GetOwnResModule(), iconId));
    tool.button->SetStatus(enabled);
    // Attaching makes ButtonClicked receive this button's clicks.
    tool.button->Attach(*this);
    tool.rightLabel = Label<DG::LeftText>(*this, DG::Rect(DG::Point(short(x + 44), short(y + 8)), DG::Point(short(x + 96), short(y + 24))), label);
    tool.bottomLabel = Label<DG::CenterText>(*this, DG::Rect(DG::Point(x, short(y + 31)), DG::Point(short(x + 52), short(y + 47))), label);
    tools.push_back(tool);
    // A tool's index is its position in tools, so its own state is recorded right after push_back.
    SetOwnState(tools.size() - 1, enabled);
}

void PlivetPalette::CreatePushmenuTool(short x, short y, short firstIconId, short itemCount, GS::UniString& label,
                                       bool enabled)
{
    Tool tool;
    tool.pushMenu = std::make_shared<DG::PushMenuCheck>(*this, DG::Rect(DG::Point(short(x + 11), y), DG::Point(short(x + 41), short(y + 30))),
                                                        DG::ButtonItem::FlatBevelEdge, DG::NoFrame);
    for (short k = 1; k <= itemCount; ++k) {
        tool.pushMenu->AppendItem();
        // Item k takes icon firstIconId + 10*(k-1): with three items, firstIconId, firstIconId+10
        // and firstIconId+20.
        tool.pushMenu->SetItemIcon(k, DG::Icon(ACAPI_GetOwnResModule(), short(firstIconId + kPushMenuIconStep * (k - 1))));
    }
    tool.pushMenu->Check();
    tool.pushMenu->SetStatus(enabled);
    tool.pushMenu->SelectItem(1);
    tool.pushMenu->Attach(*this);
    tool.rightLabel = Label<DG::LeftText>(*this, DG::Rect(DG::Point(short(x + 44), short(y + 8)), DG::Point(short(x + 96), short(y + 24))), label);
    tool.bottomLabel = Label<DG::CenterText>(*this, DG::Rect(DG::Point(x, short(y + 31)), DG::Point(short(x + 52), short(y + 47))), label);
    tools.push_back(tool);
    SetOwnState(tools.size() - 1, enabled);
}

void PlivetPalette::PanelOpened(const DG::PanelOpenEvent&)
{
    CallFromHost(0, [this] {
        DrawItems();
        return 0;
    });
}

void PlivetPalette::PanelResized(const DG::PanelResizeEvent&)
{
    CallFromHost(0, [this] {
        DrawItems();
        return 0;
    });
}

void PlivetPalette::PanelCloseRequested(const DG::PanelCloseRequestEvent&, bool*)
{
    // The close box only hides the palette; the host's close message deletes it.
    CallFromHost(0, [] {
        // Goes through singleInstance, not this: if no palette remains when the call runs, nothing
        // happens.
        if (singleInstance != nullptr)
            singleInstance->Hide();
        return 0;
    });
}

void PlivetPalette::ButtonClicked(const DG::ButtonClickEvent& ev)
{
    const DG::ButtonItem* source = ev.GetSource();
    // tools.size() marks no match; a null source, or an id no tool's control has, leaves it there
    // and the click is ignored.
    std::size_t toolIndex = tools.size();
    for (std::size_t i = 0; i < tools.size() && source != nullptr; ++i)
        if (const DG::Item* control = tools[i].Control(); control != nullptr && control->GetId() == source->GetId()) {
            toolIndex = i;
            break;
        }
    if (toolIndex == tools.size())
        return;

    // While the count is above zero, CloseInstance only hides the palette and sets closePending
    // instead of deleting it under RunTool.
    ++runningCommands;
    CallFromHost(0, [this, toolIndex] {
        RunTool(toolIndex);
        return 0;
    });
    --runningCommands;
    // The host closed the palette meanwhile; nothing of it may be used after this.
    if (runningCommands == 0 && closePending && singleInstance == this)
        DeleteInstance();
}

void PlivetPalette::RunTool(std::size_t toolIndex)
{
    GroupSuspension suspension;
    // Tool 3 loads textures outside any undoable command; every other index runs the tile command
    // inside one.
    if (toolIndex == kTextureTool) {
        Do_LoadTextures();
        return;
    }
    // Its result is not looked at: the command keeps what it did.
    RunUndoableCommand("Plivet API Function", [] { Do_ACElementPlivet(); });
}

void PlivetPalette::PushMenuChanged(const DG::PushMenuCheckChangeEvent& ev)
{
    CallFromHost(0, [this, &ev] {
        const DG::PushMenuCheck* source = ev.GetSource();
        for (const Tool& tool : tools) {
            if (tool.pushMenu == nullptr || source == nullptr || tool.pushMenu->GetId() != source->GetId())
                continue;
            // Only a changed state re-checks the menu, while group suspension is switched on
            // either way.
            if (ev.WasStateChanged())
                tool.pushMenu->Check();
            zarvo::Grouping::Suspend(true);
            break;
        }
        return 0;
    });
}

void PlivetPalette::SyncDisabledTools()
{
    // Negative or out-of-range entries are skipped; this only disables, so items must be enabled
    // first, as ApplyToolStates does.
    for (int index : disabledToolIndexes)
        if (index >= 0 && std::size_t(index) < tools.size())
            if (DG::Item* control = tools[std::size_t(index)].Control())
                control->Disable();
}

void PlivetPalette::ApplyToolStates()
{
    // Inside the period the own states are not read but kept, and they come back when
    // EndHostDisabling applies them.
    if (hostDisabling) {
        DisableItems();
        return;
    }
    EnableItems();
    SyncDisabledTools();
}

void PlivetPalette::BeginHostDisabling()
{
    hostDisabling = true;
    // A palette waiting to close is still one: it may be opened again.
    if (singleInstance != nullptr)
        singleInstance->ApplyToolStates();
}

void PlivetPalette::EndHostDisabling()
{
    hostDisabling = false;
    if (singleInstance != nullptr)
        singleInstance->ApplyToolStates();
}

void PlivetPalette::ShowToUser()
{
    Show(DG::DG_TOP_MODELESS);
    // The states are applied again each time the palette is shown, after it becomes visible.
    ApplyToolStates();
}
