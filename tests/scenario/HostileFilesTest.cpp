// Scenario files that ask the host for what a host refuses: numbers beyond its
// model space, degenerate elements, more stories than its index holds, a host
// function it does not have. Each is refused where it is written, or by the
// host's edit while the scenario runs; none reaches the modeller or the add-on.
#include "ScenarioTesting.h"

#include <gtest/gtest.h>

#include <string>

using namespace scenario_testing;

namespace {

// A scenario of the given actions and project members, each starting on the
// line after the one before: "actions" on line 1, the project from line 2.
std::string File(const std::string& actions, const std::string& project = {})
{
    return "{\"actions\": [" + actions + "]" + (project.empty() ? "" : ",\n\"project\": {" + project + "}") + "}";
}

std::string Stories(int count)
{
    std::string list = "\"stories\": [";
    // A comma goes only before entries after the first, so the list stays valid JSON for any
    // count, including zero.
    for (int i = 0; i < count; ++i)
        list += std::string(i ? "," : "") + "\n{\"name\": \"s" + std::to_string(i) + "\", \"level\": " +
                std::to_string(3 * i) + "}";
    return list + "]";
}

// A single 4 m wall named "w" along the x axis, used as the project for cases that edit an
// existing wall.
const std::string kWall = "\"walls\": [{\"name\": \"w\", \"from\": [0, 0], \"to\": [4, 0]}]";
// The message shared by every number that lies outside the model space, whether it is read from
// the file or from an edit.
const std::string kBeyond = "beyond the model space: coordinates, levels and offsets lie within 100000 m of 0";

}  // namespace

TEST(HostileFiles, AreRefusedWhereTheyAskForWhatAHostRefuses)
{
    // status is 1 for a file refused before it runs, whose message goes to the error stream, and 0
    // for a run that completes.
    struct Case {
        const char* what;
        std::string text;
        int status;
        std::string expected;  // in the error of a refused file, else in the output
        std::string absent;    // nowhere in the output
    };
    const Case cases[] = {
        // Beyond the model space.
        {"a story level of 1e300",
         File("", "\"stories\": [\n{\"name\": \"ground\", \"level\": 0},\n{\"name\": \"sky\", \"level\": 1e300}]"), 1,
         "test:4: " + kBeyond + " (member \"level\")", ""},
        {"a bottom offset of 1e16",
         File("", "\"walls\": [\n{\"name\": \"w\", \"from\": [0, 0], \"to\": [4, 0],\n \"bottomOffset\": 1e16}]"), 1,
         "test:4: " + kBeyond + " (member \"bottomOffset\")", ""},
        {"an edit's bottom offset of 1e300", File("\n{\"do\": \"changeWall\", \"wall\": \"w\", \"bottomOffset\": 1e300}", kWall),
         0,
         "edit: change wall w: bottomOffset 1.0000000000000001e+300: refused by the host, APIERR_BADPARS: "
         "bottomOffset: " + kBeyond,
         "notified"},
        {"an arc of a slab that leaves it",
         File("", "\"slabs\": [{\"name\": \"s\", \"rings\": [[[0, 0], [1, 0], [1, 1], [0, 1]]],\n"
                  "\"arcs\": [\n{\"vertex\": 0, \"angle\": 6.2831853}]}]"),
         1, "test:4: the arc leaves the model space (member \"arcs\")", ""},
        // Degenerate elements.
        {"a wall of no length",
         File("", "\"walls\": [\n{\"name\": \"w\", \"from\": [1, 1],\n \"to\": [1, 1]}]"), 1,
         "test:4: a wall's reference line is at least 0.00001 m long (member \"to\")", ""},
        {"a slant angle of 0",
         File("", "\"walls\": [\n{\"name\": \"w\", \"from\": [0, 0], \"to\": [4, 0],\n \"slantAlpha\": 0}]"), 1,
         "test:4: a slant angle lies between 0 and pi (pi/2: upright) (member \"slantAlpha\")", ""},
        {"a slab of negative thickness",
         File("", "\"slabs\": [\n{\"name\": \"s\", \"rings\": [[[0, 0], [4, 0], [4, 3]]],\n \"thickness\": -0.2}]"), 1,
         "test:4: a length is from 0.00001 to 100000 m (member \"thickness\")", ""},
        {"a ring that crosses itself",
         File("", "\"slabs\": [{\"name\": \"s\", \"rings\": [\n[[0, 0], [4, 4], [4, 0], [0, 4]]]}]"), 1,
         "test:3: the outline crosses or touches itself (member \"rings\")", ""},
        {"a ring of collinear points",
         File("", "\"slabs\": [{\"name\": \"s\", \"rings\": [\n[[0, 0], [1, 0], [2, 0]]]}]"), 1,
         "test:3: the outline encloses no area: its points lie on one line (member \"rings\")", ""},
        {"a hole equal to its outline",
         File("", "\"slabs\": [{\"name\": \"s\", \"rings\": [\n[[0, 0], [4, 0], [4, 3], [0, 3]],\n"
                  "[[0, 0], [4, 0], [4, 3], [0, 3]]]}]"),
         1, "test:4: hole 1 crosses or touches the outline (member \"rings\")", ""},
        {"a window wider than its wall is clipped, not refused",
         File("{\"do\": \"print\"}", kWall + ",\n\"windows\": [{\"name\": \"o\", \"wall\": \"w\", \"position\": -1, "
                                              "\"width\": 6, \"height\": 1}]"),
         0, "action 1, line 1: print", ""},
        // Stories: the first past the index's last number is refused at its line.
        {"40,000 stories", File("", Stories(40000)), 1, "test:32771: story numbers go up to 32767 (member \"stories\")",
         ""},
        // Host failures.
        {"a host function the host does not have",
         File("\n{\"do\": \"hostFails\", \"function\": \"ACAPI_Nothing\", \"error\": \"APIERR_GENERAL\"}"), 1,
         "test:2: \"ACAPI_Nothing\" is not a function of the host (plivet_host --functions lists them) "
         "(member \"function\")",
         ""},
        {"a host failure that never comes",
         File("\n{\"do\": \"hostFails\", \"function\": \"ACAPI_Selection_Get\", \"error\": \"APIERR_GENERAL\", "
              "\"call\": 2}"),
         0, "host failures that never came: 1\n    line 2: \"ACAPI_Selection_Get\" with APIERR_GENERAL, 2 calls still to come",
         ""},
        // Names.
        {"a building prefix past the name limit",
         File("\n{\"do\": \"building\", \"rooms\": [1, 1],\n \"prefix\": \"" + std::string(51, 'p') + "\"}"), 1,
         "test:3: the names the prefix begins break a rule: a name has 1 to 64 bytes (member \"prefix\")", ""},
        {"a building prefix up to the name limit",
         File("\n{\"do\": \"building\", \"rooms\": [1, 1], \"prefix\": \"" + std::string(50, 'p') + "\"}"), 0,
         "building: 4 walls", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The scenario runs in this process; run.status, run.err and run.out are the exit status
        // and the two streams that the checks read.
        const HostRun run = RunInProcess(c.text);
        EXPECT_EQ(run.status, c.status) << run.err;
        // The expected text is looked for in the error stream of a refused file and in the output
        // of a run that completed, as chosen by the case's status.
        EXPECT_TRUE(Has(c.status == 1 ? run.err : run.out, c.expected)) << run.err << run.out;
        // Only cases that name an absent text check for it; for the others the check is skipped.
        if (!c.absent.empty()) {
            EXPECT_FALSE(Has(run.out, c.absent)) << run.out;
        }
    }
}

TEST(HostileFiles, TheHostFailuresThatNeverCameAreInTheJsonToo)
{
    const HostRun run = RunInProcess(
        File("{\"do\": \"hostFails\", \"function\": \"ACAPI_Selection_Get\", \"error\": \"APIERR_GENERAL\"}"), true);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(Has(run.out, "{\"event\":\"host failures that never came\",\"failures\":[{\"asked\":\"line 1\","
                             "\"function\":\"ACAPI_Selection_Get\",\"error\":\"APIERR_GENERAL\",\"callsToGo\":1}]}"))
        << run.out;
}

TEST(HostileFiles, RedoStopsWhereTheHistoryDoes)
{
    // The history holds one edit. Undo leaves one step to redo, so a redo of 100000 steps must
    // redo that step once and then stop, not refuse.
    const HostRun run = RunInProcess(File("\n{\"do\": \"changeWall\", \"wall\": \"w\", \"height\": 2.5},\n{\"do\": \"undo\"},\n"
                                          "{\"do\": \"redo\", \"steps\": 100000}",
                                          kWall));
    EXPECT_EQ(run.status, 0) << run.err;
    // The output from action 3, the redo, onward.
    const std::string redo = From(run.out, "action 3,");
    std::size_t redone = 0;
    // Each search resumes one byte past the last match, so every "edit: redo" is counted once and
    // the loop ends when no more are found.
    for (std::size_t at = redo.find("edit: redo"); at != std::string::npos; at = redo.find("edit: redo", at + 1))
        ++redone;
    EXPECT_EQ(redone, 1u) << redo;
    EXPECT_TRUE(Has(redo, "  nothing to redo\n")) << redo;
    EXPECT_FALSE(Has(redo, "refused")) << redo;
}
