// The plivet_host executable: runs the add-on's start-up and a scenario, prints
// what the host saw, and says by its exit status whether everything ran.
#include "ScenarioTesting.h"

#include <gtest/gtest.h>

#include "scenario/RapidJson.hpp"

#include <cmath>
#include <string>

using namespace scenario_testing;

// The default run prints a trace of the add-on's whole life, from the environment check through
// the menus, the about box and its link, to FreeData; each expected line is searched anywhere in
// stdout, so only its presence is checked, not the order among them.
TEST(HostExecutable, DefaultRunStartsTheAddOnShowsTheAboutBoxAndShutsDown)
{
    // With no arguments the host runs its built-in scenario, which the help text names as the
    // about box.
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
        // On a miss the whole stdout is streamed, so the trace shows which step of the start-up or
        // shut-down printed something else.
        EXPECT_TRUE(Has(run.out, expected)) << "missing: " << expected << "\n" << run.out;
    }
    // Any "EXCEPTION" in the output fails the test even when every expected line was found.
    EXPECT_FALSE(Has(run.out, "EXCEPTION"));
}

// With --json the run's text output is replaced by one JSON document holding the start-up, the
// scenario's actions with their events, and the shut-down.
TEST(HostExecutable, WritesOneJsonDocumentWithJson)
{
    HostRun run = RunHostProcess({"--json", std::string(PLIVET_SOURCE_DIR) + "/examples/startup.json"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    rapidjson::Document doc;
    // The whole of stdout is parsed; rapidjson's default flags reject trailing non-blank text
    // after the root, so anything printed besides the document makes this a parse error.
    doc.Parse(run.out.c_str());
    ASSERT_FALSE(doc.HasParseError()) << run.out;
    ASSERT_TRUE(doc.IsObject());
    EXPECT_TRUE(doc["startUp"].IsObject());
    ASSERT_TRUE(doc["actions"].IsArray());
    // Four is the number of actions in startup.json, and the first is its menu action; adding an
    // action to that example changes these counts.
    EXPECT_EQ(doc["actions"].Size(), 4u);
    EXPECT_STREQ(doc["actions"][0]["do"].GetString(), "menu");
    // The shut-down's three events are checked by count only, not by content.
    EXPECT_EQ(doc["shutDown"]["events"].Size(), 3u);
}

TEST(HostExecutable, ListsItsActions)
{
    // --actions needs no scenario; each action name is looked for with its trailing colon, so it
    // must appear as a listed entry and not only inside another entry's text.
    HostRun run = RunHostProcess({"--actions"});
    ASSERT_EQ(run.status, 0);
    for (const char* action : {"menu:", "select:", "click (answer):", "settings (answer):", "undo:", "print:"})
        EXPECT_TRUE(Has(run.out, action)) << action;
}

TEST(HostExecutable, RefusesBadInput)
{
    const std::string dir = TempDir();
    const std::string bad = dir + "/bad.json";
    // The string "banana" stands where "item" needs a number, on the file's second line, so the
    // message must carry ":2:" and the member's name.
    WriteFile(bad, "{\"actions\": [\n  {\"do\": \"menu\", \"menu\": 32700, \"item\": \"banana\"}\n]}\n");
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {"missing scenario", {dir + "/none.json"}, dir + "/none.json: cannot read"},
        {"a directory", {dir}, dir + ": is a directory"},
        {"bad member", {bad}, bad + ":2: expected a number, found a string (member \"item\")"},
        {"missing add-on", {"--addon", dir + "/none.so"}, dir + "/none.so: cannot open the add-on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each refusal exits with status 1 and its message on stderr; an empty stdout shows that
        // no start-up or action ran before the refusal.
        HostRun run = RunHostProcess(c.args);
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(Has(run.err, c.message)) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
    // The temporary directory holds only the bad file; the missing scenario and add-on paths point
    // into it but are never written.
    RemoveTree(dir);
}

// Every refusal of the command line is one line saying what is wrong, then
// the usage, all on stderr, and nothing runs.
TEST(HostExecutable, RefusesABadCommandLineSayingWhatIsWrong)
{
    const std::string startup = std::string(PLIVET_SOURCE_DIR) + "/examples/startup.json";
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // An option that takes a value never takes the next option or an empty string as that value:
    // "--svg --json" and "--svg ''" are both refused as a missing folder.
    const Case cases[] = {
        // unknown options and arguments
        {{"--jsn", startup}, "unknown option --jsn"},
        {{"-x"}, "unknown option -x"},
        {{"--svg=pics", startup}, "unknown option --svg=pics"},
        {{startup, startup}, "two scenario files: " + startup + " and " + startup},
        {{""}, "an empty scenario file name"},
        // a value missing, or another option in its place
        {{startup, "--svg"}, "--svg needs a folder for the pictures"},
        {{"--svg", "--json", startup}, "--svg needs a folder for the pictures"},
        {{"--svg", "", startup}, "--svg needs a folder for the pictures"},
        {{"--addon"}, "--addon needs an add-on file"},
        {{"--addon", "--json", startup}, "--addon needs an add-on file"},
        {{"--fail-call", "--json", startup}, "--fail-call needs a whole number from 1 to 1000000000"},
        {{"--fail-each-call", startup, "--jobs"}, "--jobs needs a whole number from 1 to 256"},
        {{"--fail-each-call", "--error"}, "--error needs an error name, such as APIERR_GENERAL"},
        // numbers out of range or not numbers
        {{"--fail-call", "0", startup}, "--fail-call 0: not a whole number from 1 to 1000000000"},
        {{"--fail-call", "-1", startup}, "--fail-call -1: not a whole number from 1 to 1000000000"},
        {{"--fail-call", "1000000001", startup}, "--fail-call 1000000001: not a whole number from 1 to 1000000000"},
        {{"--fail-call", "2x", startup}, "--fail-call 2x: not a whole number from 1 to 1000000000"},
        {{"--fail-each-call", "--sample", "0", startup}, "--sample 0: not a whole number from 1 to 1000000000"},
        {{"--fail-each-call", "--jobs", "257", startup}, "--jobs 257: not a whole number from 1 to 256"},
        {{"--fail-each-call", "--error", "APIERR_BANANA", startup}, "APIERR_BANANA is not an error name the host knows"},
        // options that do not go together, or are given twice
        {{"--sample", "3", startup}, "--sample goes with --fail-each-call only"},
        {{"--error", "APIERR_GENERAL", startup}, "--error goes with --fail-each-call or --fail-call only"},
        {{"--fail-each-call", "--json", startup}, "--json does not go with --fail-each-call"},
        {{"--list-calls", "--json", startup}, "--json does not go with --list-calls"},
        {{"--fail-call", "3", "--svg", "pics", startup}, "--svg does not go with --fail-call"},
        {{"--fail-each-call", "--fail-call", "2", startup}, "--fail-each-call and --fail-call do not go together"},
        {{"--svg", "a", "--svg", "b", startup}, "--svg given twice"},
        {{"--fail-call", "2", "--fail-call", "3", startup}, "--fail-call given twice"},
        {{"--fail-each-call"}, "--fail-each-call needs a scenario file"},
        {{"--list-calls"}, "--list-calls needs a scenario file"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args)
            shown += " '" + a + "'";
        SCOPED_TRACE(shown);
        const HostRun run = RunHostProcess(c.args);
        EXPECT_EQ(run.status, 1);
        // find gives the end of the first line and +1 keeps its newline; if stderr held no
        // newline, npos+1 wraps to 0 and the empty string fails the comparison, so the message
        // must be exactly the first line.
        EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), "plivet_host: " + c.message + "\n") << run.err;
        // The usage must follow on a later line of stderr, after the one-line reason.
        EXPECT_TRUE(Has(run.err, "\nusage: plivet_host ")) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
}

TEST(HostExecutable, HelpTellsEveryOptionOnStandardOutput)
{
    // Both spellings print help on stdout, exit 0 and leave stderr empty.
    for (const char* flag : {"--help", "-h"}) {
        SCOPED_TRACE(flag);
        const HostRun run = RunHostProcess({flag});
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(run.err.empty()) << run.err;
        // Each option must open a line indented by two spaces and be followed by a space, so it is
        // a listed entry and not a word inside another option's description.
        for (const char* option : {"<scenario file>", "--addon <file>", "--json", "--svg <dir>", "--actions",
                                   "--functions", "--fail-each-call", "--sample <n>", "--jobs <n>", "--error <name>",
                                   "--fail-call <k>", "--list-calls", "-h, --help"})
            EXPECT_TRUE(Has(run.out, std::string("\n  ") + option + " ")) << option << " has no line:\n" << run.out;
        // A newline followed by twenty-one spaces would be a wrapped description under an option;
        // there must be none, so each option's help fits its one line.
        EXPECT_FALSE(Has(run.out, "\n                     ")) << "one line per option:\n" << run.out;
        EXPECT_TRUE(Has(run.out, "The built-in scenario: the about box")) << run.out;
    }
    // Help is asked for: it wins over a scenario that would run.
    const HostRun withScenario = RunHostProcess({std::string(PLIVET_SOURCE_DIR) + "/examples/room.json", "--help"});
    EXPECT_EQ(withScenario.status, 0);
    // "action 1" would be printed by a scenario that ran; its absence shows --help stops the run
    // even when it comes after the scenario file.
    EXPECT_FALSE(Has(withScenario.out, "action 1")) << withScenario.out;
}

// An add-on that cannot be loaded is named with the reason before anything
// runs, in every mode: the failure sweep's modes would otherwise meet it only
// inside their runs.
TEST(HostExecutable, NamesAnAddOnThatCannotBeLoadedAndWhyBeforeAnythingRuns)
{
    const std::string dir = TempDir();
    const std::string startup = std::string(PLIVET_SOURCE_DIR) + "/examples/startup.json";
    const std::string missing = dir + "/none.so";
    const std::string text = dir + "/text.so";
    WriteFile(text, "not a library\n");
    struct Case {
        std::string addOn;
        std::string reason;
    };
    // Four kinds of failure to load: no file, a directory, a file too short to be a library, and a
    // library that opens but lacks either of the two entry points the host looks for.
    const Case addOns[] = {
        {missing, "cannot open the add-on: No such file or directory"},
        {dir, "cannot open the add-on: is a directory"},
        {text, "cannot open the add-on: file too short"},
        {std::string(PLIVET_BINARY_DIR) + "/libsimhost.so", "not an add-on: GetExportedFuncAddrs or "
                                                            "SetImportedFuncAddrs is missing"},
    };
    // Every reason in a run and in one of the sweep's modes (they share their
    // check), the missing file in the other modes too.
    struct Mode {
        std::vector<std::string> args;
        bool everyReason;
    };
    // The plain run and --list-calls are tried with every reason; --fail-call and --fail-each-call
    // only with the missing file, so 4 × 2 + 1 × 2 = 10 runs in all.
    const Mode modes[] = {{{startup}, true},
                          {{"--list-calls", startup}, true},
                          {{"--fail-call", "2", startup}, false},
                          {{"--fail-each-call", startup}, false}};
    for (const Case& c : addOns)
        for (const Mode& mode : modes) {
            if (!mode.everyReason && c.addOn != missing)
                continue;
            // --addon comes first, then the mode's own arguments, so the same order works for
            // every mode.
            std::vector<std::string> args = {"--addon", c.addOn};
            args.insert(args.end(), mode.args.begin(), mode.args.end());
            SCOPED_TRACE(c.addOn + " " + mode.args[0]);
            const HostRun run = RunHostProcess(args);
            EXPECT_EQ(run.status, 1);
            // stderr must be exactly that one line: unlike the command-line refusals, no usage
            // follows.
            EXPECT_EQ(run.err, "plivet_host: " + c.addOn + ": " + c.reason + "\n");
            EXPECT_TRUE(run.out.empty()) << run.out;
        }
    RemoveTree(dir);
}

TEST(HostExecutable, AStoppedRunPutsItsErrorIntoTheJsonDocumentToo)
{
    const std::string dir = TempDir();
    const std::string bad = dir + "/bad.json";
    // The first file stops while it is read; the second reads well and stops on its third line,
    // while running, where the select names an element the project does not have.
    WriteFile(bad, "{\"actions\": [\n  {\"do\": \"menu\", \"menu\": 32700, \"item\": \"banana\"}\n]}\n");
    const std::string missing = dir + "/missing.json";
    WriteFile(missing, "{\"actions\": [\n  {\"do\": \"menu\", \"menu\": 32700, \"item\": 3},\n"
                       "  {\"do\": \"select\", \"elements\": [\"nobody\"]}\n]}\n");
    const std::string room = std::string(PLIVET_SOURCE_DIR) + "/examples/room.json";
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string file;
        // Zero and null in a case mean the document must hold a JSON null there, for errors with
        // no line or member, such as an unreadable file.
        int line;  // 0: null
        const char* member;  // null: null
        std::string message;
        unsigned actions;
    };
    const Case cases[] = {
        {"bad member", {bad}, bad, 2, "item", "expected a number, found a string", 0},
        {"no such file", {dir + "/none.json"}, dir + "/none.json", 0, nullptr, "cannot read", 0},
        {"a directory", {dir}, dir, 0, nullptr, "is a directory", 0},
        {"missing add-on", {"--addon", dir + "/none.so", room}, dir + "/none.so", 0, nullptr,
         "cannot open the add-on", 0},
        {"unknown element while running", {missing}, missing, 3, "elements", "no element is named \"nobody\"", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"--json"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const HostRun run = RunHostProcess(args);
        EXPECT_EQ(run.status, 1);
        // The error still reaches stderr as a line of its own; the JSON document is written in
        // addition to it.
        EXPECT_TRUE(Has(run.err, c.message)) << "stderr keeps its line: " << run.err;
        rapidjson::Document doc;
        doc.Parse(run.out.c_str());
        ASSERT_FALSE(doc.HasParseError()) << run.out;
        ASSERT_TRUE(doc.HasMember("error")) << run.out;
        const auto& e = doc["error"];
        EXPECT_EQ(e["file"].GetString(), c.file);
        EXPECT_TRUE(Has(e["message"].GetString(), c.message)) << e["message"].GetString();
        // The document's message is the reason alone, without the "plivet_host:" prefix stderr
        // carries.
        EXPECT_FALSE(Has(e["message"].GetString(), "plivet_host")) << "the reason alone";
        if (c.line > 0)
            EXPECT_EQ(e["line"].GetInt(), c.line);
        else
            EXPECT_TRUE(e["line"].IsNull());
        if (c.member != nullptr)
            EXPECT_STREQ(e["member"].GetString(), c.member);
        else
            EXPECT_TRUE(e["member"].IsNull());
        // The stop while running counts 2 actions, the menu action and the failing select, so the
        // action that stopped the run is in the document; a stop while reading has none.
        EXPECT_EQ(doc["actions"].Size(), c.actions) << "the actions up to the stop";
    }
    RemoveTree(dir);
}

TEST(HostExecutable, JsonTilesTellTheirRingsAndWhereTheyStandExactly)
{
    const HostRun run = RunHostProcess({"--json", std::string(PLIVET_SOURCE_DIR) + "/examples/room.json"});
    ASSERT_EQ(run.status, 0) << run.err;
    rapidjson::Document doc;
    // Full-precision parsing keeps each double exactly as printed, which the 1e-12 tolerance below
    // and the exact angle check rely on.
    doc.Parse<rapidjson::kParseFullPrecisionFlag>(run.out.c_str());
    ASSERT_FALSE(doc.HasParseError()) << run.out;
    // The room's inner faces: each wall tile lies in its wall's face plane,
    // the floor's at its level; all within the room, up to the walls' height.
    struct Face {
        const char* tile;
        char axis;  // the coordinate that is fixed
        double at;
    };
    // Each tile the room should get, with the one coordinate its points share: four wall faces at
    // the room's inner sides and the floor at its level.
    const Face faces[] = {{"south.B1", 'y', 0}, {"east.B1", 'x', 5}, {"north.B1", 'y', 4}, {"west.B1", 'x', 0},
                          {"floor.1", 'z', 0.1875}};
    std::size_t seen = 0;
    for (const auto& action : doc["actions"].GetArray())
        for (const auto& e : action["events"].GetArray()) {
            if (std::string(e["event"].GetString()) != "new tile")
                continue;
            const std::string name = e["name"].GetString();
            const Face* face = nullptr;
            for (const Face& f : faces)
                if (name == f.tile)
                    face = &f;
            // A new tile whose name is not in the table fails the test, so the room makes no other
            // tiles.
            ASSERT_NE(face, nullptr) << name;
            SCOPED_TRACE(name);
            ++seen;
            // The rows hold each ring and its end row, the wall faces their repeated first point too.
            const auto& rows = e["parameters"]["zp_coords"];
            const auto& rings = e["rings"];
            const auto& placed = e["placedRings"];
            // Each ring has a placed counterpart of the same length: every point of a tile's ring
            // is also given where it stands in the project.
            ASSERT_EQ(placed.Size(), rings.Size());
            rapidjson::SizeType vertices = 0;
            for (rapidjson::SizeType r = 0; r < rings.Size(); ++r) {
                ASSERT_EQ(placed[r].Size(), rings[r].Size());
                vertices += rings[r].Size();
                for (const auto& p : placed[r].GetArray()) {
                    const double x = p[0].GetDouble(), y = p[1].GetDouble(), z = p[2].GetDouble();
                    // Picks out the coordinate the face fixes, e.g. y for "south.B1", which must
                    // equal 0.
                    const double fixed = face->axis == 'x' ? x : face->axis == 'y' ? y : z;
                    EXPECT_NEAR(fixed, face->at, 1e-12);
                    EXPECT_TRUE(x > -1e-9 && x < 5.1 && y > -1e-9 && y < 4 + 1e-9 && z > -1e-9 && z < 3 + 1e-9)
                        << x << " " << y << " " << z;
                }
            }
            const rapidjson::SizeType perRing = face->axis == 'z' ? 1 : 2;
            // Rows per tile: the floor adds one end row per ring, the wall faces two (end row and
            // repeated first point); a wall ring of 4 vertices gives 4 + 2 = 6 rows, a floor ring
            // of 4 gives 5.
            EXPECT_EQ(rows.Size(), vertices + perRing * rings.Size());
            if (name == "east.B1") {
                // The east wall's angle must equal π/2 exactly, and its seventeen digits must
                // appear in the text, so the output does not round doubles to ten decimals.
                EXPECT_EQ(e["angle"].GetDouble(), M_PI / 2) << "exact, not cut to ten decimals";
                EXPECT_EQ(Has(run.out, "1.5707963267948966"), true);
            }
        }
    // The count of new-tile events must equal the table's five entries.
    EXPECT_EQ(seen, std::size(faces));
}
