// Point input with a rubber-line callback that draws while the user moves the cursor.
#include "ServicesFixture.h"

#include "generic/Interface.h"

#include "APIdefs_Errors.h"
#include "sim/Interface.hpp"

#include <cstring>
#include <vector>

namespace {

// A function-local static lets the free callback record cursor positions without user data. SetUp
// clears it, so each test starts with an empty list.
std::vector<API_Coord3D>& Seen()
{
    static std::vector<API_Coord3D> seen;
    return seen;
}

// Draws a line from the origin to the cursor, as an add-on's feedback would.
void DrawToCursor(const API_RubberLineInfo* info)
{
    // The position is recorded before drawing, so the test can match each callback call to the
    // line it drew.
    Seen().push_back(info->cursorPos);
    API_RubberLineType line{};
    line.c2 = info->cursorPos;
    line.drawMode = 2;
    // Drawing succeeds here only because the call happens inside GetPoint's callback. The same
    // call made outside it is refused, as the last test but one shows.
    EXPECT_EQ(zarvo::Interface::DrawRubberLine(&line), NoError);
}

class PointInputTest : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        Seen().clear();
        // Zeroing the request makes fields the test does not set, such as pos, start at zero. The
        // prompt must fit in the request's prompt array for strcpy.
        std::memset(&request, 0, sizeof request);
        std::strcpy(request.prompt, "Click onto a side of the highlighted wall, where you want to place tiles.");
        request.allowPlaneChange = true;
    }

    API_GetPointType request;
};

TEST_F(PointInputTest, CursorMovesReachTheCallbackThenTheClickIsReturned)
{
    // Two cursor moves are queued, then a click at (5, 6). Each move should reach DrawToCursor
    // once, and the click fills request.pos.
    sim::Interface::QueuePointInput({{{1, 2, 0}, {3, 4, 0}}, API_Coord3D{5, 6, 0}});
    ASSERT_EQ(zarvo::Interface::GetPoint(request, DrawToCursor, nullptr), NoError);
    EXPECT_EQ(request.pos.x, 5);
    EXPECT_EQ(request.pos.y, 6);

    // Two moves give two callback calls, the second at x = 3, and two drawn lines. The first line
    // ends at the first move's y = 2.
    ASSERT_EQ(Seen().size(), 2u);
    EXPECT_EQ(Seen()[1].x, 3);
    const auto& lines = sim::Interface::RubberLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].c2.y, 2);
    EXPECT_EQ(lines[1].drawMode, 2);

    // The simulator records the request as it was passed, so the prompt and the plane flag can be
    // compared with what SetUp wrote.
    ASSERT_EQ(sim::Interface::PointRequests().size(), 1u);
    EXPECT_STREQ(sim::Interface::PointRequests()[0].prompt, request.prompt);
    EXPECT_TRUE(sim::Interface::PointRequests()[0].allowPlaneChange);
}

TEST_F(PointInputTest, CancelLeavesThePositionAlone)
{
    request.pos = {9, 9, 9};
    // One move, then nullopt for the click, which means the user cancels. The move still reaches
    // the callback once, while pos keeps its 9s.
    sim::Interface::QueuePointInput({{{1, 1, 0}}, std::nullopt});
    EXPECT_NE(zarvo::Interface::GetPoint(request, DrawToCursor, nullptr), NoError);
    EXPECT_EQ(request.pos.x, 9);
    EXPECT_EQ(Seen().size(), 1u);

    // Nobody scripted another click: the user cancels.
    EXPECT_NE(zarvo::Interface::GetPoint(request, nullptr, nullptr), NoError);
}

TEST_F(PointInputTest, RubberLinesAreRefusedOutsideAnInputCallback)
{
    API_RubberLineType line{};
    // Outside GetPoint, both a zeroed line and a null pointer are refused, and neither is
    // recorded.
    EXPECT_NE(zarvo::Interface::DrawRubberLine(&line), NoError);
    EXPECT_NE(zarvo::Interface::DrawRubberLine(nullptr), NoError);
    EXPECT_TRUE(sim::Interface::RubberLines().empty());
}

TEST_F(PointInputTest, NeigFilterBitsFollowTheItemKinds)
{
    char filter[16];
    // A nonzero fill pattern shows that initialising with Empty clears every byte, not only the
    // byte SetNeigFilter then touches.
    std::memset(filter, 0x33, sizeof filter);
    ASSERT_EQ(zarvo::Interface::InitNeigFilter(&filter, APIInitNeigFilter_Empty), NoError);
    ASSERT_EQ(zarvo::Interface::SetNeigFilter(&filter, APINeig_Wall), NoError);
    // The test expects the wall's bit in the first byte, as 1 << APINeig_Wall, and every other
    // byte still zero.
    EXPECT_EQ(filter[0], 1 << APINeig_Wall);
    for (int i = 1; i < 16; ++i)
        EXPECT_EQ(filter[i], 0) << i;
}

}  // namespace
