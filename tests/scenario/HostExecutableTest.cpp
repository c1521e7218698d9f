// The plivet_host executable: runs the add-on's start-up and a scenario, prints
// what the host saw, and says by its exit status whether everything ran.
#include "ScenarioTesting.h"

#include <gtest/gtest.h>

#include <rapidjson/document.h>

using namespace scenario_testing;

TEST(HostExecutable, DefaultRunStartsTheAddOnShowsTheAboutBoxAndShutsDown)
{
    HostRun run = RunHostProcess({});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    for (const char* expected : {
             "CheckEnvironment: 2 (preload), name \"Plivet\"",
             "RegisterInterface: NoError",
             "menu 32700 \"Plivet\" (4 items), prompts 0, position 0, flags 0, handler installed",
             "menu 32710 \"Plivet\" (1 items), prompts 32710, position 12, flags 0, no handler",
             "Initialize: NoError",
             "flags 0x00000097",
             "menu 32700 item 4 \"About Plivet...\": NoError",
             "item 2: \"Version: 3.9.1.1 Date: 2025-12-09\"",
             "closed by item 3",
             "undo step 1: \"Plivet API Function\"",
             "opened: \"https://www.zarvo.example/plivet_userguide\"",
             "FreeData: NoError",
             "palettes still registered: 0",
             "host memory still held by the add-on: 0",
         }) {
        EXPECT_TRUE(Has(run.out, expected)) << "missing: " << expected << "\n" << run.out;
    }
    EXPECT_FALSE(Has(run.out, "EXCEPTION"));
}

TEST(HostExecutable, WritesOneJsonDocumentWithJson)
{
    HostRun run = RunHostProcess({"--json", std::string(PLIVET_SOURCE_DIR) + "/examples/startup.json"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    rapidjson::Document doc;
    doc.Parse(run.out.c_str());
    ASSERT_FALSE(doc.HasParseError()) << run.out;
    ASSERT_TRUE(doc.IsObject());
    EXPECT_TRUE(doc["startUp"].IsObject());
    ASSERT_TRUE(doc["actions"].IsArray());
    EXPECT_EQ(doc["actions"].Size(), 4u);
    EXPECT_STREQ(doc["actions"][0]["do"].GetString(), "menu");
    EXPECT_EQ(doc["shutDown"]["events"].Size(), 3u);
}

TEST(HostExecutable, ListsItsActions)
{
    HostRun run = RunHostProcess({"--actions"});
    ASSERT_EQ(run.status, 0);
    for (const char* action : {"menu:", "select:", "click (answer):", "settings (answer):", "undo:", "print:"})
        EXPECT_TRUE(Has(run.out, action)) << action;
}

TEST(HostExecutable, RefusesBadInput)
{
    const std::string dir = TempDir();
    const std::string bad = dir + "/bad.json";
    WriteFile(bad, "{\"actions\": [\n  {\"do\": \"menu\", \"menu\": 32700, \"item\": \"banana\"}\n]}\n");
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {"unknown option", {"--frobnicate"}, "usage"},
        {"two scenarios", {bad, bad}, "usage"},
        {"missing scenario", {dir + "/none.json"}, dir + "/none.json: cannot read"},
        {"a directory", {dir}, dir + ": is a directory"},
        {"bad member", {bad}, bad + ":2: expected a number, found a string (member \"item\")"},
        {"missing add-on", {"--addon", dir + "/none.so"}, "cannot open the add-on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HostRun run = RunHostProcess(c.args);
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(Has(run.err, c.message)) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
    RemoveTree(dir);
}
