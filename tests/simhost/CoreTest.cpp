/*
 * Checks the simulated host's core services. Host memory handles are counted live and on bad
 * frees, faults are injected by call number, and the call journal keeps a ring of recent calls
 * with running counts. A bounded debug log keeps whole lines, GUIDs convert to and from text, and
 * undoable commands record steps or roll back. Stored parameters convert to handles and back.
 * Every test starts from sim::Reset, and the fixture checks at teardown that live memory is back
 * to its starting count.
 */
#include "ACAPinc.h"
#include "sim/Elements.hpp"
#include "sim/Journal.hpp"
#include "sim/Memory.hpp"
#include "sim/Report.hpp"
#include "sim/Sim.hpp"
#include "sim/Undo.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

class SimCoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim::Reset();
        liveAtStart = sim::Memory::Live();
    }
    // Teardown does no reset. It only checks that the test freed everything it allocated.
    void TearDown() override { EXPECT_EQ(sim::Memory::Live(), liveAtStart); }
    std::size_t liveAtStart = 0;
};

TEST_F(SimCoreTest, HandlesAreCountedAndReallocKeepsContent)
{
    GSHandle h = BMAllocateHandle(8, ALLCLEAR, 0);
    ASSERT_NE(h, nullptr);
    // Live handles are counted relative to the start, since the count after Reset need not be
    // zero.
    EXPECT_EQ(sim::Memory::LiveHandles(), liveAtStart + 1);
    std::memcpy(*h, "abcdefgh", 8);
    // Growing from 8 to 16 bytes keeps the first 8. ALLCLEAR zeroes the new tail, so byte 15 is 0.
    h = BMReallocHandle(h, 16, ALLCLEAR, 0);
    EXPECT_EQ(BMGetHandleSize(h), 16);
    EXPECT_EQ(std::string(*h, 8), "abcdefgh");
    EXPECT_EQ((*h)[15], 0);
    // Killing a handle nulls the caller's variable. Killing a null handle, or passing a null
    // pointer to the handle, both return NoError.
    BMKillHandle(&h);
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(BMKillHandle(&h), NoError);  // null is fine
    EXPECT_EQ(BMKillHandle(nullptr), NoError);
}

TEST_F(SimCoreTest, FreeingAnUnknownHandleIsCountedNotFatal)
{
    std::size_t before = sim::Memory::BadFrees();
    char* block = nullptr;
    // The handle points at a local pointer the simulator never handed out. Freeing it raises
    // BadFrees by one instead of failing.
    GSHandle fake = &block;
    char** notOurs = reinterpret_cast<char**>(&fake);
    GSHandle h = reinterpret_cast<GSHandle>(notOurs);
    BMKillHandle(&h);
    EXPECT_EQ(sim::Memory::BadFrees(), before + 1);
}

TEST_F(SimCoreTest, FaultInjectionFiresOnTheChosenCall)
{
    sim::Faults::Fail("ACAPI_WriteReport", APIERR_GENERAL, 2);
    EXPECT_EQ(ACAPI_WriteReport("%s", false, "one"), NoError);
    EXPECT_EQ(ACAPI_WriteReport("%s", false, "two"), APIERR_GENERAL);
    EXPECT_EQ(ACAPI_WriteReport("%s", false, "three"), NoError);
    EXPECT_EQ(sim::Journal::Count("ACAPI_WriteReport"), 3u);
    ASSERT_EQ(sim::Report::Lines().size(), 2u);
    EXPECT_EQ(sim::Report::Lines()[1].text, "three");
}

TEST_F(SimCoreTest, TheJournalKeepsTheLastCallsAndCountsThemAll)
{
    // A small ring shows what a long run does to the default one.
    const std::size_t defaultCapacity = sim::Journal::Capacity();
    // With room for 3, only the last three of the 8 calls stay in the ring. Counts and Total still
    // cover all 8: five plain calls and three environment calls.
    sim::Journal::SetCapacity(3);
    const char* const calls[] = {"ACAPI_A", "ACAPI_B", "ACAPI_A", "ACAPI_C", "ACAPI_A"};
    for (const char* call : calls)
        sim::Enter(call);
    // The second argument is shown in the entry's name, and Count can filter by it.
    sim::Enter("ACAPI_Environment", 'GSTO');
    sim::Enter("ACAPI_Environment", 'GSTO');
    sim::Enter("ACAPI_Environment", 'CMDV');

    EXPECT_EQ(sim::Journal::Names(), (std::vector<std::string>{"ACAPI_Environment('GSTO')",
                                                               "ACAPI_Environment('GSTO')",
                                                               "ACAPI_Environment('CMDV')"}));
    EXPECT_EQ(sim::Journal::Entries().size(), 3u);
    EXPECT_EQ(sim::Journal::Count("ACAPI_A"), 3u);
    EXPECT_TRUE(sim::Journal::Called("ACAPI_B"));
    EXPECT_EQ(sim::Journal::Count("ACAPI_Environment"), 3u);
    EXPECT_EQ(sim::Journal::Count("ACAPI_Environment", 'GSTO'), 2u);
    EXPECT_EQ(sim::Journal::Count("ACAPI_Environment", 'XXXX'), 0u);
    EXPECT_EQ(sim::Journal::Total(), 8u);

    // Faults still fire on calls that have left the ring.
    sim::Faults::Fail("ACAPI_A", APIERR_GENERAL, 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(sim::Enter("ACAPI_A"), NoError);
    EXPECT_EQ(sim::Enter("ACAPI_A"), APIERR_GENERAL);
    EXPECT_EQ(sim::Journal::Names(), (std::vector<std::string>(3, "ACAPI_A")));

    sim::Journal::Clear();
    EXPECT_TRUE(sim::Journal::Entries().empty());
    EXPECT_EQ(sim::Journal::Count("ACAPI_A"), 0u);
    EXPECT_EQ(sim::Journal::Total(), 0u);
    // The ring starts over in order after a clear, and the counts from nothing
    // (the function called last before the clear too).
    sim::Enter("ACAPI_A");
    sim::Enter("ACAPI_C");
    sim::Enter("ACAPI_B");
    EXPECT_EQ(sim::Journal::Names(), (std::vector<std::string>{"ACAPI_A", "ACAPI_C", "ACAPI_B"}));
    EXPECT_EQ(sim::Journal::Count("ACAPI_A"), 1u);
    EXPECT_EQ(sim::Journal::Count("ACAPI_B"), 1u);
    // The default capacity is restored so tests that follow get the usual ring.
    sim::Journal::SetCapacity(defaultCapacity);
}

// A long run keeps the debug log's newest lines, whole and in order, within
// a bound: the oldest go first. Lines may come one per write, split over two
// writes, or all in one write longer than the bound.
TEST_F(SimCoreTest, TheDebugLogKeepsItsLastLinesWhole)
{
    DBPrintf("%s", "first\n");
    EXPECT_EQ(sim::DebugLog::Text(), "first\n");
    // Three times the kept bound in 12-byte lines forces the log to drop its oldest lines.
    const int lines = int(3 * sim::DebugLog::kKeptBytes / 12);  // 12 bytes a line
    const auto line = [](int i) {
        char text[16];
        // "line ", six digits and a newline make 12 bytes.
        std::snprintf(text, sizeof text, "line %06d\n", i);
        return std::string(text);
    };
    const struct {
        const char* name;
        void (*write)(const std::string& line);
        bool oneWrite;
    } ways[] = {
        {"a line per write", [](const std::string& l) { DBPrintf("%s", l.c_str()); }, false},
        {"a line in two writes",
         [](const std::string& l) {
             // The split falls after "line ", so each line arrives in two writes.
             DBPrintf("%s", l.substr(0, 5).c_str());
             DBPrintf("%s", l.substr(5).c_str());
         },
         false},
        {"all lines in one write", nullptr, true},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        sim::DebugLog::Clear();
        if (way.oneWrite) {
            std::string all;
            for (int i = 0; i < lines; ++i)
                all += line(i);
            DBPrintf("%s", all.c_str());
        } else {
            for (int i = 0; i < lines; ++i)
                way.write(line(i));
        }
        const std::string& log = sim::DebugLog::Text();
        // The log keeps at least the bound, or 12 bytes less when everything came in one write,
        // and never more than twice the bound. A size that is a multiple of 12 means no line was
        // cut.
        EXPECT_GE(log.size(), way.oneWrite ? sim::DebugLog::kKeptBytes - 12 : sim::DebugLog::kKeptBytes);
        EXPECT_LE(log.size(), 2 * sim::DebugLog::kKeptBytes);
        ASSERT_EQ(log.size() % 12, 0u) << "a line cut";
        // The oldest kept index is read from the digits at offset 5. If 100 lines are kept, the
        // oldest must be lines − 100 for the kept lines to run unbroken up to the last one.
        const int oldest = std::stoi(log.substr(5, 6));
        EXPECT_EQ(oldest + int(log.size() / 12), lines) << "lines missing or out of order";
        EXPECT_EQ(log.substr(log.size() - 12), line(lines - 1));
    }
    sim::DebugLog::Clear();
    EXPECT_EQ(sim::DebugLog::Text(), "");
}

TEST_F(SimCoreTest, GuidTextRoundTripsAndPaletteHashMatches)
{
    GS::Guid guid;
    // Braces are accepted on input, and the text form comes back without them.
    ASSERT_EQ(guid.ConvertFromString("{9500EE91-6576-40E6-93EC-8848CA80D16E}"), NoError);
    EXPECT_EQ(guid.ToUniString().ToUtf8(), "9500EE91-6576-40E6-93EC-8848CA80D16E");
#if PLIVET_HOST_VERSION >= 24
    // From host 24, the hash is compared with a fixed value. Older hosts only bound it to 16 bits.
    EXPECT_EQ(guid.GetHashValue(), 0x8D41C164u);
#else
    EXPECT_LE(guid.GetHashValue(), 0xFFFFu);
#endif
    GS::Guid untouched = guid;
    // A failed parse leaves the GUID as it was, and a null string also fails.
    EXPECT_NE(untouched.ConvertFromString("not a guid"), NoError);
    EXPECT_EQ(untouched, guid);
    EXPECT_NE(untouched.ConvertFromString(nullptr), NoError);
}

TEST_F(SimCoreTest, UndoRestoresTheProjectAndRefusesNesting)
{
    API_Element wall{};
    sim::Elements::SetType(wall.header, API_WallID);
    GSErrCode result = ACAPI_CallUndoableCommand("outer", [&]() -> GSErrCode {
        sim::Elements::Add(wall);
        // The inner command is refused as nested, but the outer one succeeds. The outer command
        // records one step, which UndoLast takes back.
        EXPECT_EQ(ACAPI_CallUndoableCommand("inner", [] { return NoError; }), APIERR_NESTING);
        return NoError;
    });
    EXPECT_EQ(result, NoError);
    EXPECT_EQ(sim::Elements::AllLive().size(), 1u);
    EXPECT_EQ(sim::Undo::StepTitles(), std::vector<std::string>{"outer"});
    EXPECT_TRUE(sim::Undo::UndoLast());
    EXPECT_TRUE(sim::Elements::AllLive().empty());
}

TEST_F(SimCoreTest, FailedCommandBodyIsRolledBack)
{
    API_Element wall{};
    sim::Elements::SetType(wall.header, API_WallID);
    // The body's error is passed through, the wall it added is rolled back, and no undo step is
    // recorded.
    EXPECT_EQ(ACAPI_CallUndoableCommand("t", [&]() -> GSErrCode {
                  sim::Elements::Add(wall);
                  return APIERR_CANCEL;
              }),
              APIERR_CANCEL);
    EXPECT_TRUE(sim::Elements::AllLive().empty());
    EXPECT_EQ(sim::Undo::StepCount(), 0u);
}

TEST_F(SimCoreTest, ParameterHandlesRoundTripWithArrays)
{
    // The array parameter is 2 by 3 with six values. Converting it makes two handles, one for the
    // parameter list and one for the array, hence two more live.
    sim::StoredParams params{sim::RealParam("zp_wall_length", 4.0), sim::ArrayParam("zp_coords", 2, 3, {1, 2, 3, 4, 5, 6})};
    API_AddParType** handle = sim::ParamsToHandle(params);
    EXPECT_EQ(sim::Memory::LiveHandles(), liveAtStart + 2);
    sim::StoredParams back = sim::ParamsFromHandle(handle);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].array, (std::vector<double>{1, 2, 3, 4, 5, 6}));
    // Disposing frees both handles, which lets the fixture's live-memory check pass.
    sim::DisposeParamsHandle(handle);
}

}  // namespace
