// A fresh simulated host with the real add-on file opened in it (dlopen and the
// development kit's handshake), and the checks every plug-in test ends with:
// no host memory left behind, no bad frees, no exception that reached the host.
#pragma once

#include "sim/AddOn.hpp"
#include "sim/Loader.hpp"
#include "sim/Memory.hpp"
#include "sim/Sim.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class PluginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim::Reset();
        liveBefore = sim::Memory::Live();
        badFreesBefore = sim::Memory::BadFrees();
        std::string error;
        addOn = sim::LoadedAddOn::Open(PLIVET_ADDON_PATH, &error);
        ASSERT_TRUE(addOn) << error;
    }

    void TearDown() override
    {
        addOn.reset();
        EXPECT_EQ(sim::Memory::Live(), liveBefore) << "host memory left behind";
        EXPECT_EQ(sim::Memory::BadFrees(), badFreesBefore);
        for (const auto& escape : sim::AddOn::Escapes())
            ADD_FAILURE() << "exception reached the host in " << escape.where << ": " << escape.what;
        sim::Reset();
    }

    // The host's whole start-up, as at application launch.
    void StartUp() { addOn->StartUp(); }

    std::unique_ptr<sim::LoadedAddOn> addOn;

private:
    std::size_t liveBefore = 0;
    std::size_t badFreesBefore = 0;
};
