// Every example scenario runs in plivet_host and prints exactly its checked-in
// expected output (examples/<name>.expected: from the first action on, with
// the build directory written as <build>).
#include "ScenarioTesting.h"
#include "sim/Journal.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace scenario_testing;

namespace {

const std::string kExamples = std::string(PLIVET_SOURCE_DIR) + "/examples";

std::vector<std::string> ExampleNames(const char* extension)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(kExamples))
        if (entry.path().extension() == extension)
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The run's output as the expected files hold it.
std::string Comparable(std::string out)
{
    out = From(out, "action ");
    const std::string build = PLIVET_BINARY_DIR;
    for (std::size_t at = out.find(build); at != std::string::npos; at = out.find(build, at))
        out.replace(at, build.size(), "<build>");
    return out;
}

class Example : public ::testing::TestWithParam<std::string> {};

}  // namespace

TEST_P(Example, PrintsItsExpectedOutput)
{
    const std::string name = GetParam();
    const std::string expectedPath = kExamples + "/" + name + ".expected";
    ASSERT_TRUE(std::filesystem::exists(expectedPath)) << name << " has no expected output";
    const HostRun run = RunHostProcess({kExamples + "/" + name + ".json"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Comparable(run.out), ReadFile(expectedPath));
}

INSTANTIATE_TEST_SUITE_P(Examples, Example, ::testing::ValuesIn(ExampleNames(".json")),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(Examples, EveryExpectedOutputHasItsScenario)
{
    const std::vector<std::string> scenarios = ExampleNames(".json");
    for (const std::string& name : ExampleNames(".expected"))
        EXPECT_TRUE(std::find(scenarios.begin(), scenarios.end(), name) != scenarios.end()) << name;
}

// The host's list of its functions (what "hostFails" may name) is checked
// against every call the journal meets while the examples and the re-fit
// scenarios run.
TEST(Examples, CallNoHostFunctionMissingFromTheHostsList)
{
    for (const std::string& dir : {kExamples, std::string(PLIVET_SOURCE_DIR) + "/tests/scenario/refit"})
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.path().extension() == ".json")
                RunInProcess(ReadFile(entry.path().string()));
    std::string unlisted;
    for (const std::string& name : sim::HostFunctions::Unlisted())
        unlisted += " " + name;
    EXPECT_TRUE(unlisted.empty()) << "journalled but not in host/sim/core/HostFunctions.cpp:" << unlisted;
}
