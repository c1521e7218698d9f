// Scenarios run in this process against the real add-on: answers go to the
// command before them, what it did not use is told and thrown away, a
// scenario that names what does not exist stops with its line, and the host
// memory is told at the end.
#include "ScenarioTesting.h"

#include <gtest/gtest.h>

#include "scenario/RapidJson.hpp"

using namespace scenario_testing;

// Answers count toward the command before them, not as actions: the click and both alerts follow
// menu item 3 and stay unused there, and the dialog answer belongs to menu item 4, which is
// therefore "action 2".
TEST(ScenarioRun, AnswersNotUsedByTheirCommandAreToldAndThrownAway)
{
    HostRun run = RunInProcess(R"({"actions": [
        {"do": "menu", "menu": 32700, "item": 3},
        {"do": "click", "at": [1, 2]},
        {"do": "alert", "button": 1},
        {"do": "alert", "button": 2},
        {"do": "menu", "menu": 32700, "item": 4},
        {"do": "dialog", "dialog": 32501, "clicks": [3]}
    ]})");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string first = From(run.out, "action 1");
    const std::string second = From(run.out, "action 2");
    ASSERT_FALSE(second.empty()) << run.out;
    // From keeps everything to the end, so the action 2 text is a suffix of the action 1 text.
    // Cutting off its length leaves action 1 alone: with 120 bytes from "action 1" and 70 from
    // "action 2", firstOnly is the first 50.
    const std::string firstOnly = first.substr(0, first.size() - second.size());
    EXPECT_TRUE(Has(firstOnly, "unused answers: 2 \"alert\"")) << firstOnly;
    EXPECT_TRUE(Has(firstOnly, "unused answers: 1 \"click\"")) << firstOnly;
    EXPECT_TRUE(Has(second, "dialog 32501: clicks 3, closed by item 3")) << second;
    EXPECT_FALSE(Has(second, "unused")) << second;
}

TEST(ScenarioRun, AnUnknownElementStopsTheRunWithItsLine)
{
    HostRun run = RunInProcess("{\"project\": {\"walls\": [{\"name\": \"w\", \"from\": [0, 0], \"to\": [1, 0]}]},\n"
                               "\"actions\": [\n"
                               "  {\"do\": \"select\", \"elements\": [\"w\"]},\n"
                               "  {\"do\": \"select\",\n   \"elements\": [\"w\", \"nobody\"]},\n"
                               "  {\"do\": \"undo\"}\n"
                               "]}");
    // The text parses: the name is checked when the action runs. So action 1's selection is
    // already printed before the run stops with status 1.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "plivet_host: test:5: no element is named \"nobody\" (member \"elements\")\n");
    EXPECT_TRUE(Has(run.out, "selection: \"w\"\n"));
    EXPECT_FALSE(Has(run.out, "action 3")) << "nothing runs after the failing action";
    EXPECT_TRUE(Has(run.out, "shut-down\n  FreeData: NoError")) << "the host still shuts down";
}

TEST(ScenarioRun, PrintShowsTheWholeStateAndNotesAreShortened)
{
    // A note of 250 bytes is printed as its first 200 bytes, then "..." and the full length.
    const std::string longNote(250, 'n');
    HostRun run = RunInProcess(R"({"project": {"roofs": [{"name": "roof"}]}, "actions": [
        {"do": "menu", "menu": 32700, "item": 3},
        {"do": "select", "elements": ["roof"], "note": ")" + longNote + R"("},
        {"do": "print"}
    ]})");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Has(run.out, "-- " + std::string(200, 'n') + "... (250 bytes)\n")) << run.out;
    const std::string printed = From(run.out, "action 3");
    // Menu item 3 left one undo step, and print lists selection, history and held host memory in
    // this order.
    EXPECT_TRUE(Has(printed, "  selection: \"roof\"\n  undo history: 1 step, the last \"Plivet API Function\"\n"
                             "  host memory held by the add-on: 0\n"))
        << printed;
}

// With json set, the output is one JSON document. The dialog answer is the first event of the menu
// action, so only two actions appear, indexed from 0. The shutDown events end with the held host
// memory count at index 2.
TEST(ScenarioRun, JsonTellsTheSameRun)
{
    HostRun run = RunInProcess(R"({"actions": [
        {"do": "menu", "menu": 32700, "item": 4},
        {"do": "dialog", "dialog": 32501, "clicks": [3], "note": "close"},
        {"do": "undo", "steps": 2}
    ]})",
                               true);
    ASSERT_EQ(run.status, 0) << run.err;
    rapidjson::Document doc;
    doc.Parse(run.out.c_str());
    ASSERT_FALSE(doc.HasParseError()) << run.out;
    const auto& actions = doc["actions"];
    ASSERT_EQ(actions.Size(), 2u);
    const auto& events = actions[0]["events"];
    EXPECT_STREQ(events[0]["event"].GetString(), "answer");
    EXPECT_STREQ(events[0]["note"].GetString(), "close");
    EXPECT_EQ(events[0]["given"]["clicks"][0].GetInt(), 3);
    EXPECT_STREQ(events[1]["event"].GetString(), "menu");
    EXPECT_STREQ(events[1]["result"].GetString(), "NoError");
    EXPECT_STREQ(events[2]["event"].GetString(), "dialog");
    EXPECT_EQ(events[2]["closedBy"].GetInt(), 3);
    EXPECT_STREQ(actions[1]["events"][0]["event"].GetString(), "nothing to undo");
    EXPECT_STREQ(actions[1]["events"][1]["event"].GetString(), "undone");
    const auto& end = doc["shutDown"]["events"];
    EXPECT_STREQ(end[2]["event"].GetString(), "host memory still held");
    EXPECT_EQ(end[2]["count"].GetInt(), 0);
}

// Whatever the add-on asks for without an answer queued is cancelled (the
// about box closed by the host), and the output says so at that event.
TEST(ScenarioRun, AnInputOrDialogWithoutAQueuedAnswerSaysSo)
{
    // Without queued answers, the first tool press cancels its settings dialog with APIERR_CANCEL.
    // The second press has an accept and gets a click request it cannot answer. Menu item 4's
    // dialog is closed by the host, and tool 4's folder dialog is cancelled.
    HostRun run = RunInProcess(R"({"project": {"walls": [{"name": "w", "from": [0, 0], "to": [4, 0]}]},
    "actions": [
        {"do": "menu", "menu": 32700, "item": 1},
        {"do": "select", "elements": ["w"]},
        {"do": "pressTool", "tool": 1},
        {"do": "select", "elements": ["w"]},
        {"do": "pressTool", "tool": 1},
        {"do": "settings", "answer": "accept"},
        {"do": "menu", "menu": 32700, "item": 4},
        {"do": "pressTool", "tool": 4}
    ]})");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Has(run.out, "\n  settings dialog of the object tool: cancel -> APIERR_CANCEL: no answer was queued\n"))
        << run.out;
    EXPECT_TRUE(Has(run.out, "\n  settings dialog of the object tool: accept\n")) << run.out;
    EXPECT_TRUE(Has(run.out, "\n    cancelled: no answer was queued\n")) << run.out;
    EXPECT_TRUE(Has(run.out, "\n  dialog 32501: closed by the host: no answer was queued\n")) << run.out;
    EXPECT_TRUE(Has(run.out, "\": cancelled: no answer was queued\n")) << run.out;  // the folder dialog

    // In JSON, index 0 is the menu action, so indices 1 and 2 are the two presses of tool 4. Only
    // the second has a folder answer after it, which its folder dialog event reports as
    // answerQueued.
    HostRun json = RunInProcess(R"({"actions": [
        {"do": "menu", "menu": 32700, "item": 1},
        {"do": "pressTool", "tool": 4},
        {"do": "pressTool", "tool": 4},
        {"do": "folder", "cancel": true}
    ]})",
                                true);
    ASSERT_EQ(json.status, 0) << json.err;
    rapidjson::Document doc;
    doc.Parse(json.out.c_str());
    ASSERT_FALSE(doc.HasParseError()) << json.out;
    for (const auto& [action, queued] : {std::pair<int, bool>{1, false}, {2, true}}) {
        SCOPED_TRACE(action);
        bool seen = false;
        for (const auto& e : doc["actions"][action]["events"].GetArray())
            if (std::string(e["event"].GetString()) == "folder dialog") {
                seen = true;
                EXPECT_EQ(e["answerQueued"].GetBool(), queued);
            }
        EXPECT_TRUE(seen) << json.out;
    }
}

// The host delivers only the items of a registered menu: another item, like
// another menu, is refused with APIERR_BADID and the add-on never hears of it.
TEST(ScenarioRun, OnlyTheItemsOfTheAddOnsMenusAreDelivered)
{
    struct Case {
        const char* action;
        const char* shown;
        bool delivered;
    };
    // Only item 2 of menu 32700 reaches the add-on; it is shown with its text "-". Items 9 and 5
    // of that menu and the other two menus are refused by the host.
    const Case cases[] = {
        {R"({"do": "menu", "menu": 32700, "item": 2})", "menu 32700 item 2 \"-\": NoError\n", true},
        {R"({"do": "menu", "menu": 32700, "item": 9})", "menu 32700 item 9: APIERR_BADID\n", false},
        {R"({"do": "menu", "menu": 32700, "item": 5})", "menu 32700 item 5: APIERR_BADID\n", false},
        {R"({"do": "menu", "menu": 32701, "item": 1})", "menu 32701 item 1: APIERR_BADID\n", false},
        {R"({"do": "menu", "menu": 32710, "item": 2})", "menu 32710 item 2: APIERR_BADID\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        HostRun run = RunInProcess(std::string(R"({"actions": [)") + c.action + "]}");
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string action = From(run.out, "action 1");
        EXPECT_TRUE(Has(action, "\n  " + std::string(c.shown))) << action;
        // The add-on opens an undo step only when it actually received the item, so the step's
        // presence tells delivered from refused.
        EXPECT_EQ(Has(action, "undo step 1: \"Plivet API Function\""), c.delivered) << action;
    }
}
