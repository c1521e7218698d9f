// What the palette shows, whatever the order of the host's messages, the menu
// and the selection. The rule, as the user sees a shown palette:
//   - while the host disables palettes (message 4 until message 5, whether
//     there was a palette, shown or not, at either), every item is disabled
//     and no tool takes a press;
//   - otherwise tool 0 is enabled exactly when the selection holds a wall,
//     tool 1 exactly when it holds a slab, tool 2 never and tool 3 always,
//     and the labels are enabled.
// Every sequence of a few events is played from a fresh start and checked
// after each event against a model of what the user did, not of the code.
#include "PaletteFixture.h"

#include "ACAPI_AddOn.h"
#include "Plivet/MenuCommands.h"
#include "sim/AddOn.hpp"
#include "sim/Builder.hpp"
#include "sim/Dialogs.hpp"
#include "sim/Selection.hpp"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

namespace {

using sim::Panels::Action;

// Events by letter: the host's palette messages '1' to '6', 'm' the menu's
// palette item, and the user selecting 'w' a wall, 's' a slab, 'b' both, 'n'
// nothing.
constexpr std::array<char, 11> kEvents = {'1', '2', '3', '4', '5', '6', 'm', 'w', 's', 'b', 'n'};

// What the user has done so far, and what a shown palette must show for it.
struct Expected {
    bool exists = false;
    bool shown = false;
    bool hostDisabling = false;
    bool wall = false;
    bool slab = false;

    void After(char event)
    {
        switch (event) {
            case '1': exists = shown = false; break;
            case '2': shown = false; break;
            case '3': shown = exists; break;
            case '4': hostDisabling = true; break;
            case '5': hostDisabling = false; break;
            case '6':
            case 'm': exists = shown = true; break;
            case 'w': wall = true, slab = false; break;
            case 's': wall = false, slab = true; break;
            case 'b': wall = slab = true; break;
            case 'n': wall = slab = false; break;
            default: break;
        }
    }

    // Tools 0 to 3, "1" for enabled.
    std::string Tools() const
    {
        if (hostDisabling)
            return "0000";
        return std::string(wall ? "1" : "0") + (slab ? "1" : "0") + "01";
    }
};

// Tools 0 to 3 of the shown palette, "1" enabled; "-" when none is shown.
std::string ShownTools()
{
    const auto view = View();
    if (!view.visible)
        return "-";
    std::string tools;
    for (int tool = 0; tool < 4; ++tool)
        tools += Button(view, tool).enabled ? '1' : '0';
    return tools;
}

class PaletteOrdersTest : public PaletteTest {
protected:
    void SetUp() override
    {
        PaletteTest::SetUp();
        // The handlers registered as at start-up: messages and selection
        // changes reach the add-on through the host.
        ASSERT_EQ(Initialize(), NoError);
        wall = sim::Build::Wall({0, 0}, {4, 0}, 0.3);
        sim::Build::SlabSpec spec;
        spec.rings = {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}};
        slab = sim::Build::Slab(spec);
    }

    // No palette, no period, nothing selected.
    void StartAfresh()
    {
        Play('1');
        Play('5');
        Play('n');
    }

    void Play(char event)
    {
        switch (event) {
            case 'm': Do_Palette(); break;
            case 'w': sim::Selection::SelectElements({wall}); break;
            case 's': sim::Selection::SelectElements({slab}); break;
            case 'b': sim::Selection::SelectElements({wall, slab}); break;
            case 'n': sim::Selection::SelectElements({}); break;
            default:
                sim::AddOn::SendPaletteMessage(PlivetPalette::paletteRefId, API_PaletteMessageID(event - '0'));
                break;
        }
    }

    // What the user sees against what the rule says; empty when they agree.
    static std::string Differences(const Expected& expected)
    {
        const auto found = sim::Panels::Find(PlivetPalette::paletteGuid);
        const std::optional<bool> visibleAnswer = sim::AddOn::AskPaletteVisible(PlivetPalette::paletteRefId);
        if (found.has_value() != expected.exists)
            return expected.exists ? "no palette" : "a palette is left";
        if (visibleAnswer != std::optional<bool>(expected.shown))
            return std::string("the host is told the palette is ") + (expected.shown ? "hidden" : "shown");
        if (!expected.exists)
            return "";
        if (found->visible != expected.shown)
            return std::string("the palette is ") + (found->visible ? "shown" : "hidden");
        if (!expected.shown)
            return "";
        std::string tools;
        std::string difference;
        for (int tool = 0; tool < 4; ++tool) {
            const bool enabled = Button(*found, tool).enabled;
            tools += enabled ? '1' : '0';
            for (const auto& label : {RightLabel(*found, tool), BottomLabel(*found, tool)})
                if (label.enabled == expected.hostDisabling)
                    difference = "a label of tool " + std::to_string(tool) + " is " +
                                 (label.enabled ? "enabled" : "disabled");
            if (!enabled && sim::Panels::Click(PlivetPalette::paletteGuid, ButtonId(tool)) != Action::ItemDisabled)
                difference = "tool " + std::to_string(tool) + " took a press while it shows disabled";
        }
        if (tools != expected.Tools())
            return "tools " + tools + ", expected " + expected.Tools();
        return difference;
    }

    // Plays the events from a fresh start; the first difference, with the
    // event after which it showed, or empty.
    std::string PlayAndCheck(const std::string& events)
    {
        StartAfresh();
        Expected expected;
        for (std::size_t i = 0; i < events.size(); ++i) {
            Play(events[i]);
            expected.After(events[i]);
            const std::string difference = Differences(expected);
            if (!difference.empty())
                return "after " + events.substr(0, i + 1) + ": " + difference;
        }
        return "";
    }

    API_Guid wall{};
    API_Guid slab{};
};

// Four events (14,641 orders, each shorter one among their beginnings) take a
// few seconds under the sanitizers; five would take a minute.
TEST_F(PaletteOrdersTest, EveryOrderOfFourEventsShowsWhatTheRuleSays)
{
    constexpr std::size_t kLength = 4;
    std::size_t failures = 0;
    std::set<std::string> shown;
    std::array<std::size_t, kLength> digits{};
    for (;;) {
        std::string events;
        for (std::size_t d : digits)
            events += kEvents[d];
        const std::string difference = PlayAndCheck(events);
        // Orders with a failing beginning fail alike: each difference once.
        if (!difference.empty() && ++failures && shown.insert(difference).second && shown.size() <= 10)
            ADD_FAILURE() << difference;
        std::size_t i = 0;
        while (i < kLength && ++digits[i] == kEvents.size())
            digits[i++] = 0;
        if (i == kLength)
            break;
    }
    EXPECT_EQ(failures, 0u) << "orders that break the rule (the first ten above)";
}

// Orders worth reading on their own: the tools after each event, "1" enabled,
// "-" where no palette is shown.
TEST_F(PaletteOrdersTest, NamedOrders)
{
    struct Case {
        const char* what;
        const char* events;
        std::vector<std::string> tools;  // after each event
    };
    const Case cases[] = {
        {"4 with tool 0 off and tool 1 on, then 5: tool 1 and tool 3 back", "sm45", {"-", "0101", "0000", "0101"}},
        {"4 and 5 while hidden change nothing the user sees", "wm2453", {"-", "1001", "-", "-", "-", "1001"}},
        {"1 then 6: a new palette with fresh tools", "wm1s6", {"-", "1001", "-", "-", "0101"}},
        {"a selection inside the period turns no tool on", "wm4s", {"-", "1001", "0000", "0000"}},
        {"after 5 the tools follow the selection, not that of 4", "wm4s5", {"-", "1001", "0000", "0000", "0101"}},
        {"hidden, selected, shown in the period", "wm42s35", {"-", "1001", "0000", "-", "-", "0000", "0101"}},
        {"the period began before there was a palette", "w4m5", {"-", "-", "0000", "1001"}},
        {"the host closes and opens the palette in the period", "wm4165", {"-", "1001", "0000", "-", "0000", "1001"}},
        {"a second 4 changes nothing; the first 5 ends it", "m445", {"0001", "0000", "0000", "0001"}},
        {"5 without 4 changes nothing", "bm5", {"-", "1101", "1101"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(std::string(c.events).size(), c.tools.size());
        StartAfresh();
        for (std::size_t i = 0; i < c.tools.size(); ++i) {
            Play(c.events[i]);
            EXPECT_EQ(ShownTools(), c.tools[i]) << "after " << std::string(c.events, i + 1);
        }
    }
}

// The host closes the palette while one of its tools runs (the texture tool's
// folder dialog is open): the palette waits for the command, and what the
// host says meanwhile still counts. After the command, tools 0 to 3.
TEST_F(PaletteOrdersTest, MessagesWhileACloseWaitsForTheCommandStillCount)
{
    struct Case {
        const char* during;  // events while the folder dialog is open
        const char* tools;   // after the command; "-" no palette
    };
    const Case cases[] = {
        {"415", "-"},
        {"4156", "1001"},
        {"4165", "1001"},
        {"416", "0000"},
        {"1s6", "0101"},
        {"41s56", "0101"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.during);
        StartAfresh();
        Play('w');
        Play('m');
        const std::string during = c.during;
        sim::Dialogs::QueueFolderCancel([this, during] {
            for (char event : during)
                Play(event);
        });
        ASSERT_EQ(sim::Panels::Click(PlivetPalette::paletteGuid, ButtonId(3)), Action::Delivered);
        EXPECT_EQ(ShownTools(), c.tools);
    }
}

}  // namespace
