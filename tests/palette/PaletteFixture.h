// The add-on's palette in-process, and the palette's panel as the host sees
// it. Each test ends with no palette left behind either.
#pragma once

#include "operation/LibraryLoading.h"
#include "palette/PlivetPalette.h"
#include "sim/Panels.hpp"
#include "support/addon_fixture.h"

#include <string>
#include <vector>

// The palette's panel as the host sees it (an empty view when there is none).
inline sim::Panels::PanelView View()
{
    auto view = sim::Panels::Find(PlivetPalette::paletteGuid);
    return view ? *view : sim::Panels::PanelView();
}

// The items of tool `tool`: its button, right label and bottom label.
inline sim::Panels::ItemView Button(const sim::Panels::PanelView& view, int tool) { return view.items.at(3 * tool); }
inline sim::Panels::ItemView RightLabel(const sim::Panels::PanelView& view, int tool)
{
    return view.items.at(3 * tool + 1);
}
inline sim::Panels::ItemView BottomLabel(const sim::Panels::PanelView& view, int tool)
{
    return view.items.at(3 * tool + 2);
}
// The button's item id, as the user clicks it.
inline short ButtonId(int tool) { return short(3 * tool + 1); }

// Whether each tool's button is enabled, tool 0 first.
inline std::vector<bool> ToolStates()
{
    const auto view = View();
    std::vector<bool> states;
    for (int tool = 0; tool < 4; ++tool)
        states.push_back(Button(view, tool).enabled);
    return states;
}

class PaletteTest : public testsupport::AddOnInProcessTest {
protected:
    void TearDown() override
    {
        PlivetPalette::DeleteInstance();
        PlivetPalette::EndHostDisabling();
        textureLocation = IO::Location();
        SetByUser(false);
        EXPECT_TRUE(sim::Panels::Live().empty()) << "a panel outlived its test";
        AddOnInProcessTest::TearDown();
    }

    // The palette made and shown the way the menu does it.
    static PlivetPalette& ShownPalette()
    {
        PlivetPalette::CreateInstance();
        PlivetPalette* palette = PlivetPalette::GetInstance();
        palette->Show(DG::DG_TOP_MODELESS);
        return *palette;
    }
};
