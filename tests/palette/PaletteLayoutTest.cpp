// The palette's three layouts for the client sizes that tell them apart.
#include "PaletteFixture.h"

#include <gmock/gmock.h>

namespace {

using sim::Panels::Action;

// Expected state of one item: whether it is visible and, only when it is, its top-left corner;
// ExpectPlaced never compares x and y of an item expected hidden.
struct Placed {
    bool visible;
    short x;
    short y;
};

// Where every tool's button and labels stand after a resize to w x h.
struct LayoutCase {
    // Shown through SCOPED_TRACE in EachSizeGetsItsLayout, so a failing position names the size it
    // belongs to.
    const char* name;
    short width;
    short height;
    Placed buttons[4];
    Placed rightLabels[4];   // visible ones: position; width below
    short rightLabelWidth;   // 0: not checked
    Placed bottomLabels[4];
};

// The zeros are never compared, because ExpectPlaced returns right after the visibility check for
// a hidden item.
const Placed kHidden{false, 0, 0};

// Tests index this array by position: entry 0 is the start size 120 x 180, entry 1 the 40 x 40
// minimum, entry 3 the two-by-two layout, so reordering breaks those tests. In the 120 x 180
// column the buttons step 44 down (0, 44, 88, 132) and each right label sits 33 right of and 8
// below its button; in the 400 x 40 row the buttons step 100 across and the labels stand at y 5 +
// 8 = 13.
const LayoutCase kLayouts[] = {
    {"120 x 180: one column of right-label cells",
     120, 180,
     {{true, 0, 0}, {true, 0, 44}, {true, 0, 88}, {true, 0, 132}},
     {{true, 33, 8}, {true, 33, 52}, {true, 33, 96}, {true, 33, 140}}, 89,
     {kHidden, kHidden, kHidden, kHidden}},
    {"40 x 40: one icon, the rest hidden",
     40, 40,
     {{true, 0, 5}, kHidden, kHidden, kHidden},
     {kHidden, kHidden, kHidden, kHidden}, 0,
     {kHidden, kHidden, kHidden, kHidden}},
    {"400 x 40: one row of right-label cells, centred in height",
     400, 40,
     {{true, 0, 5}, {true, 100, 5}, {true, 200, 5}, {true, 300, 5}},
     {{true, 33, 13}, {true, 133, 13}, {true, 233, 13}, {true, 333, 13}}, 67,
     {kHidden, kHidden, kHidden, kHidden}},
    {"110 x 100: two by two with bottom labels",
     110, 100,
     {{true, 11, 1}, {true, 67, 1}, {true, 11, 52}, {true, 67, 52}},
     {kHidden, kHidden, kHidden, kHidden}, 0,
     {{true, 0, 32}, {true, 56, 32}, {true, 0, 83}, {true, 56, 83}}},
    {"50 x 140: a narrow column with room for right labels",
     50, 140,
     {{true, 0, 0}, {true, 0, 35}, {true, 0, 70}, {true, 0, 105}},
     {{true, 33, 8}, {true, 33, 43}, {true, 33, 78}, {true, 33, 113}}, 19,
     {kHidden, kHidden, kHidden, kHidden}},
    {"42 x 140: a narrow column without room for labels",
     42, 140,
     {{true, 6, 0}, {true, 6, 35}, {true, 6, 70}, {true, 6, 105}},
     {kHidden, kHidden, kHidden, kHidden}, 0,
     {kHidden, kHidden, kHidden, kHidden}},
};

// Visibility is checked first; position is compared only for a visible item.
void ExpectPlaced(const sim::Panels::ItemView& item, const Placed& placed, const char* what, int tool)
{
    // Names the item kind and tool so a failure points at the exact item among the twelve.
    SCOPED_TRACE(std::string(what) + " of tool " + std::to_string(tool));
    EXPECT_EQ(item.visible, placed.visible);
    if (!placed.visible)
        return;
    EXPECT_EQ(item.x, placed.x);
    EXPECT_EQ(item.y, placed.y);
}

// Walks all four tools and their three items; besides the positions from the case, it checks sizes
// that are the same in every layout.
void ExpectLayout(const sim::Panels::PanelView& view, const LayoutCase& c)
{
    for (int tool = 0; tool < 4; ++tool) {
        ExpectPlaced(Button(view, tool), c.buttons[tool], "button", tool);
        ExpectPlaced(RightLabel(view, tool), c.rightLabels[tool], "right label", tool);
        ExpectPlaced(BottomLabel(view, tool), c.bottomLabels[tool], "bottom label", tool);
        // Only positions and the right label's width change.
        EXPECT_EQ(Button(view, tool).width, 30);
        EXPECT_EQ(Button(view, tool).height, 30);
        EXPECT_EQ(BottomLabel(view, tool).width, 52);
        // A right-label width is compared only when the case gives one (non-zero) and the label is
        // expected visible.
        if (c.rightLabelWidth != 0 && c.rightLabels[tool].visible) {
            EXPECT_EQ(RightLabel(view, tool).width, c.rightLabelWidth);
        }
    }
}

// Showing the palette alone must redraw it once and lay it out for 120 x 180, the same as the
// first entry of kLayouts.
TEST_F(PaletteTest, OpeningLaysTheToolsOutForTheStartSize)
{
    ShownPalette();
    const auto view = View();
    EXPECT_TRUE(view.opened);
    EXPECT_EQ(view.redraws, 1u);
    ExpectLayout(view, kLayouts[0]);
}

// One palette goes through all sizes in array order, so each layout is reached from the previous
// one's size. The ASSERTs on the client size stop the loop before comparing positions if the panel
// ended at another size.
TEST_F(PaletteTest, EachSizeGetsItsLayout)
{
    ShownPalette();
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(sim::Panels::Resize(PlivetPalette::paletteGuid, c.width, c.height), Action::Delivered);
        const auto view = View();
        ASSERT_EQ(view.clientWidth, c.width);
        ASSERT_EQ(view.clientHeight, c.height);
        ExpectLayout(view, c);
    }
}

// The 40 x 40 step hides tools 1 to 3; the two-by-two layout expects all four visible again, so
// hiding must be undone when the palette grows.
TEST_F(PaletteTest, GrowingFromTheSmallestSizeShowsEveryToolAgain)
{
    ShownPalette();
    ASSERT_EQ(sim::Panels::Resize(PlivetPalette::paletteGuid, 40, 40), Action::Delivered);
    ASSERT_EQ(sim::Panels::Resize(PlivetPalette::paletteGuid, 110, 100), Action::Delivered);
    ExpectLayout(View(), kLayouts[3]);
}

// Asking for 10 x 10 leaves the client area at the 40 x 40 minimum, and the layout is then the
// one-icon layout of that size.
TEST_F(PaletteTest, ThePaletteCannotShrinkBelowOneIcon)
{
    ShownPalette();
    ASSERT_EQ(sim::Panels::Resize(PlivetPalette::paletteGuid, 10, 10), Action::Delivered);
    EXPECT_EQ(View().clientWidth, 40);
    EXPECT_EQ(View().clientHeight, 40);
    ExpectLayout(View(), kLayouts[1]);
}

// The palette is 40 x 40 here. Each case checks all four outputs whether or not the cell fits, so
// GetCellData must write every one of them even when it returns false.
TEST_F(PaletteTest, TheGridSearchStartsFromDefinedOutputs)
{
    PlivetPalette::CreateInstance();
    PlivetPalette& palette = *PlivetPalette::GetInstance();
    palette.SetClientSize(40, 40);
    struct Case {
        const char* name;
        short askedWidth;
        short askedHeight;
        bool fits;
        short columns;
        short rows;
        short cellWidth;
        short cellHeight;
    };
    const Case cases[] = {
        // No column fits: the width stays the asked one, the height is the asked one.
        {"right labels", 85, 30, false, 0, 1, 85, 30},
        // Neither fits: both stay as asked.
        {"bottom labels", 52, 47, false, 0, 0, 52, 47},
        {"icons", 30, 30, false, 1, 1, 30, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Seeded with -7 so that an output GetCellData leaves unwritten shows up as a mismatch.
        short columns = -7, rows = -7, cellWidth = -7, cellHeight = -7;
        EXPECT_EQ(palette.GetCellData(c.askedWidth, c.askedHeight, &columns, &rows, &cellWidth, &cellHeight), c.fits);
        EXPECT_EQ(columns, c.columns);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(cellWidth, c.cellWidth);
        EXPECT_EQ(cellHeight, c.cellHeight);
    }
}

// A palette built directly, without the minimum size the host keeps, and with
// as many tools as a test leaves it.
class BarePalette : public PlivetPalette {
public:
    // Events and showing start here rather than through CreateInstance, so no 40 x 40 minimum
    // applies and a test can set sizes smaller than one icon.
    BarePalette()
    {
        BeginEventProcessing();
        Show();
    }
    // Shrinks the tools vector so the layout runs with fewer than four tools.
    void KeepTools(std::size_t count) { tools.resize(count); }
};

// 20 x 20 is smaller than the 30 x 30 button, so no cell fits and all twelve items must end
// hidden.
TEST_F(PaletteTest, AClientAreaTooSmallForAnyCellHidesEveryTool)
{
    BarePalette palette;
    palette.SetClientSize(20, 20);
    const auto view = View();
    for (int tool = 0; tool < 4; ++tool) {
        SCOPED_TRACE(tool);
        EXPECT_FALSE(Button(view, tool).visible);
        EXPECT_FALSE(RightLabel(view, tool).visible);
        EXPECT_FALSE(BottomLabel(view, tool).visible);
    }
}

// With one tool the 30 x 30 request takes the whole client area as a single 1 x 1 cell when it
// fits; at 20 x 20 it fails and the grid is 0 x 0.
TEST_F(PaletteTest, FewerThanTwoToolsTakeOneCellWhenOneFits)
{
    BarePalette palette;
    palette.KeepTools(1);
    struct Case {
        short width;
        short height;
        bool fits;
    };
    for (const Case c : {Case{120, 180, true}, Case{40, 40, true}, Case{20, 20, false}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        palette.SetClientSize(c.width, c.height);
        short columns = 0, rows = 0, cellWidth = 0, cellHeight = 0;
        EXPECT_EQ(palette.GetCellData(30, 30, &columns, &rows, &cellWidth, &cellHeight), c.fits);
        EXPECT_EQ(columns, c.fits ? 1 : 0);
        EXPECT_EQ(rows, c.fits ? 1 : 0);
        if (c.fits) {
            EXPECT_EQ(cellWidth, c.width);
            EXPECT_EQ(cellHeight, c.height);
        }
        // Item 0 is tool 0's button, hidden exactly when no cell fits.
        EXPECT_EQ(View().items.at(0).visible, c.fits);
    }
    // 120 x 180 gives its one tool a right-label cell.
    palette.SetClientSize(120, 180);
    const auto view = View();
    EXPECT_EQ(Button(view, 0).x, 0);
    EXPECT_EQ(Button(view, 0).y, 6);
    EXPECT_TRUE(RightLabel(view, 0).visible);

    // With no tools left, shrinking and growing must still work, and an 85 x 30 request at 120 x
    // 180 reports that it fits.
    palette.KeepTools(0);
    palette.SetClientSize(20, 20);
    palette.SetClientSize(120, 180);
    short columns = 0, rows = 0, cellWidth = 0, cellHeight = 0;
    EXPECT_TRUE(palette.GetCellData(85, 30, &columns, &rows, &cellWidth, &cellHeight));
}

}  // namespace
