// The scenarios of keeping tiles fitted, and the covered-room example: each
// runs in plivet_host and its output, from the first action on, must be the
// checked-in expected text (reviewed by hand). The build directory in paths
// reads "<build>".
#include "scenario/ScenarioTesting.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace scenario_testing;

std::string Normalised(std::string text)
{
    const std::string build = PLIVET_BINARY_DIR;
    for (std::size_t at = text.find(build); at != std::string::npos; at = text.find(build, at))
        text.replace(at, build.size(), "<build>");
    return From(text, "action 1");
}

std::vector<std::string> Scenarios(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (const dirent* entry = readdir(d)) {
            const std::string name = entry->d_name;
            if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0)
                names.push_back(name.substr(0, name.size() - 5));
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

void Check(const std::string& dir, const std::string& name)
{
    SCOPED_TRACE(name);
    const HostRun run = RunHostProcess({dir + "/" + name + ".json"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::string expected = ReadFile(dir + "/" + name + ".expected");
    ASSERT_FALSE(expected.empty()) << "no expected output for " << name;
    EXPECT_EQ(Normalised(run.out), expected);
}

TEST(RefitScenariosTest, EveryScenarioPrintsItsExpectedOutput)
{
    const std::string dir = std::string(PLIVET_SOURCE_DIR) + "/tests/scenario/refit";
    const std::vector<std::string> names = Scenarios(dir);
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names)
        Check(dir, name);
}

TEST(RefitScenariosTest, TheCoveredRoomExamplePrintsItsExpectedOutput)
{
    Check(std::string(PLIVET_SOURCE_DIR) + "/examples", "covered_room");
}

}  // namespace
