// How the palette arranges its tool cells: icons with labels to their right,
// else with labels under them, else icons only (hiding the tools that find no
// cell). Sizes are dialog pixels; every division by 2 truncates toward zero.
#include "palette/PlivetPalette.h"

#include <algorithm>

namespace {

constexpr int kGap = 2;  // between neighbouring cells, both ways

// Right labels: cell asked 85 x 30, at most 137 x 42; label at (33, 8), as wide as the cell less 31.
constexpr short kRightAskedWidth = 85;
constexpr short kRightAskedHeight = 30;
constexpr short kRightMaxWidth = 137;
constexpr short kRightMaxHeight = 42;
constexpr short kRightLabelX = 33;
constexpr short kRightLabelY = 8;
constexpr short kRightLabelWidthLess = 31;

// Bottom labels: cell asked 52 x 47, at most 64 x 59; control at (11, 0), label at (0, 31).
constexpr short kBottomAskedWidth = 52;
constexpr short kBottomAskedHeight = 47;
constexpr short kBottomMaxWidth = 64;
constexpr short kBottomMaxHeight = 59;
constexpr short kBottomControlX = 11;
constexpr short kBottomLabelY = 31;

// Icons only: cell asked 30 x 30, at most 42 x 42.
constexpr short kIconSize = 30;
constexpr short kIconMaxSize = 42;
// One column with right labels needs at least this client width.
constexpr short kSingleColumnLabelWidth = 43;

constexpr int kMaxCentring = 6;

// Centring offset of a control in a cell: half the room left, at most 6.
short Centring(int cell, int control) { return short(std::min((cell - control) / 2, kMaxCentring)); }

// The cell size that fills `client` with `count` cells and their gaps.
short Fill(int client, int count) { return short((client - kGap * count + kGap) / count); }

}  // namespace

void PlivetPalette::DrawItems()
{
    if (!TryRightLabelLayout() && !TryBottomLabelLayout())
        DrawCompactLayout();
    RedrawItems();
}

bool PlivetPalette::GetCellData(short askedWidth, short askedHeight, short* columns, short* rows, short* cellWidth,
                                short* cellHeight)
{
    const int width = GetClientWidth();
    const int height = GetClientHeight();
    const int toolCount = int(tools.size());
    // Defined outputs even where no rule picks a grid.
    int cols = 0;
    int rowCount = 0;
    *cellWidth = askedWidth;
    *cellHeight = askedHeight;

    const double fx = width / (askedWidth + 2.0);
    const double fy = height / (askedHeight + 2.0);
    const int colsFit = int(fx);
    const int rowsFit = int(fy);
    const int capacity = colsFit * rowsFit;

    if (toolCount >= 2) {
        // i columns before i rows, fewer before more; at N / 2 the full fit.
        for (int i = 1; i <= toolCount - 1; ++i) {
            if (fx > i && rowsFit * i >= toolCount) {
                cols = i;
                rowCount = (toolCount + i - 1) / i;
                break;
            }
            if (fy > i && colsFit * i >= toolCount) {
                rowCount = i;
                cols = (toolCount + i - 1) / i;
                break;
            }
            if (i == toolCount / 2) {
                cols = colsFit;
                rowCount = rowsFit;
                break;
            }
        }
    } else if (colsFit >= 1 && rowsFit >= 1) {
        cols = 1;
        rowCount = 1;
    }
    *columns = short(cols);
    *rows = short(rowCount);

    if (capacity >= toolCount && cols >= 1 && rowCount >= 1) {
        *cellWidth = Fill(width, cols);
        *cellHeight = Fill(height, rowCount);
        return true;
    }
    if (cols >= rowCount) {
        if (rowCount >= 1)
            *cellHeight = Fill(height, rowCount);
    } else if (cols >= 1) {
        *cellWidth = Fill(width, cols);
    }
    return false;
}

bool PlivetPalette::TryRightLabelLayout()
{
    short columns = 0, rows = 0, w = 0, h = 0;
    if (!GetCellData(kRightAskedWidth, kRightAskedHeight, &columns, &rows, &w, &h))
        return false;
    ShowRightLabels();
    HideBottomLabels();
    DrawAllCells(columns, rows, std::min(w, kRightMaxWidth), std::min(h, kRightMaxHeight), false, true, 0,
                 Centring(h, kRightAskedHeight));
    return true;
}

bool PlivetPalette::TryBottomLabelLayout()
{
    short columns = 0, rows = 0, w = 0, h = 0;
    if (!GetCellData(kBottomAskedWidth, kBottomAskedHeight, &columns, &rows, &w, &h))
        return false;
    ShowBottomLabels();
    HideRightLabels();
    DrawAllCells(columns, rows, std::min(w, kBottomMaxWidth), std::min(h, kBottomMaxHeight), true, false,
                 Centring(w, kBottomAskedWidth), Centring(h, kBottomAskedHeight));
    return true;
}

void PlivetPalette::DrawCompactLayout()
{
    short columns = 0, rows = 0, w = 0, h = 0;
    GetCellData(kIconSize, kIconSize, &columns, &rows, &w, &h);  // the grid it found is used either way
    HideRightLabels();
    HideBottomLabels();
    short cellWidth = std::min(w, kIconMaxSize);
    short offsetX = Centring(w, kIconSize);
    bool rightLabels = false;
    // A single column of every tool with room beside the icons shows the labels there.
    if (columns == 1 && rows >= short(tools.size()) && GetClientWidth() >= kSingleColumnLabelWidth) {
        ShowRightLabels();
        cellWidth = GetClientWidth();
        rightLabels = true;
        offsetX = 0;
    }
    DrawAllCells(columns, rows, cellWidth, std::min(h, kIconMaxSize), false, rightLabels, offsetX,
                 Centring(h, kIconSize));
}

void PlivetPalette::DrawAllCells(short columns, short rows, short cellWidth, short cellHeight, bool bottomLabels,
                                 bool rightLabels, short offsetX, short offsetY)
{
    const int stepX = cellWidth + kGap;
    const int stepY = cellHeight + kGap;
    if (columns < rows) {
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < rows; ++r)
                DrawOneCell(short(offsetX + c * stepX), short(r * stepY), short(c * rows + r), bottomLabels,
                            rightLabels, cellWidth);
    } else {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                DrawOneCell(short(c * stepX), short(offsetY + r * stepY), short(r * columns + c), bottomLabels,
                            rightLabels, cellWidth);
    }
    for (std::size_t i = std::size_t(std::max(0, columns * rows)); i < tools.size(); ++i) {
        if (DG::Item* control = tools[i].Control())
            control->Hide();
        tools[i].rightLabel->Hide();
        tools[i].bottomLabel->Hide();
    }
}

void PlivetPalette::DrawOneCell(short x, short y, short toolIndex, bool bottomLabels, bool rightLabels, short cellWidth)
{
    if (toolIndex < 0 || std::size_t(toolIndex) >= tools.size())
        return;
    const Tool& tool = tools[std::size_t(toolIndex)];
    DG::Item* control = tool.Control();
    if (control == nullptr)
        return;
    control->Show();
    if (bottomLabels) {
        control->SetPosition(short(x + kBottomControlX), y);
        tool.bottomLabel->SetPosition(x, short(y + kBottomLabelY));
        return;
    }
    control->SetPosition(x, y);
    if (rightLabels) {
        tool.rightLabel->SetPosition(short(x + kRightLabelX), short(y + kRightLabelY));
        tool.rightLabel->SetWidth(short(cellWidth - kRightLabelWidthLess));
    }
}

void PlivetPalette::ShowRightLabels()
{
    for (const Tool& tool : tools)
        tool.rightLabel->Show();
}

void PlivetPalette::HideRightLabels()
{
    for (const Tool& tool : tools)
        tool.rightLabel->Hide();
}

void PlivetPalette::ShowBottomLabels()
{
    for (const Tool& tool : tools)
        tool.bottomLabel->Show();
}

void PlivetPalette::HideBottomLabels()
{
    for (const Tool& tool : tools)
        tool.bottomLabel->Hide();
}
