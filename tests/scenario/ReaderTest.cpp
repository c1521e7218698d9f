// The scenario reader: every refusal names the file, the line and, where there
// is one, the member; nothing runs from a refused file.
#include "ScenarioTesting.h"
#include "scenario/Json.hpp"
#include "scenario/Scenario.hpp"

#include <gtest/gtest.h>

using namespace scenario_testing;

namespace {

std::string Actions(const std::string& body) { return "{\"actions\": [\n" + body + "\n]}"; }

// Returns "(read)" when the file is accepted, which no expected error starts with, so a file that
// should have been refused fails the comparison with that text shown.
std::string ReadError(const std::string& path)
{
    scenario::Scenario s;
    std::string error;
    if (scenario::ReadScenario(path, &s, &error))
        return "(read)";
    return error;
}

class ScenarioReader : public ::testing::Test {
protected:
    // Each test writes into its own temporary directory, which is removed afterwards.
    void SetUp() override { dir = TempDir(); }
    void TearDown() override { RemoveTree(dir); }

    // The error for the text, with the file's path replaced by "f".
    std::string ErrorFor(const std::string& text)
    {
        const std::string path = dir + "/f";
        WriteFile(path, text);
        std::string error = ReadError(path);
        // Only a leading path is replaced. An error that does not begin with the path is left
        // whole, so a mismatch shows it as the reader wrote it.
        if (error.compare(0, path.size(), path) == 0)
            error = "f" + error.substr(path.size());
        return error;
    }

    std::string dir;
};

}  // namespace

TEST_F(ScenarioReader, RefusesBadFilesWithFileLineAndMember)
{
    struct Case {
        const char* what;
        std::string text;
        std::string error;
    };
    // 300 bytes is past the reader's cut: the expected message keeps the first 200 and then states
    // the full length.
    const std::string longName(300, 'x');
    const Case cases[] = {
        // The document itself.
        {"empty", "", "f:1: the document is empty"},
        {"not JSON", "{\"actions\": [\n}", "f:2: "},
        {"trailing text", "{\"actions\": []} x", "f:1: the document root must not be followed by other values"},
        {"NUL byte", std::string("{\"actions\": [\n]}\n\0", 19), "f:3: the file holds a NUL byte"},
        {"bad UTF-8", "{\"actions\": [],\n \"note\": \"\xC3\x28\"}", "f:2: invalid encoding in string"},
        {"number out of range", "{\"actions\": [],\n \"x\": 1e999}", "f:2: number too big to be stored in double"},
        {"member twice", "{\"actions\": [],\n \"actions\": []}", "f:2: the member \"actions\" appears twice"},
        {"too deep", "{\"note\": " + std::string(100, '['), "f:1: nested more than 64 levels deep"},
        {"not an object", "[]", "f:1: a scenario is an object with \"project\" and \"actions\""},
        {"no actions", "{}", "f:1: a scenario needs the member \"actions\" (member \"actions\")"},
        {"actions not a list", "{\"actions\": 3}", "f:1: expected a list of actions (member \"actions\")"},
        {"unknown top member", "{\"actions\": [],\n \"colour\": 1}", "f:2: \"scenario\" has no member \"colour\""},
        // Actions.
        {"action not an object", Actions("3"), "f:2: expected an object for each action (member \"actions\")"},
        {"no do", Actions("{\"menu\": 1}"), "f:2: an action needs the member \"do\" (member \"do\")"},
        {"unknown action", Actions("{\"do\": \"dance\"}"), "f:2: unknown action \"dance\" (member \"do\")"},
        {"long unknown action", Actions("{\"do\": \"" + longName + "\"}"),
         "f:2: unknown action \"" + std::string(200, 'x') + "... (300 bytes)\" (member \"do\")"},
        {"binary action name", Actions("{\"do\": \"a\\u0001b\"}"), "f:2: unknown action \"a\\x01b\" (member \"do\")"},
        {"missing member", Actions("{\"do\": \"menu\",\n \"menu\": 32700}"),
         "f:2: \"menu\" needs the member \"item\" (member \"item\")"},
        {"wrong type", Actions("{\"do\": \"menu\",\n \"menu\": 32700,\n \"item\": \"one\"}"),
         "f:4: expected a number, found a string (member \"item\")"},
        {"out of range", Actions("{\"do\": \"menu\", \"menu\": 32700, \"item\": 0}"),
         "f:2: expected a whole number from 1 to 1000 (member \"item\")"},
        {"not whole", Actions("{\"do\": \"undo\", \"steps\": 1.5}"),
         "f:2: expected a whole number from 1 to 100000 (member \"steps\")"},
        {"unknown member", Actions("{\"do\": \"undo\",\n \"colour\": \"red\"}"),
         "f:3: \"undo\" has no member \"colour\" (member \"colour\")"},
        {"answer first", Actions("{\"do\": \"click\", \"at\": [0, 0]}"),
         "f:2: \"click\" answers a command, so a command must come before it (member \"do\")"},
        {"click and cancel", Actions("{\"do\": \"undo\"},\n{\"do\": \"click\", \"at\": [0, 0], \"cancel\": true}"),
         "f:3: a click has either \"at\" or \"cancel\": true (member \"at\")"},
        {"click nothing", Actions("{\"do\": \"undo\"},\n{\"do\": \"click\"}"),
         "f:3: a click has either \"at\" or \"cancel\": true (member \"cancel\")"},
        {"bad point", Actions("{\"do\": \"undo\"},\n{\"do\": \"click\", \"at\": [0]}"),
         "f:3: expected a point [x, y] or [x, y, z] (member \"at\")"},
        {"bad answer word", Actions("{\"do\": \"undo\"},\n{\"do\": \"settings\", \"answer\": \"ok\"}"),
         "f:3: \"ok\" is not one of \"accept\", \"cancel\", \"choose\" (member \"answer\")"},
        {"choose without part", Actions("{\"do\": \"undo\"},\n{\"do\": \"settings\", \"answer\": \"choose\"}"),
         "f:3: \"settings\" needs the member \"part\" (member \"part\")"},
        {"part with accept",
         Actions("{\"do\": \"undo\"},\n{\"do\": \"settings\", \"answer\": \"accept\",\n \"part\": \"x\"}"),
         "f:4: only \"choose\" takes a part (member \"part\")"},
        {"dialog clicks", Actions("{\"do\": \"undo\"},\n{\"do\": \"dialog\", \"dialog\": 1, \"clicks\": [0]}"),
         "f:3: an item number is a whole number from 1 to 32767 (member \"clicks\")"},
        {"dialog click past a short", Actions("{\"do\": \"undo\"},\n{\"do\": \"dialog\", \"dialog\": 1, \"clicks\": [3,\n98304]}"),
         "f:4: an item number is a whole number from 1 to 32767 (member \"clicks\")"},
        {"dialog click far past a short", Actions("{\"do\": \"undo\"},\n{\"do\": \"dialog\", \"dialog\": 1, \"clicks\": [8.88e8]}"),
         "f:3: an item number is a whole number from 1 to 32767 (member \"clicks\")"},
        {"dialog click with a fraction", Actions("{\"do\": \"undo\"},\n{\"do\": \"dialog\", \"dialog\": 1, \"clicks\": [2.5]}"),
         "f:3: an item number is a whole number from 1 to 32767 (member \"clicks\")"},
        {"null param on another message", Actions("{\"do\": \"palette\", \"message\": 1, \"nullParam\": true}"),
         "f:2: only message 7 takes an address (member \"nullParam\")"},
        {"unknown error name", Actions("{\"do\": \"hostFails\", \"function\": \"ACAPI_Selection_Get\",\n \"error\": \"oops\"}"),
         "f:3: \"oops\" is not an error name the host knows (member \"error\")"},
        {"names not strings", Actions("{\"do\": \"select\", \"elements\": [1]}"),
         "f:2: expected a string, found a number (member \"elements\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string error = ErrorFor(c.text);
        // Only a prefix is compared. Each case pins the file, line and message the reader chooses,
        // while "not JSON" leaves the parser's own wording free.
        EXPECT_EQ(error.compare(0, c.error.size(), c.error), 0) << error;
    }
}

// A member the action does not take is named at its own line, whatever else
// is wrong with the action: a misspelt member would otherwise be reported as
// a missing one, or upset a rule between members the user never wrote.
TEST_F(ScenarioReader, AnUnknownMemberIsRefusedBeforeAnyOtherCheckOfItsAction)
{
    struct Case {
        const char* what;
        std::string action;  // the second action, after an undo; starts on line 3
        std::string error;
    };
    const Case cases[] = {
        {"click with a side", "{\"do\": \"click\",\n \"side\": \"A\"}",
         "f:4: \"click\" has no member \"side\" (member \"side\")"},
        {"click with both and more", "{\"do\": \"click\", \"at\": [0, 0], \"cancel\": true,\n \"colour\": 1}",
         "f:4: \"click\" has no member \"colour\" (member \"colour\")"},
        {"misspelt required member", "{\"do\": \"menu\", \"menu\": 32700,\n \"itme\": 3}",
         "f:4: \"menu\" has no member \"itme\" (member \"itme\")"},
        {"a bad member before it", "{\"do\": \"menu\", \"menu\": \"main\", \"item\": 0,\n \"x\": 3}",
         "f:4: \"menu\" has no member \"x\" (member \"x\")"},
        {"choose without its part", "{\"do\": \"settings\", \"answer\": \"choose\",\n \"prt\": \"x\"}",
         "f:4: \"settings\" has no member \"prt\" (member \"prt\")"},
        {"folder without an answer", "{\"do\": \"folder\",\n \"pth\": \"/x\"}",
         "f:4: \"folder\" has no member \"pth\" (member \"pth\")"},
        {"null param on another message", "{\"do\": \"palette\", \"message\": 1, \"nullParam\": true,\n \"to\": 2}",
         "f:4: \"palette\" has no member \"to\" (member \"to\")"},
        {"a change that says nothing", "{\"do\": \"changeWall\", \"wall\": \"w\",\n \"heigth\": 3}",
         "f:4: \"changeWall\" has no member \"heigth\" (member \"heigth\")"},
        {"the first of two", "{\"do\": \"createWindow\",\n \"nmae\": \"x\",\n \"wal\": \"w\"}",
         "f:4: \"createWindow\" has no member \"nmae\" (member \"nmae\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Here the whole error must match, so nothing may be reported beside or instead of the
        // unknown member.
        EXPECT_EQ(ErrorFor(Actions("{\"do\": \"undo\"},\n" + c.action)), c.error);
    }
    // Every action, whatever members it needs.
    for (const scenario::ActionType* type : scenario::AllActions()) {
        SCOPED_TRACE(type->name);
        EXPECT_EQ(ErrorFor(Actions("{\"do\": \"undo\"},\n{\"do\": \"" + type->name + "\",\n \"zz\": 1}")),
                  "f:4: \"" + type->name + "\" has no member \"zz\" (member \"zz\")");
    }
}

// The same for the scenario and its project: a misspelt member of an element
// is named, not the member it was meant to be.
TEST_F(ScenarioReader, AnUnknownMemberOfTheProjectIsRefusedBeforeAnyOtherCheck)
{
    auto project = [](const std::string& body) { return "{\"actions\": [],\n\"project\": {\n" + body + "\n}}"; };
    struct Case {
        const char* what;
        std::string text;
        std::string error;
    };
    // Each case also leaves its element incomplete or wrong elsewhere, such as a window on a wall
    // that does not exist, or an arc whose vertex lies past its ring. The expected error still
    // names the misspelt member.
    const Case cases[] = {
        {"the scenario's own", "{\"project\": {\"walls\": [{}]},\n \"actons\": []}",
         "f:2: \"scenario\" has no member \"actons\" (member \"actons\")"},
        {"the project's", project("\"walls\": [{}],\n\"wals\": []"),
         "f:4: \"project\" has no member \"wals\" (member \"wals\")"},
        {"a wall's misspelt end", project("\"walls\": [{\"name\": \"w\",\n \"fom\": [0, 0], \"to\": [4, 0]}]"),
         "f:4: \"wall\" has no member \"fom\" (member \"fom\")"},
        {"a window's", project("\"windows\": [{\"name\": \"x\", \"wall\": \"nowhere\",\n \"widht\": 1}]"),
         "f:4: \"window\" has no member \"widht\" (member \"widht\")"},
        {"a slab's", project("\"slabs\": [{\"name\": \"s\",\n \"ring\": [[0, 0], [1, 0], [0, 1]]}]"),
         "f:4: \"slab\" has no member \"ring\" (member \"ring\")"},
        {"a slab arc's", project("\"slabs\": [{\"name\": \"s\", \"rings\": [[[0, 0], [1, 0], [0, 1]]],\n"
                                 " \"arcs\": [{\"vertex\": 9, \"angel\": 1}]}]"),
         "f:4: \"arc\" has no member \"angel\" (member \"angel\")"},
        {"a skin's", project("\"composites\": [{\"name\": \"c\", \"skins\": [\n{\"thick\": 0.1}]}]"),
         "f:4: \"skin\" has no member \"thick\" (member \"thick\")"},
        {"a story's", project("\"stories\": [{\"name\": \"s\",\n \"elevation\": 0}]"),
         "f:4: \"story\" has no member \"elevation\" (member \"elevation\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ErrorFor(c.text), c.error);
    }
}

TEST_F(ScenarioReader, RefusesBadProjectsWithFileLineAndMember)
{
    // A complete wall, for the cases that need one to exist before the element under test.
    const std::string wall = R"({"name": "w", "from": [0, 0], "to": [4, 0]})";
    auto project = [](const std::string& body) { return "{\"actions\": [],\n\"project\": {\n" + body + "\n}}"; };
    struct Case {
        const char* what;
        std::string text;
        std::string error;
    };
    // Range messages state bounds taken from the project: a three-point ring takes vertices 0 to
    // 2, and a slab with one ring takes ring 0 only.
    const Case cases[] = {
        {"unknown list", project("\"trees\": []"), "f:3: \"project\" has no member \"trees\""},
        {"walls not a list", project("\"walls\": {}"), "f:3: expected a list, found an object (member \"walls\")"},
        {"wall without name", project("\"walls\": [{\"from\": [0, 0], \"to\": [1, 0]}]"),
         "f:3: \"wall\" needs the member \"name\" (member \"name\")"},
        {"empty name", project("\"walls\": [{\"name\": \"\", \"from\": [0, 0], \"to\": [1, 0]}]"),
         "f:3: a name has 1 to 64 bytes (member \"name\")"},
        {"control in name", project("\"walls\": [{\"name\": \"a\\nb\", \"from\": [0, 0], \"to\": [1, 0]}]"),
         "f:3: a name holds no control characters (member \"name\")"},
        {"name taken", project("\"walls\": [" + wall + "],\n\"slabs\": [{\"name\": \"w\",\n \"rings\": []}]"),
         "f:4: the name \"w\" is taken (member \"name\")"},
        {"unknown wall member", project("\"walls\": [{\"name\": \"w\", \"from\": [0, 0], \"to\": [1, 0],\n \"colour\": 1}]"),
         "f:4: \"wall\" has no member \"colour\" (member \"colour\")"},
        {"zero thickness", project("\"walls\": [{\"name\": \"w\", \"from\": [0, 0], \"to\": [1, 0], \"thickness\": 0}]"),
         "f:3: a length is from 0.00001 to 100000 m (member \"thickness\")"},
        {"unknown story", project("\"walls\": [{\"name\": \"w\", \"from\": [0, 0], \"to\": [1, 0], \"story\": \"roof\"}]"),
         "f:3: no story is named \"roof\" (member \"story\")"},
        {"stories downwards", project("\"stories\": [{\"name\": \"a\", \"level\": 3},\n {\"name\": \"b\", \"level\": 0}]"),
         "f:4: stories go from the lowest up (member \"level\")"},
        {"unknown composite",
         project("\"walls\": [{\"name\": \"w\", \"from\": [0, 0], \"to\": [1, 0], \"composite\": \"brick\"}]"),
         "f:3: no composite is named \"brick\" (member \"composite\")"},
        {"composite without skins", project("\"composites\": [{\"name\": \"c\", \"skins\": []}]"),
         "f:3: a composite needs a list of skins (member \"skins\")"},
        {"window on no wall",
         project("\"windows\": [{\"name\": \"o\", \"wall\": \"w\", \"position\": 1, \"width\": 1, \"height\": 1}]"),
         "f:3: no wall is named \"w\" (member \"wall\")"},
        {"window of no width",
         project("\"walls\": [" + wall +
                 "],\n\"doors\": [{\"name\": \"d\", \"wall\": \"w\", \"position\": 1, \"width\": 0, \"height\": 2}]"),
         "f:4: a length is from 0.00001 to 100000 m (member \"width\")"},
        {"slab without rings", project("\"slabs\": [{\"name\": \"s\"}]"),
         "f:3: a slab needs a list of rings: its outline, then its holes (member \"rings\")"},
        {"ring of two points", project("\"slabs\": [{\"name\": \"s\", \"rings\": [\n[[0, 0], [1, 0]]]}]"),
         "f:4: a ring is a list of at least three points (member \"rings\")"},
        {"arc past the ring",
         project("\"slabs\": [{\"name\": \"s\", \"rings\": [[[0, 0], [1, 0], [1, 1]]],\n \"arcs\": [{\"vertex\": 3, "
                 "\"angle\": 1}]}]"),
         "f:4: expected a whole number from 0 to 2 (member \"vertex\")"},
        {"arc in no ring",
         project("\"slabs\": [{\"name\": \"s\", \"rings\": [[[0, 0], [1, 0], [1, 1]]],\n \"arcs\": [{\"ring\": 1, "
                 "\"vertex\": 0, \"angle\": 1}]}]"),
         "f:4: expected a whole number from 0 to 0 (member \"ring\")"},
        {"column without place", project("\"columns\": [{\"name\": \"c\"}]"),
         "f:3: \"column\" needs the member \"at\" (member \"at\")"},
        {"ragged array parameter",
         project("\"parts\": [{\"name\": \"p\", \"id\": \"x\", \"parameters\": {\"zp_coords\": [[1, 2],\n [3]]}}]"),
         "f:4: an array parameter is a list of rows of equal length (member \"zp_coords\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string error = ErrorFor(c.text);
        // As for actions, the expected text need only be a prefix of the error.
        EXPECT_EQ(error.compare(0, c.error.size(), c.error), 0) << error;
    }
}

TEST_F(ScenarioReader, RefusesWhatIsNotAReadableFile)
{
    // A path that cannot be read as a file gets no line number: the error is the path, then the
    // reason, which for a missing file is the system's message.
    EXPECT_EQ(ReadError(dir), dir + ": is a directory, not a scenario file");
    EXPECT_EQ(ReadError(dir + "/none"), dir + "/none: cannot read: No such file or directory");
}

TEST_F(ScenarioReader, KeepsTheActionsInOrderWithLinesAndNotes)
{
    const std::string path = dir + "/ok.json";
    WriteFile(path, "{\"actions\": [\n"
                    "  {\"do\": \"menu\", \"menu\": 32700, \"item\": 4, \"note\": \"about\"},\n"
                    "  {\"do\": \"dialog\", \"dialog\": 32501, \"clicks\": [3]},\n"
                    "  {\"do\": \"undo\"}\n"
                    "]}\n");
    scenario::Scenario s;
    std::string error;
    ASSERT_TRUE(scenario::ReadScenario(path, &s, &error)) << error;
    ASSERT_EQ(s.steps.size(), 3u);
    EXPECT_EQ(s.steps[0].type->name, "menu");
    EXPECT_EQ(s.steps[0].line, 2);
    EXPECT_EQ(s.steps[0].note, "about");
    // The headline is the action's name followed by its members as written, with the note left
    // out.
    EXPECT_EQ(s.steps[0].headline, "menu menu=32700 item=4");
    // A dialog action answers a command, which is why the menu comes before it.
    EXPECT_EQ(s.steps[1].type->kind, scenario::ActionKind::Answer);
    EXPECT_EQ(s.steps[1].line, 3);
    EXPECT_EQ(s.steps[2].type->name, "undo");
}

TEST(ScenarioJson, NumbersAreReadExactlyWhateverTheirExponent)
{
    struct Case {
        const char* text;
        double value;
        bool integral;
    };
    const Case cases[] = {
        {"0", 0, true},
        {"-0", 0, true},
        {"0e-144", 0, false},  // a zero with a large exponent once went through undefined behaviour
        {"1e-400", 0, false},  // below the smallest double
        {"0.1", 0.1, false},
        {"2.675", 2.675, false},
        {"-3.5E+2", -350, false},
        {"1.7976931348623157e308", 1.7976931348623157e308, false},
        {"9007199254740993", 9007199254740992.0, true},
        {"-9223372036854775808", -9223372036854775808.0, true},
        {"18446744073709551615", 18446744073709551615.0, true},
        {"18446744073709551616", 18446744073709551616.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        scenario::JsonValue root;
        int line = 0;
        std::string error;
        // Wrapping the number in a list makes it a complete document, read back as the list's
        // single item.
        ASSERT_TRUE(scenario::ParseJson(std::string("[") + c.text + "]", &root, &line, &error)) << error;
        ASSERT_EQ(root.items.size(), 1u);
        EXPECT_EQ(root.items[0].type, scenario::JsonValue::Type::Number);
        // Exact equality: each value must be the double nearest the text. 9007199254740993 is 2^53
        // + 1, which no double holds, so it reads as 2^53; -0 equals 0 under ==.
        EXPECT_EQ(root.items[0].number, c.value);
        // As the cases show, integral holds for text with no fraction or exponent from -2^63 to
        // 2^64 − 1. 18446744073709551616 is 2^64 and does not count, and -3.5E+2 does not count
        // even though it reads as a whole -350.
        EXPECT_EQ(root.items[0].integral, c.integral);
    }
    // Each must be refused as too big, even 0.000e400, whose digits are zero, while 1e-400 above
    // reads as 0. The last passes the largest double because 53 digits times 1e300 does.
    for (const char* tooBig : {"1e999", "-1e999", "1e309", "0.000e400", "10000000000000000000000000000000000000000000000000000e300"}) {
        SCOPED_TRACE(tooBig);
        scenario::JsonValue root;
        int line = 0;
        std::string error;
        EXPECT_FALSE(scenario::ParseJson(std::string("[\n") + tooBig + "]", &root, &line, &error));
        EXPECT_EQ(error, "number too big to be stored in double");
        EXPECT_EQ(line, 2);
    }
}

TEST(ActionRegistry, EveryActionIsRegisteredOnceWithItsReader)
{
    // The streamed message is only evaluated when the check fails, so front() is reached only when
    // the list holds a problem.
    EXPECT_TRUE(scenario::RegistrationProblems().empty()) << scenario::RegistrationProblems().front();
    // A second action named "menu" must be refused; the rest of its arguments and its runner play
    // no part in the check.
    EXPECT_FALSE(scenario::RegisterAction(scenario::CommandAction("menu", "", {}, [](scenario::Args&) {
        return scenario::RunAction();
    })));
    // The refusal is also recorded, as exactly one problem naming the action.
    ASSERT_EQ(scenario::RegistrationProblems().size(), 1u);
    EXPECT_EQ(scenario::RegistrationProblems()[0], "the action \"menu\" is registered twice");
}
