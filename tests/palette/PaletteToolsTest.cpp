// The palette's tools: how they are built, which are enabled for a selection,
// and what pressing them does (one undo step for a tile tool, none for the
// texture folder, group suspension put back as it was).
#include "PaletteFixture.h"

#include "ACAPI_AddOn.h"
#include "APIdefs_Errors.h"
#include "Plivet/HostEventHandlers.h"
#include "Resources/ResourceIds.h"
#include "sim/Builder.hpp"
#include "sim/Dialogs.hpp"
#include "sim/Grouping.hpp"
#include "sim/Journal.hpp"
#include "sim/Library.hpp"
#include "sim/Report.hpp"
#include "sim/Resources.hpp"
#include "sim/Selection.hpp"
#include "sim/Undo.hpp"
#include "support/temp_folder.h"

#include <gmock/gmock.h>

#include <optional>
#include <vector>

namespace {

using sim::Panels::Action;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

#if PLIVET_HOST_VERSION >= 27
// Names and selector codes under which the host's calls are made to fail, chosen by host version:
// from 27 on the suspend-groups query is its own call with code 0; earlier it goes through
// ACAPI_Environment with a four-character selector.
const char* const kIsSuspended = "ACAPI_View_IsSuspendGroupOn";
const UInt32 kIsSuspendedCode = 0;
const char* const kSelectionGet = "ACAPI_Selection_Get";
#else
const char* const kIsSuspended = "ACAPI_Environment";
const UInt32 kIsSuspendedCode = 'ISSG';
const char* const kSelectionGet = "ACAPI_Selection_Get";
#endif

// Reads a string from the add-on's Messages resource; "<missing>" makes a comparison fail visibly
// when the string is absent.
std::string Message(GSResModule module, Int32 index)
{
    return sim::Resources::String(module, PlivetRes::Messages, index).value_or("<missing>");
}

// Reads the current panel on every call, so it reflects the latest enabling.
bool Enabled(int tool) { return Button(View(), tool).enabled; }

// CreateInstance alone builds the panel without showing it. Its 12 items are three per tool, and
// rows step 49 down: tool 2's button is at y 98, its right label at 106 and its bottom label at
// 129. Icons run 32610 to 32613 by tool, only tool 3 is enabled with nothing selected, and both
// labels of a tool carry the same string from the PaletteLabels list.
TEST_F(PaletteTest, ThePaletteIsBuiltWithFourLabelledTools)
{
    PlivetPalette::CreateInstance();
    const auto view = View();
    EXPECT_EQ(view.title, "ZarvoPlivet");
    EXPECT_EQ(view.clientWidth, 120);
    EXPECT_EQ(view.clientHeight, 180);
    EXPECT_EQ(view.minClientWidth, 40);
    EXPECT_EQ(view.minClientHeight, 40);
    EXPECT_EQ(view.growType, 3);
    EXPECT_EQ(view.closeType, 4);
    EXPECT_EQ(view.captionType, 0);
    EXPECT_EQ(view.frameType, 0);
    EXPECT_EQ(view.specialFeatures, 0);
    EXPECT_TRUE(view.defaultPosition);
    EXPECT_TRUE(view.processing);
    EXPECT_FALSE(view.visible) << "created, not shown";
    EXPECT_EQ(view.observers, 1u);
    ASSERT_EQ(view.items.size(), 12u);

    const auto labels = sim::Resources::StringList(module, PlivetRes::PaletteLabels).value();
    for (int tool = 0; tool < 4; ++tool) {
        SCOPED_TRACE(tool);
        const short y = short(49 * tool);
        const auto button = Button(view, tool);
        EXPECT_EQ(button.kind, "IconButton");
        EXPECT_EQ(button.x, 11);
        EXPECT_EQ(button.y, y);
        EXPECT_EQ(button.width, 30);
        EXPECT_EQ(button.height, 30);
        EXPECT_EQ(button.form, 1);
        EXPECT_EQ(button.frame, 0);
        EXPECT_EQ(button.icon, 32610 + tool);
        EXPECT_TRUE(button.iconFound);
        EXPECT_EQ(button.observers, 1u);
        EXPECT_EQ(button.enabled, tool == 3);

        const auto right = RightLabel(view, tool);
        EXPECT_EQ(right.kind, "LeftText");
        EXPECT_EQ(right.x, 44);
        EXPECT_EQ(right.y, y + 8);
        EXPECT_EQ(right.width, 52);
        EXPECT_EQ(right.height, 16);
        const auto bottom = BottomLabel(view, tool);
        EXPECT_EQ(bottom.kind, "CenterText");
        EXPECT_EQ(bottom.x, 0);
        EXPECT_EQ(bottom.y, y + 31);
        EXPECT_EQ(bottom.width, 52);
        EXPECT_EQ(bottom.height, 16);
        for (const auto& label : {right, bottom}) {
            EXPECT_EQ(label.text, labels.at(std::size_t(tool)));
            EXPECT_EQ(label.truncation, 0x1000);
            EXPECT_EQ(label.fontSize, 0);
            EXPECT_EQ(label.vAlign, 0);
            EXPECT_EQ(label.frame, 0);
        }
    }
}

// A second CreateInstance returns the same palette without a second panel; DeleteInstance with
// nothing left does nothing.
TEST_F(PaletteTest, ThereIsOnePaletteWhateverAsksForIt)
{
    PlivetPalette::CreateInstance();
    PlivetPalette* first = PlivetPalette::GetInstance();
    PlivetPalette::CreateInstance();
    EXPECT_EQ(PlivetPalette::GetInstance(), first);
    EXPECT_EQ(sim::Panels::CreatedCount(), 1u);
    PlivetPalette::DeleteInstance();
    EXPECT_EQ(PlivetPalette::GetInstance(), nullptr);
    EXPECT_TRUE(sim::Panels::Live().empty());
    PlivetPalette::DeleteInstance();  // nothing left to delete
}

// A roof counts for neither tile tool; each selection is checked with a marquee set, and none of
// them, the empty one included, writes a report line.
TEST_F(PaletteTest, TheTileToolsFollowTheSelection)
{
    const API_Guid wall = sim::Build::Wall({0, 0}, {4, 0}, 0.3);
    sim::Build::SlabSpec slabSpec;
    slabSpec.rings = {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}};
    const API_Guid slab = sim::Build::Slab(slabSpec);
    const API_Guid roof = sim::Build::ElementWithBodies(API_RoofID, {});
    PlivetPalette::CreateInstance();
    PlivetPalette& palette = *PlivetPalette::GetInstance();

    struct Case {
        const char* name;
        std::vector<API_Guid> selected;
        bool wallTool;
        bool slabTool;
    };
    const Case cases[] = {
        {"wall and slab", {wall, slab}, true, true},
        {"roof only", {roof}, false, false},
        {"slab and roof", {slab, roof}, false, true},
        {"wall", {wall}, true, false},
        {"nothing", {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::Selection::SelectElements(c.selected);
        sim::Selection::SetMarquee({{0, 0}, {1, 0}, {1, 1}});  // the host's handle is the palette's to free
        palette.CheckSelectedElements();
        EXPECT_THAT(ToolStates(), ElementsAre(c.wallTool, c.slabTool, false, true));
    }
    EXPECT_THAT(sim::Report::Lines(), IsEmpty()) << "an empty selection is no error here";
}

// The selection cannot be read, so the tools keep their previous states: tool 0 stays on even
// though nothing is selected, and one alert line with the unreadable-selection message is written.
TEST_F(PaletteTest, ASelectionThatCannotBeReadKeepsTheToolsAndSaysSo)
{
    const API_Guid wall = sim::Build::Wall({0, 0}, {4, 0}, 0.3);
    sim::Selection::SelectElements({wall});
    PlivetPalette::CreateInstance();
    ASSERT_TRUE(Enabled(0));
    sim::Selection::SelectElements({});
    sim::Faults::Fail(kSelectionGet, APIERR_GENERAL);

    PlivetPalette::GetInstance()->CheckSelectedElements();

    EXPECT_THAT(ToolStates(), ElementsAre(true, false, false, true));
    ASSERT_EQ(sim::Report::Lines().size(), 1u);
    EXPECT_EQ(sim::Report::Lines()[0].text, Message(module, PlivetRes::MsgSelectionUnreadable));
    EXPECT_TRUE(sim::Report::Lines()[0].alert);
}

// When an element cannot be read it is not counted, so the selected wall does not turn tool 0 on.
TEST_F(PaletteTest, AnElementThatCannotBeReadDoesNotCount)
{
    const API_Guid wall = sim::Build::Wall({0, 0}, {4, 0}, 0.3);
    sim::Selection::SelectElements({wall});
    PlivetPalette::CreateInstance();
    sim::Faults::Fail("ACAPI_Element_Get", APIERR_BADID);
    PlivetPalette::GetInstance()->CheckSelectedElements();
    EXPECT_FALSE(Enabled(0));
}

// With no palette the handler returns NoError and creates none; with one, it updates the tools
// from the selection.
TEST_F(PaletteTest, TheSelectionHandlerReachesThePaletteOnlyWhenThereIsOne)
{
    const API_Guid wall = sim::Build::Wall({0, 0}, {4, 0}, 0.3);
    sim::Selection::SelectElements({wall});
    EXPECT_EQ(SelectionChangeHandler(nullptr), NoError);
    EXPECT_EQ(PlivetPalette::GetInstance(), nullptr);

    PlivetPalette::CreateInstance();
    sim::Selection::SelectElements({});
    PlivetPalette::GetInstance()->CheckSelectedElements();
    ASSERT_FALSE(Enabled(0));
    sim::Selection::SelectElements({wall});
    EXPECT_EQ(SelectionChangeHandler(nullptr), NoError);
    EXPECT_TRUE(Enabled(0));
}

// Presses a tool and notes the suspend-groups state while its command runs
// (seen from the selection clearing at the end of the tile command, or from
// inside the folder dialog).
class PressTest : public PaletteTest {
protected:
    // The listener stores the suspend-groups state at each selection change; the tile command
    // clears the selection at its end, so `during` shows the state while that command ran.
    void SetUp() override
    {
        PaletteTest::SetUp();
        wall = sim::Build::Wall({0, 0}, {4, 0}, 0.3);
        sim::Build::SlabSpec slabSpec;
        slabSpec.rings = {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}};
        slab = sim::Build::Slab(slabSpec);
        sim::Selection::SetChangeListener([this](const API_Neig*) { during = sim::Grouping::SuspendedGroups(); });
        ShownPalette();
    }
    void TearDown() override
    {
        sim::Selection::SetChangeListener({});
        PaletteTest::TearDown();
    }

    API_Guid wall{};
    API_Guid slab{};
    // Empty until a selection change or the folder dialog records a value, so a command that never
    // reached that point leaves it unset.
    std::optional<bool> during;
};

// For both tile tools and both starting states, a press adds exactly one undo step, runs with
// groups suspended, and leaves suspension as it was before.
TEST_F(PressTest, EachTileToolIsOneUndoStepAndPutsGroupSuspensionBack)
{
    struct Case {
        int tool;
        bool suspendedBefore;
    };
    for (const Case c : {Case{0, false}, Case{0, true}, Case{1, false}, Case{1, true}}) {
        SCOPED_TRACE("tool " + std::to_string(c.tool) + (c.suspendedBefore ? ", suspended" : ", not suspended"));
        sim::Selection::SelectElements({c.tool == 0 ? wall : slab});
        PlivetPalette::GetInstance()->CheckSelectedElements();
        sim::Grouping::SetSuspendedGroups(c.suspendedBefore);
        const std::size_t steps = sim::Undo::StepCount();
        during.reset();

        ASSERT_EQ(sim::Panels::Click(PlivetPalette::paletteGuid, ButtonId(c.tool)), Action::Delivered);

        EXPECT_EQ(sim::Undo::StepCount(), steps + 1);
        EXPECT_EQ(sim::Undo::StepTitles().back(), "Plivet API Function");
        EXPECT_EQ(during, std::optional<bool>(true)) << "the command runs with groups suspended";
        EXPECT_EQ(sim::Grouping::SuspendedGroups(), c.suspendedBefore);
    }
}

// The texture tool runs with groups suspended but adds no undo step; one folder dialog opens per
// pass, two in all.
TEST_F(PressTest, TheTextureToolRunsWithoutAnUndoStep)
{
    for (bool suspendedBefore : {false, true}) {
        SCOPED_TRACE(suspendedBefore);
        sim::Grouping::SetSuspendedGroups(suspendedBefore);
        const std::size_t steps = sim::Undo::StepCount();
        during.reset();
        sim::Dialogs::QueueFolderCancel([this] { during = sim::Grouping::SuspendedGroups(); });

        ASSERT_EQ(sim::Panels::Click(PlivetPalette::paletteGuid, ButtonId(3)), Action::Delivered);

        EXPECT_EQ(sim::Undo::StepCount(), steps);
        EXPECT_EQ(during, std::optional<bool>(true));
        EXPECT_EQ(sim::Grouping::SuspendedGroups(), suspendedBefore);
    }
    EXPECT_EQ(sim::Dialogs::FolderDialogs().size(), 2u);
}

// When the query for the current suspend state fails once, the state is not changed: groups stay
// unsuspended during the command and after it.
TEST_F(PressTest, AStateTheHostCannotTellIsLeftAlone)
{
    sim::Grouping::SetSuspendedGroups(false);
    sim::Faults::Fail(kIsSuspended, APIERR_GENERAL, 1, kIsSuspendedCode);
    sim::Dialogs::QueueFolderCancel([this] { during = sim::Grouping::SuspendedGroups(); });

    ASSERT_EQ(sim::Panels::Click(PlivetPalette::paletteGuid, ButtonId(3)), Action::Delivered);

    EXPECT_EQ(during, std::optional<bool>(false));
    EXPECT_FALSE(sim::Grouping::SuspendedGroups());
}

// Tool 2 stays disabled even with a wall and a slab selected: the click is refused and no undo
// step is made.
TEST_F(PressTest, TheThirdToolCannotBePressed)
{
    sim::Selection::SelectElements({wall, slab});
    PlivetPalette::GetInstance()->CheckSelectedElements();
    EXPECT_EQ(sim::Panels::Click(PlivetPalette::paletteGuid, ButtonId(2)), Action::ItemDisabled);
    EXPECT_EQ(sim::Undo::StepCount(), 0u);
}

// The chosen folder is loaded as a library and recorded as set by the user.
TEST_F(PressTest, AChosenTextureFolderIsAddedAsALibrary)
{
    testsupport::TempFolder textures;
    sim::Dialogs::QueueFolderChoice(textures.Path());
    ASSERT_EQ(sim::Panels::Click(PlivetPalette::paletteGuid, ButtonId(3)), Action::Delivered);
    EXPECT_THAT(sim::Library::LoadedFolders(), ElementsAre(textures.Path()));
    EXPECT_TRUE(GetSetByUser());
}

// The push-menu cell becomes the fifth tool and item 12, after the twelve items of the four tools.
// Its icons start at 32610 and step by 10 for the 3 entries, and it has no plain button. Both
// clicking it and choosing an entry keep it checked and turn group suspension on.
TEST_F(PaletteTest, APushMenuCellStaysCheckedAndSuspendsGroups)
{
    PlivetPalette& palette = ShownPalette();
    GS::UniString label("Variants");
    palette.CreatePushmenuTool(0, 200, 32610, 3, label, true);
    ASSERT_EQ(palette.GetTools().size(), 5u);
    const auto menu = View().items.at(12);
    EXPECT_EQ(menu.kind, "PushMenuCheck");
    EXPECT_EQ(menu.x, 11);
    EXPECT_EQ(menu.y, 200);
    EXPECT_THAT(menu.menuIcons, ElementsAre(32610, 32620, 32630));
    EXPECT_EQ(menu.selectedMenuItem, 1);
    EXPECT_TRUE(menu.checked);
    EXPECT_TRUE(menu.enabled);
    EXPECT_EQ(palette.GetTools()[4].button, nullptr);

    sim::Grouping::SetSuspendedGroups(false);
    // The layout has not placed the new cell yet; the user clicks it where it stands.
    ASSERT_EQ(sim::Panels::Click(PlivetPalette::paletteGuid, menu.id), Action::Delivered);
    EXPECT_TRUE(View().items.at(12).checked);
    EXPECT_TRUE(sim::Grouping::SuspendedGroups());

    sim::Grouping::SetSuspendedGroups(false);
    ASSERT_EQ(sim::Panels::ChoosePushMenuItem(PlivetPalette::paletteGuid, menu.id, 2), Action::Delivered);
    EXPECT_EQ(View().items.at(12).selectedMenuItem, 2);
    EXPECT_TRUE(sim::Grouping::SuspendedGroups());
}

// The close box hides the palette but keeps both the instance and its panel.
TEST_F(PaletteTest, TheCloseBoxOnlyHidesThePalette)
{
    ShownPalette();
    ASSERT_EQ(sim::Panels::PressCloseBox(PlivetPalette::paletteGuid), Action::Delivered);
    ASSERT_NE(PlivetPalette::GetInstance(), nullptr);
    EXPECT_FALSE(PlivetPalette::GetInstance()->IsVisible());
    EXPECT_EQ(sim::Panels::Live().size(), 1u);
}

// With nothing selected, tools 0 to 2 are listed as off, and a wall leaves 1 and 2. After
// EnableItems turns every item on, SyncDisabledTools disables the listed tools again, leaving
// tools 0 and 3 on.
TEST_F(PaletteTest, TheToolsThatAreOffAreListedAndDisabledAgain)
{
    const API_Guid wall = sim::Build::Wall({0, 0}, {4, 0}, 0.3);
    PlivetPalette& palette = ShownPalette();
    EXPECT_THAT(palette.GetDisabledToolIndexes(), ElementsAre(0, 1, 2));
    sim::Selection::SelectElements({wall});
    palette.CheckSelectedElements();
    EXPECT_THAT(palette.GetDisabledToolIndexes(), ElementsAre(1, 2));
    palette.EnableItems();
    palette.SyncDisabledTools();
    EXPECT_THAT(ToolStates(), ElementsAre(true, false, false, true));
}

}  // namespace
