// The failure sweep: which failure points a sample takes, what the project
// checks find, and the plivet_host options that run it.
#include "ACAPI_Undo.h"
#include "BM.hpp"
#include "ScenarioTesting.h"
#include "scenario/FailureSweep.hpp"
#include "scenario/ProjectCheck.hpp"
#include "sim/AddOn.hpp"
#include "sim/Builder.hpp"
#include "sim/Elements.hpp"
#include "sim/Linking.hpp"
#include "sim/Sim.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>

using namespace scenario_testing;

namespace {

using Calls = std::vector<sim::CallFaults::Call>;

Calls Named(const std::vector<std::string>& functions)
{
    Calls calls;
    for (const std::string& f : functions)
        calls.push_back({f, sim::CallFaults::Failure::ErrorCode});
    return calls;
}

// The numbers of the calls in a --list-calls listing whose lines have every
// one of the given parts, in call order.
std::vector<std::string> ListedCalls(const std::string& listing, const std::vector<std::string>& parts)
{
    std::vector<std::string> calls;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);)
        if (std::all_of(parts.begin(), parts.end(), [&](const std::string& part) { return Has(line, part); }))
            calls.push_back(line.substr(0, line.find('\t')));
    return calls;
}

TEST(FailureSweepSample, TakesFirstCallsOfFunctionsThenSpreadsTheRest)
{
    struct Case {
        const char* what;
        Calls calls;
        std::size_t sample;
        std::vector<std::size_t> points;
    };
    const Calls ten = Named({"a", "a", "b", "a", "a", "a", "a", "a", "a", "c"});
    const Case cases[] = {
        {"no sample: every call", ten, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"a sample as large as the run", ten, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"a sample larger than the run", ten, 50, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"one: the first call", ten, 1, {1}},
        {"two: the first call and the middle", ten, 2, {1, 6}},
        {"three: the first and last function's first calls, and the middle", ten, 3, {1, 6, 10}},
        {"four: two first calls, two spread", ten, 4, {1, 3, 8, 10}},
        {"enough for every function's first call", ten, 7, {1, 2, 3, 4, 7, 9, 10}},
        {"an empty run", {}, 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(scenario::SamplePoints(c.calls, c.sample), c.points);
    }
}

// A start-up that calls many functions once must not take the whole sample:
// half of it reaches over the rest of the run, to its end.
TEST(FailureSweepSample, ReachesPastAStartUpOfManyFunctions)
{
    std::vector<std::string> functions;
    for (int i = 0; i < 100; ++i)
        functions.push_back("startup" + std::to_string(i));
    functions.resize(1000, "command");
    const std::vector<std::size_t> points = scenario::SamplePoints(Named(functions), 12);
    ASSERT_EQ(points.size(), 12u);
    EXPECT_EQ(points.front(), 1u);
    const auto later = std::count_if(points.begin(), points.end(), [](std::size_t k) { return k > 100; });
    EXPECT_GE(later, 6);
    EXPECT_GT(points.back(), 900u);
}

TEST(FailureSweepSample, SpreadPointsAreDistinctAndInRange)
{
    const Calls calls = Named(std::vector<std::string>(1000, "f"));
    for (std::size_t sample : {1u, 2u, 7u, 999u}) {
        SCOPED_TRACE(sample);
        const std::vector<std::size_t> points = scenario::SamplePoints(calls, sample);
        ASSERT_EQ(points.size(), sample);
        EXPECT_EQ(points.front(), 1u);  // the first call of the one function
        EXPECT_LE(points.back(), 1000u);
        for (std::size_t i = 1; i < points.size(); ++i)
            EXPECT_LT(points[i - 1], points[i]);
    }
}

class ProjectCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim::Reset();
        wall = sim::Build::Wall({0, 0}, {4, 0}, 0.3);
        other = sim::Build::Wall({4, 0}, {4, 3}, 0.3);
        sim::Build::SlabSpec spec;
        spec.rings = {{{0, 0}, {4, 0}, {4, 3}, {0, 3}}};
        slab = sim::Build::Slab(spec);
        notTiles = {wall, other, slab};
    }
    void TearDown() override { sim::Reset(); }

    static API_Guid Tile()
    {
        API_Element record;
        std::memset(static_cast<void*>(&record), 0, sizeof record);
        sim::Elements::SetType(record.header, API_ObjectID);
        return sim::Elements::Add(record);
    }
    std::vector<std::string> Problems(bool linksOnly = false) const
    {
        return scenario::ConsistencyProblems(
            notTiles, [this](const API_Guid& g) { return g == wall ? "wall" : g == slab ? "slab" : "other"; },
            linksOnly);
    }

    API_Guid wall{}, other{}, slab{};
    std::set<API_Guid> notTiles;
};

TEST_F(ProjectCheckTest, ATileLinkedBothWaysToItsHostIsConsistent)
{
    const API_Guid onWall = Tile();
    sim::Linking::Add(wall, onWall, 3);
    sim::Linking::Add(onWall, wall, 5);
    const API_Guid onSlab = Tile();
    sim::Linking::Add(slab, onSlab, 4);
    sim::Linking::Add(onSlab, slab, 5);
    EXPECT_TRUE(Problems().empty());
    // The host keeps a deleted element's links: its tiles are no longer live ones to check.
    sim::Elements::Change(wall)->deleted = true;
    sim::Elements::Change(onWall)->deleted = true;
    EXPECT_TRUE(Problems().empty());
}

TEST_F(ProjectCheckTest, EachBrokenLinkIsFound)
{
    const API_Guid unknown{1, 2, 3, 4, 5, {6, 7, 8, 9, 10, 11}};
    struct Case {
        const char* what;
        std::vector<std::tuple<int, int, UInt32>> links;  // 0 wall, 1 other, 2 slab, 3 the tile, 4 unknown;
                                                          // {5, 5, 0}: the wall is deleted
        const char* problem;                              // the start of the one problem expected
    };
    const Case cases[] = {
        {"no link at all", {}, "tile \"other\": 0 host links, 0 links back"},
        {"no link back", {{0, 3, 2}}, "tile \"other\": 1 host links, 0 links back"},
        {"linked back only", {{3, 0, 5}}, "tile \"other\": 0 host links, 1 links back"},
        {"two hosts", {{0, 3, 3}, {1, 3, 3}, {3, 0, 5}}, "tile \"other\": 2 host links, 1 links back"},
        {"back to another wall", {{0, 3, 3}, {3, 1, 5}}, "tile \"other\": links back to \"other\", not to its host"},
        {"a wall by the slab's flag", {{0, 3, 4}, {3, 0, 5}}, "tile \"other\": its host \"wall\" is no slab"},
        {"a slab by a wall's flag", {{2, 3, 2}, {3, 2, 5}}, "tile \"other\": its host \"slab\" is no wall"},
        {"a tile link between walls", {{0, 3, 3}, {3, 0, 5}, {0, 1, 3}}, "link \"wall\" -> \"other\" (flag 3): joins no tile"},
        {"its host deleted, the links kept", {{0, 3, 3}, {3, 0, 5}, {5, 5, 0}}, "tile \"other\": its host \"wall\" was deleted"},
        {"a link to an element the project never had",
         {{0, 3, 3}, {3, 0, 5}, {0, 4, 7}},
         "link \"wall\" -> \"other\" (flag 7): \"other\" is no element of the project"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const API_Guid tile = Tile();
        const API_Guid ends[] = {wall, other, slab, tile, unknown};
        for (const auto& [from, to, flags] : c.links) {
            if (from == 5)  // not a link: the wall is deleted
                sim::Elements::Change(wall)->deleted = true;
            else
                sim::Linking::Add(ends[from], ends[to], flags);
        }
        const std::vector<std::string> problems = Problems();
        ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "" : problems[0]);
        EXPECT_EQ(problems[0].rfind(c.problem, 0), 0u) << problems[0];
        // After the failure only a link to no element counts.
        EXPECT_EQ(Problems(true).size(), std::strstr(c.problem, "no element") != nullptr ? 1u : 0u);
    }
}

TEST_F(ProjectCheckTest, TheDumpTellsWhatChanged)
{
    const scenario::ProjectDump before = scenario::DumpProject();
    EXPECT_EQ(scenario::DumpProject(), before);
    const auto name = [this](const API_Guid& g) { return g == wall ? std::string("wall") : std::string("new"); };

    sim::Elements::Change(wall)->record.wall.height = 4;
    const API_Guid tile = Tile();
    sim::Linking::Add(wall, tile, 3);
    const std::vector<std::string> lines = scenario::Differences(before, scenario::DumpProject(), name);
    EXPECT_EQ(lines, (std::vector<std::string>{"element \"wall\": record", "link order: " +
                                                   scenario::DumpProject().at("link order"),
                                               "element \"new\": new", "link \"wall\" -> \"new\": new"}));
}

TEST(FailureSweepHost, SweepsAScenarioAndReplaysOneFailure)
{
    const std::string startup = std::string(PLIVET_SOURCE_DIR) + "/examples/startup.json";
    HostRun sweep = RunHostProcess({"--fail-each-call", "--sample", "4", "--jobs", "2", startup});
    EXPECT_EQ(sweep.status, 0) << sweep.out << sweep.err;
    EXPECT_TRUE(Has(sweep.out, "a sample of 4 calls fails in turn")) << sweep.out;
    EXPECT_TRUE(Has(sweep.out, "result: 4 runs, 0 not clean")) << sweep.out;

    HostRun list = RunHostProcess({"--list-calls", startup});
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(list.out.rfind("1\tACAPI_GetOwnResModule\terror code\tstart-up\n", 0), 0u) << list.out;

    // The first call failing: the start-up goes on without its resources, and the run is clean.
    HostRun one = RunHostProcess({"--fail-call", "1", startup});
    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_TRUE(Has(one.err, "call 1, ACAPI_GetOwnResModule (error code), start-up: clean")) << one.err;
    EXPECT_TRUE(Has(one.out, "start-up of Plivet.so")) << one.out;
}

// A failure met by the add-on in the notification of a user's deletion can
// leave the deleted wall's tile: the deletion stands all the same. The run says
// so and is clean; the same tile left by an add-on command would not be.
TEST(FailureSweepHost, ATileLeftOnAWallTheUserDeletedIsToldNotFailed)
{
    const std::string scenario = std::string(PLIVET_SOURCE_DIR) + "/tests/scenario/refit/moved_away_and_deleted.json";
    HostRun list = RunHostProcess({"--list-calls", scenario});
    ASSERT_EQ(list.status, 0) << list.err;
    const std::vector<std::string> calls = ListedCalls(list.out, {"\tACAPI_Element_Delete\t", "(delete)"});
    ASSERT_FALSE(calls.empty()) << list.out;
    const std::string call = calls.front();
    HostRun run = RunHostProcess({"--fail-call", call, scenario});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Has(run.err, "the user's edit stands, and the add-on could not take its tiles away")) << run.err;
    EXPECT_TRUE(Has(run.err, ": its host \"a\" was deleted")) << run.err;
}

// With the history full, each new step forgets the oldest: a user's move that
// met the failure in its re-fit still counts as one undo step, undone and redone.
TEST(FailureSweepHost, AStepAddedToAFullHistoryIsUndoneAndRedone)
{
    std::string actions = R"({"do": "menu", "menu": 32700, "item": 1},
    {"do": "select", "elements": ["a", "c"]}, {"do": "pressTool", "tool": 1},
    {"do": "settings", "answer": "accept"}, {"do": "click", "at": [1, 3]}, {"do": "click", "at": [5, 1]})";
    for (int i = 0; i < 24; ++i)  // more moves than the history keeps
        actions += std::string(R"(, {"do": "move", "elements": ["a"], "by": [)") + (i % 2 == 0 ? "-1" : "1") + ", 0]}";
    const std::string dir = TempDir();
    const std::string scenario = dir + "/full.json";
    WriteFile(scenario, R"({"project": {"walls": [
      {"name": "c", "from": [6, 0], "to": [6, 4], "thickness": 0.3, "offset": 0.15},
      {"name": "a", "from": [0, 2], "to": [5.85, 2], "thickness": 0.3, "offset": 0.15}]},
    "actions": [)" + actions + "]}");
    HostRun list = RunHostProcess({"--list-calls", scenario});
    ASSERT_EQ(list.status, 0) << list.err;
    // The last tile the last move's re-fit creates.
    const std::vector<std::string> calls = ListedCalls(list.out, {"(move)", "\tACAPI_Element_Create\t"});
    ASSERT_FALSE(calls.empty()) << list.out;
    const std::string call = calls.back();
    HostRun run = RunHostProcess({"--fail-call", call, scenario});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Has(run.err, "(move): clean")) << run.err;
    RemoveTree(dir);
}

// A command that changes the project on the host's side without an undo step
// (a generator) and then calls into add-on code, whose first host call fails.
// What the host made before the add-on ran is not the add-on's change; what
// the add-on changed after it is judged as in any command.
TEST(FailureSweepCheck, TheHostsOwnChangeIsNotTheAddOns)
{
    enum class AddOnChange { None, WithoutStep, InStep };
    // Only the add-on's change is listed, not the host's new wall.
    const char* const kOnlyTheAddOns = "the project changed without an undo step:\n        element \"a\": record\n";
    struct Case {
        const char* what;
        bool hostBuilds;
        AddOnChange change;
        const char* found;  // empty: clean
    };
    const Case cases[] = {
        {"the host builds, the add-on changes nothing", true, AddOnChange::None, ""},
        {"the host builds, the add-on's change has its step", true, AddOnChange::InStep, ""},
        {"the host builds, the add-on changes a wall without a step", true, AddOnChange::WithoutStep,
         kOnlyTheAddOns},
        {"the add-on alone changes a wall without a step", false, AddOnChange::WithoutStep,
         kOnlyTheAddOns},
    };
    scenario::ActionType generate;
    generate.name = "generate";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scenario::Scenario parsed = scenario::ParseScenario(
            R"({"project": {"walls": [{"name": "a", "from": [0, 0], "to": [4, 0], "thickness": 0.3}]}, "actions": []})");
        scenario::Step step;
        step.type = &generate;
        step.line = 1;
        step.run = [c](scenario::RunContext& context) {
            if (c.hostBuilds)
                sim::Build::Wall({0, 5}, {4, 5}, 0.3);
            const API_Guid a = context.Element("a");
            sim::AddOn::CallIntoAddOn("test handler", [&] {
                GSHandle handle = BMAllocateHandle(8, 0, 0);  // the call that fails
                if (handle != nullptr)
                    BMKillHandle(&handle);
                const auto raise = [a] { sim::Elements::Change(a)->record.wall.height += 1; };
                if (c.change == AddOnChange::WithoutStep)
                    raise();
                if (c.change == AddOnChange::InStep)
                    ACAPI_CallUndoableCommand("raise", [&] {
                        raise();
                        return GSErrCode(NoError);
                    });
            });
        };
        parsed.steps.push_back(step);
        scenario::SweepOptions options;
        options.addOnPath = PLIVET_ADDON_PATH;
        options.scenarioFile = "test";

        sim::Reset();
        std::ostringstream list;
        scenario::ListCalls(parsed, options, list);
        const std::vector<std::string> calls = ListedCalls(list.str(), {"\tBMAllocateHandle\t", "(generate)"});
        ASSERT_FALSE(calls.empty()) << list.str();
        const std::string call = calls.front();

        sim::Reset();
        std::ostringstream out, err;
        const int status = scenario::RunFailingCall(parsed, options, std::stoul(call), false, out, err);
        sim::Reset();
        if (*c.found == '\0') {
            EXPECT_EQ(status, 0) << err.str();
            EXPECT_TRUE(Has(err.str(), "(generate): clean")) << err.str();
        } else {
            EXPECT_EQ(status, 2) << err.str();
            EXPECT_TRUE(Has(err.str(), c.found)) << err.str();
        }
    }
}

// The generated building's selection reaches the add-on's handler: a failure
// there leaves the building as the generator made it, and the run is clean.
TEST(FailureSweepHost, AFailureMetWhileTheBuildingIsGeneratedIsClean)
{
    const std::string building = std::string(PLIVET_SOURCE_DIR) + "/examples/building.json";
    HostRun list = RunHostProcess({"--list-calls", building});
    ASSERT_EQ(list.status, 0) << list.err;
    const std::vector<std::string> calls = ListedCalls(list.out, {"(building)"});
    ASSERT_FALSE(calls.empty()) << list.out;
    for (const std::string& call : {calls.front(), calls.back()}) {
        SCOPED_TRACE(call);
        HostRun run = RunHostProcess({"--fail-call", call, building});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(Has(run.err, "(building): clean")) << run.err;
    }
}

TEST(FailureSweepHost, RefusesOptionsThatDoNotGoTogether)
{
    const std::string startup = std::string(PLIVET_SOURCE_DIR) + "/examples/startup.json";
    const std::vector<std::vector<std::string>> cases = {
        {"--fail-each-call"},                              // no scenario
        {"--sample", "3", startup},                        // a sweep option without the sweep
        {"--fail-each-call", "--sample", "0", startup},    // no sample of nothing
        {"--fail-each-call", "--jobs", "x", startup},
        {"--fail-call", "-1", startup},
        {"--fail-each-call", "--json", startup},
        {"--fail-each-call", "--fail-call", "2", startup},  // one mode at a time
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args[0] + " " + (args.size() > 1 ? args[1] : ""));
        HostRun run = RunHostProcess(args);
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(Has(run.err, "usage")) << run.err;
    }
    HostRun error = RunHostProcess({"--fail-each-call", "--error", "APIERR_BANANA", startup});
    EXPECT_EQ(error.status, 1);
    EXPECT_TRUE(Has(error.err, "APIERR_BANANA is not an error name the host knows")) << error.err;
}

}  // namespace
