// What the add-on's start-up gives the host differently per host version: the
// opening's type id for new-element notifications and the palette's reference id.
#include "Plivet/HostEventHandlers.h"
#include "generic/ElementTypes.h"
#include "generic/Notification.h"
#include "operation/ElementNotifications.h"
#include "operation/LinkFlag.h"

#include "ACAPI_AddOn.h"
#include "sim/AddOn.hpp"
#include "sim/Builder.hpp"
#include "sim/Interface.hpp"
#include "sim/Linking.hpp"
#include "sim/Notifications.hpp"
#include "sim/Observers.hpp"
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

// The element handler knows openings by this version's type id: a new opening
// is tied to its wall.
TEST(OpeningNotificationsTest, ANewOpeningOfThisHostsTypeIsTiedToItsWall)
{
    EXPECT_EQ(int(OpeningTypeId), kOpeningTypeId);
    sim::Reset();
    API_ToolBoxItem item{};
    zarvo::SetTypeId(item, OpeningTypeId);
    ASSERT_EQ(zarvo::Notification::CatchNewElement(&item, ElementEventHandler), NoError);
    const API_Guid wall = sim::Build::Wall({0, 0}, {4, 0}, 0.3);
    const API_Guid opening = sim::Build::Opening(wall, 1, 1, 1, 1);
    ASSERT_EQ(sim::Notifications::Notify(APINotifyElement_New, opening), NoError);
    ASSERT_EQ(sim::Linking::All().size(), 1u);
    EXPECT_EQ(sim::Linking::All()[0].from, opening);
    EXPECT_EQ(sim::Linking::All()[0].to, wall);
    EXPECT_EQ(sim::Linking::All()[0].flags, UInt32(LinkConnection));
    EXPECT_TRUE(sim::Observers::IsObserved(opening));
    sim::Reset();
}
