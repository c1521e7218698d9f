// The host's palette messages 1 to 7 through PaletteAPIControlCallBack, and the
// palette's life across them.
#include "PaletteFixture.h"

#include "ACAPI_AddOn.h"
#include "Plivet/HostEventHandlers.h"
#include "Plivet/MenuCommands.h"
#include "Plivet/PaletteIdentity.h"
#include "sim/AddOn.hpp"
#include "sim/Builder.hpp"
#include "sim/Dialogs.hpp"
#include "sim/Selection.hpp"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using sim::Panels::Action;
using ::testing::ElementsAre;

GSErrCode Send(API_PaletteMessageID message, long long param = 0)
{
    return PaletteAPIControlCallBack(PlivetPalette::paletteRefId, message, param);
}

std::optional<bool> AskVisible()
{
    bool visible = true;
    if (Send(APIPalMsg_IsPaletteVisible, reinterpret_cast<long long>(&visible)) != NoError)
        return std::nullopt;
    return visible;
}

// Whether each tool's button is enabled, tool 0 first: "1" enabled, "0" not.
std::string ToolStateText()
{
    std::string text;
    for (bool enabled : ToolStates())
        text += enabled ? '1' : '0';
    return text;
}

// Enabled state of every item: per tool its button and both labels.
std::vector<bool> ItemStates()
{
    std::vector<bool> states;
    for (const auto& item : View().items)
        states.push_back(item.enabled);
    return states;
}

TEST_F(PaletteTest, TheReferenceIdComesFromTheGuid)
{
    EXPECT_EQ(PlivetPalette::paletteGuid, PaletteIdentity::Guid());
    EXPECT_EQ(PlivetPalette::paletteRefId, PaletteIdentity::RefId());
#if PLIVET_HOST_VERSION >= 24
    EXPECT_EQ(UInt32(PlivetPalette::paletteRefId), 0x8D41C164u);
#endif
}

TEST_F(PaletteTest, OpenCreatesAndShowsAndCloseDeletes)
{
    EXPECT_EQ(AskVisible(), std::optional<bool>(false));
    EXPECT_EQ(Send(APIPalMsg_OpenPalette), NoError);
    ASSERT_NE(PlivetPalette::GetInstance(), nullptr);
    EXPECT_TRUE(View().visible);
    EXPECT_EQ(View().lastShowRefDialId, -32768);
    EXPECT_EQ(AskVisible(), std::optional<bool>(true));

    EXPECT_EQ(Send(APIPalMsg_ClosePalette), NoError);
    EXPECT_EQ(PlivetPalette::GetInstance(), nullptr);
    EXPECT_TRUE(sim::Panels::Live().empty());
    EXPECT_EQ(AskVisible(), std::optional<bool>(false));
    EXPECT_EQ(Send(APIPalMsg_ClosePalette), NoError);  // nothing left to close
}

TEST_F(PaletteTest, AfterACloseTheNextOpenStartsFresh)
{
    const API_Guid wall = sim::Build::Wall({0, 0}, {4, 0}, 0.3);
    Send(APIPalMsg_OpenPalette);
    PlivetPalette::GetInstance()->SetClientSize(40, 40);
    sim::Selection::SelectElements({wall});
    PlivetPalette::GetInstance()->CheckSelectedElements();
    Send(APIPalMsg_ClosePalette);
    sim::Selection::SelectElements({});

    Send(APIPalMsg_OpenPalette);
    EXPECT_EQ(sim::Panels::CreatedCount(), 2u);
    EXPECT_EQ(View().clientWidth, 120);
    EXPECT_THAT(ToolStates(), ElementsAre(false, false, false, true));
}

TEST_F(PaletteTest, HidingAndShowingFollowTheHost)
{
    ShownPalette();
    Send(APIPalMsg_HidePalette_Begin);
    EXPECT_FALSE(View().visible);
    EXPECT_EQ(AskVisible(), std::optional<bool>(false));
    Send(APIPalMsg_HidePalette_Begin);
    EXPECT_FALSE(View().visible);
    Send(APIPalMsg_HidePalette_End);
    EXPECT_TRUE(View().visible);
    EXPECT_EQ(View().lastShowRefDialId, -32768);
    Send(APIPalMsg_HidePalette_End);
    EXPECT_TRUE(View().visible);
    EXPECT_EQ(sim::Panels::CreatedCount(), 1u);
}

TEST_F(PaletteTest, WithoutAPaletteOnlyOpenCreatesOne)
{
    for (API_PaletteMessageID message : {APIPalMsg_ClosePalette, APIPalMsg_HidePalette_Begin,
                                         APIPalMsg_HidePalette_End, APIPalMsg_DisableItems_Begin,
                                         APIPalMsg_DisableItems_End, API_PaletteMessageID(99)}) {
        SCOPED_TRACE(message);
        EXPECT_EQ(Send(message), NoError);
        EXPECT_EQ(PlivetPalette::GetInstance(), nullptr);
    }
    EXPECT_EQ(sim::Panels::CreatedCount(), 0u);
}

TEST_F(PaletteTest, DisablingRemembersWhichToolsWereOff)
{
    const API_Guid slab = [] {
        sim::Build::SlabSpec spec;
        spec.rings = {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}};
        return sim::Build::Slab(spec);
    }();
    sim::Selection::SelectElements({slab});
    ShownPalette();
    ASSERT_THAT(ToolStates(), ElementsAre(false, true, false, true));

    Send(APIPalMsg_DisableItems_Begin);
    EXPECT_THAT(ItemStates(), ::testing::Each(false));
    Send(APIPalMsg_DisableItems_End);
    EXPECT_THAT(ToolStates(), ElementsAre(false, true, false, true));
    const std::vector<bool> items = ItemStates();
    EXPECT_EQ(std::count(items.begin(), items.end(), true), 10) << "the labels are enabled again";
}

TEST_F(PaletteTest, TheEndOfDisablingActsOnlyAfterARealBeginning)
{
    PlivetPalette& palette = ShownPalette();
    // No beginning at all: a stale or empty list must not wake tool 2.
    Send(APIPalMsg_DisableItems_End);
    EXPECT_THAT(ToolStates(), ElementsAre(false, false, false, true));

    // A beginning while hidden disabled nothing, so its end enables nothing.
    palette.Hide();
    Send(APIPalMsg_DisableItems_Begin);
    palette.Show();
    Send(APIPalMsg_DisableItems_End);
    EXPECT_THAT(ToolStates(), ElementsAre(false, false, false, true));

    // A real beginning, then the end twice.
    Send(APIPalMsg_DisableItems_Begin);
    Send(APIPalMsg_DisableItems_End);
    palette.DisableItems();
    Send(APIPalMsg_DisableItems_End);
    EXPECT_THAT(ToolStates(), ElementsAre(false, false, false, false));
}

// The host's disabling period (messages 4 to 5) and the palette's visibility
// (2 hides, 3, 6 and the menu show) are apart: a palette shown while the period
// is open keeps every item disabled until 5; shown after a period that ended
// while it was hidden, its tools are as the selection has them. Steps: the
// messages by number, "m" the menu's show, "s" a slab selected instead of the
// wall (the host tells the palette). After each step, tools 0 to 3, "1" for
// enabled.
TEST_F(PaletteTest, TheToolsFollowTheHostsDisablingWhateverTheOrderOfHidingAndShowing)
{
    const API_Guid wall = sim::Build::Wall({0, 0}, {4, 0}, 0.3);
    const API_Guid slab = [] {
        sim::Build::SlabSpec spec;
        spec.rings = {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}};
        return sim::Build::Slab(spec);
    }();
    struct Case {
        const char* steps;
        std::vector<std::string> tools;  // after each step
    };
    const Case cases[] = {
        // Opened while visible, closed while hidden: the show ends it.
        {"4253", {"0000", "0000", "0000", "1001"}},
        {"4256", {"0000", "0000", "0000", "1001"}},
        {"425m", {"0000", "0000", "0000", "1001"}},
        {"42s53", {"0000", "0000", "0100", "0100", "0101"}},
        {"423253", {"0000", "0000", "0000", "0000", "0000", "1001"}},
        // Shown while the period is open: all stays disabled until 5.
        {"4235", {"0000", "0000", "0000", "1001"}},
        {"4265", {"0000", "0000", "0000", "1001"}},
        {"42m5", {"0000", "0000", "0000", "1001"}},
        // ... and 5 gives back the tools that were off at 4, as while visible
        // (a selection change in the period shows until 5, as while visible).
        {"42s35", {"0000", "0000", "0100", "0000", "1001"}},
        {"4s5", {"0000", "0100", "1001"}},
        // Opened while hidden: the show disables as 4 would have.
        {"2435", {"1001", "1001", "0000", "1001"}},
        {"2465", {"1001", "1001", "0000", "1001"}},
        {"24m5", {"1001", "1001", "0000", "1001"}},
        {"24s35", {"1001", "1001", "0101", "0000", "0101"}},
        // Opened and closed while hidden: nothing was disabled.
        {"2453", {"1001", "1001", "1001", "1001"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        ASSERT_EQ(std::strlen(c.steps), c.tools.size());
        PlivetPalette::DeleteInstance();
        sim::Selection::SelectElements({wall});
        ShownPalette();
        ASSERT_EQ(ToolStateText(), "1001");
        for (std::size_t i = 0; i < c.tools.size(); ++i) {
            const char step = c.steps[i];
            if (step == 'm') {
                Do_Palette();
            } else if (step == 's') {
                sim::Selection::SelectElements({slab});
                SelectionChangeHandler(nullptr);
            } else {
                Send(API_PaletteMessageID(step - '0'));
            }
            EXPECT_EQ(ToolStateText(), c.tools[i]) << "after step " << i + 1 << " (" << step << ")";
        }
        ASSERT_TRUE(View().visible);
        const std::vector<bool> items = ItemStates();
        EXPECT_EQ(std::count(items.begin(), items.end(), true), 10) << "the labels are enabled again";

        Send(APIPalMsg_DisableItems_Begin);
        EXPECT_THAT(ItemStates(), ::testing::Each(false));
        Send(APIPalMsg_DisableItems_End);
        EXPECT_EQ(ToolStateText(), c.tools.back());
    }
}

TEST_F(PaletteTest, ToolTwoStaysOffThroughEveryDisablingPeriod)
{
    PlivetPalette& palette = ShownPalette();
    Send(APIPalMsg_DisableItems_Begin);
    // Something else woke every item meanwhile.
    palette.EnableItems();
    palette.SaveDisabledToolIndexes();
    Send(APIPalMsg_DisableItems_End);
    EXPECT_FALSE(Button(View(), 2).enabled);
}

TEST_F(PaletteTest, DisablingWhileHiddenLeavesTheToolsAlone)
{
    PlivetPalette& palette = ShownPalette();
    palette.Hide();
    Send(APIPalMsg_DisableItems_Begin);
    EXPECT_THAT(ToolStates(), ElementsAre(false, false, false, true));
    EXPECT_TRUE(palette.GetDisabledToolIndexes().empty());
}

TEST_F(PaletteTest, VisibilityQueryNeedsItsAnswerField)
{
    ShownPalette();
    EXPECT_EQ(Send(APIPalMsg_IsPaletteVisible, 0), NoError);
    EXPECT_EQ(AskVisible(), std::optional<bool>(true));
}

TEST_F(PaletteTest, MessagesForAnotherPaletteAreIgnored)
{
    ShownPalette();
    for (int message = 1; message <= 7; ++message) {
        SCOPED_TRACE(message);
        bool answer = true;
        const long long param = message == APIPalMsg_IsPaletteVisible ? reinterpret_cast<long long>(&answer) : 0;
        EXPECT_EQ(PaletteAPIControlCallBack(PlivetPalette::paletteRefId + 1, API_PaletteMessageID(message), param),
                  NoError);
        EXPECT_TRUE(answer);
        EXPECT_NE(PlivetPalette::GetInstance(), nullptr);
        EXPECT_TRUE(View().visible);
    }
}

TEST_F(PaletteTest, ACloseDuringAToolCommandWaitsForIt)
{
    ShownPalette();
    bool existedDuring = false;
    sim::Dialogs::QueueFolderCancel([&existedDuring] {
        Send(APIPalMsg_ClosePalette);
        existedDuring = !sim::Panels::Live().empty();
        // The closing palette no longer answers the host.
        EXPECT_EQ(PlivetPalette::GetInstance(), nullptr);
        EXPECT_EQ(AskVisible(), std::optional<bool>(false));
    });

    ASSERT_EQ(sim::Panels::Click(PlivetPalette::paletteGuid, ButtonId(3)), Action::Delivered);

    EXPECT_TRUE(existedDuring);
    EXPECT_TRUE(sim::Panels::Live().empty());
    EXPECT_EQ(PlivetPalette::GetInstance(), nullptr);
}

TEST_F(PaletteTest, AnOpenAfterThatCloseKeepsThePalette)
{
    ShownPalette();
    sim::Dialogs::QueueFolderCancel([] {
        Send(APIPalMsg_ClosePalette);
        Send(APIPalMsg_OpenPalette);
    });
    ASSERT_EQ(sim::Panels::Click(PlivetPalette::paletteGuid, ButtonId(3)), Action::Delivered);
    ASSERT_NE(PlivetPalette::GetInstance(), nullptr);
    EXPECT_TRUE(View().visible);
    EXPECT_EQ(sim::Panels::CreatedCount(), 1u);
}

}  // namespace

namespace {

TEST_F(PaletteTest, FreeDataUnregistersThePaletteAndLeavesItInMemory)
{
    ASSERT_EQ(ACAPI_RegisterModelessWindow(PlivetPalette::paletteRefId, PaletteAPIControlCallBack, 0x97,
                                           PlivetPalette::paletteGuid),
              NoError);
    ShownPalette();
    EXPECT_EQ(FreeData(), NoError);
    EXPECT_TRUE(sim::AddOn::Palettes().empty());
    ASSERT_NE(PlivetPalette::GetInstance(), nullptr);
    EXPECT_TRUE(View().visible);
}

TEST_F(PaletteTest, InitializeForgetsAFolderTheUserChose)
{
    SetByUser(true);
    Initialize();
    EXPECT_FALSE(GetSetByUser());
    EXPECT_EQ(sim::AddOn::Palettes().size(), 1u);
}

}  // namespace
