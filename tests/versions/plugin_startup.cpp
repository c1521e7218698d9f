// What the add-on's start-up gives the host differently per host version: the
// opening's type id for new-element notifications and the palette's reference id.
#include "ACAPI_AddOn.h"
#include "sim/AddOn.hpp"
#include "sim/Interface.hpp"
#include "sim/Notifications.hpp"
#include "sim/Resources.hpp"
#include "sim/Sim.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::UnorderedElementsAre;

namespace {

#if PLIVET_HOST_VERSION <= 25
constexpr int kOpeningTypeId = 74;
#else
constexpr int kOpeningTypeId = 72;
#endif

#if PLIVET_HOST_VERSION == 23
// Host 23 hashes GUIDs to 16 bits; the simulated host folds the 32-bit sum
// (0x8D41C164) into 0x8D41 ^ 0xC164.
constexpr Int32 kPaletteRefId = 0x4C25;
#else
constexpr Int32 kPaletteRefId = Int32(0x8D41C164u);
#endif

// The add-on's code linked into the test, started as the host starts it.
class PluginStartUpVersion : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim::Reset();
        module = sim::Resources::Register(AddOnResourceFile());
        sim::AddOn::SetOwnResModule(module);
        API_EnvirParams envir{};
        ASSERT_EQ(CheckEnvironment(&envir), APIAddon_Preload);
        sim::Interface::SetRegistrationPhase(true);
        RegisterInterface();
        sim::Interface::SetRegistrationPhase(false);
        initializeResult = Initialize();
    }
    void TearDown() override
    {
        FreeData();
        sim::Resources::Unregister(module);
        sim::AddOn::ClearIdentity();
        sim::Reset();
    }
    GSResModule module = InvalidResModule;
    GSErrCode initializeResult = APIERR_GENERAL;
};

}  // namespace

TEST_F(PluginStartUpVersion, NewWallsAndOpeningsAreCaughtWithThisHostsTypeIds)
{
    ASSERT_EQ(initializeResult, NoError);
    std::vector<int> caught;
    for (API_ElemTypeID type : sim::Notifications::CaughtNewElementTypes())
        caught.push_back(int(type));
    EXPECT_THAT(caught, UnorderedElementsAre(1, kOpeningTypeId));
    EXPECT_NE(sim::Notifications::NewElementHandler(API_ElemTypeID(kOpeningTypeId)), nullptr);
}

TEST_F(PluginStartUpVersion, PaletteIsRegisteredUnderThisHostsReferenceId)
{
    ASSERT_EQ(initializeResult, NoError);
    ASSERT_EQ(sim::AddOn::Palettes().size(), 1u);
    EXPECT_EQ(sim::AddOn::Palettes()[0].referenceID, kPaletteRefId);
}
