// The boundary between the host and the add-on: what an exception turns into
// where the host reads the result, and an undoable command that throws.
#include "Plivet/HostBoundary.h"

#include "APIdefs_Errors.h"
#include "sim/AddOn.hpp"
#include "sim/Elements.hpp"
#include "sim/Journal.hpp"
#include "sim/Memory.hpp"
#include "sim/Report.hpp"
#include "sim/Sim.hpp"
#include "sim/Undo.hpp"

#include <gmock/gmock.h>

#include <cstring>
#include <new>
#include <stdexcept>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Records the host memory count before each test, and TearDown requires the same count afterwards,
// so every path through the boundary, including one unwound by an exception, must release what it
// took.
class HostBoundaryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim::Reset();
        liveBefore = sim::Memory::Live();
    }
    void TearDown() override
    {
        EXPECT_EQ(sim::Memory::Live(), liveBefore) << "host memory left behind";
        sim::Reset();
    }

    // A change to the project, as a command's first steps would make it.
    static void AddWall()
    {
        API_Element wall;
        // Zeroes the whole record so that fields not set below hold no garbage.
        std::memset(&wall, 0, sizeof wall);
        sim::Elements::SetType(wall.header, API_WallID);
        wall.wall.endC = {4, 0};
        wall.wall.thickness = 0.3;
        wall.wall.height = 3;
        sim::Elements::Add(wall);
    }

    std::size_t liveBefore = 0;
};

// One way of throwing, paired with the error code and the report text the boundary must produce
// for it.
struct ThrowCase {
    const char* name;
    void (*raise)();
    GSErrCode expected;
    const char* report;
};

// Standard and framework exceptions become APIERR_GENERAL and report their message; the "%s" must
// appear in the report exactly as written. bad_alloc becomes APIERR_MEMFULL and reports its what()
// text, and a thrown int becomes APIERR_GENERAL with "unknown exception".
const ThrowCase kThrowCases[] = {
    {"standard exception", [] { throw std::runtime_error("the wall record is damaged at 100%s"); }, APIERR_GENERAL,
     "the wall record is damaged at 100%s"},
    {"host framework exception", [] { throw GS::GSException(GS::UniString("no resources left")); }, APIERR_GENERAL,
     "no resources left"},
    {"allocation failure", [] { throw std::bad_alloc(); }, APIERR_MEMFULL, "std::bad_alloc"},
    {"anything else", [] { throw 42; }, APIERR_GENERAL, "unknown exception"},
};

}  // namespace

TEST_F(HostBoundaryTest, AnExceptionWhereTheHostReadsAnErrorCodeGivesAnErrorNotSuccess)
{
    for (const ThrowCase& c : kThrowCases) {
        SCOPED_TRACE(c.name);
        sim::Report::Clear();
        // The body throws before reaching its return, so the result comes only from how
        // CallFromHost maps the caught exception; each case must leave exactly one alert line in
        // the report.
        const GSErrCode result = CallFromHost([&]() -> GSErrCode {
            c.raise();
            return NoError;
        });
        EXPECT_EQ(result, c.expected);
        ASSERT_EQ(sim::Report::Lines().size(), 1u);
        EXPECT_EQ(sim::Report::Lines()[0].text, c.report);
        EXPECT_TRUE(sim::Report::Lines()[0].alert);
    }
}

TEST_F(HostBoundaryTest, ABodyThatReturnsGivesItsOwnResult)
{
    // A body that returns normally passes its code through unchanged and reports nothing.
    EXPECT_EQ(CallFromHost([] { return GSErrCode(NoError); }), NoError);
    EXPECT_EQ(CallFromHost([] { return GSErrCode(APIERR_WINDEXIST); }), APIERR_WINDEXIST);
    EXPECT_THAT(sim::Report::Lines(), IsEmpty());
}

TEST_F(HostBoundaryTest, ACallbackWithoutAnErrorResultStillGivesItsUsualAnswer)
{
    // For callbacks whose result is not an error code, the first argument is the answer given when
    // the body throws; here 7 is returned and the message is still reported.
    const short result = CallFromHost(short(7), []() -> short { throw std::runtime_error("lost"); });
    EXPECT_EQ(result, 7);
    ASSERT_EQ(sim::Report::Lines().size(), 1u);
    EXPECT_EQ(sim::Report::Lines()[0].text, "lost");
}

TEST_F(HostBoundaryTest, ACommandThatThrowsIsRolledBackAndGivesTheError)
{
    for (const ThrowCase& c : kThrowCases) {
        SCOPED_TRACE(c.name);
        sim::Report::Clear();
        // Two walls are added before the throw; afterwards neither may remain, no undo step may
        // exist and the command must be closed, so the whole change is rolled back.
        const GSErrCode result = RunUndoableCommand("Plivet API Function", [&] {
            AddWall();
            AddWall();
            c.raise();
        });
        EXPECT_EQ(result, c.expected);
        EXPECT_THAT(sim::Elements::AllLive(), IsEmpty()) << "the half-done command stayed";
        EXPECT_EQ(sim::Undo::StepCount(), 0u);
        ASSERT_EQ(sim::Report::Lines().size(), 1u);
        EXPECT_EQ(sim::Report::Lines()[0].text, c.report);
        EXPECT_FALSE(sim::Undo::InCommand());
    }
    // Across all four cases, the host recorded no exception escaping into it.
    EXPECT_THAT(sim::AddOn::Escapes(), IsEmpty());
}

TEST_F(HostBoundaryTest, ACommandThatEndsKeepsWhatItDidAsOneStep)
{
    // A body that finishes keeps its wall and leaves exactly one undo step titled with the
    // command's name.
    EXPECT_EQ(RunUndoableCommand("Plivet API Function", [] { AddWall(); }), NoError);
    EXPECT_EQ(sim::Elements::AllLive().size(), 1u);
    EXPECT_THAT(sim::Undo::StepTitles(), ElementsAre("Plivet API Function"));
    EXPECT_THAT(sim::Report::Lines(), IsEmpty());
}

TEST_F(HostBoundaryTest, ACommandTheHostRefusesDoesNotRun)
{
    // When the host refuses the undoable command, the body never runs and the refusal code is
    // returned unchanged.
    sim::Faults::Fail("ACAPI_CallUndoableCommand", APIERR_REFUSEDCMD);
    bool ran = false;
    EXPECT_EQ(RunUndoableCommand("Plivet API Function", [&] { ran = true; }), APIERR_REFUSEDCMD);
    EXPECT_FALSE(ran);
    EXPECT_EQ(sim::Undo::StepCount(), 0u);
}
