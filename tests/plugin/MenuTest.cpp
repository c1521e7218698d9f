// The add-on's menu through the real add-on file: every item runs as one undo
// step "Plivet API Function". Item 1 (library and palette) has tests of its own.
#include "PluginFixture.h"

#include "sim/Dialogs.hpp"
#include "sim/Interface.hpp"
#include "sim/Journal.hpp"
#include "sim/Platform.hpp"
#include "sim/Report.hpp"
#include "sim/Undo.hpp"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

constexpr short kMenu = 32700;
const char* const kVersionLine = "Version: 3.9.1.1 Date: 2025-12-09";

class MenuTest : public PluginTest {
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        StartUp();
        ASSERT_EQ(addOn->InitializeResult(), NoError);
    }
};

}  // namespace

TEST_F(MenuTest, EveryItemIsOneUndoStepAndOnlyItsOwnEffect)
{
    struct Case {
        Int32 item;
        bool opensGuide;
        bool showsAbout;
        // The host delivers only the menu's 4 items; any other index reaches
        // the handler here directly, as a host that passed it on would.
        bool hostDelivers;
    };
    const Case cases[] = {
        {2, false, false, true},   // the separator
        {3, true, false, true},    // the user guide
        {4, false, true, true},    // the about box
        {5, false, false, false},  // unknown items
        {0, false, false, false},
        {-1, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("item " + std::to_string(c.item));
        const std::size_t stepsBefore = sim::Undo::StepCount();
        const std::size_t urlsBefore = sim::Platform::OpenedUrls().size();
        const std::size_t runsBefore = sim::Dialogs::Runs().size();
        const std::size_t resetsBefore = sim::Dialogs::DialogRectangleResets();
        if (c.showsAbout)
            sim::Dialogs::QueueClicks(32501, {3});

        if (c.hostDelivers) {
            EXPECT_EQ(sim::Interface::ChooseMenuItem(kMenu, c.item), NoError);
        } else {
            EXPECT_EQ(sim::Interface::ChooseMenuItem(kMenu, c.item), APIERR_BADID);
            EXPECT_EQ(sim::Undo::StepCount(), stepsBefore) << "the host refused it: the handler did not run";
            EXPECT_EQ(sim::Dialogs::DialogRectangleResets(), resetsBefore);
            API_MenuParams params{};
            params.menuItemRef.menuResID = kMenu;
            params.menuItemRef.itemIndex = c.item;
            APIMenuCommandProc* handler = sim::Interface::Menus().at(0).handler;
            ASSERT_NE(handler, nullptr);
            GSErrCode result = APIERR_GENERAL;
            sim::AddOn::CallIntoAddOn("menu handler", [&] { result = handler(&params); });
            EXPECT_EQ(result, NoError);
        }

        ASSERT_EQ(sim::Undo::StepCount(), stepsBefore + 1);
        EXPECT_EQ(sim::Undo::StepTitles().back(), "Plivet API Function");
        EXPECT_EQ(sim::Dialogs::DialogRectangleResets(), resetsBefore + 1);
        EXPECT_EQ(sim::Platform::OpenedUrls().size(), urlsBefore + (c.opensGuide ? 1 : 0));
        EXPECT_EQ(sim::Dialogs::Runs().size(), runsBefore + (c.showsAbout ? 1 : 0));
        EXPECT_THAT(sim::Report::Lines(), IsEmpty());
        EXPECT_THAT(sim::AddOn::Escapes(), IsEmpty());
    }
}

TEST_F(MenuTest, UserGuideOpensTheGuidePageInTheBrowser)
{
    ASSERT_EQ(sim::Interface::ChooseMenuItem(kMenu, 3), NoError);
    EXPECT_THAT(sim::Platform::OpenedUrls(), ElementsAre("https://www.zarvo.example/plivet_userguide"));
}

TEST_F(MenuTest, AboutBoxShowsTheVersionAndClosesOnlyWithItsButton)
{
    sim::Dialogs::QueueClicks(32501, {2, 1, 3, 2});
    ASSERT_EQ(sim::Interface::ChooseMenuItem(kMenu, 4), NoError);
    ASSERT_EQ(sim::Dialogs::Runs().size(), 1u);
    const auto& run = sim::Dialogs::Runs()[0];
    EXPECT_EQ(run.dialogId, 32501);
    EXPECT_THAT(run.clicksSent, ElementsAre(2, 1, 3));  // item 3 closed it; the last click never came
    EXPECT_EQ(run.result, 3);
    EXPECT_EQ(run.itemTexts.at(2), kVersionLine);
}

TEST_F(MenuTest, AboutBoxLeftOpenIsClosedByTheHost)
{
    sim::Dialogs::QueueClicks(32501, {2});
    ASSERT_EQ(sim::Interface::ChooseMenuItem(kMenu, 4), NoError);
    ASSERT_EQ(sim::Dialogs::Runs().size(), 1u);
    EXPECT_EQ(sim::Dialogs::Runs()[0].result, 0);
    EXPECT_THAT(sim::Undo::StepTitles(), ElementsAre("Plivet API Function"));
}

TEST_F(MenuTest, ACommandTheHostRefusesRunsNothing)
{
    sim::Faults::Fail("ACAPI_CallUndoableCommand", APIERR_REFUSEDCMD);
    EXPECT_EQ(sim::Interface::ChooseMenuItem(kMenu, 4), APIERR_REFUSEDCMD);
    EXPECT_THAT(sim::Dialogs::Runs(), IsEmpty());
    EXPECT_THAT(sim::Undo::StepTitles(), IsEmpty());
}

TEST_F(MenuTest, AnExceptionInTheCommandIsReportedAndDecidesWhetherTheStepStays)
{
    struct Case {
        const char* function;  // the host framework call that throws
        const char* message;
        bool dialogRan;
        // Thrown out of the command body: the step is rolled back and the host
        // hears an error. Caught by the dialog's own callback: the command ends
        // normally and keeps its step.
        GSErrCode result;
    };
    const Case cases[] = {
        {"DGModalDialog", "cannot open the dialog: 50% of its resources are damaged", false, APIERR_GENERAL},
        {"DGSetItemText", "out of memory while setting a text", true, NoError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        // Start-up registrations stay; only what the last case left is cleared.
        sim::Report::Clear();
        const std::size_t runsBefore = sim::Dialogs::Runs().size();
        const std::size_t stepsBefore = sim::Undo::StepCount();
        sim::FrameworkFaults::ThrowOnNextCall(c.function, c.message);
        sim::Dialogs::QueueClicks(32501, {3});

        EXPECT_EQ(sim::Interface::ChooseMenuItem(kMenu, 4), c.result);

        ASSERT_EQ(sim::Report::Lines().size(), 1u);
        EXPECT_EQ(sim::Report::Lines()[0].text, c.message);
        EXPECT_TRUE(sim::Report::Lines()[0].alert);
        EXPECT_EQ(sim::Undo::StepCount(), stepsBefore + (c.result == NoError ? 1 : 0));
        if (c.result == NoError) {
            EXPECT_EQ(sim::Undo::StepTitles().back(), "Plivet API Function");
        }
        ASSERT_EQ(sim::Dialogs::Runs().size(), runsBefore + (c.dialogRan ? 1u : 0u));
        if (c.dialogRan) {
            // The callback went on after the failed text: the button still closes it.
            EXPECT_EQ(sim::Dialogs::Runs().back().result, 3);
            EXPECT_EQ(sim::Dialogs::Runs().back().itemTexts.at(2), "");
        }
        EXPECT_THAT(sim::AddOn::Escapes(), IsEmpty());
    }
}
