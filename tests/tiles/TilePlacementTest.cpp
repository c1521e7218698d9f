/*
 * Tests of the tile placement command, run in-process against a simulated host. Each test builds
 * walls, slabs or other elements and selects them. It queues the settings-dialog answers and point
 * clicks the command will consume in order, then runs the command as one undoable step. It then
 * checks the report lines, the tile objects made, the links and observers, the selection and the
 * undo history. Looping tests call ResetHost per case and reload the library themselves, so a case
 * can leave it unloaded. The last test checks the cross-product and four-decimal rounding helpers
 * directly.
 */
#include "operation/TilePlacement.h"

#include "APIdefs_Errors.h"
#include "operation/LinkFlag.h"
#include "sim/Interface.hpp"
#include "sim/Model.hpp"
#include "sim/Selection.hpp"
#include "sim/Undo.hpp"
#include "sim/View.hpp"
#include "tiles/TilesFixture.h"

#include <cmath>

namespace tiles_test {
namespace {

using sim::Interface::DialogAnswer;

// π/2, the slant of an exactly upright wall in the cases below.
constexpr double kHalfPi = 1.5707963267948966;

// A wall along +x from (0, 0) to (4, 0), 0.3 thick, its reference line on its
// left face: side A (right, y = -0.3) and side B (left, y = 0).
sim::Build::WallSpec StraightWall()
{
    sim::Build::WallSpec spec;
    spec.begC = {0, 0};
    spec.endC = {4, 0};
    spec.thickness = 0.3;
    spec.offset = 0;
    // The height shows up unchanged as the tile's zp_wall_height.
    spec.height = 2.5;
    return spec;
}

// SetUp loads the tile parts so single-run tests start with wallPart, slabPart and otherPart set.
class TilePlacementTest : public TilesFixture {
protected:
    void SetUp() override
    {
        TilesFixture::SetUp();
        LoadTileLibrary();
    }

    // Queues one point input: optional cursor moves, whose 3D positions drive the rubber-line
    // feedback, then a click at z 0.
    static void Click(double x, double y, std::vector<API_Coord3D> moves = {})
    {
        sim::Interface::QueuePointInput({std::move(moves), API_Coord3D{x, y, 0}});
    }
    // A queued input with no point, which the command sees as a cancelled click.
    static void CancelClick() { sim::Interface::QueuePointInput({{}, std::nullopt}); }
    // Accepts the settings dialog with whatever part it offers.
    static void Accept() { sim::Interface::QueueSettingsDialog(DialogAnswer::Accepted()); }

    // The palette's way of running the command: one undoable step.
    static void RunCommand() { ASSERT_EQ(InCommand([] { Do_ACElementPlivet(); }), NoError); }

    // The selection's guids in order, so a before/after comparison also catches reordering.
    static std::vector<API_Guid> Selected()
    {
        std::vector<API_Guid> guids;
        for (const API_Neig& item : sim::Selection::Items())
            guids.push_back(item.guid);
        return guids;
    }
    // A bare column record, neither wall nor slab, used to provoke MsgNotWallOrSlab.
    static API_Guid Column()
    {
        API_Element record;
        std::memset(static_cast<void*>(&record), 0, sizeof record);
        sim::Elements::SetType(record.header, API_ColumnID);
        return sim::Elements::Add(record);
    }
    // A bare roof record, which ends the command without any message.
    static API_Guid Roof()
    {
        API_Element record;
        std::memset(static_cast<void*>(&record), 0, sizeof record);
        sim::Elements::SetType(record.header, API_RoofID);
        return sim::Elements::Add(record);
    }
};

// ---- refusals -------------------------------------------------------------------------------

struct RefusalCase {
    const char* name;
    // Resource index of the message expected as the only report line.
    Int32 message;
    // Whether the selection must survive the refusal unchanged; otherwise it must end up empty.
    bool selectionStays;
};

TEST_F(TilePlacementTest, EachRefusalShowsItsMessageAndMakesNoTile)
{
    // Both "nothing selected" and "selection unreadable" expect MsgSelectionUnreadable. Only the
    // first three cases keep the selection.
    const std::vector<RefusalCase> cases = {
        {"nothing selected", PlivetRes::MsgSelectionUnreadable, true},
        {"selection unreadable", PlivetRes::MsgSelectionUnreadable, true},
        {"a column beside the wall", PlivetRes::MsgNotWallOrSlab, true},
        {"tile part not loaded", PlivetRes::MsgTilePartMissing, false},
        {"another object chosen, then cancelled", PlivetRes::MsgWrongObjectChosen, false},
        {"a slanted wall", PlivetRes::MsgWallNotVertical, false},
        {"a curved wall", PlivetRes::MsgWallCurved, false},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh host per case, so elements, queued answers and report lines of one case cannot
        // reach the next.
        ResetHost();
        const std::string name = c.name;
        if (name != "tile part not loaded")
            LoadTileLibrary();
        sim::Build::WallSpec spec = StraightWall();
        // 1.5706999 cuts to 1.5706 at four decimals, which differs from the upright 1.5707.
        if (name == "a slanted wall")
            spec.slantBeta = 1.5706999;
        if (name == "a curved wall")
            spec.arcAngle = 0.3;
        const API_Guid wall = sim::Build::Wall(spec);
        std::vector<API_Guid> selection{wall};
        if (name == "a column beside the wall")
            selection.push_back(Column());
        if (name != "nothing selected")
            sim::Selection::SelectElements(selection);
        // Makes the host's selection read fail with APIERR_GENERAL.
        if (name == "selection unreadable")
            sim::Faults::Fail("ACAPI_Selection_Get", APIERR_GENERAL);
        // Only one answer is queued here, choosing the non-tile part.
        if (name == "another object chosen, then cancelled")
            sim::Interface::QueueSettingsDialog(DialogAnswer::Choose(testsupport::kOtherPartId));
        else
            Accept();
        // Clicked right of the wall (side A); queued even where the command refuses before asking.
        Click(2, -1);
        const std::vector<API_Guid> before = Selected();

        RunCommand();

        // ReportTexts prefixes non-alert lines, so this equality also requires the message to be
        // shown as an alert.
        EXPECT_EQ(ReportTexts(), std::vector<std::string>{Message(c.message)});
        EXPECT_TRUE(Tiles().empty());
        EXPECT_TRUE(sim::Linking::All().empty());
        EXPECT_TRUE(sim::Observers::All().empty());
        EXPECT_EQ(Selected(), c.selectionStays ? before : std::vector<API_Guid>{});
    }
}

// Unlike the column, a roof ends the command before the dialog, with no message, and leaves the
// selection as it was.
TEST_F(TilePlacementTest, ARoofInTheSelectionEndsSilentlyAndKeepsTheSelection)
{
    const API_Guid wall = sim::Build::Wall(StraightWall());
    sim::Selection::SelectElements({wall, Roof()});
    const std::vector<API_Guid> before = Selected();
    Accept();
    Click(2, -1);
    RunCommand();
    EXPECT_TRUE(sim::Report::Lines().empty());
    EXPECT_TRUE(Tiles().empty());
    EXPECT_EQ(sim::Interface::SettingsDialogsShown(), 0u);
    EXPECT_EQ(Selected(), before);
}

TEST_F(TilePlacementTest, CancelledDialogOrClickLeavesNothing)
{
    for (bool cancelDialog : {true, false}) {
        SCOPED_TRACE(cancelDialog ? "dialog cancelled" : "click cancelled");
        ResetHost();
        LoadTileLibrary();
        // A second wall from (4, 0) to (4, 3), so the command needs two clicks and can be
        // cancelled at the second.
        const API_Guid first = sim::Build::Wall(StraightWall());
        sim::Build::WallSpec second = StraightWall();
        second.begC = {4, 0};
        second.endC = {4, 3};
        const API_Guid other = sim::Build::Wall(second);
        sim::Selection::SelectElements({first, other});
        if (cancelDialog) {
            // Cancelling the dialog ends the command before any point is requested.
            sim::Interface::QueueSettingsDialog(DialogAnswer::Cancelled());
        } else {
            Accept();
            Click(2, -1);  // the first wall is clicked, the second click is cancelled
            CancelClick();
        }
        RunCommand();
        EXPECT_TRUE(sim::Report::Lines().empty());
        EXPECT_TRUE(Tiles().empty());
        EXPECT_TRUE(sim::Linking::All().empty());
        EXPECT_TRUE(sim::Observers::All().empty());
        EXPECT_TRUE(Selected().empty());
        // Two requests when the click is cancelled: the one answered for the first wall and the
        // cancelled one.
        EXPECT_EQ(sim::Interface::PointRequests().size(), cancelDialog ? 0u : 2u);
    }
}

TEST_F(TilePlacementTest, WrongPartThenTheRightOneCoversTheWall)
{
    const API_Guid wall = sim::Build::Wall(StraightWall());
    sim::Selection::SelectElements({wall});
    // The first answer picks the non-tile part. The command reports MsgWrongObjectChosen and shows
    // the dialog again, where the second answer picks the wall tile part.
    sim::Interface::QueueSettingsDialog(DialogAnswer::Choose(testsupport::kOtherPartId));
    sim::Interface::QueueSettingsDialog(DialogAnswer::Choose(wall_tiles_id));
    Click(2, -1);
    RunCommand();
    EXPECT_EQ(ReportTexts(), std::vector<std::string>{Message(PlivetRes::MsgWrongObjectChosen)});
    EXPECT_EQ(sim::Interface::SettingsDialogsShown(), 2u);
    ASSERT_EQ(Tiles().size(), 1u);
    EXPECT_EQ(sim::Elements::Find(Tiles()[0])->record.object.libInd, wallPart);
}

TEST_F(TilePlacementTest, WhenTheFirstElementIsASlabOnlyTheSlabTileIsAccepted)
{
    sim::Build::SlabSpec slabSpec;
    slabSpec.rings = {{{0, 0}, {3, 0}, {3, 2}, {0, 2}}};
    const API_Guid slab = sim::Build::Slab(slabSpec);
    const API_Guid wall = sim::Build::Wall(StraightWall());
    sim::Selection::SelectElements({slab, wall});
    sim::Interface::QueueSettingsDialog(DialogAnswer::Choose(wall_tiles_id));
    sim::Interface::QueueSettingsDialog(DialogAnswer::Choose(floor_tiles_id));
    // One click only, left of the wall, so the wall's tile goes on side B; the slab takes no
    // click.
    Click(2, 1);
    RunCommand();
    EXPECT_EQ(ReportTexts(), std::vector<std::string>{Message(PlivetRes::MsgWrongObjectChosen)});
    EXPECT_EQ(sim::Interface::SettingsDialogsShown(), 2u);
    // Every element of the command gets the part picked for the first.
    const std::vector<API_Guid> tiles = Tiles();
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(LinkFlags(slab, tiles[0]), long(LinkSlabTile));
    EXPECT_EQ(LinkFlags(wall, tiles[1]), long(LinkSideBTile));
    for (const API_Guid& tile : tiles)
        EXPECT_EQ(sim::Elements::Find(tile)->record.object.libInd, slabPart);
}

// ---- the command's course -------------------------------------------------------------------

TEST_F(TilePlacementTest, ClickOnEitherSideCoversThatSide)
{
    struct SideCase {
        const char* name;
        // Point clicked; the wall's faces lie at y = -0.3 (A) and y = 0 (B).
        API_Coord click;
        LinkFlag flag;
        // Expected tile origin and rotation: side A starts at the face's end point (4, -0.3)
        // turned by π, side B at the start point (0, 0) unturned.
        API_Coord position;
        double angle;
        // Expected zp_bSameDirection: 1 for side A, 0 for side B here.
        double sameDirection;
    };
    // y = -0.15 lies exactly between the two faces; the tie goes to side B.
    const std::vector<SideCase> cases = {
        {"right side (A)", {2, -1}, LinkSideATile, {4, -0.3}, 3.14159265358979323846, 1.0},
        {"left side (B)", {2, 1}, LinkSideBTile, {0, 0}, 0.0, 0.0},
        {"exactly halfway goes to side B", {2, -0.15}, LinkSideBTile, {0, 0}, 0.0, 0.0},
    };
    for (const SideCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetHost();
        LoadTileLibrary();
        const API_Guid wall = sim::Build::Wall(StraightWall());
        sim::Selection::SelectElements({wall});
        Accept();
        Click(c.click.x, c.click.y);
        RunCommand();
        EXPECT_TRUE(sim::Report::Lines().empty());
        ASSERT_EQ(Tiles().size(), 1u);
        const API_Guid tile = Tiles()[0];
        const API_ObjectType& object = sim::Elements::Find(tile)->record.object;
        EXPECT_TRUE(Near(object.pos, c.position));
        // Compared modulo 2π, so an angle of π or -π both pass.
        EXPECT_NEAR(std::remainder(object.angle - c.angle, 2 * 3.14159265358979323846), 0, 1e-9);
        EXPECT_EQ(LinkFlags(wall, tile), long(c.flag));
        // Besides the host-to-tile link, the tile links back to the wall.
        EXPECT_EQ(LinkFlags(tile, wall), long(LinkTileToHost));
        EXPECT_EQ(Real(tile, "zp_bSameDirection"), c.sameDirection);
        EXPECT_DOUBLE_EQ(Real(tile, "zp_wall_length"), 4.0);
        EXPECT_DOUBLE_EQ(Real(tile, "zp_wall_height"), 2.5);
        EXPECT_EQ(Real(tile, "zp_refside"), 0.0);
        // The wall is observed and the tile is not.
        EXPECT_TRUE(sim::Observers::IsObserved(wall));
        EXPECT_FALSE(sim::Observers::IsObserved(tile));
        // The tile's parameter script runs exactly once, with the flag value pinned here.
        EXPECT_EQ(sim::Elements::ParameterScriptRuns(tile), 1u);
        EXPECT_EQ(sim::Elements::LastParameterScriptFlags(tile), 0x10000000u);
        EXPECT_TRUE(Selected().empty());
    }
}

TEST_F(TilePlacementTest, TheUserIsAskedOncePerWallWithZoomPromptAndRubberLine)
{
    const API_Guid wall = sim::Build::Wall(StraightWall());
    sim::Selection::SelectElements({wall});
    Accept();
    // The first move, at (2, -1) and height 0.5, is nearer side A; the second, at (2, 2), is
    // nearer side B; each move draws one rubber line.
    Click(2, -1, {{2, -1, 0.5}, {2, 2, 0.0}});
    RunCommand();

    ASSERT_EQ(sim::Interface::PointRequests().size(), 1u);
    const API_GetPointType& request = sim::Interface::PointRequests()[0];
    EXPECT_STREQ(request.prompt, "Click onto a side of the highlighted wall, where you want to place tiles.");
    EXPECT_FALSE(request.allowFilterChange);
    EXPECT_TRUE(request.allowPlaneChange);
    const API_CursorSet& cursors = request.cursorSet;
    // Every cursor form is set to the same pinned value.
    for (API_CursorFormID form : {cursors.nothingOnCursor, cursors.pointOnCursor, cursors.lineOnCursor,
                                  cursors.arcOnCursor, cursors.refPointOnCursor, cursors.crossOnCursor,
                                  cursors.normalOnCursor, cursors.tangentOnCursor})
        EXPECT_EQ(form, 36);

    ASSERT_EQ(sim::View::Zooms().size(), 1u);
    const sim::View::ZoomRequest& zoom = sim::View::Zooms()[0];
    ASSERT_TRUE(zoom.box.has_value());
    // The box equals the reference line from (0, 0) to (4, 0) grown by 3 on each side: x from -3
    // to 7, y from -3 to 3.
    EXPECT_DOUBLE_EQ(zoom.box->xMin, -3);
    EXPECT_DOUBLE_EQ(zoom.box->yMin, -3);
    EXPECT_DOUBLE_EQ(zoom.box->xMax, 7);
    EXPECT_DOUBLE_EQ(zoom.box->yMax, 3);
    EXPECT_FALSE(zoom.rect.has_value());
    EXPECT_FALSE(zoom.tranmat.has_value());

    // The rubber line lies over the side nearer to the cursor, at the cursor's height.
    const auto& lines = sim::Interface::RubberLines();
    ASSERT_EQ(lines.size(), 2u);
    // First move: the line runs along side A's face at y = -0.3, over the full wall length from x
    // 0 to 4.
    EXPECT_DOUBLE_EQ(lines[0].c1.y, -0.3);
    EXPECT_DOUBLE_EQ(lines[0].c2.y, -0.3);
    EXPECT_DOUBLE_EQ(lines[0].c1.z, 0.5);
    EXPECT_DOUBLE_EQ(lines[0].c1.x, 0);
    EXPECT_DOUBLE_EQ(lines[0].c2.x, 4);
    // Second move: the line is on side B's face at y = 0.
    EXPECT_DOUBLE_EQ(lines[1].c1.y, 0);
    EXPECT_DOUBLE_EQ(lines[1].c2.y, 0);
    for (const API_RubberLineType& line : lines)
        EXPECT_EQ(line.drawMode, 2);
}

TEST_F(TilePlacementTest, TwoWallsAreOneUndoStepThatOneUndoTakesBack)
{
    const API_Guid first = sim::Build::Wall(StraightWall());
    sim::Build::WallSpec spec = StraightWall();
    spec.begC = {4, 0};
    spec.endC = {4, 3};
    const API_Guid second = sim::Build::Wall(spec);
    sim::Selection::SelectElements({first, second});
    Accept();
    // The second wall runs along +y, so x = 3.5 < 4 is on its left.
    Click(2, 1);    // inside the corner: left of the first wall
    Click(3.5, 1);  // and left of the second
    const std::size_t stepsBefore = sim::Undo::StepCount();
    RunCommand();

    EXPECT_TRUE(sim::Report::Lines().empty());
    // One dialog serves both walls, while each wall gets its own zoom.
    EXPECT_EQ(sim::Interface::SettingsDialogsShown(), 1u);
    EXPECT_EQ(sim::View::Zooms().size(), 2u);
    const std::vector<API_Guid> tiles = Tiles();
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(LinkFlags(first, tiles[0]), long(LinkSideBTile));
    EXPECT_EQ(LinkFlags(second, tiles[1]), long(LinkSideBTile));
    // The length is the clicked side's: the first wall runs through the corner
    // to the second wall's outer face, the second stops at the first's inner face.
    EXPECT_NEAR(Real(tiles[0], "zp_wall_length"), 4.3, 1e-9);
    EXPECT_NEAR(Real(tiles[1], "zp_wall_length"), 3.0, 1e-9);
    // Each wall is tied to the other as a connected wall.
    EXPECT_EQ(LinkFlags(second, first), long(LinkConnection));
    EXPECT_EQ(LinkFlags(first, second), long(LinkConnection));
    EXPECT_TRUE(sim::Observers::IsObserved(first));
    EXPECT_TRUE(sim::Observers::IsObserved(second));
    EXPECT_TRUE(Selected().empty());
    // Both walls' tiles form a single step titled as InCommand names it.
    ASSERT_EQ(sim::Undo::StepCount(), stepsBefore + 1);
    EXPECT_EQ(sim::Undo::StepTitles().back(), "Plivet API Function");

    // One undo removes the tiles, links and observers and restores the selection in its original
    // order.
    ASSERT_TRUE(sim::Undo::UndoLast());
    EXPECT_TRUE(Tiles().empty());
    EXPECT_TRUE(sim::Linking::All().empty());
    EXPECT_TRUE(sim::Observers::All().empty());
    EXPECT_EQ(Selected(), (std::vector<API_Guid>{first, second}));
}

TEST_F(TilePlacementTest, ASlabAndAWallEachGetTheirOwnSectorAndSide)
{
    const API_Guid wall = sim::Build::Wall(StraightWall());
    sim::Build::SlabSpec slabSpec;
    slabSpec.rings = {{{0, 0}, {3, 0}, {3, 2}, {0, 2}}};
    const API_Guid slab = sim::Build::Slab(slabSpec);
    sim::Selection::SelectElements({wall, slab});
    Accept();
    Click(2, -1);
    RunCommand();
    EXPECT_TRUE(sim::Report::Lines().empty());
    // Only the wall asks for a point; the slab's tile needs none.
    EXPECT_EQ(sim::Interface::PointRequests().size(), 1u);
    const std::vector<API_Guid> tiles = Tiles();
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(LinkFlags(wall, tiles[0]), long(LinkSideATile));
    EXPECT_EQ(LinkFlags(slab, tiles[1]), long(LinkSlabTile));
    // The slab's tile carries the wall's values from the shared list.
    EXPECT_DOUBLE_EQ(Real(tiles[1], "zp_wall_length"), 4.0);
}

struct UprightCase {
    const char* name;
    double slant;
    double arc;
    // Resource index of the expected message.
    Int32 message;  // 0: covered
};

TEST_F(TilePlacementTest, UprightAndStraightAreJudgedAtFourDecimals)
{
    // The slant is cut, not rounded, to four decimals and compared with the upright 1.5707.
    // 1.57079999 cuts to 1.5707 and passes, 1.5708 stays 1.5708, and 1.5706999 cuts to 1.5706. NaN
    // matches nothing and so counts as slanted.
    const std::vector<UprightCase> cases = {
        {"exactly upright", kHalfPi, 0, 0},
        {"just below the fourth decimal", 1.5706999, 0, PlivetRes::MsgWallNotVertical},
        {"up to 1.5708 counts as upright", 1.57079999, 0, 0},
        {"1.5708 is slanted", 1.5708, 0, PlivetRes::MsgWallNotVertical},
        {"not a number", std::nan(""), 0, PlivetRes::MsgWallNotVertical},
        {"a huge slant does not overflow", 1e300, 0, PlivetRes::MsgWallNotVertical},
        {"an arc of 1e-6 is straight", kHalfPi, 1e-6, 0},
        {"an arc of -2e-5 is curved", kHalfPi, -2e-5, PlivetRes::MsgWallCurved},
    };
    for (const UprightCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetHost();
        LoadTileLibrary();
        sim::Build::WallSpec spec = StraightWall();
        spec.slantAlpha = c.slant;
        spec.arcAngle = c.arc;
        sim::Selection::SelectElements({sim::Build::Wall(spec)});
        Accept();
        Click(2, -1);
        RunCommand();
        if (c.message == 0) {
            EXPECT_TRUE(sim::Report::Lines().empty());
            EXPECT_EQ(Tiles().size(), 1u);
        } else {
            EXPECT_EQ(ReportTexts(), std::vector<std::string>{Message(c.message)});
            EXPECT_TRUE(Tiles().empty());
        }
    }
}

TEST_F(TilePlacementTest, ALaterSlantedWallRefusesTheWholeCommand)
{
    const API_Guid first = sim::Build::Wall(StraightWall());
    sim::Build::WallSpec spec = StraightWall();
    // The second wall is parallel, five units up, and leans with slantAlpha 1.2.
    spec.begC = {0, 5};
    spec.endC = {4, 5};
    spec.slantAlpha = 1.2;
    const API_Guid slanted = sim::Build::Wall(spec);
    sim::Selection::SelectElements({first, slanted});
    Accept();
    Click(2, -1);
    Click(2, 4);
    RunCommand();
    // Even though the first wall's click succeeded, the slanted second wall voids the whole
    // command. It is refused before its point is asked, which leaves the second queued click
    // unused.
    EXPECT_EQ(ReportTexts(), std::vector<std::string>{Message(PlivetRes::MsgWallNotVertical)});
    EXPECT_TRUE(Tiles().empty());
    EXPECT_EQ(sim::Interface::PointRequests().size(), 1u);
}

struct FaceDistanceCase {
    const char* name;
    // Whether the six-corner wall is flipped, which swaps its two face distances.
    bool flipped;
    API_Coord click;
    LinkFlag flag;
    API_Coord position;
};

TEST_F(TilePlacementTest, SidesOfAnOutlineWithMoreCornersComeFromTheFaceDistances)
{
    // The first wall's outline is a regular four-corner ring; the second one's
    // has six corners, so its sides must come from its own faces, never from
    // the first wall's. The second runs along +y from (10, 5) to (10, 9), 0.4
    // thick with offset 0.1: its right face lies thickness - offset (0.3) right
    // of the line and its left face offset (0.1) left of it; flipped, the other
    // way round. Side A is the right one; it lies right of the line, so its
    // sector is turned against the line and the tile starts at the end point.
    const std::vector<FaceDistanceCase> cases = {
        {"unflipped, right side", false, {12, 7}, LinkSideATile, {10.3, 9}},
        {"unflipped, left side", false, {8, 7}, LinkSideBTile, {9.9, 5}},
        {"flipped, right side", true, {12, 7}, LinkSideATile, {10.1, 9}},
        {"flipped, left side", true, {8, 7}, LinkSideBTile, {9.7, 5}},
    };
    for (const FaceDistanceCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetHost();
        LoadTileLibrary();
        const API_Guid first = sim::Build::Wall(StraightWall());
        sim::Build::WallSpec spec = StraightWall();
        spec.begC = {10, 5};
        spec.endC = {10, 9};
        spec.thickness = 0.4;
        spec.offset = 0.1;
        spec.flipped = c.flipped;
        const API_Guid six = sim::Build::Wall(spec);
        // Gives the second wall's outline six corners instead of four.
        sim::Model::SetOutlineExtraCorners(six, true);
        sim::Selection::SelectElements({first, six});
        Accept();
        // This click covers the first wall on side A; the second click picks the side of the
        // six-corner wall.
        Click(2, -1);
        Click(c.click.x, c.click.y);
        RunCommand();
        EXPECT_TRUE(sim::Report::Lines().empty());
        const std::vector<API_Guid> tiles = Tiles();
        ASSERT_EQ(tiles.size(), 2u);
        // tiles[1] is the six-corner wall's tile, since tiles come in creation order.
        EXPECT_EQ(LinkFlags(six, tiles[1]), long(c.flag));
        EXPECT_TRUE(Near(sim::Elements::Find(tiles[1])->record.object.pos, c.position));
        EXPECT_DOUBLE_EQ(Real(tiles[1], "zp_wall_length"), 4.0);
    }
}

// ---- host answers the command checks ----------------------------------------------------

TEST_F(TilePlacementTest, AFirstElementThatCannotBeReadEndsWithoutADialog)
{
    const API_Guid wall = sim::Build::Wall(StraightWall());
    sim::Selection::SelectElements({wall});
    Accept();
    Click(2, -1);
    sim::Faults::Fail("ACAPI_Element_Get", APIERR_DELETED, 2);  // the check reads it once, then the command
    RunCommand();
    EXPECT_TRUE(sim::Report::Lines().empty());
    // Not being able to read the first element ends the command silently, before the dialog.
    EXPECT_EQ(sim::Interface::SettingsDialogsShown(), 0u);
    EXPECT_TRUE(Tiles().empty());
}

TEST_F(TilePlacementTest, UnreadableObjectDefaultsEndTheCommandWithTheErrorsName)
{
    const API_Guid wall = sim::Build::Wall(StraightWall());
    sim::Selection::SelectElements({wall});
    Accept();
    Click(2, -1);
    sim::Faults::Fail("ACAPI_Element_GetDefaults", APIERR_MEMFULL, 2);  // after ChangeObjectDefaultsToLibpart's read
    RunCommand();
    // The host error's name becomes the report line, shown as an alert, and no point is asked for.
    EXPECT_EQ(ReportTexts(), std::vector<std::string>{"APIERR_MEMFULL"});
    EXPECT_TRUE(Tiles().empty());
    EXPECT_TRUE(sim::Interface::PointRequests().empty());
}

TEST_F(TilePlacementTest, TheMarqueeHandleIsFreedOnEveryPath)
{
    struct Case {
        const char* name;
        bool withColumn;
        bool readFails;  // the host hands out the marquee with its error
        std::size_t tiles;
    };
    const Case cases[] = {
        {"covered", false, false, 1},
        {"refused", true, false, 0},
        {"unreadable", false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetHost();
        LoadTileLibrary();
        // A marquee polygon around the wall, so the command has a marquee handle to read and free.
        sim::Selection::SetMarquee({{-1, -1}, {5, -1}, {5, 1}, {-1, 1}});
        std::vector<API_Guid> selection{sim::Build::Wall(StraightWall())};
        if (c.withColumn)
            selection.push_back(Column());
        sim::Selection::SelectElements(selection);
        if (c.readFails)
            sim::Faults::Fail("ACAPI_Selection_Get", APIERR_GENERAL);
        Accept();
        Click(2, -1);
        // The live-handle count before running; it must match afterwards, whether a tile was made,
        // the command was refused or the selection read failed.
        const std::size_t handles = sim::Memory::LiveHandles();
        RunCommand();
        EXPECT_EQ(sim::Memory::LiveHandles(), handles);
        EXPECT_EQ(Tiles().size(), c.tiles);
    }
}

TEST_F(TilePlacementTest, ObjectDefaultsBecomeTheTilePartAndStaySo)
{
    sim::Selection::SelectElements({sim::Build::Wall(StraightWall())});
    // Even with the dialog cancelled, the object tool defaults are already the wall tile part,
    // carrying its full parameter list.
    sim::Interface::QueueSettingsDialog(DialogAnswer::Cancelled());
    RunCommand();
    const sim::StoredElement* defaults = sim::Elements::ToolDefaults(API_ObjectID, APIVarId_Object);
    ASSERT_NE(defaults, nullptr);
    EXPECT_EQ(defaults->record.object.libInd, wallPart);
    EXPECT_EQ(defaults->params.size(), testsupport::TileParameters().size());
}

TEST_F(TilePlacementTest, DefaultsStayWhenThePartsParametersCannotBeRead)
{
    const Int32 before = sim::Elements::ToolDefaults(API_ObjectID, APIVarId_Object)->record.object.libInd;
#if PLIVET_HOST_VERSION >= 27
    sim::Faults::Fail("ACAPI_LibraryPart_GetParams", APIERR_BADINDEX);
#else
    sim::Faults::Fail("ACAPI_LibPart_GetParams", APIERR_BADINDEX);
#endif
    ASSERT_EQ(InCommand([this] { ChangeObjectDefaultsToLibpart(wallPart); }), NoError);
    // A failed parameter read leaves the defaults untouched and never calls the host's
    // change-defaults function.
    EXPECT_EQ(sim::Elements::ToolDefaults(API_ObjectID, APIVarId_Object)->record.object.libInd, before);
    EXPECT_FALSE(sim::Journal::Called("ACAPI_Element_ChangeDefaults"));
    // The next call, for slabPart, changes the defaults as expected.
    ASSERT_EQ(InCommand([this] { ChangeObjectDefaultsToLibpart(slabPart); }), NoError);
    EXPECT_EQ(sim::Elements::ToolDefaults(API_ObjectID, APIVarId_Object)->record.object.libInd, slabPart);
}

// ---- small helpers ----------------------------------------------------------------------

TEST(TilePlacementHelpers, CrossProductAndRounding)
{
    // z of (b - a) × (c - a): (1, 0) × (0, 1) gives 1, (1, 0) × (0, -2) gives -2, and collinear
    // points give 0.
    EXPECT_DOUBLE_EQ(CrossProductZ({0, 0}, {1, 0}, {0, 1}), 1.0);
    EXPECT_DOUBLE_EQ(CrossProductZ({0, 0}, {1, 0}, {0, -2}), -2.0);
    EXPECT_DOUBLE_EQ(CrossProductZ({1, 1}, {3, 1}, {7, 1}), 0.0);
    // Four decimals cut toward zero: π/2 gives 1.5707, -1.23456 gives -1.2345 and 0.00009 gives 0.
    // Large values are kept and NaN stays NaN.
    EXPECT_EQ(roundDecimal(kHalfPi), 1.5707);
    EXPECT_EQ(roundDecimal(-1.23456), -1.2345);
    EXPECT_EQ(roundDecimal(0.00009), 0.0);
    EXPECT_EQ(roundDecimal(1e12), 1e12);
    EXPECT_TRUE(std::isnan(roundDecimal(std::nan(""))));
}

}  // namespace
}  // namespace tiles_test
