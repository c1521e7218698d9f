// A fresh simulated host per test, and a check that the test leaves no host
// memory (handles, pointers, locations) behind.
#pragma once

#include "sim/Memory.hpp"
#include "sim/Sim.hpp"

#include <gtest/gtest.h>

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim::Reset();
        liveAtStart = sim::Memory::Live();
        badFreesAtStart = sim::Memory::BadFrees();
    }
    void TearDown() override
    {
        sim::Reset();
        EXPECT_EQ(sim::Memory::Live(), liveAtStart) << "host memory left behind";
        EXPECT_EQ(sim::Memory::BadFrees(), badFreesAtStart) << "host memory freed twice or never given out";
    }

    std::size_t liveAtStart = 0;
    std::size_t badFreesAtStart = 0;
};
