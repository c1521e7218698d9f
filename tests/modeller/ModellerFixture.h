// A fresh simulated host per test, with helpers over the modeller's output.
#pragma once

#include "support/model_mesh_checks.h"

#include "sim/Builder.hpp"
#include "sim/Elements.hpp"
#include "sim/Model.hpp"
#include "sim/Sim.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

class ModellerTest : public ::testing::Test {
protected:
    void SetUp() override { sim::Reset(); }
    void TearDown() override { sim::Reset(); }

    // The one body of the element, checked to be a closed, consistent mesh.
    static sim::MeshBody OneSoundBody(const API_Guid& element)
    {
        std::vector<sim::MeshBody> bodies = sim::Model::BuildBodies(element);
        EXPECT_EQ(bodies.size(), 1u);
        if (bodies.empty())
            return {};
        for (const std::string& fault : model_test::MeshFaults(bodies[0]))
            ADD_FAILURE() << fault;
        return bodies[0];
    }
};

// Points of a loop as a sorted list, to compare loops up to start and direction.
inline std::vector<std::tuple<double, double, double>> PointSet(const std::vector<API_Coord3D>& loop)
{
    std::vector<std::tuple<double, double, double>> pts;
    for (const auto& p : loop)
        pts.emplace_back(std::round(p.x * 1e9) / 1e9, std::round(p.y * 1e9) / 1e9, std::round(p.z * 1e9) / 1e9);
    std::sort(pts.begin(), pts.end());
    return pts;
}
