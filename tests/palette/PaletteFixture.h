// The add-on's palette in-process: a fresh simulated host with the add-on's
// resources as its own, and the palette's panel as the host sees it. Each test
// ends with no palette, no host memory and no exception left behind.
#pragma once

#include "ACAPI_AddOn.h"
#include "operation/LibraryLoading.h"
#include "operation/SearchUpdate.h"
#include "palette/PlivetPalette.h"
#include "sim/AddOn.hpp"
#include "sim/Memory.hpp"
#include "sim/Panels.hpp"
#include "sim/Resources.hpp"
#include "sim/Sim.hpp"

#include <gtest/gtest.h>

#include <string>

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

class PaletteTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { module = sim::Resources::Register(AddOnResourceFile()); }
    static void TearDownTestSuite()
    {
        sim::AddOn::ClearIdentity();
        sim::Resources::Unregister(module);
    }

    void SetUp() override
    {
        sim::Reset();
        sim::AddOn::SetOwnResModule(module);
        SetUpdateEndpointForTesting("http://127.0.0.1:9/zarvo_update/zarvo_update.php?id=plivet");
        liveBefore = sim::Memory::Live();
        badFreesBefore = sim::Memory::BadFrees();
    }

    void TearDown() override
    {
        PlivetPalette::DeleteInstance();
        textureLocation = IO::Location();
        SetByUser(false);
        SetUpdateEndpointForTesting("");
        sim::Reset();
        EXPECT_EQ(sim::Memory::Live(), liveBefore) << "host memory left behind";
        EXPECT_EQ(sim::Memory::BadFrees(), badFreesBefore);
        for (const auto& escape : sim::AddOn::Escapes())
            ADD_FAILURE() << "exception reached the host in " << escape.where << ": " << escape.what;
        EXPECT_TRUE(sim::Panels::Live().empty()) << "a panel outlived its test";
    }

    // The palette made and shown the way the menu does it.
    static PlivetPalette& ShownPalette()
    {
        PlivetPalette::CreateInstance();
        PlivetPalette* palette = PlivetPalette::GetInstance();
        palette->Show(DG::DG_TOP_MODELESS);
        return *palette;
    }

    inline static GSResModule module = InvalidResModule;
    std::size_t liveBefore = 0;
    std::size_t badFreesBefore = 0;
};
