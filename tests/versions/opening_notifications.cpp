// The element handler knows openings by the type id of the host version it is
// built for: a new opening is tied to its wall in every version.
#include "Plivet/HostEventHandlers.h"
#include "generic/ElementTypes.h"
#include "generic/Notification.h"
#include "operation/ElementNotifications.h"
#include "operation/LinkFlag.h"

#include "sim/Builder.hpp"
#include "sim/Linking.hpp"
#include "sim/Notifications.hpp"
#include "sim/Observers.hpp"
#include "sim/Sim.hpp"

#include <gtest/gtest.h>

namespace {

#if PLIVET_HOST_VERSION <= 25
constexpr int kOpeningTypeId = 74;
#else
constexpr int kOpeningTypeId = 72;
#endif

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

}  // namespace
