// The base of the face frame: the level of the wall's story plus its bottom offset.
#include "WallFixture.h"

#include "APIdefs_Errors.h"

namespace wall_test {
namespace {

// The wall's level is levels[wallStory - firstStory], where firstStory numbers the lowest defined
// story.
struct StoryCase {
    const char* name;
    short firstStory;
    std::vector<double> levels;
    short wallStory;
    bool failStoryRead;
    GSErrCode lastError;
    double faceBottom;  // z of the face's lower edge
};

// Story 1 with first story -1 is index 2, level 3.5, and story 3 with first story 2 is index 1,
// level 13. The face-local face starts at z 0 when its base is level plus bottom offset. If the
// story read fails, the base is the offset alone, so the face sits 3.5 higher.
const StoryCase kStories[] = {
    {"upper story, stories from below ground", -1, {-3.0, 0.0, 3.5}, 1, false, NoError, 0},
    {"lowest story numbered above zero", 2, {10.0, 13.0}, 3, false, NoError, 0},
    {"story read refused: base at the bottom offset alone", -1, {-3.0, 0.0, 3.5}, 1, true, APIERR_GENERAL, 3.5},
};

TEST_F(WallTest, FaceStandsOnTheWallsStoryLevelPlusItsBottomOffset)
{
    for (const StoryCase& c : kStories) {
        SCOPED_TRACE(c.name);
        sim::Reset();
        sim::Stories::Define(c.firstStory, c.levels);
        sim::Build::WallSpec s;
        s.begC = {0, 0};
        s.endC = {4, 0};
        s.height = 2.8;
        s.bottomOffset = 0.4;
        s.story = c.wallStory;
        zarvo::Wall wall(sim::Build::Wall(s));
        // The failure is set after the wall is built, so it hits only the story read that GetFace
        // makes.
        if (c.failStoryRead)
            sim::Faults::Fail(kStoryCall, APIERR_GENERAL, 1, kStoryOp);
        const auto face = wall.GetFace(zarvo::FaceSide0, zarvo::FaceLocalFrame, false);
        EXPECT_EQ(wall.lastError, c.lastError);
        ASSERT_EQ(face.size(), 1u);
        EXPECT_RING(Contours(face[0])[0], Rect(0, c.faceBottom, 4, c.faceBottom + 2.8));
        EXPECT_EQ(face[0].floorInd, c.wallStory);
        EXPECT_EQ(face[0].bottomOffset, 0.4);
    }
}

// Story 5 lies beyond the defined stories -1 to 1, so GetFace returns nothing and reports
// APIERR_BADINDEX.
TEST_F(WallTest, WallOnAStoryOutsideTheListHasNoFace)
{
    sim::Stories::Define(-1, {-3.0, 0.0, 3.5});
    sim::Build::WallSpec s;
    s.endC = {4, 0};
    s.story = 5;
    zarvo::Wall wall(sim::Build::Wall(s));
    EXPECT_TRUE(wall.GetFace(zarvo::FaceSide0, zarvo::FaceLocalFrame, false).empty());
    EXPECT_EQ(wall.lastError, APIERR_BADINDEX);
}

// A failed read of the tee's record does not stay in lastError. A later failing story read does,
// so lastError holds the outcome of that later step.
TEST_F(WallTest, LastErrorEndsWithTheStoryReadAfterAFailedNeighbourRead)
{
    const API_Guid wall = MakeWall({0, 0}, {6, 0});
    MakeWall({3, -3}, {3, 0});
    zarvo::Wall w(wall);
    sim::Faults::Fail("ACAPI_Element_Get", APIERR_BADID);
    w.GetFace(zarvo::FaceSide0, zarvo::FaceLocalFrame, false);
    EXPECT_EQ(w.lastError, NoError);

    sim::Faults::Fail("ACAPI_Element_Get", APIERR_BADID);
    sim::Faults::Fail(kStoryCall, APIERR_MEMFULL, 1, kStoryOp);
    w.GetFace(zarvo::FaceSide0, zarvo::FaceLocalFrame, false);
    EXPECT_EQ(w.lastError, APIERR_MEMFULL);
}

}  // namespace
}  // namespace wall_test
