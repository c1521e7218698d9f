// Story settings and the level of a story list position.
#include "hostservices/HostFixture.h"

#include "APIdefs_Errors.h"
#include "BM.hpp"
#include "generic/Story.h"
#include "sim/Journal.hpp"
#include "sim/Stories.hpp"

#include <gmock/gmock.h>

namespace hostservices {
namespace {

#if PLIVET_HOST_VERSION >= 27
// Makes the host's story-settings read fail. On hosts below PLIVET_HOST_VERSION 27 the failure is
// keyed on ACAPI_Environment with the arguments shown.
void FailStoryRead(GSErrCode err) { sim::Faults::Fail("ACAPI_ProjectSetting_GetStorySettings", err); }
#else
void FailStoryRead(GSErrCode err) { sim::Faults::Fail("ACAPI_Environment", err, 1, 'GSTO'); }
#endif

class StoryTest : public HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        // Numbering starts at -1, so list position 0 is story -1 at -3.0 and position 3 is story 2
        // at 6.4.
        sim::Stories::Define(-1, {-3.0, 0.0, 3.2, 6.4});  // a basement and three stories
    }
};

TEST_F(StoryTest, SettingsGiveTheStoryListFromTheLowestStory)
{
    API_StoryInfo info{};
    ASSERT_EQ(zarvo::Story::GetSettings(info, 0), NoError);
    EXPECT_EQ(info.firstStory, -1);
    EXPECT_EQ(info.lastStory, 2);
    ASSERT_NE(info.data, nullptr);
    // The handle holds one API_StoryType per story, four here. The caller frees it below, or the
    // fixture's leak check fails.
    ASSERT_EQ(BMGetHandleSize(reinterpret_cast<GSConstHandle>(info.data)), Int32(4 * sizeof(API_StoryType)));
    EXPECT_EQ((*info.data)[0].index, -1);
    EXPECT_DOUBLE_EQ((*info.data)[3].level, 6.4);
    GSHandle h = reinterpret_cast<GSHandle>(info.data);
    BMKillHandle(&h);
}

TEST_F(StoryTest, LevelOfAPositionInTheList)
{
    struct Case {
        short position;
        GSErrCode err;
        double level;  // the sentinel when the call fails
    };
    const double sentinel = 99.5;
    // Positions count from the first list entry. Position 4, negative positions and 1000 lie
    // outside the four entries.
    const Case cases[] = {
        {0, NoError, -3.0},  // the first entry, not story number 0
        {1, NoError, 0.0},
        {3, NoError, 6.4},
        {4, APIERR_BADINDEX, sentinel},
        {-1, APIERR_BADINDEX, sentinel},
        {1000, APIERR_BADINDEX, sentinel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "position " << c.position);
        double level = sentinel;
        EXPECT_EQ(zarvo::Story::GetStoryLevel(c.position, level), c.err);
        EXPECT_DOUBLE_EQ(level, c.level);
    }
    // The fixture checks that every story list handle was freed, also on BADINDEX.
}

TEST_F(StoryTest, ReadFailureReturnsTheCodeAndKeepsTheLevel)
{
    FailStoryRead(APIERR_GENERAL);
    double level = 1.25;
    EXPECT_EQ(zarvo::Story::GetStoryLevel(0, level), APIERR_GENERAL);
    EXPECT_DOUBLE_EQ(level, 1.25);
}

TEST_F(StoryTest, StoryCommandsChangeWhatIsRead)
{
    API_StoryCmdType cmd{};
    cmd.action = APIStory_SetElevation;
    cmd.index = 2;
    cmd.elevation = 7.0;
    // Outside a command the change is refused. Inside one, story index 2, which is list position
    // 3, gets elevation 7.0.
    EXPECT_EQ(zarvo::Story::ChangeSettings(cmd), APIERR_NEEDSUNDOSCOPE);
    EXPECT_EQ(InCommand([&] { return zarvo::Story::ChangeSettings(cmd); }), NoError);

    double level = 0.0;
    EXPECT_EQ(zarvo::Story::GetStoryLevel(3, level), NoError);
    EXPECT_DOUBLE_EQ(level, 7.0);

    cmd.action = APIStory_GoTo;
    cmd.index = 5;
    EXPECT_EQ(zarvo::Story::ChangeSettings(cmd), APIERR_BADINDEX);
    cmd.index = -1;
    // Going to index -1 activates the basement. UndoLast below then reverts only the elevation
    // step.
    EXPECT_EQ(zarvo::Story::ChangeSettings(cmd), NoError);
    EXPECT_EQ(sim::Stories::Active(), -1);

    ASSERT_TRUE(sim::Undo::UndoLast());
    EXPECT_EQ(zarvo::Story::GetStoryLevel(3, level), NoError);
    EXPECT_DOUBLE_EQ(level, 6.4);
}

TEST_F(StoryTest, StoriesThatBreakTheRulesAreRefusedAndChangeNothing)
{
    // Forty thousand stories is more than a short index can number. The levels rise by 3.0, so
    // only the count breaks the rules.
    std::vector<double> tooMany(40000);
    for (std::size_t i = 0; i < tooMany.size(); ++i)
        tooMany[i] = 3.0 * double(i);
    const struct {
        const char* name;
        short first;
        std::vector<double> levels;
    } refused[] = {
        {"no story", 0, {}},
        {"a level of 1e300", 0, {0.0, 1e300}},
        {"downwards", 0, {3.0, 0.0}},
        {"more than the index holds", 0, tooMany},
        {"numbered past the index", 32767, {0.0, 3.0}},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(sim::Stories::Define(c.first, c.levels));
        EXPECT_EQ(sim::Stories::All().size(), 4u);
    }
    // A level of 1e16 is refused, and 9.0 for story 0 would lie above stories 1 and 2.
    EXPECT_FALSE(sim::Stories::SetLevel(2, 1e16));
    EXPECT_FALSE(sim::Stories::SetLevel(0, 9.0));  // above the stories over it

    API_StoryCmdType cmd{};
    cmd.action = APIStory_SetElevation;
    cmd.index = 2;
    cmd.elevation = -1e300;
    // An extreme elevation through the command gives APIERR_BADPARS, and story 2 keeps 6.4.
    EXPECT_EQ(InCommand([&] { return zarvo::Story::ChangeSettings(cmd); }), APIERR_BADPARS);
    double level = 0.0;
    EXPECT_EQ(zarvo::Story::GetStoryLevel(3, level), NoError);
    EXPECT_DOUBLE_EQ(level, 6.4);

    EXPECT_TRUE(sim::Stories::Define(32767, {0.0}));  // the last number the index holds
}

}  // namespace
}  // namespace hostservices
