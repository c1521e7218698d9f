// A fresh simulated host per test, models read from injected bodies, and a
// check that no host object or handle is left alive.
#pragma once

#include "support/model_mesh_checks.h"
#include "support/test_bodies.h"

#include "geometry/3d/Element3D.h"

#include "Context.h"
#include "sim/Builder.hpp"
#include "sim/Journal.hpp"
#include "sim/Memory.hpp"
#include "sim/Report.hpp"
#include "sim/Sim.hpp"
#include "sim/Solids.hpp"
#include "sim/Undo.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace morph_test {

inline GS::Guid ToGs(const API_Guid& g)
{
    GS::Guid out;
    std::memcpy(out.Bytes(), &g, sizeof g);
    return out;
}

// The alerts of the report window, in order.
inline std::vector<std::string> Alerts()
{
    std::vector<std::string> texts;
    for (const sim::ReportLine& line : sim::Report::Lines())
        if (line.alert)
            texts.push_back(line.text);
    return texts;
}

class MorphTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim::Reset();
        sim::DebugLog::Clear();
        liveBefore = sim::Memory::Live();
    }
    void TearDown() override
    {
        EXPECT_EQ(sim::Memory::Live(), liveBefore) << "host objects or handles left alive";
        EXPECT_EQ(zarvo::Context::instance().GetState(), 0);
        sim::Reset();
    }

    // The model of an element whose 3D model is the given bodies.
    static ZV_Element3D Model(std::vector<sim::MeshBody> bodies)
    {
        return ZV_Element3D(ToGs(sim::Build::ElementWithBodies(API_MorphID, std::move(bodies))));
    }

    std::size_t liveBefore = 0;
};

}  // namespace morph_test
