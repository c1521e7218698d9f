// The tile command end to end, as a user drives it: menu item 1 loads the
// library and opens the palette, the user selects, presses a tile tool,
// answers the settings dialog and clicks. Each refusal shows its message and
// leaves no tile and no host memory behind.
#include "ScenarioTesting.h"

#include <gtest/gtest.h>

using namespace scenario_testing;

namespace {

// The part the command accepts, which its output names "Plivet Wall Tile", and below it a part
// refused as not the Plivet tile. The tests find each in the output by its first brace group.
const char* const kWallTile = "{D361AB1E-C84F-4DA6-9347-F81D6AF4027C}-{00000000 0000-0000-0000-000000000000}";
const char* const kSlabTile = "{9E389B03-B6B4-4BC9-BDEC-D4A38A514FE1}-{00000000 0000-0000-0000-000000000000}";

// Walls of an L corner, a slanted and a curved wall apart, a slab, a roof and a column.
const char* const kProject = R"("project": {
    "walls": [
      {"name": "south", "from": [0, 0], "to": [4, 0], "thickness": 0.25},
      {"name": "east", "from": [4, 0], "to": [4, 3], "thickness": 0.25},
      {"name": "leaning", "from": [10, 0], "to": [14, 0], "thickness": 0.25, "slantAlpha": 1.5706999},
      {"name": "curved", "from": [20, 0], "to": [24, 0], "thickness": 0.25, "arcAngle": 0.5}
    ],
    "slabs": [{"name": "floor", "rings": [[[0, 0], [4, 0], [4, 3], [0, 3]]]}],
    "roofs": [{"name": "roof"}],
    "columns": [{"name": "post", "at": [2, 2]}]
  })";

// A scenario: the project, menu item 1, then the actions.
std::string Scenario(const std::string& actions)
{
    // Menu item 1 is action 1, so the first given action is action 2. Answers such as settings and
    // click are not actions, which is why pressTool is action 3 after a single select.
    return std::string("{") + kProject + R"(, "actions": [
      {"do": "menu", "menu": 32700, "item": 1},
      )" + actions + "]}";
}

// The output of the scenario's last action (the one that starts with "action <n>,").
std::string Action(const std::string& out, int n)
{
    // The trailing comma keeps "action 1" from matching "action 12". The cut runs to the next
    // action heading, or to shut-down for the last one, and keeps the final newline.
    const std::string from = From(out, "action " + std::to_string(n) + ",");
    const std::size_t next = from.find("\naction ", 1);
    const std::size_t end = next != std::string::npos ? next : from.find("\nshut-down");
    return from.substr(0, end == std::string::npos ? std::string::npos : end + 1);
}

// These checks cover the whole run output, including shut-down. No tile, link or observer may have
// been created anywhere, and the final count of held host memory must be 0.
void ExpectNothingLeft(const HostRun& run)
{
    EXPECT_FALSE(Has(run.out, "new tile")) << run.out;
    EXPECT_FALSE(Has(run.out, "new link")) << run.out;
    EXPECT_FALSE(Has(run.out, "new observer")) << run.out;
    EXPECT_FALSE(Has(run.out, "EXCEPTION")) << run.out;
    EXPECT_TRUE(Has(run.out, "host memory still held by the add-on: 0\n")) << run.out;
}

}  // namespace

TEST(TileCommand, EachRefusalShowsItsMessageAndMakesNoTile)
{
    struct Case {
        const char* what;
        std::string actions;
        // Counted as in Scenario: 4 when one more action comes before the press, as with hostFails
        // or the undo.
        int command;            // the action that runs the tile command
        // Only the start of the alert text is matched, so later wording may vary.
        const char* message;    // the start of the report line; empty: none
        bool selectionCleared;  // the command clears the selection
    };
    // In case 19, south gets its click before leaning is refused, yet the run must end with no
    // tile. In case 14, undoing the library loading leaves the palette, so tool 1 can still be
    // pressed.
    const Case cases[] = {
        {"10: the selection cannot be read",
         R"({"do": "select", "elements": ["south"]},
            {"do": "hostFails", "function": "ACAPI_Selection_Get", "error": "APIERR_GENERAL"},
            {"do": "pressTool", "tool": 1})",
         4, "The selection cannot be read", false},
        {"13: a column in the selection",
         R"({"do": "select", "elements": ["south", "post"]},
            {"do": "pressTool", "tool": 1})",
         3, "Only walls and slabs can be covered", false},
        {"14: the tile part is not loaded",
         R"({"do": "undo", "note": "the library loading undone; the palette stays"},
            {"do": "select", "elements": ["south"]},
            {"do": "pressTool", "tool": 1})",
         4, "The Plivet tile object is not among the loaded libraries", true},
        {"16: another part chosen, then the dialog cancelled",
         std::string(R"({"do": "select", "elements": ["south"]},
            {"do": "pressTool", "tool": 1},
            {"do": "settings", "answer": "choose", "part": ")") + kSlabTile + R"("},
            {"do": "settings", "answer": "cancel"})",
         3, "The chosen object is not the Plivet tile", true},
        {"19: a wall that is not vertical",
         R"({"do": "select", "elements": ["south", "leaning"]},
            {"do": "pressTool", "tool": 1},
            {"do": "settings", "answer": "accept"},
            {"do": "click", "at": [2, 1], "note": "south is clicked; leaning is refused before its click"})",
         3, "The wall is not vertical", true},
        {"20: a curved wall",
         R"({"do": "select", "elements": ["curved"]},
            {"do": "pressTool", "tool": 1},
            {"do": "settings", "answer": "accept"})",
         3, "The wall is curved", true},
        {"a roof in the selection: no message",
         R"({"do": "select", "elements": ["south", "roof"]},
            {"do": "pressTool", "tool": 1})",
         3, "", false},
        {"the dialog cancelled: no message",
         R"({"do": "select", "elements": ["south"]},
            {"do": "pressTool", "tool": 1},
            {"do": "settings", "answer": "cancel"})",
         3, "", true},
        {"the click cancelled after the first wall's click",
         R"({"do": "select", "elements": ["south", "east"]},
            {"do": "pressTool", "tool": 1},
            {"do": "settings", "answer": "accept"},
            {"do": "click", "at": [2, 1]},
            {"do": "click", "cancel": true, "cursor": [[3, 1]]})",
         3, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HostRun run = RunInProcess(Scenario(c.actions));
        ASSERT_EQ(run.status, 0) << run.err << run.out;
        ExpectNothingLeft(run);
        const std::string command = Action(run.out, c.command);
        EXPECT_TRUE(Has(command, "tool 1 pressed")) << command;
        // With no message, no line of the command's output may contain "report" at all.
        if (*c.message != '\0')
            EXPECT_TRUE(Has(command, std::string("report with alert: \"") + c.message)) << command;
        else
            EXPECT_FALSE(Has(command, "report")) << command;
        // Some refusals come before the selection is cleared (the unreadable selection, the
        // column, the roof), and others after it.
        EXPECT_EQ(Has(command, "selection: none"), c.selectionCleared) << command;
        EXPECT_FALSE(Has(command, "unused answers")) << command;
        EXPECT_FALSE(Has(command, "host memory held")) << "the command left host memory behind\n" << command;
    }
}

TEST(TileCommand, AWrongPartIsRefusedUntilTheRightOneIsChosen)
{
    const HostRun run = RunInProcess(Scenario(std::string(R"({"do": "select", "elements": ["south"]},
        {"do": "pressTool", "tool": 1},
        {"do": "settings", "answer": "choose", "part": ")") + kSlabTile + R"("},
        {"do": "settings", "answer": "choose", "part": ")" + kWallTile + R"("},
        {"do": "click", "at": [2, 1]})"));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string command = Action(run.out, 3);
    // The two choose answers are told apart by their first brace group: the slab part first, then
    // the wall tile.
    const std::size_t wrong = command.find("settings dialog of the object tool: choose \"{9E389B03");
    const std::size_t message = command.find("report with alert: \"The chosen object is not the Plivet tile");
    const std::size_t right = command.find("settings dialog of the object tool: choose \"{D361AB1E");
    ASSERT_NE(wrong, std::string::npos) << command;
    ASSERT_NE(right, std::string::npos) << command;
    ASSERT_NE(message, std::string::npos) << command;
    EXPECT_LT(wrong, right);
    // Searching on from just past the message finds any second report, so the wrong part is
    // refused once and the right part is not.
    EXPECT_EQ(command.find("report", message + 1), std::string::npos) << "one refusal only";
    EXPECT_TRUE(Has(command, "new tile \"south.B1\" on wall \"south\", side B")) << command;
    EXPECT_TRUE(Has(command, "part \"Plivet Wall Tile\"")) << command;
    EXPECT_TRUE(Has(run.out, "host memory still held by the add-on: 0\n"));
}

TEST(TileCommand, TwoWallsAreOneUndoStepThatOneUndoRemovesEntirely)
{
    // Both walls' clicks are answers to the single tool press, so they fall within one command,
    // action 3.
    const HostRun run = RunInProcess(Scenario(R"({"do": "select", "elements": ["south", "east"]},
        {"do": "pressTool", "tool": 1},
        {"do": "settings", "answer": "accept"},
        {"do": "click", "at": [2, 1]},
        {"do": "click", "at": [3, 1.5]},
        {"do": "print"},
        {"do": "undo"},
        {"do": "print"})"));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string command = Action(run.out, 3);
    // Step 1 is the library loading of menu item 1, so the tile command adds exactly step 2.
    EXPECT_TRUE(Has(command, "undo step 2: \"Plivet API Function\"\n")) << command;
    EXPECT_FALSE(Has(command, "undo step 3")) << command;
    EXPECT_TRUE(Has(command, "new tile \"south.B1\"")) << command;
    EXPECT_TRUE(Has(command, "new tile \"east.B1\"")) << command;
    EXPECT_TRUE(Has(command, "selection: none\n")) << command;
    EXPECT_FALSE(Has(command, "host memory held")) << "the command left host memory behind\n" << command;
    EXPECT_TRUE(Has(Action(run.out, 4), "undo history: 2 steps")) << run.out;

    const std::string undo = Action(run.out, 5);
    // One undo removes all that the command made: both tiles, the link from east to south and both
    // walls' observers.
    for (const char* gone : {"undone: \"Plivet API Function\"", "removed tile \"south.B1\"", "removed tile \"east.B1\"",
                             "removed link: \"east\" -> \"south\", flag 1", "removed observer: \"south\"",
                             "removed observer: \"east\""})
        EXPECT_TRUE(Has(undo, gone)) << gone << "\n" << undo;
    const std::string after = Action(run.out, 6);
    EXPECT_FALSE(Has(after, "tile ")) << after;
    EXPECT_FALSE(Has(after, "link:")) << after;
    EXPECT_FALSE(Has(after, "observer:")) << after;
    // Only the menu item 1 step is left after the undo.
    EXPECT_TRUE(Has(after, "undo history: 1 step,")) << after;
}
