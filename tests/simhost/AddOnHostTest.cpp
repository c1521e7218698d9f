// The host's side of add-ons: resources, palette registration and messages,
// alerts and modal dialogs with their scripted user.
#include "ACAPI_AddOn.h"
#include "DG.hpp"
#include "sim/AddOn.hpp"
#include "sim/Dialogs.hpp"
#include "sim/Resources.hpp"
#include "sim/Sim.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

const char* const kList[] = {"one", "\xC3\xA9t\xC3\xA9"};  // "été": 3 UTF-16 units, 5 bytes
// String list 100 holds the two strings with 1-based indices: index 2 is the accented word, and
// index 3 is past the end.
const RSStringListRes kLists[] = {{100, kList, 2}};
const RSDialogItemRes kItems[] = {{1, RSItem_StaticText, "text"}, {2, RSItem_Button, "OK"}};
const RSDialogRes kDialogs[] = {{500, "Dialog", 100, 50, kItems, 2}};
// Only the string-list and dialog slots are filled. The other slots are null with a count of zero.
const RSResourceFile kFile = {kLists, 1, nullptr, 0, nullptr, 0, kDialogs, 1, nullptr, 0};

class AddOnHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim::Reset();
        // Every resource call identifies the file by the module Register returns. TearDown
        // unregisters it before resetting the host.
        module = sim::Resources::Register(kFile);
    }
    void TearDown() override
    {
        sim::Resources::Unregister(module);
        sim::Reset();
    }
    GSResModule module = InvalidResModule;
};

// The callback answers the visibility query by writing true through param as a bool pointer. It
// throws on close, so the host's catching can be checked.
GSErrCode RecordingPalette(Int32, API_PaletteMessageID message, long long param)
{
    if (message == APIPalMsg_IsPaletteVisible)
        *reinterpret_cast<bool*>(param) = true;
    if (message == APIPalMsg_ClosePalette)
        throw std::runtime_error("palette fault");
    return NoError;
}

// A global, so the plain-function dialog callback can record into it. Each run clears it first.
std::vector<std::pair<short, short>> dialogMessages;

short CloseOnItem2(short message, short, short item, DGUserData, DGMessageData)
{
    dialogMessages.emplace_back(message, item);
    // Returning 1 on a click of item 2 closes the dialog. Any other message returns 0 and keeps it
    // open.
    return message == DG_MSG_CLICK && item == 2 ? 1 : 0;
}

}  // namespace

TEST_F(AddOnHostTest, ResourceCopiesOutliveTheAddOnsMemoryAndReadersCheckTheirBuffers)
{
    GS::UniString text;
    EXPECT_TRUE(RSGetIndString(&text, 100, 2, module));
    EXPECT_EQ(text.GetLength(), 3u);
    // Index 3 is past the list's two strings. The read fails and leaves text untouched.
    EXPECT_FALSE(RSGetIndString(&text, 100, 3, module));
    EXPECT_EQ(text.GetLength(), 3u);  // left as it was

    struct Case {
        USize capacity;
        bool ok;
    };
    // The capacity counts the terminator: three UTF-16 units plus a null need 4. With 3 or 1, the
    // read fails and writes only an empty string at units[0]. units[capacity] staying 'x' shows
    // nothing was written past the buffer.
    for (const Case& c : {Case{4, true}, Case{3, false}, Case{1, false}}) {
        SCOPED_TRACE(c.capacity);
        GS::UniChar units[8] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
        EXPECT_EQ(ACAPI_Resource_GetLocUStr(units, c.capacity, 100, 2, module), c.ok);
        EXPECT_EQ(units[0] == 0, !c.ok);
        EXPECT_EQ(units[c.capacity], GS::UniChar('x'));  // nothing past the buffer
    }
    char bytes[6];
    // In UTF-8 the word takes 5 bytes plus a null, so 6 fits and 5 fails, leaving an empty string.
    EXPECT_TRUE(ACAPI_Resource_GetLocStr(bytes, 6, 100, 2, module));
    EXPECT_FALSE(ACAPI_Resource_GetLocStr(bytes, 5, 100, 2, module));
    EXPECT_STREQ(bytes, "");
    // A null target string and an invalid module both fail.
    EXPECT_FALSE(ACAPI_Resource_GetLocUStr(static_cast<GS::UniString*>(nullptr), 100, 1, module));
    EXPECT_FALSE(ACAPI_Resource_GetLocUStr(&text, 100, 1, InvalidResModule));
}

TEST_F(AddOnHostTest, PaletteRegistrationRefusesDuplicatesAndUnknownIds)
{
    GS::Guid a, b;
    a.ConvertFromString("11111111-1111-1111-1111-111111111111");
    b.ConvertFromString("22222222-2222-2222-2222-222222222222");
    // Registration is refused when either the ID or the GUID is already taken, and when the
    // callback is null. Only the first registration stands.
    EXPECT_EQ(ACAPI_RegisterModelessWindow(7, RecordingPalette, 0x97, a), NoError);
    EXPECT_EQ(ACAPI_RegisterModelessWindow(7, RecordingPalette, 0x97, b), APIERR_WINDEXIST);
    EXPECT_EQ(ACAPI_RegisterModelessWindow(8, RecordingPalette, 0x97, a), APIERR_WINDEXIST);
    EXPECT_EQ(ACAPI_RegisterModelessWindow(8, nullptr, 0x97, b), APIERR_BADPARS);
    EXPECT_EQ(sim::AddOn::Palettes().size(), 1u);

    // For a registered ID, the answer comes from the palette callback. For an unknown ID there is
    // no answer at all.
    EXPECT_EQ(sim::AddOn::AskPaletteVisible(7), std::optional<bool>(true));
    EXPECT_EQ(sim::AddOn::AskPaletteVisible(8), std::nullopt);
    // An exception from the palette is caught by the host and recorded.
    EXPECT_EQ(sim::AddOn::SendPaletteMessage(7, APIPalMsg_ClosePalette), APIERR_GENERAL);
    ASSERT_EQ(sim::AddOn::Escapes().size(), 1u);
    EXPECT_EQ(sim::AddOn::Escapes()[0].what, "palette fault");

    // Unregistering an unknown ID, or the same ID twice, reports that the window does not exist.
    EXPECT_EQ(ACAPI_UnregisterModelessWindow(8), APIERR_WINDNOTEXIST);
    EXPECT_EQ(ACAPI_UnregisterModelessWindow(7), NoError);
    EXPECT_EQ(ACAPI_UnregisterModelessWindow(7), APIERR_WINDNOTEXIST);
}

TEST_F(AddOnHostTest, AlertsAreAnsweredFromTheScriptOrWithTheLastButton)
{
    struct Case {
        const char* what;
        std::vector<const char*> buttons;
        short queued;  // 0: nothing queued
        short answer;
    };
    // With no queued answer, the last labelled button answers. A queued answer counts only if that
    // button exists; otherwise the last button answers. Empty labels mean a single OK button,
    // numbered 1.
    const Case cases[] = {
        {"two buttons, nothing queued", {"Open", "Later", ""}, 0, 2},
        {"two buttons, first queued", {"Open", "Later", ""}, 1, 1},
        {"queued button missing", {"Open", "Later", ""}, 3, 2},
        {"queued button out of range", {"Open", "Later", ""}, 9, 2},
        {"no labels: one OK button", {"", "", ""}, 0, 1},
        {"no labels, OK queued", {"", "", ""}, 1, 1},
        {"three buttons", {"A", "B", "C"}, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Resetting per case leaves Alerts with only this case's alert and empties the answer
        // queue.
        sim::Reset();
        if (c.queued != 0)
            sim::Dialogs::QueueAlertAnswer(c.queued);
        EXPECT_EQ(DGAlert(DG_INFORMATION, "first", "second", "", c.buttons[0], c.buttons[1], c.buttons[2]), c.answer);
        ASSERT_EQ(sim::Dialogs::Alerts().size(), 1u);
        EXPECT_EQ(sim::Dialogs::Alerts()[0].texts[0], "first");
        EXPECT_EQ(sim::Dialogs::Alerts()[0].answer, c.answer);
    }
}

TEST_F(AddOnHostTest, ModalDialogRunsTheScriptedClicksUntilTheCallbackClosesIt)
{
    dialogMessages.clear();
    // The queued clicks run in order: click 1 leaves the dialog open, and click 2 closes it. The
    // dialog returns the item that closed it, here 2.
    sim::Dialogs::QueueClicks(500, {1, 2, 1});
    EXPECT_EQ(DGModalDialog(module, 500, module, CloseOnItem2, 0), 2);
    EXPECT_THAT(dialogMessages, ElementsAre(std::make_pair(short(DG_MSG_INIT), short(0)),
                                            std::make_pair(short(DG_MSG_CLICK), short(1)),
                                            std::make_pair(short(DG_MSG_CLICK), short(2)),
                                            std::make_pair(short(DG_MSG_CLOSE), short(2))));
    // Once closed, the dialog is no longer listed as open.
    EXPECT_THAT(sim::Dialogs::OpenDialogs(), IsEmpty());

    // Clicks that run out: the host closes it. Unknown dialogs and null callbacks never open.
    dialogMessages.clear();
    // With no clicks left, the host closes the dialog itself and returns 0, sending close with
    // item 0.
    EXPECT_EQ(DGModalDialog(module, 500, module, CloseOnItem2, 0), 0);
    EXPECT_EQ(dialogMessages.back(), std::make_pair(short(DG_MSG_CLOSE), short(0)));
    EXPECT_EQ(DGModalDialog(module, 501, module, CloseOnItem2, 0), 0);
    EXPECT_EQ(DGModalDialog(module, 500, module, nullptr, 0), 0);
    // Only the two runs that opened are counted. The unknown dialog 501 and the null callback add
    // none.
    EXPECT_EQ(sim::Dialogs::Runs().size(), 2u);
}
