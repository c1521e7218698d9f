// The host's headless panels: item state, event delivery, the user's actions,
// and callbacks that destroy what the host is delivering to.
#include "DG.hpp"
#include "FileTypeManager.hpp"
#include "sim/AddOn.hpp"
#include "sim/Dialogs.hpp"
#include "sim/Memory.hpp"
#include "sim/Panels.hpp"
#include "sim/Sim.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using sim::Panels::Action;
using ::testing::ElementsAre;

// Parses text into a GS::Guid. The default is the GUID every RecordingPalette is made with, so
// sim::Panels::Find(TestGuid()) finds the palette under test.
GS::Guid TestGuid(const char* text = "{11111111-2222-3333-4444-555555555555}")
{
    GS::Guid guid;
    guid.ConvertFromString(text);
    return guid;
}

// A palette with one button and one text that writes down every event it gets.
class RecordingPalette : public DG::Palette, public DG::PanelObserver, public DG::ButtonItemObserver {
public:
    // The rectangles give the sizes the tests expect: the button spans 41 - 11 = 30 by 30, and the
    // label 96 - 44 = 52 by 24 - 8 = 16. The palette observes itself and its button, so each event
    // it receives lands in events.
    explicit RecordingPalette(DG::Panel::GrowType grow = DG::Panel::HVGrow, DG::Panel::CloseType close = DG::Panel::Close)
        : DG::Palette(DG::NativePoint(), 100, 80, TestGuid(), grow, close),
          button(*this, DG::Rect(DG::Point(11, 0), DG::Point(41, 30)), DG::ButtonItem::FlatBevelEdge),
          label(*this, DG::Rect(DG::Point(44, 8), DG::Point(96, 24)), DG::NoFrame, DG::StaticText::VTop,
                DG::StaticText::EndTruncate)
    {
        // The cast picks the panel observer overload of Attach, since this class is also a button
        // observer.
        Attach(static_cast<DG::PanelObserver&>(*this));
        button.Attach(*this);
        label.SetText("Label");
    }
    // Detaches the panel observer attached in the constructor.
    ~RecordingPalette() override { Detach(static_cast<DG::PanelObserver&>(*this)); }

    void PanelOpened(const DG::PanelOpenEvent& ev) override
    {
        // Records "opened by another" when the event's source is not this palette.
        events.push_back(ev.GetSource() == this ? "opened" : "opened by another");
    }
    void PanelResized(const DG::PanelResizeEvent& ev) override
    {
        // Records signed changes: a resize from 100 by 80 to 40 by 200 records "resized -60 120".
        events.push_back("resized " + std::to_string(ev.GetHorizontalChange()) + " " +
                         std::to_string(ev.GetVerticalChange()));
    }
    void PanelCloseRequested(const DG::PanelCloseRequestEvent&, bool* accepted) override
    {
        events.push_back("close requested");
        *accepted = acceptClose;
    }
    void ButtonClicked(const DG::ButtonClickEvent& ev) override
    {
        // The button is the first item, so its id is 1 and the entry reads "clicked 1".
        events.push_back("clicked " + std::to_string(ev.GetSource()->GetId()));
        // A copy: the call may delete this palette.
        if (std::function<void()> call = onClick)
            call();
    }

    DG::IconButton button;
    DG::LeftText label;
    // Event names in the order they arrived.
    std::vector<std::string> events;
    bool acceptClose = true;
    // Empty unless a test sets it; ButtonClicked calls it after recording the click.
    std::function<void()> onClick;
};

// Checks after each test that host memory is back to its starting count and that
// sim::AddOn::Escapes is empty.
class PanelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim::Reset();
        liveBefore = sim::Memory::Live();
    }
    void TearDown() override
    {
        EXPECT_EQ(sim::Memory::Live(), liveBefore);
        EXPECT_TRUE(sim::AddOn::Escapes().empty());
    }

    std::size_t liveBefore = 0;
};

TEST_F(PanelsTest, ItemsCountFromOneAndShowTheirState)
{
    RecordingPalette palette;
    palette.SetTitle("Tools");
    palette.button.SetIcon(DG::Icon(InvalidResModule, 32610));
    palette.button.Disable();
    palette.label.SetFontSize(DG::Font::Large);

    auto view = sim::Panels::Find(TestGuid());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->title, "Tools");
    EXPECT_EQ(view->clientWidth, 100);
    EXPECT_EQ(view->clientHeight, 80);
    EXPECT_EQ(view->growType, 3);
    EXPECT_EQ(view->closeType, 4);
    EXPECT_TRUE(view->defaultPosition);
    EXPECT_FALSE(view->visible);
    ASSERT_EQ(view->items.size(), 2u);

    // Items appear in creation order with ids from 1: the button comes first, the label second.
    const auto& button = view->items[0];
    EXPECT_EQ(button.id, 1);
    EXPECT_EQ(button.kind, "IconButton");
    EXPECT_EQ(button.x, 11);
    EXPECT_EQ(button.y, 0);
    EXPECT_EQ(button.width, 30);
    EXPECT_EQ(button.height, 30);
    EXPECT_EQ(button.form, 1);
    EXPECT_EQ(button.icon, 32610);
    EXPECT_FALSE(button.iconFound);  // no module holds it
    EXPECT_FALSE(button.enabled);
    // The one observer is the palette itself.
    EXPECT_EQ(button.observers, 1u);

    const auto& label = view->items[1];
    EXPECT_EQ(label.id, 2);
    EXPECT_EQ(label.kind, "LeftText");
    EXPECT_EQ(label.text, "Label");
    EXPECT_EQ(label.truncation, 0x1000);
    EXPECT_EQ(label.width, 52);
    EXPECT_EQ(label.height, 16);

    // Moving keeps the size; a new width keeps the corner.
    palette.label.SetPosition(3, 4);
    // SetWidth changes only the width: x stays 3 and the height stays 16.
    palette.label.SetWidth(89);
    view = sim::Panels::Find(TestGuid());
    EXPECT_EQ(view->items[1].x, 3);
    EXPECT_EQ(view->items[1].y, 4);
    EXPECT_EQ(view->items[1].width, 89);
    EXPECT_EQ(view->items[1].height, 16);
}

TEST_F(PanelsTest, FirstShowWithEventsOnOpensThePanelOnce)
{
    RecordingPalette palette;
    palette.Show();
    EXPECT_TRUE(palette.events.empty()) << "no events before event processing";
    palette.BeginEventProcessing();
    // The Show before BeginEventProcessing produced no event, so the Show after Hide is the first
    // one delivered, and the list holds one "opened".
    palette.Hide();
    palette.Show(DG::DG_TOP_MODELESS);
    EXPECT_THAT(palette.events, ElementsAre("opened"));
    // The stored value is what the last Show passed on.
    EXPECT_EQ(sim::Panels::Find(TestGuid())->lastShowRefDialId, -32768);
}

TEST_F(PanelsTest, UserActionsNeedAShownPanelThatTakesEvents)
{
    RecordingPalette palette;
    // Each refusal is checked in turn: a hidden panel, a shown panel not yet processing events, an
    // unknown panel GUID and an unknown item id.
    EXPECT_EQ(sim::Panels::Click(TestGuid(), 1), Action::PanelHidden);
    palette.Show();
    EXPECT_EQ(sim::Panels::Click(TestGuid(), 1), Action::NotProcessing);
    palette.BeginEventProcessing();
    EXPECT_EQ(sim::Panels::Click(TestGuid("{00000000-0000-0000-0000-000000000001}"), 1), Action::NoPanel);
    EXPECT_EQ(sim::Panels::Click(TestGuid(), 7), Action::NoItem);

    struct Case {
        const char* name;
        bool visible;
        bool enabled;
        Action expected;
    };
    // Only a visible and enabled button gets the click delivered, and only then does the palette
    // record an event.
    const Case cases[] = {
        {"hidden", false, true, Action::ItemHidden},
        {"disabled", true, false, Action::ItemDisabled},
        {"clickable", true, true, Action::Delivered},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        palette.events.clear();
        palette.button.SetVisibility(c.visible);
        palette.button.SetStatus(c.enabled);
        EXPECT_EQ(sim::Panels::Click(TestGuid(), 1), c.expected);
        EXPECT_EQ(palette.events.size(), c.expected == Action::Delivered ? 1u : 0u);
    }
    // The three cases recorded exactly one click, from the clickable one.
    EXPECT_THAT(palette.events, ElementsAre("clicked 1"));
    // A text takes a click silently.
    palette.events.clear();
    EXPECT_EQ(sim::Panels::Click(TestGuid(), 2), Action::Delivered);
    EXPECT_TRUE(palette.events.empty());
}

TEST_F(PanelsTest, ResizeKeepsTheMinimumAndReportsTheChange)
{
    RecordingPalette palette;
    palette.BeginEventProcessing();
    // The minimum is set before showing; a resize to 10 by 200 then keeps the width at 40, a
    // change of -60 from 100, and the height rises by 120 from 80.
    palette.SetMinClientSize(40, 40);
    palette.Show();
    palette.events.clear();

    EXPECT_EQ(sim::Panels::Resize(TestGuid(), 10, 200), Action::Delivered);
    EXPECT_EQ(palette.GetClientWidth(), 40);
    EXPECT_EQ(palette.GetClientHeight(), 200);
    EXPECT_EQ(sim::Panels::Resize(TestGuid(), 40, 200), Action::Delivered);  // no change, no event
    EXPECT_THAT(palette.events, ElementsAre("resized -60 120"));
}

TEST_F(PanelsTest, ResizeOnlyAlongTheDirectionsThePanelGrows)
{
    // HGrow lets the panel grow only sideways: a new height is refused as NotResizable, while a
    // new width with the same height goes through.
    RecordingPalette palette(DG::Panel::HGrow);
    palette.BeginEventProcessing();
    palette.Show();
    EXPECT_EQ(sim::Panels::Resize(TestGuid(), 100, 90), Action::NotResizable);
    EXPECT_EQ(sim::Panels::Resize(TestGuid(), 150, 80), Action::Delivered);
    EXPECT_EQ(palette.GetClientWidth(), 150);
    EXPECT_EQ(palette.GetClientHeight(), 80);
}

TEST_F(PanelsTest, CloseBoxHidesUnlessTheObserverRefuses)
{
    {
        RecordingPalette palette;
        palette.BeginEventProcessing();
        palette.Show();
        // With acceptClose false the observer refuses, so the press is delivered but the palette
        // stays visible.
        palette.acceptClose = false;
        EXPECT_EQ(sim::Panels::PressCloseBox(TestGuid()), Action::Delivered);
        EXPECT_TRUE(palette.IsVisible());
        palette.acceptClose = true;
        EXPECT_EQ(sim::Panels::PressCloseBox(TestGuid()), Action::Delivered);
        EXPECT_FALSE(palette.IsVisible());
    }
    // The first palette was destroyed at the end of the block above, so this one is the only panel
    // under TestGuid.
    RecordingPalette noBox(DG::Panel::HVGrow, DG::Panel::NoClose);
    noBox.BeginEventProcessing();
    noBox.Show();
    EXPECT_EQ(sim::Panels::PressCloseBox(TestGuid()), Action::NoCloseBox);
}

TEST_F(PanelsTest, EnableAndDisableItemsReachEveryItem)
{
    RecordingPalette palette;
    // The label is disabled first so the check below shows that EnableItems turns it back on too.
    palette.label.Disable();
    palette.DisableItems();
    EXPECT_FALSE(palette.button.IsEnabled());
    EXPECT_FALSE(palette.label.IsEnabled());
    palette.EnableItems();
    EXPECT_TRUE(palette.button.IsEnabled());
    EXPECT_TRUE(palette.label.IsEnabled());
    // One RedrawItems call gives a redraw count of 1.
    palette.RedrawItems();
    EXPECT_EQ(sim::Panels::Find(TestGuid())->redraws, 1u);
}

TEST_F(PanelsTest, ACallbackThatDeletesItsPanelEndsTheDelivery)
{
    // Held by unique_ptr so the click callback can destroy the palette while the host is
    // delivering to it.
    auto palette = std::make_unique<RecordingPalette>();
    palette->BeginEventProcessing();
    palette->Show();
    // A second observer of the same button, after the one that deletes the panel.
    struct Late : DG::ButtonItemObserver {
        int calls = 0;
        void ButtonClicked(const DG::ButtonClickEvent&) override { ++calls; }
    } late;
    palette->button.Attach(late);
    // Deletes the palette from inside its own ButtonClicked; the copy of onClick made there keeps
    // this function alive while it runs.
    palette->onClick = [&palette] { palette.reset(); };

    EXPECT_EQ(sim::Panels::Click(TestGuid(), 1), Action::Delivered);
    // The palette is gone, the later observer was never called, and the panel is no longer found:
    // one created, one destroyed.
    EXPECT_EQ(palette, nullptr);
    EXPECT_EQ(late.calls, 0);
    EXPECT_FALSE(sim::Panels::Find(TestGuid()));
    EXPECT_EQ(sim::Panels::CreatedCount(), 1u);
    EXPECT_EQ(sim::Panels::DestroyedCount(), 1u);
}

TEST_F(PanelsTest, AnObserverThatGoesAwayIsNoLongerCalled)
{
    RecordingPalette palette;
    palette.BeginEventProcessing();
    palette.Show();
    {
        // Destroyed at the end of the block, which takes its observer count off the button: 2
        // inside the block, 1 after.
        struct Passing : DG::ButtonItemObserver {
            void ButtonClicked(const DG::ButtonClickEvent&) override {}
        } passing;
        palette.button.Attach(passing);
        EXPECT_EQ(sim::Panels::Find(TestGuid())->items[0].observers, 2u);
    }
    EXPECT_EQ(sim::Panels::Find(TestGuid())->items[0].observers, 1u);
    // The click still goes through with the departed observer no longer attached.
    EXPECT_EQ(sim::Panels::Click(TestGuid(), 1), Action::Delivered);
}

TEST_F(PanelsTest, PushMenuCheckTogglesOnClickAndKeepsTheChosenItem)
{
    // A push menu with two items, the first one selected. Setting an icon for a third item, which
    // does not exist, leaves the recorded icons at two.
    struct MenuPalette : DG::Palette, DG::PushMenuObserver {
        MenuPalette()
            : DG::Palette(DG::NativePoint(), 60, 60, TestGuid(), DG::Panel::HVGrow, DG::Panel::Close),
              menu(*this, DG::Rect(0, 0, 30, 30), DG::ButtonItem::FlatBevelEdge)
        {
            menu.AppendItem();
            menu.AppendItem();
            menu.SetItemIcon(1, DG::Icon(InvalidResModule, 32610));
            menu.SetItemIcon(2, DG::Icon(InvalidResModule, 32620));
            menu.SetItemIcon(3, DG::Icon(InvalidResModule, 1));  // no such menu item
            menu.SelectItem(1);
            menu.Attach(*this);
        }
        void PushMenuChanged(const DG::PushMenuCheckChangeEvent& ev) override
        {
            changes.push_back(ev.WasStateChanged());
        }
        DG::PushMenuCheck menu;
        std::vector<bool> changes;
    } palette;
    palette.BeginEventProcessing();
    palette.Show();

    // Clicking toggles the check, so it becomes checked and the change reports true.
    EXPECT_EQ(sim::Panels::Click(TestGuid(), 1), Action::Delivered);
    EXPECT_TRUE(palette.menu.IsChecked());
    // Choosing item 2 changes the selection; the change event it sends reports false, so the
    // recorded states are true, then false.
    EXPECT_EQ(sim::Panels::ChoosePushMenuItem(TestGuid(), 1, 2), Action::Delivered);
    EXPECT_EQ(palette.menu.GetSelectedItem(), 2);
    EXPECT_THAT(palette.changes, ElementsAre(true, false));
    EXPECT_THAT(sim::Panels::Find(TestGuid())->items[0].menuIcons, ElementsAre(32610, 32620));
}

TEST_F(PanelsTest, FolderDialogAnswersFromTheScript)
{
    // Three answers queued in order, each used by one Invoke: a choice, a cancel, and a choice
    // whose callback runs while that dialog is open.
    sim::Dialogs::QueueFolderChoice("/data/pictures/");
    sim::Dialogs::QueueFolderCancel();
    bool ranWhileOpen = false;
    sim::Dialogs::QueueFolderChoice("/other", [&ranWhileOpen] { ranWhileOpen = true; });
    {
        // While this manager exists, each folder dialog run records its name.
        FTM::FileTypeManager manager("MyManager");
        DG::FolderDialog dialog;
        dialog.SetFolder(IO::Location("/start"));
        ASSERT_TRUE(dialog.Invoke());
        GS::UniString chosen;
        ASSERT_EQ(dialog.GetFolder().ToPath(&chosen), NoError);
        // The run record keeps "/data/pictures/" as queued, while the path read back from the
        // dialog ends without the slash.
        EXPECT_EQ(chosen.ToUtf8(), "/data/pictures");

        DG::FolderDialog cancelled;
        cancelled.SetFolder(IO::Location("/start"));
        // A cancelled dialog keeps the folder it started with.
        EXPECT_FALSE(cancelled.Invoke());
        GS::UniString kept;
        ASSERT_EQ(cancelled.GetFolder().ToPath(&kept), NoError);
        EXPECT_EQ(kept.ToUtf8(), "/start");
    }
    // Opened after the manager is destroyed and with no start folder set, so its record has an
    // empty start folder and no managers.
    DG::FolderDialog unmanaged;
    EXPECT_TRUE(unmanaged.Invoke());
    EXPECT_TRUE(ranWhileOpen);
    // Nothing is left in the queue, so Invoke returns false and the record holds no choice.
    DG::FolderDialog nothingQueued;
    EXPECT_FALSE(nothingQueued.Invoke());

    // One record per Invoke, four in all, the one with nothing queued included.
    const auto& runs = sim::Dialogs::FolderDialogs();
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].startFolder, "/start");
    EXPECT_THAT(runs[0].typeManagers, ElementsAre("MyManager"));
    EXPECT_EQ(runs[0].chosen, std::optional<std::string>("/data/pictures/"));
    EXPECT_FALSE(runs[1].chosen);
    EXPECT_EQ(runs[2].startFolder, "");
    EXPECT_TRUE(runs[2].typeManagers.empty());
    EXPECT_FALSE(runs[3].chosen);
}

}  // namespace
