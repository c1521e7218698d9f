// plivet_host --svg: a run with the add-on draws the project at its end, with
// the tile commands' clicks on the plans of the stories they were for.
#include "ScenarioTesting.h"
#include "SvgChecks.h"

#include "scenario/Runner.hpp"
#include "scenario/pictures/PictureRecorder.hpp"
#include "sim/Sim.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

using namespace scenario_testing;

namespace {

// Holds one run's result: the exit status of RunScenario, the recorder's error text, and every
// file left in the pictures directory. Because files is a std::map, its keys come out sorted by
// name.
struct PictureRun {
    int status = -1;
    std::string error;
    std::map<std::string, std::string> files;  // name -> text
};

// Parses the scenario, runs it with the add-on and a PictureRecorder as watcher, then reads back
// every file the recorder wrote. The whole temporary directory is removed at the end, so a second
// call starts without the first call's files.
PictureRun RunWithPictures(const std::string& scenarioText)
{
    const scenario::Scenario parsed = scenario::ParseScenario(scenarioText);
    const std::string dir = TempDir() + "/pictures";
    // Resetting the simulated host before the recorder is made means the recorder and the run see
    // only what this scenario builds.
    sim::Reset();
    scenario::pictures::PictureRecorder recorder(parsed.project, dir);
    scenario::RunOptions options;
    options.addOnPath = PLIVET_ADDON_PATH;
    options.scenarioFile = "test";
    // The options hold a pointer to a local recorder, so the recorder must stay alive until
    // RunScenario returns.
    options.watcher = &recorder;
    std::ostringstream out, err;
    PictureRun run;
    run.status = scenario::RunScenario(parsed, options, out, err);
    // Read after the run, so it covers every picture drawn; the tests expect it to be empty.
    run.error = recorder.Error();
    // Reset again so that no elements from this run are left for the next test or the next call.
    sim::Reset();
    // directory_iterator gives no fixed order; storing into the map is what makes the listing
    // comparable.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        run.files[entry.path().filename().string()] = ReadFile(entry.path().string());
    // dir is TempDir() + "/pictures", so its parent is the temporary directory itself, and all of
    // it goes.
    RemoveTree(std::filesystem::path(dir).parent_path().string());
    return run;
}

// Returns the keys in the map's sorted byte order, which is why the expected lists are
// alphabetical rather than in drawing order.
std::vector<std::string> Names(const std::map<std::string, std::string>& files)
{
    std::vector<std::string> names;
    for (const auto& [name, text] : files)
        names.push_back(name);
    return names;
}

TEST(PictureRun, TheRoomGivesItsPlanAndAnElevationPerCoveredSideAndSlabTheSameEachTime)
{
    const std::string room = ReadFile(std::string(PLIVET_SOURCE_DIR) + "/examples/room.json");
    const PictureRun run = RunWithPictures(room);
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.error, "");
    // Sorted by name: four side-B elevations and the slab's elevation, then the one plan for story
    // "ground".
    EXPECT_EQ(Names(run.files),
              (std::vector<std::string>{"elevation-east-B.svg", "elevation-floor.svg", "elevation-north-B.svg",
                                        "elevation-south-B.svg", "elevation-west-B.svg", "plan-ground.svg"}));
    for (const auto& [name, svg] : run.files) {
        SCOPED_TRACE(name);
        EXPECT_EQ(svg_checks::XmlProblem(svg), "");
        EXPECT_EQ(svg_checks::OutsideViewBox(svg), std::vector<std::string>());
    }
    const std::string& plan = run.files.at("plan-ground.svg");
    for (const char* part : {"<title>wall south</title>", "<title>window window</title>", "<title>door door</title>",
                             "<title>slab floor</title>", "<title>tile south.B1</title>", "<title>tile floor.1</title>",
                             "<title>click 1, action 3, for wall south</title>",
                             "<title>click 4, action 3, for wall west</title>"})
        EXPECT_TRUE(Has(plan, part)) << part;
    // A second run of the same project must give byte-identical files.
    EXPECT_EQ(RunWithPictures(room).files, run.files) << "no clock, no addresses, no order but the project's";
}

TEST(PictureRun, EachClickGoesOntoThePlanOfTheStoryOfTheWallItWasFor)
{
    // Two stories of one room each; the tile command asks for the walls in
    // selection order: story 0's four, then story 1's.
    const PictureRun run = RunWithPictures(R"({
      "project": {"stories": [{"name": "ground", "level": 0}, {"name": "upper", "level": 3}]},
      "actions": [
        {"do": "menu", "menu": 32700, "item": 1},
        {"do": "building", "rooms": [1, 1], "stories": 2, "select": true},
        {"do": "pressTool", "tool": 1},
        {"do": "settings", "answer": "accept"},
        {"do": "clickWalls", "side": "left"}
      ]})");
    ASSERT_EQ(run.status, 0);
    // Asserted first, so the .at() calls below cannot throw.
    ASSERT_EQ(run.files.count("plan-ground.svg"), 1u);
    ASSERT_EQ(run.files.count("plan-upper.svg"), 1u);
    const std::string& ground = run.files.at("plan-ground.svg");
    const std::string& upper = run.files.at("plan-upper.svg");
    // Click numbers run across the whole clickWalls action: 1 to 4 land on story 0's walls and 5
    // to 8 on story 1's.
    EXPECT_TRUE(Has(ground, "<title>click 1, action 3, for wall s0.h0.0</title>"));
    EXPECT_TRUE(Has(ground, "<title>click 4, action 3, for wall s0.v1.0</title>"));
    EXPECT_TRUE(Has(upper, "<title>click 5, action 3, for wall s1.h0.0</title>"));
    EXPECT_TRUE(Has(upper, "<title>click 8, action 3, for wall s1.v1.0</title>"));
    // No click may be drawn on the plan of the other story.
    EXPECT_FALSE(Has(ground, "for wall s1.")) << ground;
    EXPECT_FALSE(Has(upper, "for wall s0.")) << upper;
    // The elevation file takes the generated wall name, so upper-story walls get their own files.
    EXPECT_EQ(run.files.count("elevation-s1.v1.0-B.svg"), 1u);
}

TEST(PictureRun, TheHostRefusesPicturesItCannotWriteAndOptionsThatDoNotGoTogether)
{
    const std::string dir = TempDir();
    const std::string file = dir + "/a-file";
    WriteFile(file, "not a directory");
    const std::string scenario = std::string(PLIVET_SOURCE_DIR) + "/examples/startup.json";
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string message;
    };
    // Each case must make the host exit with status 1, and stderr must contain the message; --svg
    // is refused alongside either failure option.
    const Case cases[] = {
        {"a file where the directory should be", {"--svg", file, scenario}, file + ": cannot make the directory"},
        {"no directory after --svg", {scenario, "--svg"}, "usage"},
        {"an empty directory name", {"--svg", "", scenario}, "usage"},
        {"--svg twice", {"--svg", dir, "--svg", dir, scenario}, "usage"},
        {"with the failure sweep", {"--fail-each-call", "--svg", dir, scenario}, "usage"},
        {"with one failing call", {"--fail-call", "3", "--svg", dir, scenario}, "usage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HostRun run = RunHostProcess(c.args);
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(Has(run.err, c.message)) << run.err;
    }
    // Removes the plain file made above together with the directory.
    RemoveTree(dir);
}

}  // namespace
