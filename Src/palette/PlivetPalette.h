// The add-on's floating palette: four tools, each an icon button with a label.
// Tools 0 to 2 run the tile command (tool 0 enabled while a wall is selected,
// tool 1 while a slab is, tool 2 never); tool 3 chooses the texture folder.
// There is at most one palette; the host reaches it through
// PaletteAPIControlCallBack.
#pragma once

#include "DG.hpp"
#include "GSRoot.hpp"

#include <memory>
#include <vector>

class PlivetPalette : public DG::Palette,
                      public DG::PanelObserver,
                      public DG::PushMenuObserver,
                      public DG::ButtonItemObserver {
public:
    // One tool cell; its control is `button`, or `pushMenu` when there is no button.
    struct Tool {
        std::shared_ptr<DG::IconButton> button;
        std::shared_ptr<DG::PushMenuCheck> pushMenu;
        std::shared_ptr<DG::LeftText> rightLabel;   // label right of the icon
        std::shared_ptr<DG::CenterText> bottomLabel;  // label under the icon

        DG::Item* Control() const;
    };

    static const GS::Guid paletteGuid;  // {9500EE91-6576-40E6-93EC-8848CA80D16E}
    static const Int32 paletteRefId;    // the host's reference id, from paletteGuid

    PlivetPalette();
    ~PlivetPalette() override;

    // Creates the palette (not yet shown) when there is none.
    static void CreateInstance();
    // The palette, or null (also while a close waits for a running command).
    static PlivetPalette* GetInstance();
    // Deletes the palette when there is one.
    static void DeleteInstance();
    // The host closes the palette: hidden, and deleted once no tool command of
    // its own is running (a close from inside its command waits for it).
    static void CloseInstance();

    // Tools 0 and 1 follow the selection: their own states are on while it
    // holds a wall, a slab. An unreadable selection leaves them as they were.
    void CheckSelectedElements();

    void CreateButtonTool(short x, short y, short iconId, GS::UniString& label, bool enabled);
    void CreatePushmenuTool(short x, short y, short firstIconId, short itemCount, GS::UniString& label, bool enabled);

    void PanelOpened(const DG::PanelOpenEvent& ev) override;
    void PanelCloseRequested(const DG::PanelCloseRequestEvent& ev, bool* accepted) override;
    void PanelResized(const DG::PanelResizeEvent& ev) override;
    void ButtonClicked(const DG::ButtonClickEvent& ev) override;
    void PushMenuChanged(const DG::PushMenuCheckChangeEvent& ev) override;

    // The host's disabling period: message 4 opens it, message 5 closes it.
    // It is the add-on's, not a palette's: recorded whether there is a palette
    // or not, shown or hidden, and a palette made during it starts disabled.
    // One flag: a second 4 changes nothing, the first 5 ends it.
    static void BeginHostDisabling();
    static void EndHostDisabling();

    // Puts the items' enabled states as the period and the tools' own states
    // have them: inside the period every item is disabled; outside it every
    // item is enabled but the tools in disabledToolIndexes. Nothing else sets
    // the items' states.
    void ApplyToolStates();
    // Disables the tools in disabledToolIndexes (their own state is off).
    void SyncDisabledTools();
    // Shows the palette (reference dialog id -32768).
    void ShowToUser();

    // ---- layout: the tools arranged in the client area -----------------------------
    // Right labels, else bottom labels, else icons only; then a redraw.
    void DrawItems();
    bool TryRightLabelLayout();
    bool TryBottomLabelLayout();
    void DrawCompactLayout();
    // A grid of cells of at least the asked size: columns, rows and the cell
    // size filling the client area. True when every tool fits; otherwise the
    // outputs say how far it got (zero columns and rows and the asked size
    // when not even that).
    bool GetCellData(short askedWidth, short askedHeight, short* columns, short* rows, short* cellWidth,
                     short* cellHeight);
    void DrawAllCells(short columns, short rows, short cellWidth, short cellHeight, bool bottomLabels,
                      bool rightLabels, short offsetX, short offsetY);
    void DrawOneCell(short x, short y, short toolIndex, bool bottomLabels, bool rightLabels, short cellWidth);
    void ShowRightLabels();
    void HideRightLabels();
    void ShowBottomLabels();
    void HideBottomLabels();

    const std::vector<Tool>& GetTools() const { return tools; }
    const std::vector<int>& GetDisabledToolIndexes() const { return disabledToolIndexes; }

protected:
    std::vector<Tool> tools;
    // The tools whose own state is off, in tool order: tool 2 always, tools 0
    // and 1 while the selection holds no wall, no slab.
    std::vector<int> disabledToolIndexes;

private:
    void RunTool(std::size_t toolIndex);
    void SetOwnState(std::size_t toolIndex, bool enabled);

    // Message 4 came and message 5 not yet.
    static bool hostDisabling;
    // Tool commands of this palette running now, and a close that waits for them.
    int runningCommands = 0;
    bool closePending = false;

    static PlivetPalette* singleInstance;
};
