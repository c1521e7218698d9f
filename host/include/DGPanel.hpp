// The host's dialog framework, modeless part: panels (palettes) with their
// items, observers and events, and the folder dialog. Headless here: nothing
// is drawn; the simulated host keeps each panel's and item's state and delivers
// the user's actions as events (see sim/Panels.hpp).
//
// Coordinates and sizes are dialog pixels, relative to the panel's client area.
// Panels and items are the add-on's objects; the host only knows them while
// they live. Item ids count from 1 within their panel, in creation order.
#pragma once

#include "GSRoot.hpp"
#include "IO.hpp"
#include "RS.hpp"

#include <vector>

namespace DG {

class Panel;
class Item;
class ButtonItem;
class PushMenuCheck;

struct Point {
    short x = 0;
    short y = 0;
    Point() = default;
    Point(short x, short y) : x(x), y(y) {}
};

class Rect {
public:
    Rect() = default;
    Rect(short left, short top, short right, short bottom) : left(left), top(top), right(right), bottom(bottom) {}
    Rect(const Point& topLeft, const Point& bottomRight)
        : left(topLeft.x), top(topLeft.y), right(bottomRight.x), bottom(bottomRight.y)
    {
    }
    short GetLeft() const { return left; }
    short GetTop() const { return top; }
    short GetRight() const { return right; }
    short GetBottom() const { return bottom; }
    short GetWidth() const { return short(right - left); }
    short GetHeight() const { return short(bottom - top); }

private:
    short left = 0;
    short top = 0;
    short right = 0;
    short bottom = 0;
};

// A screen position for a new palette; the default one lets the host choose.
class NativePoint {
public:
    NativePoint() = default;
    NativePoint(short x, short y) : x(x), y(y), isDefault(false) {}
    bool IsDefault() const { return isDefault; }
    short GetX() const { return x; }
    short GetY() const { return y; }

private:
    short x = 0;
    short y = 0;
    bool isDefault = true;
};

// An icon of a resource module.
class Icon {
public:
    Icon() = default;
    Icon(GSResModule module, GSResID id) : module(module), id(id) {}
    GSResModule GetResourceModule() const { return module; }
    GSResID GetResourceId() const { return id; }
    bool IsEmpty() const { return id == 0; }

private:
    GSResModule module = InvalidResModule;
    GSResID id = 0;
};

// Reference dialog of ModelessBase::Show: in front of every other modeless window.
constexpr short DG_TOP_MODELESS = -32768;

// Frames of items.
enum ItemFrameType : short {
    NoFrame = 0,
    StaticEdge = 1,
    ClientEdge = 2,
};

namespace Font {
enum Size : short {
    Large = 0,
    Small = 1,
    ExtraSmall = 2,
};
}  // namespace Font

// ---- events and observers ------------------------------------------------------------

class PanelOpenEvent {
public:
    explicit PanelOpenEvent(Panel* source) : source(source) {}
    Panel* GetSource() const { return source; }

private:
    Panel* source;
};

class PanelResizeEvent {
public:
    PanelResizeEvent(Panel* source, short dx, short dy) : source(source), dx(dx), dy(dy) {}
    Panel* GetSource() const { return source; }
    short GetHorizontalChange() const { return dx; }
    short GetVerticalChange() const { return dy; }

private:
    Panel* source;
    short dx;
    short dy;
};

class PanelCloseRequestEvent {
public:
    explicit PanelCloseRequestEvent(Panel* source) : source(source) {}
    Panel* GetSource() const { return source; }

private:
    Panel* source;
};

class ButtonClickEvent {
public:
    explicit ButtonClickEvent(ButtonItem* source) : source(source) {}
    ButtonItem* GetSource() const { return source; }

private:
    ButtonItem* source;
};

class PushMenuCheckChangeEvent {
public:
    PushMenuCheckChangeEvent(PushMenuCheck* source, bool stateChanged) : source(source), stateChanged(stateChanged) {}
    PushMenuCheck* GetSource() const { return source; }
    // True when the check was clicked (its state toggled); false when another
    // item of its menu was chosen.
    bool WasStateChanged() const { return stateChanged; }

private:
    PushMenuCheck* source;
    bool stateChanged;
};

// Observers detach themselves from everything when they are destroyed.
class PanelObserver {
public:
    PanelObserver() = default;
    PanelObserver(const PanelObserver&) = delete;
    PanelObserver& operator=(const PanelObserver&) = delete;
    virtual ~PanelObserver();
    virtual void PanelOpened(const PanelOpenEvent&) {}
    // *accepted starts true; a panel closed by request is hidden.
    virtual void PanelCloseRequested(const PanelCloseRequestEvent&, bool* accepted) {}
    virtual void PanelResized(const PanelResizeEvent&) {}
};

class ButtonItemObserver {
public:
    ButtonItemObserver() = default;
    ButtonItemObserver(const ButtonItemObserver&) = delete;
    ButtonItemObserver& operator=(const ButtonItemObserver&) = delete;
    virtual ~ButtonItemObserver();
    virtual void ButtonClicked(const ButtonClickEvent&) {}
};

class PushMenuObserver {
public:
    PushMenuObserver() = default;
    PushMenuObserver(const PushMenuObserver&) = delete;
    PushMenuObserver& operator=(const PushMenuObserver&) = delete;
    virtual ~PushMenuObserver();
    virtual void PushMenuChanged(const PushMenuCheckChangeEvent&) {}
};

// ---- panels ---------------------------------------------------------------------------

class Panel {
public:
    enum GrowType : short { NoGrow = 0, HGrow = 1, VGrow = 2, HVGrow = 3 };
    enum CloseType : short { NoClose = 0, Close = 4 };

    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;
    virtual ~Panel();

    void Attach(PanelObserver& observer);
    void Detach(PanelObserver& observer);

    short GetClientWidth() const { return clientWidth; }
    short GetClientHeight() const { return clientHeight; }
    // Sets the client size (not below the minimum) and sends PanelResized when it changed.
    void SetClientSize(short width, short height);

    void SetTitle(const GS::UniString& text) { title = text; }
    GS::UniString GetTitle() const { return title; }
    const GS::Guid& GetGuid() const { return guid; }

    // Enables or disables every item of the panel.
    void EnableItems();
    void DisableItems();
    // Asks the host to draw every item again (counted by the simulated host).
    void RedrawItems();

    // The serial the simulated host knows the panel by (never reused).
    UInt32 GetSerial() const { return serial; }

protected:
    Panel(short clientWidth, short clientHeight, const GS::Guid& guid, GrowType grow, CloseType close);

private:
    friend class Item;
    friend class ModelessBase;
    friend struct PanelAccess;

    UInt32 serial = 0;
    GS::Guid guid;
    GS::UniString title;
    short clientWidth = 0;
    short clientHeight = 0;
    short minClientWidth = 0;
    short minClientHeight = 0;
    GrowType grow = NoGrow;
    CloseType close = NoClose;
    short nextItemId = 1;
    std::vector<Item*> items;
    std::vector<PanelObserver*> observers;
    std::size_t redraws = 0;
};

class ModelessBase : public Panel {
public:
    // Shows the panel in front of refDialId; the first Show of a panel opens
    // it (PanelOpened, once event processing has begun).
    void Show(short refDialId = DG_TOP_MODELESS);
    void Hide();
    bool IsVisible() const { return visible; }
    // Until then the host delivers no event to the panel's observers.
    void BeginEventProcessing();
    void EndEventProcessing();
    // The smallest client size the user can resize the panel to.
    void SetMinClientSize(short width, short height);

protected:
    ModelessBase(short clientWidth, short clientHeight, const GS::Guid& guid, GrowType grow, CloseType close);

private:
    friend struct PanelAccess;
    void OpenIfReady();

    bool visible = false;
    bool opened = false;
    bool processing = false;
    short lastRefDialId = 0;
};

class Palette : public ModelessBase {
public:
    enum CaptionType : short { TopCaption = 0, LeftCaption = 1, NoCaption = 2 };
    enum FrameType : short { NormalFrame = 0, ThickFrame = 1, NoFrame = 2 };
    enum SpecialFeatures : short { NoSpecFeat = 0 };

    // width and height are the client size.
    Palette(const NativePoint& position, short width, short height, const GS::Guid& guid, GrowType grow = NoGrow,
            CloseType close = NoClose, CaptionType caption = TopCaption, FrameType frame = NormalFrame,
            SpecialFeatures features = NoSpecFeat);

private:
    friend struct PanelAccess;
    CaptionType caption;
    FrameType frame;
    SpecialFeatures features;
    bool defaultPosition;
};

// ---- items ---------------------------------------------------------------------------

class Item {
public:
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;
    virtual ~Item();

    short GetId() const { return id; }
    // Null once the panel is gone.
    Panel* GetPanel() const;

    void Show() { visible = true; }
    void Hide() { visible = false; }
    void SetVisibility(bool show) { visible = show; }
    bool IsVisible() const { return visible; }
    void Enable() { enabled = true; }
    void Disable() { enabled = false; }
    void SetStatus(bool enable) { enabled = enable; }
    bool IsEnabled() const { return enabled; }

    // Moves the top-left corner; the size stays.
    void SetPosition(const Point& topLeft) { SetPosition(topLeft.x, topLeft.y); }
    void SetPosition(short x, short y);
    Point GetPosition() const { return Point(rect.GetLeft(), rect.GetTop()); }
    void SetSize(short width, short height);
    void SetWidth(short width) { SetSize(width, rect.GetHeight()); }
    void SetHeight(short height) { SetSize(rect.GetWidth(), height); }
    short GetWidth() const { return rect.GetWidth(); }
    short GetHeight() const { return rect.GetHeight(); }
    Rect GetRect() const { return rect; }

    // The item's kind as the host names it ("IconButton", "LeftText", ...).
    virtual const char* GetKindName() const = 0;

protected:
    Item(const Panel& panel, const Rect& rect);

private:
    friend class Panel;
    friend struct PanelAccess;
    UInt32 panelSerial = 0;
    short id = 0;
    Rect rect;
    bool visible = true;
    bool enabled = true;
};

class ButtonItem : public Item {
public:
    enum ButtonForm : short { BevelEdge = 0, FlatBevelEdge = 1, PushButton = 2 };

    void Attach(ButtonItemObserver& observer);
    void Detach(ButtonItemObserver& observer);

protected:
    ButtonItem(const Panel& panel, const Rect& rect, ButtonForm form, ItemFrameType frame);

private:
    friend struct PanelAccess;
    ButtonForm form;
    ItemFrameType frame;
    std::vector<ButtonItemObserver*> observers;
};

class IconButton : public ButtonItem {
public:
    IconButton(const Panel& panel, const Rect& rect, ButtonForm form = BevelEdge, ItemFrameType frame = NoFrame);
    void SetIcon(const Icon& newIcon) { icon = newIcon; }
    Icon GetIcon() const { return icon; }
    const char* GetKindName() const override { return "IconButton"; }

private:
    Icon icon;
};

// An icon button with a pop-up menu of icons: a check that remembers the chosen item.
class PushMenuCheck : public Item {
public:
    PushMenuCheck(const Panel& panel, const Rect& rect, ButtonItem::ButtonForm form = ButtonItem::BevelEdge,
                  ItemFrameType frame = NoFrame);

    void AppendItem() { menuIcons.emplace_back(); }
    short GetItemCount() const { return short(menuIcons.size()); }
    // Items count from 1; ignored outside the menu.
    void SetItemIcon(short menuItem, const Icon& icon);
    Icon GetItemIcon(short menuItem) const;
    void SelectItem(short menuItem);
    short GetSelectedItem() const { return selected; }
    void Check() { checked = true; }
    void Uncheck() { checked = false; }
    void SetState(bool check) { checked = check; }
    bool IsChecked() const { return checked; }

    void Attach(PushMenuObserver& observer);
    void Detach(PushMenuObserver& observer);
    const char* GetKindName() const override { return "PushMenuCheck"; }

private:
    friend struct PanelAccess;
    ButtonItem::ButtonForm form;
    ItemFrameType frame;
    std::vector<Icon> menuIcons;
    short selected = 0;
    bool checked = false;
    std::vector<PushMenuObserver*> observers;
};

class StaticText : public Item {
public:
    enum VAlignType : short { VTop = 0, VCenter = 1, VBottom = 2 };
    enum Truncation : short { NoTruncate = 0, EndTruncate = 0x1000, MiddleTruncate = 0x2000 };

    void SetText(const GS::UniString& newText) { text = newText; }
    GS::UniString GetText() const { return text; }
    void SetFontSize(Font::Size size) { fontSize = size; }
    Font::Size GetFontSize() const { return fontSize; }

protected:
    StaticText(const Panel& panel, const Rect& rect, ItemFrameType frame, VAlignType vAlign, Truncation truncation);

private:
    friend struct PanelAccess;
    GS::UniString text;
    Font::Size fontSize = Font::Large;
    ItemFrameType frame;
    VAlignType vAlign;
    Truncation truncation;
};

class LeftText : public StaticText {
public:
    LeftText(const Panel& panel, const Rect& rect, ItemFrameType frame = NoFrame, VAlignType vAlign = VTop,
             Truncation truncation = NoTruncate)
        : StaticText(panel, rect, frame, vAlign, truncation)
    {
    }
    const char* GetKindName() const override { return "LeftText"; }
};

class CenterText : public StaticText {
public:
    CenterText(const Panel& panel, const Rect& rect, ItemFrameType frame = NoFrame, VAlignType vAlign = VTop,
               Truncation truncation = NoTruncate)
        : StaticText(panel, rect, frame, vAlign, truncation)
    {
    }
    const char* GetKindName() const override { return "CenterText"; }
};

// ---- the folder dialog -------------------------------------------------------------------

// Lets the user pick a folder. The simulated user answers from a script
// (sim::Dialogs::QueueFolderChoice); with none queued the user cancels.
class FolderDialog {
public:
    FolderDialog() = default;
    FolderDialog(const FolderDialog&) = delete;
    FolderDialog& operator=(const FolderDialog&) = delete;

    void SetTitle(const GS::UniString& text) { title = text; }
    // The folder the dialog starts in.
    void SetFolder(const IO::Location& location) { folder = location; }
    // Runs the dialog; true when the user confirmed a folder (GetFolder gives it).
    bool Invoke();
    IO::Location GetFolder() const { return folder; }

private:
    GS::UniString title;
    IO::Location folder;
};

}  // namespace DG
