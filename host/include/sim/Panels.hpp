// The add-on's panels (palettes) as the simulated host sees them, and the user
// acting on them: resizing, clicking items, pressing the close box.
//
// Panels and items are objects of the add-on; the host reads their state while
// they live and forgets them when they are destroyed (or the add-on is unloaded).
#pragma once

#include "DG.hpp"

#include <optional>
#include <string>
#include <vector>

namespace sim::Panels {

struct ItemView {
    short id = 0;
    std::string kind;  // "IconButton", "PushMenuCheck", "LeftText", "CenterText"
    short x = 0;       // top-left corner in the client area
    short y = 0;
    short width = 0;
    short height = 0;
    bool visible = true;
    bool enabled = true;
    std::string text;            // texts only
    short fontSize = 0;          // texts only
    short frame = 0;             // the item's frame type
    short form = 0;              // buttons and push menus: the button form
    short vAlign = 0;            // texts only
    short truncation = 0;        // texts only
    GSResID icon = 0;            // icon buttons: the icon's id, 0 for none
    bool iconFound = false;      // the icon exists in its resource module
    std::vector<GSResID> menuIcons;  // push menus: the icon of each menu item
    short selectedMenuItem = 0;      // push menus
    bool checked = false;            // push menus
    std::size_t observers = 0;       // button or push-menu observers attached
};

struct PanelView {
    UInt32 serial = 0;
    GS::Guid guid;
    std::string title;
    short clientWidth = 0;
    short clientHeight = 0;
    short minClientWidth = 0;
    short minClientHeight = 0;
    short growType = 0;
    short closeType = 0;
    short captionType = 0;
    short frameType = 0;
    short specialFeatures = 0;
    bool defaultPosition = true;
    bool visible = false;
    bool opened = false;      // PanelOpened was sent
    bool processing = false;  // event processing has begun
    short lastShowRefDialId = 0;
    std::size_t redraws = 0;
    std::size_t observers = 0;
    std::vector<ItemView> items;  // by id
};

// Live panels in creation order.
std::vector<PanelView> Live();
// The newest live panel with that GUID.
std::optional<PanelView> Find(const GS::Guid& guid);
// Panels created and destroyed since the last sim::Reset.
std::size_t CreatedCount();
std::size_t DestroyedCount();

// What became of a user action.
enum class Action {
    Delivered,     // the panel or item took it; its observers were told
    NoPanel,       // no live panel with that GUID
    NoItem,        // the panel has no item with that id
    PanelHidden,   // the panel is not shown
    NotProcessing, // the panel has not begun event processing
    ItemHidden,
    ItemDisabled,
    NotResizable,  // resized along a direction the panel cannot grow in
    NoCloseBox,
};
const char* ActionName(Action action);

// The user drags the panel to this client size (kept at least its minimum).
// PanelResized is sent when the size changes.
Action Resize(const GS::Guid& guid, short clientWidth, short clientHeight);
// The user clicks an item: a button sends ButtonClicked, a push menu's check
// toggles and sends PushMenuChanged; other items take the click silently.
Action Click(const GS::Guid& guid, short itemId);
// The user picks item `menuItem` of a push menu (PushMenuChanged, no state change).
Action ChoosePushMenuItem(const GS::Guid& guid, short itemId, short menuItem);
// The user presses the panel's close box: PanelCloseRequested; when it stays
// accepted, the panel is hidden.
Action PressCloseBox(const GS::Guid& guid);

}  // namespace sim::Panels
