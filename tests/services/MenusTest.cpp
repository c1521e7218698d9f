// Menus: registered only while the host registers the add-on's interface, built
// from the add-on's menu resources, then chosen by the user.
#include "ServicesFixture.h"

#include "generic/Interface.h"

#include "APIdefs_Errors.h"
#include "sim/AddOn.hpp"
#include "sim/Interface.hpp"
#include "sim/Resources.hpp"

#include <vector>

namespace {

std::vector<API_MenuItemRef>& Chosen()
{
    // Function-local static so the free-standing Handler can record into it; SetUp and each case
    // clear it.
    static std::vector<API_MenuItemRef> chosen;
    return chosen;
}

int Handler(const API_MenuParams* params)
{
    Chosen().push_back(params->menuItemRef);
    // Returns APIERR_GENERAL for item 3 so a test can tell the handler's own result apart from a
    // host refusal.
    return params->menuItemRef.itemIndex == 3 ? APIERR_GENERAL : NoError;
}

const char* const kMainItems[] = {"One", "-", "Three"};
const char* const kSecondItems[] = {"Only"};
// Menu 32700 has three items, the middle one a separator, and 32710 has one.
const RSMenuRes kMenus[] = {
    {32700, "Main", kMainItems, 3},
    {32710, "Second", kSecondItems, 1},
};
// Only the menu table is filled: two menus, every other table null with a count of 0.
const RSResourceFile kResources = {nullptr, 0, nullptr, 0, kMenus, 2, nullptr, 0, nullptr, 0};

class MenusTest : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        // The registered resources become the add-on's own module, where RegisterMenu looks up
        // menu resources; TearDown undoes both in reverse order.
        module = sim::Resources::Register(kResources);
        sim::AddOn::SetOwnResModule(module);
        Chosen().clear();
    }
    void TearDown() override
    {
        sim::AddOn::ClearIdentity();
        sim::Resources::Unregister(module);
        ServicesTest::TearDown();
    }

    GSResModule module = InvalidResModule;
};

}  // namespace

TEST_F(MenusTest, MenusAreAcceptedOnlyDuringRegistrationAndOnlyWithTheirResource)
{
    // Outside the registration phase even a menu with a resource is refused.
    EXPECT_NE(zarvo::Interface::RegisterMenu(32700, 0, MenuCode_UserDef, 0), NoError);
    sim::Interface::SetRegistrationPhase(true);
    EXPECT_EQ(zarvo::Interface::RegisterMenu(32700, 0, MenuCode_UserDef, 0), NoError);
    EXPECT_EQ(zarvo::Interface::RegisterMenu(32710, 32710, 12, 0), NoError);
    EXPECT_EQ(zarvo::Interface::RegisterMenu(32720, 0, MenuCode_UserDef, 0), APIERR_BADID);  // no such resource
    sim::Interface::SetRegistrationPhase(false);

    const auto& menus = sim::Interface::Menus();
    ASSERT_EQ(menus.size(), 2u);
    // Item counts are taken from the resource, and the second menu keeps its prompt ID and
    // position code 12.
    EXPECT_EQ(menus[0].itemCount, 3);
    EXPECT_EQ(menus[1].promptResID, 32710);
    EXPECT_EQ(menus[1].menuPosCode, 12);
    EXPECT_EQ(menus[1].itemCount, 1);
}

TEST_F(MenusTest, OnlyTheItemsOfARegisteredMenuReachTheInstalledHandler)
{
    sim::Interface::SetRegistrationPhase(true);
    ASSERT_EQ(zarvo::Interface::RegisterMenu(32700, 0, MenuCode_UserDef, 0), NoError);
    ASSERT_EQ(zarvo::Interface::RegisterMenu(32710, 32710, 12, 0), NoError);
    sim::Interface::SetRegistrationPhase(false);

    // A handler for a menu never registered is refused.
    EXPECT_NE(zarvo::Interface::InstallMenuHandler(32701, Handler), NoError);
    // The registered menu fails with APIERR_GENERAL and delivers nothing.
    EXPECT_EQ(sim::Interface::ChooseMenuItem(32700, 1), APIERR_GENERAL);  // no handler yet
    ASSERT_EQ(zarvo::Interface::InstallMenuHandler(32700, Handler), NoError);

    struct Case {
        short menu;
        Int32 item;
        GSErrCode result;
        bool delivered;
    };
    // Items are numbered from 1 to the resource's item count, so 32700 accepts 1 to 3 and 32710
    // only 1; 0, negatives and past the end give APIERR_BADID before any handler runs.
    const Case cases[] = {
        {32700, 1, NoError, true},
        {32700, 2, NoError, true},  // a separator is an item of the menu all the same
        {32700, 3, APIERR_GENERAL, true},  // the handler's own result
        {32700, 4, APIERR_BADID, false},   // past the last item
        {32700, 9, APIERR_BADID, false},
        {32700, 0, APIERR_BADID, false},
        {32700, -1, APIERR_BADID, false},
        {32701, 1, APIERR_BADID, false},   // never registered
        {32710, 1, APIERR_GENERAL, false},  // registered, but no handler
        {32710, 2, APIERR_BADID, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("menu " + std::to_string(c.menu) + " item " + std::to_string(c.item));
        Chosen().clear();
        EXPECT_EQ(sim::Interface::ChooseMenuItem(c.menu, c.item), c.result);
        ASSERT_EQ(Chosen().size(), c.delivered ? 1u : 0u);
        if (c.delivered) {
            EXPECT_EQ(Chosen()[0].menuResID, c.menu);
            EXPECT_EQ(Chosen()[0].itemIndex, c.item);
        }
    }
}
