// A fresh simulated host per test that must end with no host object left alive.
#pragma once

#include "support/model_mesh_checks.h"
#include "support/test_bodies.h"

#include "sim/Memory.hpp"
#include "sim/Model.hpp"
#include "sim/Sim.hpp"
#include "sim/Solids.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace solid_test {

using model_test::BodyFromFaces;
using model_test::Cuboid;
using model_test::Prism;

// Gives each test a freshly reset simulated host. On teardown it fails the test if the count of
// live host objects or handles differs from the count right after setup, then resets again. Faults
// shortens model_test::FaultText, which tests compare with an empty string for a sound mesh.
inline std::string Faults(const sim::MeshBody& body) { return model_test::FaultText(body); }

class SolidTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim::Reset();
        liveBefore = sim::Memory::Live();
    }
    void TearDown() override
    {
        EXPECT_EQ(sim::Memory::Live(), liveBefore) << "host objects or handles left alive";
        sim::Reset();
    }

    std::size_t liveBefore = 0;
};

}  // namespace solid_test
