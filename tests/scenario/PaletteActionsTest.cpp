// The palette's scenario actions against the real add-on: pressing tools
// through the palette's buttons, resizing it, printing its layout, and the
// folder dialog's answers.
#include "ScenarioTesting.h"

#include <gtest/gtest.h>

#include "scenario/RapidJson.hpp"

using namespace scenario_testing;

namespace {

// The output of action n alone.
std::string ActionOutput(const std::string& out, int n)
{
    const std::string from = From(out, "action " + std::to_string(n) + ",");
    const std::string next = From(out, "action " + std::to_string(n + 1) + ",");
    const std::string rest = next.empty() ? From(out, "shut-down") : next;
    return from.substr(0, from.size() - rest.size());
}

TEST(PaletteActions, TheLayoutFollowsTheSizeTheUserDrags)
{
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

    EXPECT_TRUE(Has(ActionOutput(run.out, 3), "resize the palette to 10 x 10: delivered (the client area is 40 x 40)"))
        << run.out;
    const std::string small = ActionOutput(run.out, 4);
    EXPECT_TRUE(Has(small, "item 1 IconButton icon 32610 at (0, 5), 30 x 30, shown, disabled")) << small;
    EXPECT_TRUE(Has(small, "item 10 IconButton icon 32613 at (0, 132), 30 x 30, hidden, enabled")) << small;
}

TEST(PaletteActions, ToolsArePressedThroughTheirButtons)
{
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

TEST(PaletteActions, ARefusedToolPressSaysWhy)
{
    struct Case {
        const char* what;
        const char* before;  // actions between showing the palette and the press
        int tool;
        const char* said;
    };
    const Case cases[] = {
        {"empty selection", R"({"do": "select", "elements": []})", 1,
         "tool 1 pressed: the item is disabled (nothing selected)"},
        {"a column", R"({"do": "select", "elements": ["c"]})", 1,
         "tool 1 pressed: the item is disabled (no wall or slab in the selection)"},
        {"a roof and a column", R"({"do": "select", "elements": ["c", "r"]})", 2,
         "tool 2 pressed: the item is disabled (a roof is selected)"},
        {"a slab for the wall tool", R"({"do": "select", "elements": ["s"]})", 1,
         "tool 1 pressed: the item is disabled (no wall in the selection)"},
        {"a wall for the slab tool", R"({"do": "select", "elements": ["w"]})", 2,
         "tool 2 pressed: the item is disabled (no slab in the selection)"},
        {"the third tool", R"({"do": "select", "elements": ["w"]})", 3,
         "tool 3 pressed: the item is disabled (this tool is never enabled)"},
        {"a selection the palette could not read",
         R"({"do": "hostFails", "function": "ACAPI_Selection_Get", "error": "APIERR_GENERAL"},
            {"do": "select", "elements": ["w"]})",
         1, "tool 1 pressed: the item is disabled (the selection could not be read)"},
        {"the host disabling the palette",
         R"({"do": "select", "elements": ["w"]}, {"do": "palette", "message": 4})", 1,
         "tool 1 pressed: the item is disabled (the host has disabled the palette)"},
        {"a roof beside the wall", R"({"do": "select", "elements": ["w", "r"]})", 1,
         "tool 1 pressed: delivered; the command ends at once: a roof is selected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HostRun run = RunInProcess(std::string(R"({"project": {
            "walls": [{"name": "w", "from": [0, 0], "to": [4, 0]}],
            "slabs": [{"name": "s", "rings": [[[0, 0], [4, 0], [4, 4]]]}],
            "roofs": [{"name": "r"}], "columns": [{"name": "c", "at": [9, 9]}]},
        "actions": [{"do": "menu", "menu": 32700, "item": 1}, )") + c.before +
                                         R"(, {"do": "pressTool", "tool": )" + std::to_string(c.tool) + "}]}");
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(Has(run.out, std::string(c.said) + "\n")) << run.out;
    }
    // The reason in JSON.
    const HostRun json = RunInProcess(R"({"actions": [{"do": "menu", "menu": 32700, "item": 1},
        {"do": "pressTool", "tool": 1}]})",
                                      true);
    ASSERT_EQ(json.status, 0) << json.err;
    rapidjson::Document doc;
    doc.Parse(json.out.c_str());
    ASSERT_FALSE(doc.HasParseError()) << json.out;
    const auto& pressed = doc["actions"][1]["events"][0];
    EXPECT_STREQ(pressed["result"].GetString(), "the item is disabled");
    EXPECT_STREQ(pressed["reason"].GetString(), "nothing selected");
}

TEST(PaletteActions, AFolderBesideTheAddOnIsChosenForTheTextures)
{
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
    EXPECT_TRUE(Has(ActionOutput(run.out, 6), "texturesPath = \"<add-on folder>/zarvo_Plivet/textures\"")) << run.out;
}

TEST(PaletteActions, TheLibrariesShowTheTextureSetting)
{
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
