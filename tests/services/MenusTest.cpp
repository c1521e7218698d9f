// Menus: registered only while the host registers the add-on's interface, then chosen by the user.
#include "ServicesFixture.h"

#include "generic/Interface.h"

#include "APIdefs_Errors.h"
#include "sim/Interface.hpp"

#include <vector>

namespace {

std::vector<API_MenuItemRef>& Chosen()
{
    static std::vector<API_MenuItemRef> chosen;
    return chosen;
}

int Handler(const API_MenuParams* params)
{
    Chosen().push_back(params->menuItemRef);
    return params->menuItemRef.itemIndex == 9 ? APIERR_GENERAL : NoError;
}

class MenusTest : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        Chosen().clear();
    }
};

TEST_F(MenusTest, MenusAreAcceptedOnlyDuringRegistration)
{
    EXPECT_NE(zarvo::Interface::RegisterMenu(32700, 0, MenuCode_UserDef, 0), NoError);
    sim::Interface::SetRegistrationPhase(true);
    EXPECT_EQ(zarvo::Interface::RegisterMenu(32700, 0, MenuCode_UserDef, 0), NoError);
    EXPECT_EQ(zarvo::Interface::RegisterMenu(32710, 32710, 12, 0), NoError);
    sim::Interface::SetRegistrationPhase(false);

    const auto& menus = sim::Interface::Menus();
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[1].promptResID, 32710);
    EXPECT_EQ(menus[1].menuPosCode, 12);
}

TEST_F(MenusTest, ChosenItemsReachTheInstalledHandler)
{
    sim::Interface::SetRegistrationPhase(true);
    ASSERT_EQ(zarvo::Interface::RegisterMenu(32700, 0, MenuCode_UserDef, 0), NoError);
    sim::Interface::SetRegistrationPhase(false);

    EXPECT_NE(zarvo::Interface::InstallMenuHandler(32701, Handler), NoError);
    EXPECT_NE(sim::Interface::ChooseMenuItem(32700, 1), NoError);  // no handler yet
    ASSERT_EQ(zarvo::Interface::InstallMenuHandler(32700, Handler), NoError);

    EXPECT_EQ(sim::Interface::ChooseMenuItem(32700, 3), NoError);
    EXPECT_EQ(sim::Interface::ChooseMenuItem(32700, 9), APIERR_GENERAL);
    EXPECT_NE(sim::Interface::ChooseMenuItem(32701, 1), NoError);
    ASSERT_EQ(Chosen().size(), 2u);
    EXPECT_EQ(Chosen()[0].menuResID, 32700);
    EXPECT_EQ(Chosen()[0].itemIndex, 3);
}

}  // namespace
