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

#include <string>
#include <vector>

namespace {

using sim::Panels::Action;
using ::testing::ElementsAre;

// Calls the add-on's palette callback directly, always with this palette's reference id.
GSErrCode Send(API_PaletteMessageID message, long long param = 0)
{
    // The param carries a pointer only for the visibility query; the other messages get 0 unless a
    // caller passes one.
    return PaletteAPIControlCallBack(PlivetPalette::paletteRefId, message, param);
}

// Returns nullopt when the callback fails; otherwise the answer written through the pointer.
std::optional<bool> AskVisible()
{
    // Starts true, so a false result can only come from the callback writing it.
    bool visible = true;
    if (Send(APIPalMsg_IsPaletteVisible, reinterpret_cast<long long>(&visible)) != NoError)
        return std::nullopt;
    return visible;
}

// The reference id is derived from the guid; from host version 24 on its value is pinned.
TEST_F(PaletteTest, TheReferenceIdComesFromTheGuid)
{
    EXPECT_EQ(PlivetPalette::paletteGuid, PaletteIdentity::Guid());
    EXPECT_EQ(PlivetPalette::paletteRefId, PaletteIdentity::RefId());
#if PLIVET_HOST_VERSION >= 24
    EXPECT_EQ(UInt32(PlivetPalette::paletteRefId), 0x8D41C164u);
#endif
}

// Without a palette the query answers false. Open creates and shows one, Close deletes it together
// with its panel, and a second Close with nothing left still returns NoError.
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

// Size, selection and tool state are changed before the close. After reopening, a second panel has
// been created, the width is back to the 120 start, and only tool 3 is on, because the selection
// is now empty.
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

// Two Begins and a single End show the palette again, so Begins are not counted; the extra End
// leaves it shown, and no new panel is made across the four messages.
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

// Every message other than Open, including the unknown 99, returns NoError and creates nothing
// when there is no palette.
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

// Tool 2 must stay disabled after the period ends, even though EnableItems turned every item on in
// the middle of it.
TEST_F(PaletteTest, ToolTwoStaysOffThroughEveryDisablingPeriod)
{
    PlivetPalette& palette = ShownPalette();
    Send(APIPalMsg_DisableItems_Begin);
    // Something else woke every item meanwhile.
    palette.EnableItems();
    Send(APIPalMsg_DisableItems_End);
    EXPECT_FALSE(Button(View(), 2).enabled);
}

// A zero param, with no answer field, still returns NoError, and the palette keeps answering
// afterwards.
TEST_F(PaletteTest, VisibilityQueryNeedsItsAnswerField)
{
    ShownPalette();
    EXPECT_EQ(Send(APIPalMsg_IsPaletteVisible, 0), NoError);
    EXPECT_EQ(AskVisible(), std::optional<bool>(true));
}

// Messages 1 to 7 for another reference id change nothing: the answer field stays true and the
// palette stays shown.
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

// The queued action runs while tool 3's folder dialog is open. After the Close the panel still
// exists, but the instance is already gone and the host is told the palette is hidden; the panel
// goes only once the click returns.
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

// A Close followed by an Open inside the command keeps the same panel: only one was ever created,
// and it is shown after the command.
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

// After FreeData the host lists no palettes, but the instance stays alive and shown; TearDown
// deletes it.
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

// Initialize clears the user's folder choice and registers exactly one palette with the host.
TEST_F(PaletteTest, InitializeForgetsAFolderTheUserChose)
{
    SetByUser(true);
    Initialize();
    EXPECT_FALSE(GetSetByUser());
    EXPECT_EQ(sim::AddOn::Palettes().size(), 1u);
}

}  // namespace
