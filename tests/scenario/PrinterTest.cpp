// The printer tells what changed in the simulated host since it last looked:
// tiles (named after the element they cover), links, observers, the undo
// history and the selection, each once.
#include "generic/ElementTypes.h"
#include "generic/Interface.h"

#include "DG.hpp"
#include "scenario/Printer.hpp"
#include "scenario/Scenario.hpp"
#include "sim/Dialogs.hpp"
#include "sim/Elements.hpp"
#include "sim/Interface.hpp"
#include "sim/Linking.hpp"
#include "sim/Observers.hpp"
#include "sim/Resources.hpp"
#include "sim/Selection.hpp"
#include "sim/Sim.hpp"
#include "sim/Undo.hpp"

#include <gtest/gtest.h>

#include "scenario/RapidJson.hpp"

#include <cmath>
#include <cstring>
#include <functional>
#include <sstream>

namespace {

// Builds a project with two stories, the wall "south" and the slab "floor", then makes a printer
// over the same Names. SetUp takes one look at once, so each test's looks report only what the
// test itself does.
class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reset before building, so the project's elements are the only ones in the simulated
        // host.
        sim::Reset();
        spec = scenario::ParseScenario(R"({"actions": [], "project": {
            "stories": [{"name": "ground", "level": 0}, {"name": "first", "level": 3}],
            "walls": [{"name": "south", "from": [0, 0], "to": [5, 0]}],
            "slabs": [{"name": "floor", "rings": [[[0, 0], [5, 0], [5, 4]]]}]}})")
                   .project;
        // BuildProject fills names with the built elements. The printer is given the same names,
        // and the tests read the tiles' names from it through names.NameOf.
        scenario::BuildProject(spec, names);
        printer = std::make_unique<scenario::Printer>(spec, names);
        Look();  // the project as built is no news
        // The guids of the built wall and slab, used below as the hosts of links.
        wall = *names.Find("south");
        slab = *names.Find("floor");
    }
    void TearDown() override { sim::Reset(); }

    // The text of what changed since the last look.
    std::string Look(bool project = true)
    {
        // Collects into a block headlined "look" and renders it as text. Passing false for project
        // leaves element changes out of this look; they are still reported by a later full look.
        scenario::Block block;
        block.headline = "look";
        printer->Collect(block, project);
        std::ostringstream out;
        scenario::MakeTextWriter(out)->Action(block);
        // Skips the headline: "look" is four characters plus a newline, five in all.
        return out.str().substr(5);
    }

    // The same look in JSON: the events.
    rapidjson::Document LookJson()
    {
        // Renders one collected block as JSON and parses it back. Tests read that block's events
        // at doc["actions"][0]["events"].
        scenario::Block block;
        printer->Collect(block, true);
        std::ostringstream out;
        auto writer = scenario::MakeJsonWriter(out);
        writer->Action(block);
        // Finish is called before the text is taken, so the writer has completed the document
        // before it is parsed.
        writer->Finish();
        rapidjson::Document doc;
        doc.Parse(out.str().c_str());
        EXPECT_FALSE(doc.HasParseError()) << out.str();
        return doc;
    }

    // Adds an unlinked object at (x, -0.15) with angle 1.5 and level 0.5, each test links it
    // itself. Parameter order matters: index 0 is A, 1 is zp_wall_length and 2 is zp_coords, and
    // tests edit params by those indices.
    API_Guid Tile(double x, std::vector<double> coords)
    {
        API_Element e{};
        sim::Elements::SetType(e.header, API_ObjectID, APIVarId_Object);
        e.object.pos = {x, -0.15};
        e.object.angle = 1.5;
        e.object.level = 0.5;
        // Integer division: 12 coordinates give 4 rows of three.
        const Int32 rows = Int32(coords.size() / 3);
        return sim::Elements::Add(e, {sim::RealParam("A", 1), sim::RealParam("zp_wall_length", 5),
                                      sim::ArrayParam("zp_coords", rows, 3, std::move(coords))});
    }

    scenario::ProjectDescription spec;
    scenario::Names names;
    std::unique_ptr<scenario::Printer> printer;
    // Set in SetUp from the names of the built project.
    API_Guid wall{}, slab{};
};

}  // namespace

TEST_F(PrinterTest, NewTilesAreNamedAfterTheirHostAndSideWithTheirLinksAndObservers)
{
    // a and b get flag 3 from the wall, so they are named side B in creation order, south.B1 then
    // south.B2. s gets flag 4 from the slab, so it is named floor.1.
    const API_Guid a = Tile(5, {0, 0, 0, 0, 5, 0, 0, 5, 3, -1, 0, 0});
    const API_Guid b = Tile(0, {0, 0, 0, -1, 0, 0});
    const API_Guid s = Tile(0, {0, 0, 0, -1, 0, 0});
    sim::Linking::Add(wall, a, 3);
    sim::Linking::Add(a, wall, 5);
    sim::Linking::Add(wall, b, 3);
    sim::Linking::Add(b, wall, 5);
    sim::Linking::Add(slab, s, 4);
    sim::Linking::Add(s, slab, 5);
    sim::Observers::Attach(wall);
    // Tiles come first, then links in the order they were added, then the observer. Parameter A is
    // never printed; only zp_wall_length and zp_coords are.
    EXPECT_EQ(Look(), "  new tile \"south.B1\" on wall \"south\", side B, story \"ground\"\n"
                      "    part \"#0\", position (5, -0.15), level 0.5, angle 1.5\n"
                      "    zp_wall_length 5\n"
                      "    zp_coords: 4 x 3\n"
                      "      0 0 0\n"
                      "      0 5 0\n"
                      "      0 5 3\n"
                      "      -1 0 0\n"
                      "  new tile \"south.B2\" on wall \"south\", side B, story \"ground\"\n"
                      "    part \"#0\", position (0, -0.15), level 0.5, angle 1.5\n"
                      "    zp_wall_length 5\n"
                      "    zp_coords: 2 x 3\n"
                      "      0 0 0\n"
                      "      -1 0 0\n"
                      "  new tile \"floor.1\" on slab \"floor\", story \"ground\"\n"
                      "    part \"#0\", position (0, -0.15), level 0.5, angle 1.5\n"
                      "    zp_wall_length 5\n"
                      "    zp_coords: 2 x 3\n"
                      "      0 0 0\n"
                      "      -1 0 0\n"
                      "  new link: \"south\" -> \"south.B1\", flag 3 (side B tile)\n"
                      "  new link: \"south.B1\" -> \"south\", flag 5 (tile to host)\n"
                      "  new link: \"south\" -> \"south.B2\", flag 3 (side B tile)\n"
                      "  new link: \"south.B2\" -> \"south\", flag 5 (tile to host)\n"
                      "  new link: \"floor\" -> \"floor.1\", flag 4 (slab tile)\n"
                      "  new link: \"floor.1\" -> \"floor\", flag 5 (tile to host)\n"
                      "  new observer: \"south\"\n");
    EXPECT_EQ(Look(), "") << "nothing happened since";
    EXPECT_EQ(names.NameOf(b), "south.B2");
}

TEST_F(PrinterTest, ChangedAndRemovedTilesLinksAndObservers)
{
    const API_Guid a = Tile(5, {0, 0, 0, -1, 0, 0});
    // Flag 2 makes this a side A tile, so it is named south.A1.
    sim::Linking::Add(wall, a, 2);
    sim::Observers::Attach(wall);
    Look();
    // Index 1 is zp_wall_length, so the change shows as 5 -> 4.
    sim::Elements::Change(a)->params[1].record.value.real = 4;
    EXPECT_EQ(Look(false), "") << "a look that leaves the project out sees no change";
    EXPECT_EQ(Look(), "  changed tile \"south.A1\" on wall \"south\", side A, story \"ground\"\n"
                      "    zp_wall_length 5 -> 4\n");
    // Marking the tile deleted and the wall unobserved are reported as removals. The new
    // slab-to-wall link with flag 1 is named "connection".
    sim::Elements::Change(a)->deleted = true;
    sim::Elements::Change(wall)->observed = false;
    sim::Linking::Add(slab, wall, 1);
    EXPECT_EQ(Look(), "  removed tile \"south.A1\"\n"
                      "  new link: \"floor\" -> \"south\", flag 1 (connection)\n"
                      "  removed observer: \"south\"\n");
    // The name is free again for the next tile on that side.
    const API_Guid c = Tile(1, {0, 0, 0, -1, 0, 0});
    // The new side-A tile is numbered A2 even though A1 is gone; the counter is not wound back.
    sim::Linking::Add(wall, c, 2);
    EXPECT_TRUE(Look().find("new tile \"south.A2\"") != std::string::npos) << "names are never reused";
}

TEST_F(PrinterTest, UndoHistoryIsToldStepByStepWithoutRepeatingIt)
{
    for (const char* title : {"one", "two", "three"}) {
        sim::Undo::BeginUserEdit(title);
        sim::Undo::EndUserEdit();
    }
    // Step numbers are the depth of the history, counted from 1.
    EXPECT_EQ(Look(false), "  undo step 1: \"one\"\n  undo step 2: \"two\"\n  undo step 3: \"three\"\n");
    ASSERT_TRUE(sim::Undo::UndoLast());
    ASSERT_TRUE(sim::Undo::UndoLast());
    // Undone steps are reported newest first.
    EXPECT_EQ(Look(false), "  undone: \"three\"\n  undone: \"two\"\n");
    // An undo and a new step between two looks leave the count as it was.
    ASSERT_TRUE(sim::Undo::UndoLast());
    sim::Undo::BeginUserEdit("four");
    sim::Undo::EndUserEdit();
    // Traced: three steps less three undos leaves depth 0, and "four" then becomes step 1.
    EXPECT_EQ(Look(false), "  undone: \"one\"\n  undo step 1: \"four\"\n");
    // Once reported, the history is not repeated.
    EXPECT_EQ(Look(false), "");
}

namespace {

// Returns 1 for a click message and 0 otherwise. The expectations show a click closing dialog 500
// by the clicked item.
short CloseOnAnyClick(short message, short, short, DGUserData, DGMessageData) { return message == DG_MSG_CLICK; }

// Dialog 500, "Ask", 100 by 50, with one button, item 1, labelled "OK". Only the dialog table of
// the resource file is filled; the other tables are null with count 0.
const RSDialogItemRes kDialogItems[] = {{1, RSItem_Button, "OK"}};
const RSDialogRes kDialogs[] = {{500, "Ask", 100, 50, kDialogItems, 1}};
const RSResourceFile kDialogFile = {nullptr, 0, nullptr, 0, nullptr, 0, kDialogs, 1, nullptr, 0};

}  // namespace

// An input or dialog that finds no answer queued says so at its event; one
// whose answer was queued (even a cancel) does not.
TEST_F(PrinterTest, AnInputOrDialogWithoutAQueuedAnswerSaysSo)
{
    using Answer = sim::Interface::DialogAnswer;
    // Registered for DGModalDialog in the modal cases, which pass it both as the dialog's module
    // and as the resource module; it is unregistered after the loop.
    const GSResModule module = sim::Resources::Register(kDialogFile);
    struct Case {
        const char* what;
        std::function<void()> queue;  // the user's answer
        std::function<void()> show;   // the add-on asks
        std::string answered;
        std::string unanswered;
    };
    // Each case pairs the text seen when an answer was queued with the text seen when none was. An
    // empty queued answer, as with the cancelled point input, still counts as queued. When no
    // answer is queued, the alert falls back to button 2 and the modal dialog is closed by the
    // host.
    const Case cases[] = {
        {"point input", [] { sim::Interface::QueuePointInput({{}, API_Coord3D{1, 2, 0}}); },
         [] {
             API_GetPointType request{};
             std::strcpy(request.prompt, "where");
             zarvo::Interface::GetPoint(request, nullptr, nullptr);
         },
         "  point input: \"where\"\n    click at (1, 2, 0)\n",
         "  point input: \"where\"\n    cancelled: no answer was queued\n"},
        {"point input cancelled by the user", [] { sim::Interface::QueuePointInput({}); },
         [] {
             API_GetPointType request{};
             zarvo::Interface::GetPoint(request, nullptr, nullptr);
         },
         "  point input: \"\"\n    cancelled\n", "  point input: \"\"\n    cancelled: no answer was queued\n"},
        {"settings dialog", [] { sim::Interface::QueueSettingsDialog(Answer::Cancelled()); },
         [] {
             API_ToolBoxItem item{};
             zarvo::SetTypeId(item, API_ObjectID);
             zarvo::Interface::SettingsDialog(&item, nullptr);
         },
         "  settings dialog of the object tool: cancel -> APIERR_CANCEL\n",
         "  settings dialog of the object tool: cancel -> APIERR_CANCEL: no answer was queued\n"},
        {"object settings dialog", [] { sim::Interface::QueueObjectSettings(Answer::Cancelled()); },
         [] { zarvo::Interface::ShowObjectSettings(API_ObjectID, nullptr); },
         "  object settings dialog (preset \"\"): cancel -> APIERR_CANCEL\n",
         "  object settings dialog (preset \"\"): cancel -> APIERR_CANCEL: no answer was queued\n"},
        {"alert", [] { sim::Dialogs::QueueAlertAnswer(1); },
         [] { DGAlert(DG_INFORMATION, "Go on?", "", "", "Yes", "No", ""); },
         "  alert: \"Go on?\", answered with button 1\n",
         "  alert: \"Go on?\", answered with button 2: no answer was queued\n"},
        {"modal dialog", [] { sim::Dialogs::QueueClicks(500, {1}); },
         [module] { DGModalDialog(module, 500, module, CloseOnAnyClick, 0); },
         "  dialog 500: clicks 1, closed by item 1\n    item 1: \"OK\"\n",
         "  dialog 500: closed by the host: no answer was queued\n    item 1: \"OK\"\n"},
        {"modal dialog given no clicks", [] { sim::Dialogs::QueueClicks(500, {}); },
         [module] { DGModalDialog(module, 500, module, CloseOnAnyClick, 0); },
         "  dialog 500: clicks, closed by the host\n    item 1: \"OK\"\n",
         "  dialog 500: closed by the host: no answer was queued\n    item 1: \"OK\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case runs once with an answer queued and once without. Each pass shows the input
        // twice, once for the text look and once for the JSON look, and the answer is queued
        // before each show.
        for (const bool queued : {true, false}) {
            if (queued)
                c.queue();
            c.show();
            EXPECT_EQ(Look(false), queued ? c.answered : c.unanswered);
            if (queued)
                c.queue();
            c.show();
            const rapidjson::Document doc = LookJson();
            // A single event is expected, and its answerQueued flag must match the pass.
            const auto& events = doc["actions"][0]["events"];
            ASSERT_EQ(events.Size(), 1u);
            ASSERT_TRUE(events[0].HasMember("answerQueued"));
            EXPECT_EQ(events[0]["answerQueued"].GetBool(), queued);
        }
    }
    sim::Resources::Unregister(module);
}

TEST_F(PrinterTest, SelectionIsToldWhenItChanges)
{
    sim::Selection::SelectElements({wall, slab});
    // Selection is reported even by a look that leaves the project out.
    EXPECT_EQ(Look(false), "  selection: \"south\", \"floor\"\n");
    sim::Selection::SelectElements({wall, slab});
    // Selecting the same set again is no change; an empty selection prints "none".
    EXPECT_EQ(Look(false), "");
    sim::Selection::SelectElements({});
    EXPECT_EQ(Look(false), "  selection: none\n");
}

namespace {

// Six rows of three. The JSON test reads its ring as (0,3), (4,3), (4,0), (0,0), the rows' last
// two columns, with the repeated first point dropped.
const std::vector<double> kFace = {0, 0, 3, 0, 4, 3, 0, 4, 0, 0, 0, 0, 0, 0, 3, -1, 0, 3};

// Joins the array's strings with single spaces; an empty array gives "".
std::string Members(const rapidjson::Value& list)
{
    std::string text;
    for (const auto& item : list.GetArray())
        text += std::string(text.empty() ? "" : " ") + item.GetString();
    return text;
}

}  // namespace

TEST_F(PrinterTest, AChangedTileShowsOnlyWhatChangedAndJsonNamesItBesideTheFullState)
{
    struct Case {
        const char* what;
        std::function<void(sim::StoredElement&)> edit;
        const char* shown;    // the lines below the head line
        const char* changed;  // the JSON's "changed"
    };
    std::vector<double> moved = kFace;
    // Flat indices 4 and 7 are the middle values of rows 1 and 2 counting from 0. The printer
    // shows them as rows 2 and 3, counting from 1.
    moved[4] = moved[7] = 5;
    std::vector<double> holed = kFace;
    // Four more rows make 10. When the row count changes, every row is listed rather than a
    // row-by-row diff.
    holed.insert(holed.end(), {0, 1, 1, 0, 2, 1, 0, 2, 2, -1, 1, 1});
    const Case cases[] = {
        {"a scalar parameter", [](sim::StoredElement& t) { t.params[1].record.value.real = 4; },
         "    zp_wall_length 5 -> 4\n", "zp_wall_length"},
        {"the record",
         [](sim::StoredElement& t) {
             t.record.object.pos.x = 6;
             // Printed to ten decimals, M_PI / 2 shows as 1.5707963268.
             t.record.object.angle = M_PI / 2;
         },
         "    position (5, -0.15) -> (6, -0.15), angle 1.5 -> 1.5707963268\n", "position angle"},
        {"the story", [](sim::StoredElement& t) { t.record.header.floorInd = 1; },
         "    story \"ground\" -> \"first\"\n", "story"},
        {"rows in place",
         [&](sim::StoredElement& t) { t.params[2].array = moved; },
         "    zp_coords: 6 x 3\n      row 2: 0 4 3 -> 0 5 3\n      row 3: 0 4 0 -> 0 5 0\n", "zp_coords"},
        {"rows added",
         [&](sim::StoredElement& t) { t.params[2] = sim::ArrayParam("zp_coords", 10, 3, holed); },
         "    zp_coords: 6 x 3 -> 10 x 3\n      0 0 3\n      0 4 3\n      0 4 0\n      0 0 0\n      0 0 3\n"
         "      -1 0 3\n      0 1 1\n      0 2 1\n      0 2 2\n      -1 1 1\n",
         "zp_coords"},
        {"a parameter gained and one lost",
         [](sim::StoredElement& t) {
             // Erasing index 1 drops zp_wall_length. A gained parameter shows as none -> value, a
             // lost one as value -> none.
             t.params.erase(t.params.begin() + 1);
             t.params.push_back(sim::StringParam("zp_note", u"new"));
         },
         "    zp_note none -> \"new\", zp_wall_length 5 -> none\n", "zp_note zp_wall_length"},
        {"below the shown precision", [](sim::StoredElement& t) { t.params[1].record.value.real = 5 + 1e-12; },
         "    nothing shown changed\n", "zp_wall_length"},
        {"a parameter the output leaves out", [](sim::StoredElement& t) { t.params[0].record.value.real = 2; },
         "    nothing shown changed\n", ""},
        {"written again as it was", [](sim::StoredElement& t) { t.record.header.modiStamp += 1; },
         "    nothing shown changed\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh tile for each case, looked at once so that its "new" events are out of the way
        // before the edit.
        const API_Guid tile = Tile(5, kFace);
        sim::Linking::Add(wall, tile, 3);
        Look();
        c.edit(*sim::Elements::Change(tile));
        const std::string text = Look();
        // Built from names.NameOf because every tile and twin takes the next number on side B.
        // Only the prefix is compared, since the story name differs in the story case.
        const std::string head = "  changed tile \"" + names.NameOf(tile) + "\" on wall \"south\", side B, story \"";
        ASSERT_EQ(text.compare(0, head.size(), head), 0) << text;
        EXPECT_EQ(text.substr(text.find('\n') + 1), c.shown);

        // The JSON of the change, from a tile edited the same way.
        const API_Guid twin = Tile(5, kFace);
        sim::Linking::Add(wall, twin, 3);
        LookJson();
        c.edit(*sim::Elements::Change(twin));
        const rapidjson::Document doc = LookJson();
        const auto& event = doc["actions"][0]["events"][0];
        EXPECT_STREQ(event["event"].GetString(), "changed tile");
        EXPECT_EQ(Members(event["changed"]), c.changed);
        // Even a change event carries the tile's full parameters and rings, not just what changed.
        EXPECT_TRUE(event["parameters"].HasMember("zp_coords")) << "the full state";
        EXPECT_TRUE(event["rings"].IsArray());
    }
}

TEST_F(PrinterTest, JsonTilesCarryTheirRingsPlacedInTheProjectAndLinksTheirFlagsName)
{
    const API_Guid upright = Tile(5, kFace);
    // Angle pi faces -x. Traced: ring point (4,3) becomes x = 5 - 4 = 1 and z = 0.5 + 3 = 3.5.
    // Only the wall's flag-3 link is needed for this placement.
    sim::Elements::Change(upright)->record.object.angle = M_PI;
    const API_Guid flat = Tile(1, {0, 0, 0, 0, 2, 0, 0, 2, 1, -1, 0, 0});
    // Turned a quarter on story 1 at level 3. Traced: ring point (2,1) becomes (1 - 1, -0.15 + 2)
    // = (0, 1.85) at z = 3 + 0.5.
    sim::Elements::Change(flat)->record.object.angle = M_PI / 2;
    sim::Elements::Change(flat)->record.header.floorInd = 1;
    // Linked to nothing, so it has rings but no placed rings.
    const API_Guid loose = Tile(0, {0, 0, 0, -1, 0, 0});
    sim::Linking::Add(wall, upright, 3);
    sim::Linking::Add(slab, flat, 4);
    sim::Linking::Add(flat, slab, 5);
    // Flag 7 is a link the printer has no name for.
    sim::Linking::Add(slab, wall, 7);
    const rapidjson::Document doc = LookJson();
    const auto& events = doc["actions"][0]["events"];
    std::map<std::string, const rapidjson::Value*> byName;
    for (const auto& e : events.GetArray())
        if (e.HasMember("name"))
            byName[e["name"].GetString()] = &e;
    ASSERT_EQ(byName.count("south.B1"), 1u);
    ASSERT_EQ(byName.count("floor.1"), 1u);

    auto points = [](const rapidjson::Value& rings) {
        std::string text;
        for (const auto& ring : rings.GetArray()) {
            text += "[";
            for (const auto& p : ring.GetArray()) {
                text += "(";
                for (const auto& v : p.GetArray())
                    text += std::to_string(v.GetDouble()) + ",";
                text += ")";
            }
            text += "]";
        }
        return text;
    };
    // Upright at (5, -0.15) facing -x, from level 0.5: the repeated first point dropped.
    const auto& wallTile = *byName["south.B1"];
    EXPECT_EQ(points(wallTile["rings"]), "[(0.000000,3.000000,)(4.000000,3.000000,)(4.000000,0.000000,)"
                                         "(0.000000,0.000000,)]");
    EXPECT_EQ(points(wallTile["placedRings"]),
              "[(5.000000,-0.150000,3.500000,)(1.000000,-0.150000,3.500000,)(1.000000,-0.150000,0.500000,)"
              "(5.000000,-0.150000,0.500000,)]");
    // Flat, turned a quarter, on the story at 3.
    const auto& slabTile = *byName["floor.1"];
    EXPECT_EQ(points(slabTile["placedRings"]),
              "[(1.000000,-0.150000,3.500000,)(1.000000,1.850000,3.500000,)(0.000000,1.850000,3.500000,)]");
    // A tile no host link places: its rings, but no placement.
    const rapidjson::Value* object = nullptr;
    for (const auto& e : events.GetArray())
        if (e.HasMember("name") && e["name"].GetString() == names.NameOf(loose))
            object = &e;
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE((*object)["placedRings"].IsNull());
    EXPECT_EQ((*object)["rings"].Size(), 1u);

    std::map<int, const rapidjson::Value*> linkNames;
    for (const auto& e : events.GetArray())
        if (std::string(e["event"].GetString()) == "new link")
            linkNames[e["flag"].GetInt()] = &e["flagName"];
    EXPECT_STREQ(linkNames[3]->GetString(), "side B tile");
    EXPECT_STREQ(linkNames[4]->GetString(), "slab tile");
    EXPECT_STREQ(linkNames[5]->GetString(), "tile to host");
    EXPECT_TRUE(linkNames[7]->IsNull()) << "a flag the add-on does not use has no name";
}
