// A fresh simulated host per test, and a check that the test left no host
// memory behind.
#pragma once

#include "ACAPinc.h"
#include "sim/ElementRules.hpp"
#include "sim/Elements.hpp"
#include "sim/Journal.hpp"
#include "sim/Memory.hpp"
#include "sim/Report.hpp"
#include "sim/Sim.hpp"
#include "sim/Undo.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

class ElementsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim::Reset();
        // Library parts 1 to 9 count as loaded, whatever the library registry holds.
        hostValidator = sim::Elements::SetLibPartValidator([](Int32 libInd) { return libInd >= 1 && libInd <= 9; });
        liveAtStart = sim::Memory::Live();
        badFreesAtStart = sim::Memory::BadFrees();
    }
    void TearDown() override
    {
        sim::Elements::SetLibPartValidator(hostValidator);
        EXPECT_EQ(sim::Memory::Live(), liveAtStart) << "host memory leaked";
        EXPECT_EQ(sim::Memory::BadFrees(), badFreesAtStart) << "memory freed that the host never gave out";
    }

    static API_Element Record(API_ElemTypeID type, API_ElemVariationID variation = APIVarId_Generic)
    {
        API_Element e;
        std::memset(&e, 0, sizeof e);
        sim::Elements::SetType(e.header, type, variation);
        return e;
    }

    // A stored element added behind the API, as the user would have drawn it.
    static API_Guid AddWall(double length = 4.0)
    {
        API_Element w = Record(API_WallID);
        w.wall.endC = {length, 0};
        w.wall.thickness = 0.3;
        w.wall.height = 3;
        return sim::Elements::Add(w);
    }

    // A square slab of the given side, with one ring (coords from index 1, closed).
    static sim::StoredPolygon Square(double side)
    {
        sim::StoredPolygon p;
        p.coords = {{0, 0}, {0, 0}, {side, 0}, {side, side}, {0, side}, {0, 0}};
        p.pends = {0, 5};
        return p;
    }
    static API_Guid AddSlab(double side = 2.0)
    {
        return sim::Elements::Add(Record(API_SlabID), {}, Square(side));
    }

    std::function<bool(Int32)> hostValidator;
    std::size_t liveAtStart = 0;
    std::size_t badFreesAtStart = 0;
};

// Runs the body inside one undoable host command, as the add-on's commands do.
template <typename F>
GSErrCode InCommand(F&& body)
{
    return ACAPI_CallUndoableCommand("test", [&]() -> GSErrCode { return body(); });
}
