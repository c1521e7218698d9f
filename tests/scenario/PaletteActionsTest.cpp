// The palette's scenario actions against the real add-on: pressing tools
// through the palette's buttons, resizing it, printing its layout, and the
// folder dialog's answers.
#include "ScenarioTesting.h"

#include <gtest/gtest.h>

#include "scenario/RapidJson.hpp"

#include <string>
#include <vector>

using namespace scenario_testing;

namespace {

// The output of action n alone.
std::string ActionOutput(const std::string& out, int n)
{
    // From returns the output from the first match onward. Cutting off the part from the next
    // action, or from "shut-down" for the last action, leaves action n alone. The trailing comma
    // keeps "action 1," from matching "action 10,". If neither mark is found, rest is empty and
    // the whole tail is kept.
    const std::string from = From(out, "action " + std::to_string(n) + ",");
    const std::string next = From(out, "action " + std::to_string(n + 1) + ",");
    const std::string rest = next.empty() ? From(out, "shut-down") : next;
    return from.substr(0, from.size() - rest.size());
}

TEST(PaletteActions, TheLayoutFollowsTheSizeTheUserDrags)
{
    // Menu 32700, item 1 shows the palette, whose layout is printed before and after a drag to 10
    // x 10.
    HostRun run = RunInProcess(R"({"actions": [
        {"do": "menu", "menu": 32700, "item": 1},
        {"do": "printPalette"},
        {"do": "resizePalette", "width": 10, "height": 10},
        {"do": "printPalette"}
    ]})");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string start = ActionOutput(run.out, 2);
    EXPECT_TRUE(Has(start, "palette \"ZarvoPlivet\", 120 x 180, shown")) << start;
    EXPECT_TRUE(Has(start, "item 1 IconButton icon 32610 at (0, 0), 30 x 30, shown, disabled")) << start;
    EXPECT_TRUE(Has(start, "item 2 LeftText \"Wall Tiles\" at (33, 8), 89 x 16, shown, enabled")) << start;
    EXPECT_TRUE(Has(start, "item 10 IconButton icon 32613 at (0, 132), 30 x 30, shown, enabled")) << start;
    EXPECT_TRUE(Has(start, "item 12 CenterText \"Texture Folder\" at (0, 178), 52 x 16, hidden, enabled")) << start;

    // The 10 x 10 drag is reported as delivered with a 40 x 40 client area. The smaller layout
    // moves item 1 down to y 5 and hides item 10, which no longer fits.
    EXPECT_TRUE(Has(ActionOutput(run.out, 3), "resize the palette to 10 x 10: delivered (the client area is 40 x 40)"))
        << run.out;
    const std::string small = ActionOutput(run.out, 4);
    EXPECT_TRUE(Has(small, "item 1 IconButton icon 32610 at (0, 5), 30 x 30, shown, disabled")) << small;
    EXPECT_TRUE(Has(small, "item 10 IconButton icon 32613 at (0, 132), 30 x 30, hidden, enabled")) << small;
}

TEST(PaletteActions, ToolsArePressedThroughTheirButtons)
{
    // Tool 4 pressed before the palette is shown finds no palette. With nothing selected, the wall
    // tool is disabled. Once "w" is selected it is delivered and leaves an undo step. Tool 3 stays
    // disabled. Tool 4 opens the folder dialog at the default texture folder, and cancelling it
    // leaves no undo step and no unused-folder line.
    HostRun run = RunInProcess(R"({"project": {"walls": [{"name": "w", "from": [0, 0], "to": [4, 0]}]},
    "actions": [
        {"do": "pressTool", "tool": 4},
        {"do": "menu", "menu": 32700, "item": 1},
        {"do": "pressTool", "tool": 1},
        {"do": "select", "elements": ["w"]},
        {"do": "pressTool", "tool": 1},
        {"do": "settings", "answer": "cancel"},
        {"do": "pressTool", "tool": 3},
        {"do": "pressTool", "tool": 4},
        {"do": "folder", "cancel": true}
    ]})");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Has(ActionOutput(run.out, 1), "tool 4 pressed: there is no palette")) << run.out;
    EXPECT_TRUE(Has(ActionOutput(run.out, 3), "tool 1 pressed: the item is disabled")) << run.out;
    const std::string wallTool = ActionOutput(run.out, 5);
    EXPECT_TRUE(Has(wallTool, "tool 1 pressed: delivered")) << wallTool;
    EXPECT_TRUE(Has(wallTool, "undo step")) << wallTool;
    EXPECT_TRUE(Has(ActionOutput(run.out, 6), "tool 3 pressed: the item is disabled")) << run.out;
    const std::string textureTool = ActionOutput(run.out, 7);
    EXPECT_TRUE(Has(textureTool, "tool 4 pressed: delivered")) << textureTool;
    EXPECT_TRUE(Has(textureTool, "folder dialog from \"<add-on folder>/zarvo_Plivet/textures\": cancelled"))
        << textureTool;
    EXPECT_FALSE(Has(textureTool, "unused")) << textureTool;
    EXPECT_FALSE(Has(textureTool, "undo step")) << textureTool;
}

TEST(PaletteActions, ARefusedToolPressTellsTheSelection)
{
    // before is pasted between the menu action and the press, so it may hold several actions
    // separated by commas.
    struct Case {
        const char* what;
        const char* before;  // actions between showing the palette and the press
        int tool;
        const char* said;
    };
    // A refused press lists the selection by kind and count. In the expected lines, wall comes
    // before slabs and column before roof. A selection the palette failed to read, or a disabling
    // message, still names what is selected.
    const Case cases[] = {
        {"empty selection", R"({"do": "select", "elements": []})", 1,
         "tool 1 pressed: the item is disabled; selection: empty"},
        {"a column", R"({"do": "select", "elements": ["c"]})", 1,
         "tool 1 pressed: the item is disabled; selection: 1 column"},
        {"a roof and a column", R"({"do": "select", "elements": ["r", "c"]})", 2,
         "tool 2 pressed: the item is disabled; selection: 1 column, 1 roof"},
        {"a slab for the wall tool", R"({"do": "select", "elements": ["s"]})", 1,
         "tool 1 pressed: the item is disabled; selection: 1 slab"},
        {"a wall for the slab tool", R"({"do": "select", "elements": ["w"]})", 2,
         "tool 2 pressed: the item is disabled; selection: 1 wall"},
        {"the third tool", R"({"do": "select", "elements": ["s", "w", "s2"]})", 3,
         "tool 3 pressed: the item is disabled; selection: 1 wall, 2 slabs"},
        {"a selection the palette could not read",
         R"({"do": "hostFails", "function": "ACAPI_Selection_Get", "error": "APIERR_GENERAL"},
            {"do": "select", "elements": ["w"]})",
         1, "tool 1 pressed: the item is disabled; selection: 1 wall"},
        {"the host disabling the palette",
         R"({"do": "select", "elements": ["w"]}, {"do": "palette", "message": 4})", 1,
         "tool 1 pressed: the item is disabled; selection: 1 wall"},
        {"the texture tool while the host disables the palette",
         R"({"do": "select", "elements": ["w"]}, {"do": "palette", "message": 4})", 4,
         "tool 4 pressed: the item is disabled; selection: 1 wall"},
        {"a roof beside the wall", R"({"do": "select", "elements": ["w", "r"]})", 1,
         "tool 1 pressed: delivered; nothing shown; selection: 1 wall, 1 roof"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case builds the same project: wall w, slabs s and s2, roof r and column c at (9,
        // 9). It shows the palette, runs before, then presses the case's tool.
        const HostRun run = RunInProcess(std::string(R"({"project": {
            "walls": [{"name": "w", "from": [0, 0], "to": [4, 0]}],
            "slabs": [{"name": "s", "rings": [[[0, 0], [4, 0], [4, 4]]]},
                      {"name": "s2", "rings": [[[0, 0], [4, 4], [0, 4]]]}],
            "roofs": [{"name": "r"}], "columns": [{"name": "c", "at": [9, 9]}]},
        "actions": [{"do": "menu", "menu": 32700, "item": 1}, )") + c.before +
                                         R"(, {"do": "pressTool", "tool": )" + std::to_string(c.tool) + "}]}");
        ASSERT_EQ(run.status, 0) << run.err;
        // The trailing newline makes the said line end there, so no further text such as ";
        // nothing shown" may follow it.
        EXPECT_TRUE(Has(run.out, std::string(c.said) + "\n")) << run.out;
    }
    // The selection in JSON: each kind with its count.
    const HostRun json = RunInProcess(R"({"project": {"walls": [{"name": "w", "from": [0, 0], "to": [4, 0]}],
        "roofs": [{"name": "r"}]},
        "actions": [{"do": "menu", "menu": 32700, "item": 1},
        {"do": "pressTool", "tool": 1},
        {"do": "select", "elements": ["r", "w"]},
        {"do": "pressTool", "tool": 1}]})",
                                      true);
    ASSERT_EQ(json.status, 0) << json.err;
    rapidjson::Document doc;
    doc.Parse(json.out.c_str());
    ASSERT_FALSE(doc.HasParseError()) << json.out;
    const auto& refused = doc["actions"][1]["events"][0];
    EXPECT_STREQ(refused["result"].GetString(), "the item is disabled");
    ASSERT_TRUE(refused["selection"].IsObject());
    EXPECT_EQ(refused["selection"].MemberCount(), 0u);
    EXPECT_FALSE(refused.HasMember("nothingShown"));
    const auto& silent = doc["actions"][3]["events"][0];
    EXPECT_STREQ(silent["result"].GetString(), "delivered");
    EXPECT_TRUE(silent["nothingShown"].GetBool());
    ASSERT_TRUE(silent["selection"].IsObject());
    EXPECT_EQ(silent["selection"]["wall"].GetDouble(), 1);
    EXPECT_EQ(silent["selection"]["roof"].GetDouble(), 1);
}

// The host's disabling period, the palette's life and the selection played
// through the runner with the real menu: after every step, the tools as the
// user sees them (tools 1 to 4, "1" enabled; "-" when no palette is shown).
// Steps: a message by its number, "m" the menu's palette item, "w" the wall
// selected, "s" the slab.
TEST(PaletteActions, TheToolsFollowTheHostsPeriodAndTheSelectionInEveryOrder)
{
    struct Case {
        const char* steps;
        std::vector<std::string> tools;  // after each step
    };
    // For example, in "wm4s", selecting w shows no palette ("-"). The menu shows it with tools 1
    // and 4 enabled ("1001"). Message 4 disables all four ("0000"). Selecting s inside that period
    // changes nothing. In "wm4s5", message 5 then enables the slab tool ("0101").
    const Case cases[] = {
        {"wm4s", {"-", "1001", "0000", "0000"}},
        {"wm4s5", {"-", "1001", "0000", "0000", "0101"}},
        {"wm42s35", {"-", "1001", "0000", "-", "-", "0000", "0101"}},
        {"w4m5", {"-", "-", "0000", "1001"}},
        {"wm4165", {"-", "1001", "0000", "-", "0000", "1001"}},
        {"wm445", {"-", "1001", "0000", "0000", "1001"}},
        {"wm2435", {"-", "1001", "-", "-", "0000", "1001"}},
        {"wm4253", {"-", "1001", "0000", "-", "-", "1001"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        const std::string steps = c.steps;
        ASSERT_EQ(steps.size(), c.tools.size());
        std::string actions;
        // Each step is followed by a printPalette, so step i's print is JSON action 2i + 1,
        // counting from 0.
        for (char step : steps) {
            if (step == 'm')
                actions += R"({"do": "menu", "menu": 32700, "item": 1}, )";
            else if (step == 'w' || step == 's')
                actions += std::string(R"({"do": "select", "elements": [")") + step + R"("]}, )";
            else
                actions += std::string(R"({"do": "palette", "message": )") + step + "}, ";
            actions += R"({"do": "printPalette"}, )";
        }
        // A closing message 7 ends the run; it comes after the last print, so it is not checked.
        actions += R"({"do": "palette", "message": 7})";
        const HostRun run = RunInProcess(R"({"project": {"walls": [{"name": "w", "from": [0, 0], "to": [4, 0]}],
            "slabs": [{"name": "s", "rings": [[[0, 0], [4, 0], [4, 4]]]}]},
            "actions": [)" + actions + "]}",
                                         true);
        ASSERT_EQ(run.status, 0) << run.err;
        rapidjson::Document doc;
        doc.Parse(run.out.c_str());
        ASSERT_FALSE(doc.HasParseError()) << run.out;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const auto& printed = doc["actions"][rapidjson::SizeType(2 * i + 1)]["events"][0];
            std::string tools = "-";
            // A print that is not a visible palette layout counts as no palette shown.
            if (std::string(printed["event"].GetString()) == "palette layout" && printed["visible"].GetBool()) {
                tools.clear();
                // Only icon buttons count, in the order the layout lists them, so each character
                // is one tool's enabled state.
                for (const auto& item : printed["items"].GetArray())
                    if (std::string(item["kind"].GetString()) == "IconButton")
                        tools += item["enabled"].GetBool() ? '1' : '0';
            }
            EXPECT_EQ(tools, c.tools[i]) << "after " << steps.substr(0, i + 1);
        }
    }
}

// Presses inside the period and after it: the host refuses a disabled tool,
// and a tool enabled after the period is the one the selection asks for.
TEST(PaletteActions, PressesFollowThePeriodAndTheSelection)
{
    // The slab is selected inside the period, so tool 2 is refused. After message 5, tool 1 is
    // refused because a slab is selected, and tool 2 is delivered and opens the object tool's
    // settings dialog.
    const HostRun run = RunInProcess(R"({"project": {"walls": [{"name": "w", "from": [0, 0], "to": [4, 0]}],
        "slabs": [{"name": "s", "rings": [[[0, 0], [4, 0], [4, 4]]]}]},
        "actions": [{"do": "select", "elements": ["w"]}, {"do": "menu", "menu": 32700, "item": 1},
        {"do": "palette", "message": 4}, {"do": "select", "elements": ["s"]},
        {"do": "pressTool", "tool": 2},
        {"do": "palette", "message": 5},
        {"do": "pressTool", "tool": 1},
        {"do": "pressTool", "tool": 2}]})");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Has(ActionOutput(run.out, 5), "tool 2 pressed: the item is disabled; selection: 1 slab\n")) << run.out;
    EXPECT_TRUE(Has(ActionOutput(run.out, 7), "tool 1 pressed: the item is disabled; selection: 1 slab\n")) << run.out;
    const std::string slabTool = ActionOutput(run.out, 8);
    EXPECT_TRUE(Has(slabTool, "tool 2 pressed: delivered")) << slabTool;
    EXPECT_TRUE(Has(slabTool, "settings dialog of the object tool")) << slabTool;
}

TEST(PaletteActions, AFolderBesideTheAddOnIsChosenForTheTextures)
{
    // The first folder answer chooses this temporary folder by absolute path. The second chooses
    // the default texture folder by a path beside the add-on.
    const std::string dir = TempDir();
    HostRun run = RunInProcess(R"({"actions": [
        {"do": "menu", "menu": 32700, "item": 1},
        {"do": "pressTool", "tool": 4},
        {"do": "folder", "path": ")" + dir + R"("},
        {"do": "menu", "menu": 32700, "item": 1},
        {"do": "pressTool", "tool": 4},
        {"do": "folder", "beside": "zarvo_Plivet/textures"},
        {"do": "menu", "menu": 32700, "item": 1},
        {"do": "printLibraries"}
    ]})");
    // The folder is removed before any check, so an ASSERT that returns early cannot leave it
    // behind.
    RemoveTree(dir);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string chosen = ActionOutput(run.out, 2);
    EXPECT_TRUE(Has(chosen, "folder dialog from \"<add-on folder>/zarvo_Plivet/textures\": chose \"" + dir + "\""))
        << chosen;
    EXPECT_TRUE(Has(chosen, "library added: \"" + dir + "\"")) << chosen;
    // The user's folder: no line about the default one at the next show.
    EXPECT_FALSE(Has(ActionOutput(run.out, 3), "report")) << run.out;
    EXPECT_TRUE(Has(ActionOutput(run.out, 4), "chose \"<add-on folder>/zarvo_Plivet/textures\"")) << run.out;
    // Back to the default folder by hand: still the user's choice, so no line either.
    EXPECT_FALSE(Has(ActionOutput(run.out, 5), "report")) << run.out;
    // Showing the palette again prints the libraries, whose texturesPath is back at the default
    // folder.
    EXPECT_TRUE(Has(ActionOutput(run.out, 6), "texturesPath = \"<add-on folder>/zarvo_Plivet/textures\"")) << run.out;
}

TEST(PaletteActions, TheLibrariesShowTheTextureSetting)
{
    // Before the palette is first shown, the libraries hold no folder and no global object.
    // Showing it adds the add-on's folder and one global object whose texturesPath names the
    // default texture folder.
    HostRun run = RunInProcess(R"({"actions": [
        {"do": "printLibraries"},
        {"do": "menu", "menu": 32700, "item": 1},
        {"do": "printLibraries"}
    ]})",
                               true);
    ASSERT_EQ(run.status, 0) << run.err;
    rapidjson::Document doc;
    doc.Parse(run.out.c_str());
    ASSERT_FALSE(doc.HasParseError()) << run.out;
    const auto& before = doc["actions"][0]["events"][0];
    EXPECT_STREQ(before["event"].GetString(), "libraries");
    EXPECT_EQ(before["folders"].Size(), 0u);
    EXPECT_EQ(before["globalObjects"].Size(), 0u);
    const auto& after = doc["actions"][2]["events"][0];
    ASSERT_EQ(after["folders"].Size(), 1u);
    EXPECT_STREQ(after["folders"][0].GetString(), "<add-on folder>/zarvo_Plivet");
    ASSERT_EQ(after["globalObjects"].Size(), 1u);
    EXPECT_STREQ(after["globalObjects"][0]["guid"].GetString(), "{2DCAFC99-093C-4B1E-9894-B68B8BC6DA02}");
    EXPECT_STREQ(after["globalObjects"][0]["parameters"]["texturesPath"].GetString(),
                 "<add-on folder>/zarvo_Plivet/textures");
}

TEST(PaletteActions, BadMembersAreRefusedWithTheirLine)
{
    struct Case {
        const char* action;
        const char* why;
    };
    const Case cases[] = {
        {R"({"do": "pressTool"})", "tool"},
        {R"({"do": "pressTool", "tool": 0})", "tool"},
        {R"({"do": "pressTool", "tool": 5})", "tool"},
        {R"({"do": "resizePalette", "width": 0, "height": 10})", "width"},
        {R"({"do": "printPalette", "x": 1})", "x"},
        {R"({"do": "folder", "path": "/a", "cancel": true})", "folder answer has one of"},
        {R"({"do": "folder"})", "folder answer has one of"},
        {R"({"do": "folder", "path": "relative"})", "absolute path"},
        {R"({"do": "folder", "beside": "/abs"})", "relative to the add-on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        HostRun run = RunInProcess(std::string(R"({"actions": [{"do": "menu", "menu": 32700, "item": 3},)") + "\n" +
                                   c.action + "\n]}");
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(Has(run.err, "test:2:")) << run.err;
        EXPECT_TRUE(Has(run.err, c.why)) << run.err;
    }
}

}  // namespace
