// Panels, items and their events. The host keeps a registry of the live panels
// (by serial) and delivers the user's actions to their observers. Any callback
// may destroy the panel, its items or its observers, so every delivery checks
// again that they are still there.
#include "DG.hpp"
#include "sim/AddOn.hpp"
#include "sim/Dialogs.hpp"
#include "sim/Journal.hpp"
#include "sim/Panels.hpp"
#include "sim/Resources.hpp"
#include "sim/Sim.hpp"

#include <algorithm>
#include <map>
#include <type_traits>

namespace DG {

// The host's side door into panels and items.
struct PanelAccess {
    // Gives the host code below the fields of panels and items without going through their public
    // methods.
    static UInt32 Serial(const Panel& p) { return p.serial; }
    static std::vector<Item*>& Items(Panel& p) { return p.items; }
    static std::vector<PanelObserver*>& Observers(Panel& p) { return p.observers; }
    static std::vector<ButtonItemObserver*>& Observers(ButtonItem& b) { return b.observers; }
    static std::vector<PushMenuObserver*>& Observers(PushMenuCheck& m) { return m.observers; }
    static UInt32 PanelSerial(const Item& i) { return i.panelSerial; }
    // Serial 0 marks an item without a panel: serials start at 1, so Live(0) finds nothing.
    static void Orphan(Item& i) { i.panelSerial = 0; }

    static sim::Panels::ItemView View(const Item& item);
    static sim::Panels::PanelView View(const Panel& panel);
    // Null for a panel that is not modeless; the checks below treat such a panel as always shown
    // and taking events.
    static ModelessBase* Modeless(Panel& p) { return dynamic_cast<ModelessBase*>(&p); }
    static bool Processing(const ModelessBase& m) { return m.processing; }
    static Panel::GrowType Grow(const Panel& p) { return p.grow; }
    static Panel::CloseType CloseBox(const Panel& p) { return p.close; }
    static short MinWidth(const Panel& p) { return p.minClientWidth; }
    static short MinHeight(const Panel& p) { return p.minClientHeight; }
};

}  // namespace DG

namespace sim::panels {
namespace {

using DG::PanelAccess;

// Panels by serial; serials only grow and are not reused, so the map runs in creation order. The
// two counts run from the last reset.
struct Registry {
    std::map<UInt32, DG::Panel*> panels;
    UInt32 nextSerial = 1;
    std::size_t created = 0;
    std::size_t destroyed = 0;
};

Registry& R()
{
    static Registry* registry = new Registry;
    return *registry;
}

const bool registered = [] {
    // Panels are the add-on's objects: a reset of the project does not end them.
    RegisterResetHook([] {
        R().created = 0;
        R().destroyed = 0;
    });
    // Their code is gone with the add-on: forget them without touching them.
    AddOn::RegisterUnloadHook([] { R().panels.clear(); });
    return true;
}();

}  // namespace

// Null for an unknown, destroyed or zero serial.
DG::Panel* Live(UInt32 serial)
{
    auto it = R().panels.find(serial);
    return it != R().panels.end() ? it->second : nullptr;
}

// The first item on the live panel with this id, or null.
DG::Item* ItemOf(UInt32 panelSerial, short id)
{
    DG::Panel* panel = Live(panelSerial);
    if (panel == nullptr)
        return nullptr;
    for (DG::Item* item : PanelAccess::Items(*panel))
        if (item->GetId() == id)
            return item;
    return nullptr;
}

template <typename Observer>
bool StillAttached(const std::vector<Observer*>& list, Observer* observer)
{
    return std::find(list.begin(), list.end(), observer) != list.end();
}

template <typename Observer>
void Remove(std::vector<Observer*>& list, Observer* observer)
{
    // Erases every copy of the observer; a missing one is no error.
    list.erase(std::remove(list.begin(), list.end(), observer), list.end());
}

// Tells each observer of the panel, as long as panel and observer are there.
template <typename Call>
void NotifyPanel(UInt32 serial, const Call& call)
{
    DG::Panel* panel = Live(serial);
    if (panel == nullptr)
        return;
    // Copied because an observer may attach or detach others during delivery: ones attached now
    // wait for the next event, and ones detached are skipped by the check below.
    const std::vector<DG::PanelObserver*> snapshot = PanelAccess::Observers(*panel);
    for (DG::PanelObserver* observer : snapshot) {
        // Looked up again each turn, since the last callback may have destroyed the panel.
        panel = Live(serial);
        if (panel == nullptr)
            return;
        if (!StillAttached(PanelAccess::Observers(*panel), observer))
            continue;
        AddOn::CallIntoAddOn("panel observer", [&] { call(*panel, *observer); });
    }
}

// The same for the observers of one item of type ItemType.
template <typename ItemType, typename Call>
void NotifyItem(UInt32 serial, short id, const Call& call)
{
    // Null when the item is gone or of another type; the checks repeat each turn for the same
    // reasons as in NotifyPanel.
    auto* item = dynamic_cast<ItemType*>(ItemOf(serial, id));
    if (item == nullptr)
        return;
    const auto snapshot = PanelAccess::Observers(*item);
    for (auto* observer : snapshot) {
        item = dynamic_cast<ItemType*>(ItemOf(serial, id));
        if (item == nullptr)
            return;
        if (!StillAttached(PanelAccess::Observers(*item), observer))
            continue;
        AddOn::CallIntoAddOn("item observer", [&] { call(*item, *observer); });
    }
}

// Called from the Panel constructor; the serial returned is the panel's key until Unregister.
UInt32 Register(DG::Panel* panel)
{
    Enter("DG::Panel");
    FrameworkFaults::MaybeThrow("DG::Panel");
    // The fault check comes first, so a thrown fault uses no serial and registers nothing.
    UInt32 serial = R().nextSerial++;
    R().panels[serial] = panel;
    ++R().created;
    return serial;
}

void Unregister(UInt32 serial)
{
    // Counted only if still registered, so panels dropped by the unload hook are not counted when
    // they end later.
    if (R().panels.erase(serial) != 0)
        ++R().destroyed;
}

// Strips the observer from the lists of all registered panels and their items, so no later
// delivery reaches it: panel observers come off panels, button observers off button items, push
// menu observers off push menu checks.
template <typename Observer>
void ForgetObserver(Observer* observer)
{
    for (auto& [serial, panel] : R().panels) {
        if constexpr (std::is_same_v<Observer, DG::PanelObserver>) {
            Remove(PanelAccess::Observers(*panel), observer);
        } else {
            for (DG::Item* item : PanelAccess::Items(*panel)) {
                if constexpr (std::is_same_v<Observer, DG::ButtonItemObserver>) {
                    if (auto* button = dynamic_cast<DG::ButtonItem*>(item))
                        Remove(PanelAccess::Observers(*button), observer);
                } else {
                    if (auto* menu = dynamic_cast<DG::PushMenuCheck*>(item))
                        Remove(PanelAccess::Observers(*menu), observer);
                }
            }
        }
    }
}

}  // namespace sim::panels

namespace DG {

using sim::panels::Live;

PanelObserver::~PanelObserver() { sim::panels::ForgetObserver(this); }
ButtonItemObserver::~ButtonItemObserver() { sim::panels::ForgetObserver(this); }
PushMenuObserver::~PushMenuObserver() { sim::panels::ForgetObserver(this); }

// ---- panels ---------------------------------------------------------------------------

Panel::Panel(short clientWidth, short clientHeight, const GS::Guid& guid, GrowType grow, CloseType close)
    : guid(guid), clientWidth(clientWidth), clientHeight(clientHeight), grow(grow), close(close)
{
    serial = sim::panels::Register(this);
}

Panel::~Panel()
{
    // Items that outlive the panel are orphaned, so their destructors and GetPanel find no panel.
    for (Item* item : items)
        PanelAccess::Orphan(*item);
    sim::panels::Unregister(serial);
}

void Panel::Attach(PanelObserver& observer)
{
    // Attaching twice keeps one entry.
    if (!sim::panels::StillAttached(observers, &observer))
        observers.push_back(&observer);
}

// Detaching one that is not attached does nothing.
void Panel::Detach(PanelObserver& observer) { sim::panels::Remove(observers, &observer); }

void Panel::SetClientSize(short width, short height)
{
    // Clamped to the minimum first: with minimum width 200, width 200 and a request of 150, dx is
    // 0.
    width = std::max(width, minClientWidth);
    height = std::max(height, minClientHeight);
    const short dx = short(width - clientWidth);
    // From 300 by 200 to 350 by 180, dx is 50 and dy is -20, as the event gets them.
    const short dy = short(height - clientHeight);
    if (dx == 0 && dy == 0)
        return;
    clientWidth = width;
    clientHeight = height;
    // A modeless panel that takes no events changes size without telling its observers.
    if (ModelessBase* modeless = PanelAccess::Modeless(*this); modeless != nullptr && !PanelAccess::Processing(*modeless))
        return;
    sim::panels::NotifyPanel(serial, [dx, dy](Panel& panel, PanelObserver& observer) {
        observer.PanelResized(PanelResizeEvent(&panel, dx, dy));
    });
}

void Panel::EnableItems()
{
    for (Item* item : items)
        item->Enable();
}

void Panel::DisableItems()
{
    for (Item* item : items)
        item->Disable();
}

// Only counted, for the views below.
void Panel::RedrawItems() { ++redraws; }

ModelessBase::ModelessBase(short clientWidth, short clientHeight, const GS::Guid& guid, GrowType grow,
                           CloseType close)
    : Panel(clientWidth, clientHeight, guid, grow, close)
{
}

void ModelessBase::Show(short refDialId)
{
    visible = true;
    lastRefDialId = refDialId;
    // PanelOpened needs both Show and BeginEventProcessing, in either order.
    OpenIfReady();
}

// Hide leaves opened set, so showing again sends no second PanelOpened.
void ModelessBase::Hide() { visible = false; }

void ModelessBase::BeginEventProcessing()
{
    processing = true;
    OpenIfReady();
}

void ModelessBase::EndEventProcessing() { processing = false; }

void ModelessBase::SetMinClientSize(short width, short height)
{
    minClientWidth = width;
    minClientHeight = height;
    // Not an event: the panel only grows to what it may be.
    clientWidth = std::max(clientWidth, width);
    clientHeight = std::max(clientHeight, height);
}

void ModelessBase::OpenIfReady()
{
    if (!visible || !processing || opened)
        return;
    // Set before notifying, so an observer that calls Show or BeginEventProcessing again does not
    // deliver it a second time.
    opened = true;
    sim::panels::NotifyPanel(PanelAccess::Serial(*this), [](Panel& panel, PanelObserver& observer) {
        observer.PanelOpened(PanelOpenEvent(&panel));
    });
}

// defaultPosition keeps only whether the given point is the default one, not the point itself.
Palette::Palette(const NativePoint& position, short width, short height, const GS::Guid& guid, GrowType grow,
                 CloseType close, CaptionType caption, FrameType frame, SpecialFeatures features)
    : ModelessBase(width, height, guid, grow, close),
      caption(caption),
      frame(frame),
      features(features),
      defaultPosition(position.IsDefault())
{
}

// ---- items ---------------------------------------------------------------------------

Item::Item(const Panel& panel, const Rect& rect) : rect(rect)
{
    // The host's items belong to their panel, whatever constness the caller holds it with.
    Panel& owner = const_cast<Panel&>(panel);
    panelSerial = PanelAccess::Serial(owner);
    // Ids come from the panel's own counter, so they follow the order the items are made in.
    id = owner.nextItemId++;
    PanelAccess::Items(owner).push_back(this);
}

Item::~Item()
{
    // An orphaned item has serial 0, finds no panel and has nothing to remove.
    if (Panel* panel = Live(panelSerial))
        sim::panels::Remove(PanelAccess::Items(*panel), this);
}

// Null once the panel is gone or the item is orphaned.
Panel* Item::GetPanel() const { return Live(panelSerial); }

void Item::SetPosition(short x, short y)
{
    // Keeps the size: a 40 by 20 item moved to (10, 5) spans (10, 5) to (50, 25).
    rect = Rect(x, y, short(x + rect.GetWidth()), short(y + rect.GetHeight()));
}

void Item::SetSize(short width, short height)
{
    // Keeps the top-left corner and sets the right and bottom from it.
    rect = Rect(rect.GetLeft(), rect.GetTop(), short(rect.GetLeft() + width), short(rect.GetTop() + height));
}

ButtonItem::ButtonItem(const Panel& panel, const Rect& rect, ButtonForm form, ItemFrameType frame)
    : Item(panel, rect), form(form), frame(frame)
{
}

void ButtonItem::Attach(ButtonItemObserver& observer)
{
    if (!sim::panels::StillAttached(observers, &observer))
        observers.push_back(&observer);
}

void ButtonItem::Detach(ButtonItemObserver& observer) { sim::panels::Remove(observers, &observer); }

IconButton::IconButton(const Panel& panel, const Rect& rect, ButtonForm form, ItemFrameType frame)
    : ButtonItem(panel, rect, form, frame)
{
}

PushMenuCheck::PushMenuCheck(const Panel& panel, const Rect& rect, ButtonItem::ButtonForm form, ItemFrameType frame)
    : Item(panel, rect), form(form), frame(frame)
{
}

void PushMenuCheck::SetItemIcon(short menuItem, const Icon& icon)
{
    // Menu items count from 1: with 3 items, item 3 uses index 2, and items 0 or 4 are ignored.
    if (menuItem >= 1 && menuItem <= GetItemCount())
        menuIcons[std::size_t(menuItem - 1)] = icon;
}

Icon PushMenuCheck::GetItemIcon(short menuItem) const
{
    if (menuItem >= 1 && menuItem <= GetItemCount())
        return menuIcons[std::size_t(menuItem - 1)];
    // Out of range gives an empty icon.
    return Icon();
}

void PushMenuCheck::SelectItem(short menuItem)
{
    if (menuItem >= 1 && menuItem <= GetItemCount())
        selected = menuItem;
}

void PushMenuCheck::Attach(PushMenuObserver& observer)
{
    if (!sim::panels::StillAttached(observers, &observer))
        observers.push_back(&observer);
}

void PushMenuCheck::Detach(PushMenuObserver& observer) { sim::panels::Remove(observers, &observer); }

StaticText::StaticText(const Panel& panel, const Rect& rect, ItemFrameType frame, VAlignType vAlign,
                       Truncation truncation)
    : Item(panel, rect), frame(frame), vAlign(vAlign), truncation(truncation)
{
}

// ---- views for tests and the scenario printer -----------------------------------------------

sim::Panels::ItemView PanelAccess::View(const Item& item)
{
    sim::Panels::ItemView view;
    view.id = item.id;
    view.kind = item.GetKindName();
    view.x = item.rect.GetLeft();
    view.y = item.rect.GetTop();
    view.width = item.rect.GetWidth();
    view.height = item.rect.GetHeight();
    view.visible = item.visible;
    view.enabled = item.enabled;
    // An IconButton is also a ButtonItem, so both blocks fill its view.
    if (const auto* button = dynamic_cast<const ButtonItem*>(&item)) {
        view.form = button->form;
        view.frame = button->frame;
        view.observers = button->observers.size();
    }
    if (const auto* iconButton = dynamic_cast<const IconButton*>(&item)) {
        const Icon icon = iconButton->GetIcon();
        view.icon = icon.GetResourceId();
        // False for an empty icon or one the resources do not have.
        view.iconFound = !icon.IsEmpty() && sim::Resources::HasIcon(icon.GetResourceModule(), icon.GetResourceId());
    }
    if (const auto* menu = dynamic_cast<const PushMenuCheck*>(&item)) {
        view.form = menu->form;
        view.frame = menu->frame;
        for (const Icon& icon : menu->menuIcons)
            view.menuIcons.push_back(icon.GetResourceId());
        view.selectedMenuItem = menu->selected;
        view.checked = menu->checked;
        view.observers = menu->observers.size();
    }
    if (const auto* text = dynamic_cast<const StaticText*>(&item)) {
        view.text = text->text.ToUtf8();
        view.fontSize = text->fontSize;
        view.frame = text->frame;
        view.vAlign = text->vAlign;
        view.truncation = text->truncation;
    }
    return view;
}

sim::Panels::PanelView PanelAccess::View(const Panel& panel)
{
    sim::Panels::PanelView view;
    view.serial = panel.serial;
    view.guid = panel.guid;
    view.title = panel.title.ToUtf8();
    view.clientWidth = panel.clientWidth;
    view.clientHeight = panel.clientHeight;
    view.minClientWidth = panel.minClientWidth;
    view.minClientHeight = panel.minClientHeight;
    view.growType = panel.grow;
    view.closeType = panel.close;
    view.redraws = panel.redraws;
    view.observers = panel.observers.size();
    // Visible, opened, processing and the last show id are set only for modeless panels and keep
    // their view defaults otherwise.
    if (const auto* modeless = dynamic_cast<const ModelessBase*>(&panel)) {
        view.visible = modeless->visible;
        view.opened = modeless->opened;
        view.processing = modeless->processing;
        view.lastShowRefDialId = modeless->lastRefDialId;
    }
    if (const auto* palette = dynamic_cast<const Palette*>(&panel)) {
        view.captionType = palette->caption;
        view.frameType = palette->frame;
        view.specialFeatures = palette->features;
        view.defaultPosition = palette->defaultPosition;
    }
    for (const Item* item : panel.items)
        view.items.push_back(View(*item));
    // Sorted by id so the view does not depend on the order of the items list.
    std::sort(view.items.begin(), view.items.end(),
              [](const sim::Panels::ItemView& a, const sim::Panels::ItemView& b) { return a.id < b.id; });
    return view;
}

}  // namespace DG

namespace sim::Panels {

using DG::PanelAccess;

namespace {

// With several live panels of one guid the newest wins, since later ones overwrite found; null
// when there is none.
DG::Panel* Newest(const GS::Guid& guid)
{
    DG::Panel* found = nullptr;
    for (auto& [serial, panel] : panels::R().panels)
        if (panel->GetGuid() == guid)
            found = panel;  // the map runs in creation order
    return found;
}

// A panel the user can act on: there, shown and taking events.
Action Reachable(DG::Panel* panel)
{
    if (panel == nullptr)
        return Action::NoPanel;
    // A panel that is not modeless is always reachable; a hidden modeless panel is reported as
    // hidden even if it also takes no events.
    DG::ModelessBase* modeless = PanelAccess::Modeless(*panel);
    if (modeless != nullptr && !modeless->IsVisible())
        return Action::PanelHidden;
    if (modeless != nullptr && !PanelAccess::Processing(*modeless))
        return Action::NotProcessing;
    return Action::Delivered;
}

// An item the user can click: there, shown and enabled.
Action Clickable(DG::Panel* panel, short itemId, DG::Item** item)
{
    // item is set only once the panel is reachable, so callers start it at null.
    if (Action reach = Reachable(panel); reach != Action::Delivered)
        return reach;
    *item = panels::ItemOf(PanelAccess::Serial(*panel), itemId);
    if (*item == nullptr)
        return Action::NoItem;
    if (!(*item)->IsVisible())
        return Action::ItemHidden;
    if (!(*item)->IsEnabled())
        return Action::ItemDisabled;
    return Action::Delivered;
}

}  // namespace

// Views in serial order, which is creation order.
std::vector<PanelView> Live()
{
    std::vector<PanelView> views;
    for (auto& [serial, panel] : panels::R().panels)
        views.push_back(PanelAccess::View(*panel));
    return views;
}

std::optional<PanelView> Find(const GS::Guid& guid)
{
    DG::Panel* panel = Newest(guid);
    if (panel == nullptr)
        return std::nullopt;
    return PanelAccess::View(*panel);
}

// Counts since the last reset: live panels made before it are not in created but add to destroyed
// when they end.
std::size_t CreatedCount() { return panels::R().created; }
std::size_t DestroyedCount() { return panels::R().destroyed; }

const char* ActionName(Action action)
{
    switch (action) {
        case Action::Delivered: return "delivered";
        case Action::NoPanel: return "no such panel";
        case Action::NoItem: return "no such item";
        case Action::PanelHidden: return "the panel is hidden";
        case Action::NotProcessing: return "the panel takes no events";
        case Action::ItemHidden: return "the item is hidden";
        case Action::ItemDisabled: return "the item is disabled";
        case Action::NotResizable: return "the panel cannot grow that way";
        case Action::NoCloseBox: return "the panel has no close box";
    }
    // For a value outside the cases above.
    return "?";
}

Action Resize(const GS::Guid& guid, short clientWidth, short clientHeight)
{
    // Each user action below acts on the newest live panel of the guid.
    DG::Panel* panel = Newest(guid);
    if (Action reach = Reachable(panel); reach != Action::Delivered)
        return reach;
    const DG::Panel::GrowType grow = PanelAccess::Grow(*panel);
    // An axis counts as changing only after clamping to the minimum, as SetClientSize does: a 300
    // by 200 panel with HGrow only may go to 400 by 200, but 300 by 250 gives NotResizable.
    const bool widthChanges = std::max(clientWidth, PanelAccess::MinWidth(*panel)) != panel->GetClientWidth();
    const bool heightChanges = std::max(clientHeight, PanelAccess::MinHeight(*panel)) != panel->GetClientHeight();
    if ((widthChanges && (grow & DG::Panel::HGrow) == 0) || (heightChanges && (grow & DG::Panel::VGrow) == 0))
        return Action::NotResizable;
    // SetClientSize clamps again and sends PanelResized only if something changed.
    panel->SetClientSize(clientWidth, clientHeight);
    return Action::Delivered;
}

Action Click(const GS::Guid& guid, short itemId)
{
    DG::Panel* panel = Newest(guid);
    DG::Item* item = nullptr;
    if (Action click = Clickable(panel, itemId, &item); click != Action::Delivered)
        return click;
    const UInt32 serial = PanelAccess::Serial(*panel);
    // Buttons get ButtonClicked; other item kinds get nothing, yet the click still counts as
    // delivered.
    if (dynamic_cast<DG::ButtonItem*>(item) != nullptr) {
        panels::NotifyItem<DG::ButtonItem>(serial, itemId, [](DG::ButtonItem& button, DG::ButtonItemObserver& observer) {
            observer.ButtonClicked(DG::ButtonClickEvent(&button));
        });
    } else if (auto* menu = dynamic_cast<DG::PushMenuCheck*>(item)) {
        // Toggled before notifying, so observers read the new checked state; the event's flag is
        // true here and false for a menu choice.
        menu->SetState(!menu->IsChecked());
        panels::NotifyItem<DG::PushMenuCheck>(serial, itemId, [](DG::PushMenuCheck& check, DG::PushMenuObserver& observer) {
            observer.PushMenuChanged(DG::PushMenuCheckChangeEvent(&check, true));
        });
    }
    return Action::Delivered;
}

Action ChoosePushMenuItem(const GS::Guid& guid, short itemId, short menuItem)
{
    DG::Panel* panel = Newest(guid);
    DG::Item* item = nullptr;
    if (Action click = Clickable(panel, itemId, &item); click != Action::Delivered)
        return click;
    auto* menu = dynamic_cast<DG::PushMenuCheck*>(item);
    // A clickable item that is no push menu check is reported as NoItem.
    if (menu == nullptr)
        return Action::NoItem;
    // An out of range menu item leaves the selection as it was, yet the observers are still told.
    menu->SelectItem(menuItem);
    panels::NotifyItem<DG::PushMenuCheck>(PanelAccess::Serial(*panel), itemId,
                                          [](DG::PushMenuCheck& check, DG::PushMenuObserver& observer) {
                                              observer.PushMenuChanged(DG::PushMenuCheckChangeEvent(&check, false));
                                          });
    return Action::Delivered;
}

Action PressCloseBox(const GS::Guid& guid)
{
    DG::Panel* panel = Newest(guid);
    if (Action reach = Reachable(panel); reach != Action::Delivered)
        return reach;
    // Only panels whose close type is Close take the request.
    if (PanelAccess::CloseBox(*panel) != DG::Panel::Close)
        return Action::NoCloseBox;
    const UInt32 serial = PanelAccess::Serial(*panel);
    // Starts true and any observer may clear it; every observer still hears the request after one
    // clears it.
    bool accepted = true;
    panels::NotifyPanel(serial, [&accepted](DG::Panel& p, DG::PanelObserver& observer) {
        observer.PanelCloseRequested(DG::PanelCloseRequestEvent(&p), &accepted);
    });
    // Hidden only if the panel survived the callbacks and no observer refused; Hide sends no
    // event, and a panel that is not modeless stays as it is. Delivered is returned even when
    // refused.
    if (DG::Panel* still = panels::Live(serial); still != nullptr && accepted)
        if (DG::ModelessBase* modeless = PanelAccess::Modeless(*still))
            modeless->Hide();
    return Action::Delivered;
}

}  // namespace sim::Panels
