// The add-on's resource file and its readers, linked into the test directly.
#include "ACAPI_AddOn.h"
#include "Plivet/ResourceStrings.h"
#include "sim/AddOn.hpp"
#include "sim/Journal.hpp"
#include "sim/Resources.hpp"
#include "sim/Sim.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;

namespace {

// Registers the add-on's resource file as a module and makes it the add-on's own module, so
// readers that take no module argument, such as GetStringFromResource, find it; TearDown undoes
// both before resetting the simulation.
class AddOnResourcesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim::Reset();
        // The module must exist before SetOwnResModule points at it.
        module = sim::Resources::Register(AddOnResourceFile());
        sim::AddOn::SetOwnResModule(module);
    }
    void TearDown() override
    {
        sim::Resources::Unregister(module);
        sim::AddOn::ClearIdentity();
        sim::Reset();
    }
    // Stays InvalidResModule until SetUp registers the file.
    GSResModule module = InvalidResModule;
};

}  // namespace

TEST_F(AddOnResourcesTest, HoldsEveryResourceTheAddOnUses)
{
    // List 32000 holds two strings, the first being the add-on's name.
    auto info = sim::Resources::StringList(module, 32000);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->size(), 2u);
    EXPECT_EQ((*info)[0], "Plivet");

    // List 201 holds four labels, none of them empty.
    auto labels = sim::Resources::StringList(module, 201);
    ASSERT_TRUE(labels);
    EXPECT_EQ(labels->size(), 4u);
    for (const auto& label : *labels)
        EXPECT_FALSE(label.empty());

    // Menu 32700 has four items, the second a separator.
    auto menu = sim::Resources::FindMenu(module, 32700);
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->items.size(), 4u);
    EXPECT_EQ(menu->items[1], "-");  // item 2 separates the palette from the help items
    // Id 32710 is used both as a menu and as a prompt list.
    EXPECT_TRUE(sim::Resources::FindMenu(module, 32710));
    EXPECT_TRUE(sim::Resources::PromptList(module, 32710));

    auto about = sim::Resources::FindDialog(module, 32501);
    ASSERT_TRUE(about);
    // Keyed by item number so the check does not depend on the order items are stored in; at()
    // throws on a missing item, which fails the test.
    std::map<short, RSDialogItemKind> kinds;
    for (const auto& item : about->items)
        kinds[item.item] = item.kind;
    EXPECT_EQ(kinds.at(2), RSItem_StaticText);
    EXPECT_EQ(kinds.at(3), RSItem_Button);

    // Exactly these four icon ids, in this order.
    EXPECT_THAT(sim::Resources::IconIds(module), ElementsAre(32610, 32611, 32612, 32613));
}

TEST_F(AddOnResourcesTest, MessagesSayWhatWentWrongOrWhatIsOffered)
{
    // Each message that the add-on shows names its subject.
    const std::pair<Int32, const char*> messages[] = {
        {10, "selection"}, {13, "walls and slabs"}, {14, "tile"},          {16, "tile"},
        {17, "walls and slabs"}, {18, "library"}, {19, "not vertical"},    {20, "curved"},
        {24, "newer version"},   {25, "download page"}, {26, "Download"}, {27, "Not"},
    };
    // Indices are 1-based within list 32600, and only the listed ones are checked; each must
    // contain its subject text.
    for (const auto& [index, subject] : messages) {
        SCOPED_TRACE(index);
        auto text = sim::Resources::String(module, 32600, index);
        ASSERT_TRUE(text);
        EXPECT_NE(text->find(subject), std::string::npos) << *text;
    }
    // The list ends before index 28, so reading it fails.
    EXPECT_FALSE(sim::Resources::String(module, 32600, 28));
}

TEST_F(AddOnResourcesTest, NarrowReadNeverWritesPastTheBuffer)
{
    const std::string name = "Plivet";  // item 1 of list 32000
    struct Case {
        const char* what;
        std::size_t size;
        short list;
        short index;
        bool ok;
        std::string expected;
    };
    // The size counts the terminating null: "Plivet" has 6 characters, so 7 bytes fit exactly
    // while 6 fail. Indices start at 1, so item 0 and item 3 of the two-item list fail, as does
    // the absent list 1234.
    const Case cases[] = {
        {"exact fit", name.size() + 1, 32000, 1, true, name},
        {"roomy", 64, 32000, 1, true, name},
        {"one byte short", name.size(), 32000, 1, false, ""},
        {"one byte", 1, 32000, 1, false, ""},
        {"missing item", 64, 32000, 3, false, ""},
        {"item 0", 64, 32000, 0, false, ""},
        {"missing list", 64, 1234, 1, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Guard bytes after the buffer must stay untouched.
        std::string storage(c.size + 8, '#');
        EXPECT_EQ(GetStringFromResource(storage.data(), c.size, c.list, c.index), c.ok);
        // c_str stops at the first null, so expecting "" on failure means a failed read still
        // writes a null at the buffer's start.
        EXPECT_EQ(std::string(storage.c_str()), c.expected);
        EXPECT_EQ(storage.substr(c.size), std::string(8, '#'));
    }
    // A null buffer fails, and a zero size fails without writing even the terminator.
    EXPECT_FALSE(GetStringFromResource(static_cast<char*>(nullptr), 64, 32000, 1));
    char untouched = '#';
    EXPECT_FALSE(GetStringFromResource(&untouched, 0, 32000, 1));
    EXPECT_EQ(untouched, '#');
}

TEST_F(AddOnResourcesTest, UnicodeReadClearsTheStringWhenItFails)
{
    GS::UniString text("old");
    EXPECT_TRUE(GetStringFromResource(&text, 201, 4));
    EXPECT_FALSE(text.IsEmpty());
    // Index 5 is past the four labels, so the read fails and the old text is cleared rather than
    // kept.
    EXPECT_FALSE(GetStringFromResource(&text, 201, 5));
    EXPECT_TRUE(text.IsEmpty());
    text = GS::UniString("old");
    // The injected host error makes the underlying string read fail; the output is still cleared.
    sim::Faults::Fail("RSGetIndString", APIERR_GENERAL);
    EXPECT_FALSE(GetStringFromResource(&text, 201, 1));
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_FALSE(GetStringFromResource(static_cast<GS::UniString*>(nullptr), 201, 1));
}

TEST(EraseSubStr, RemovesTheFirstOccurrenceOnly)
{
    struct Case {
        std::string in;
        std::string text;
        std::string out;
    };
    // Only the first match is removed: "file.gsm.gsm" loses one ".gsm". An empty pattern, an empty
    // input and a pattern longer than the input all leave the string unchanged.
    const Case cases[] = {
        {"file.gsm.gsm", ".gsm", "file.gsm"},
        {"abc", "x", "abc"},
        {"abc", "", "abc"},
        {"", "a", ""},
        {"abc", "abc", ""},
        {"ab", "abc", "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in + " - " + c.text);
        std::string s = c.in;
        eraseSubStr(s, c.text);
        EXPECT_EQ(s, c.out);
    }
}
