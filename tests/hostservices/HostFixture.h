// A fresh simulated host per test, element builders, and a check that the test
// leaves no host memory behind.
#pragma once

#include "APIdefs_Elements.h"
#include "sim/Elements.hpp"
#include "sim/Memory.hpp"
#include "sim/Sim.hpp"
#include "sim/Undo.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace hostservices {

class HostFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim::Reset();
        liveAtStart = sim::Memory::Live();
        badFreesAtStart = sim::Memory::BadFrees();
    }
    void TearDown() override
    {
        EXPECT_EQ(sim::Memory::Live(), liveAtStart) << "host memory leaked";
        EXPECT_EQ(sim::Memory::BadFrees(), badFreesAtStart) << "host memory freed twice or never given";
        sim::Reset();
    }

    static API_Guid AddElement(API_ElemTypeID type, API_ElemVariationID variation = 0)
    {
        API_Element record;
        std::memset(static_cast<void*>(&record), 0, sizeof record);
        sim::Elements::SetType(record.header, type, variation);
        return sim::Elements::Add(record);
    }

    // A window or door held by `owner`.
    static API_Guid AddOpening(API_ElemTypeID type, const API_Guid& owner)
    {
        API_Element record;
        std::memset(static_cast<void*>(&record), 0, sizeof record);
        sim::Elements::SetType(record.header, type);
        if (type == API_WindowID)
            record.window.openingBase.owner = owner;
        else if (type == API_DoorID)
            record.door.openingBase.owner = owner;
        else
            record.opening.openingBase.owner = owner;
        return sim::Elements::Add(record);
    }

    static void Delete(const API_Guid& guid) { sim::Elements::Change(guid)->deleted = true; }

    // Runs the body as one undoable step of the add-on.
    static GSErrCode InCommand(const std::function<GSErrCode()>& body);

private:
    std::size_t liveAtStart = 0;
    std::size_t badFreesAtStart = 0;
};

}  // namespace hostservices
