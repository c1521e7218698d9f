// The about box's callback, called as the host's dialog manager calls it.
#include "Plivet/AboutBox.h"
#include "sim/Dialogs.hpp"
#include "sim/Sim.hpp"

#include <gtest/gtest.h>

TEST(AboutBox, VersionLineIsPutTogetherFromItsParts)
{
    EXPECT_EQ(AboutVersionLine().ToUtf8(), "Version: 3.9.1.1 Date: 2025-12-09");
}

TEST(AboutBox, CallbackClosesTheDialogOnlyOnItsButton)
{
    sim::Reset();
    struct Case {
        short message;
        short item;
        short result;
    };
    // Each case pairs a dialog message and item with the expected return; only a click on item 3
    // yields 1, while init, close, the unknown message 99 and clicks on items 0 to 2 all yield 0.
    const Case cases[] = {
        {DG_MSG_INIT, 0, 0},  {DG_MSG_CLICK, 3, 1}, {DG_MSG_CLICK, 2, 0}, {DG_MSG_CLICK, 1, 0},
        {DG_MSG_CLICK, 0, 0}, {DG_MSG_CLOSE, 3, 0}, {99, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.message) + "/" + std::to_string(c.item));
        // 32501 is the about dialog's id, the same one the resource test finds with a static text
        // at item 2 and a button at item 3.
        EXPECT_EQ(AboutCallBack(c.message, 32501, c.item, 0, 0), c.result);
    }
}
