// Menu item 1 through the real add-on file: the tile library beside it is
// loaded, the texture folder is written into the view options, and the palette
// is shown; the palette's tools reached through its real buttons.
#include "PluginFixture.h"

#include "APIdefs_Errors.h"
#include "sim/Dialogs.hpp"
#include "sim/Interface.hpp"
#include "sim/Library.hpp"
#include "sim/Panels.hpp"
#include "sim/ProjectSettings.hpp"
#include "sim/Report.hpp"
#include "sim/Resources.hpp"
#include "sim/Undo.hpp"
#include "support/temp_folder.h"

#include <gmock/gmock.h>

#include <cstring>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::IsEmpty;

// Menu resource whose handler the add-on installs; choosing item 1 of it loads the tile library
// and shows the palette.
constexpr short kMenu = 32700;
constexpr short kTextureToolButton = 10;  // the fourth tool's button

// Panels are looked up by this GUID; StartUpTest.cpp parses the same string to check the palette
// registration.
GS::Guid PaletteGuid()
{
    GS::Guid guid;
    guid.ConvertFromString("{9500EE91-6576-40E6-93EC-8848CA80D16E}");
    return guid;
}

// Key of the project's global settings object: the string is parsed into a GS::Guid, whose raw
// bytes are then copied into an API_Guid of the same size.
API_Guid SettingsGuid()
{
    GS::Guid guid;
    guid.ConvertFromString("{2DCAFC99-093C-4B1E-9894-B68B8BC6DA02}");
    API_Guid result{};
    std::memcpy(&result, guid.Bytes(), sizeof result);
    return result;
}

// Gives every stored texturesPath value, converted from UTF-16 to UTF-8, or nothing when no object
// is stored under the key; a duplicate parameter would also be listed, so ElementsAre with one
// value also checks that it was written once.
std::vector<std::string> TexturesPath()
{
    std::vector<std::string> values;
    if (const sim::StoredParams* params = sim::ProjectSettings::GlobalObjectParams(SettingsGuid()))
        for (const sim::StoredParam& p : *params)
            if (std::strcmp(p.record.name, "texturesPath") == 0)
                values.push_back(GS::UniString(std::u16string(p.record.value.uStr)).ToUtf8());
    return values;
}

// Parent directory of a path, e.g. "/a/b/f.so" gives "/a/b"; the tile library's folder is looked
// for beside the add-on file.
std::string FolderOf(const std::string& file) { return fs::path(file).parent_path().string(); }

class PaletteMenuTest : public PluginTest {
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        StartUp();
        ASSERT_EQ(addOn->InitializeResult(), NoError);
    }

    // Textures folder inside the library folder next to the loaded add-on file; a show with no
    // folder chosen writes this one.
    std::string DefaultTextures() const { return FolderOf(addOn->Path()) + "/zarvo_Plivet/textures"; }
};

TEST_F(PaletteMenuTest, TheFirstShowLoadsTheLibraryAndShowsThePalette)
{
    ASSERT_EQ(sim::Interface::ChooseMenuItem(kMenu, 1), NoError);

    EXPECT_THAT(sim::Undo::StepTitles(), ElementsAre("Plivet API Function"));
    ASSERT_EQ(sim::Report::Lines().size(), 1u);
    EXPECT_EQ(sim::Report::Lines()[0].text, DefaultTextures());
    EXPECT_THAT(sim::Report::Lines()[0].text, EndsWith("zarvo_Plivet/textures"));
    // The default folder is written as an information line, not as an alert.
    EXPECT_FALSE(sim::Report::Lines()[0].alert);
    // The same folder is written into the stored settings.
    EXPECT_THAT(TexturesPath(), ElementsAre(DefaultTextures()));
    // Only the library folder beside the add-on file is loaded, and only once.
    EXPECT_THAT(sim::Library::LoadedFolders(), ElementsAre(FolderOf(addOn->Path()) + "/zarvo_Plivet"));

    const auto palette = sim::Panels::Find(PaletteGuid());
    ASSERT_TRUE(palette);
    EXPECT_TRUE(palette->visible);
    EXPECT_TRUE(palette->opened);
    EXPECT_EQ(palette->title, "ZarvoPlivet");
    EXPECT_EQ(palette->items.size(), 12u);
    // The host's visibility question, sent to the palette callback with the registered reference
    // id, is now answered true.
    EXPECT_EQ(sim::AddOn::AskPaletteVisible(sim::AddOn::Palettes().at(0).referenceID), std::optional<bool>(true));
}

TEST_F(PaletteMenuTest, ASecondShowKeepsTheOnePalette)
{
    ASSERT_EQ(sim::Interface::ChooseMenuItem(kMenu, 1), NoError);
    // The close box hides the palette but keeps the panel, so the second show below has to reuse
    // it.
    ASSERT_EQ(sim::Panels::PressCloseBox(PaletteGuid()), sim::Panels::Action::Delivered);
    ASSERT_FALSE(sim::Panels::Find(PaletteGuid())->visible);

    ASSERT_EQ(sim::Interface::ChooseMenuItem(kMenu, 1), NoError);

    // Still one panel: the second show made the existing one visible again instead of creating
    // another.
    EXPECT_EQ(sim::Panels::CreatedCount(), 1u);
    EXPECT_TRUE(sim::Panels::Find(PaletteGuid())->visible);
    // The library load runs again, and with no folder of the user's, says so again.
    ASSERT_EQ(sim::Report::Lines().size(), 2u);
    EXPECT_EQ(sim::Report::Lines()[1].text, DefaultTextures());
    EXPECT_THAT(sim::Undo::StepTitles(), ElementsAre("Plivet API Function", "Plivet API Function"));
}

TEST_F(PaletteMenuTest, AFolderChosenWithTheTextureToolIsWhatTheNextShowWrites)
{
    ASSERT_EQ(sim::Interface::ChooseMenuItem(kMenu, 1), NoError);
    testsupport::TempFolder chosen;
    // Queued before the click so that the texture tool's folder dialog returns this folder.
    sim::Dialogs::QueueFolderChoice(chosen.Path());

    ASSERT_EQ(sim::Panels::Click(PaletteGuid(), kTextureToolButton), sim::Panels::Action::Delivered);
    // The chosen folder is loaded as a library at once, after the default one.
    EXPECT_THAT(sim::Library::LoadedFolders(), ElementsAre(FolderOf(addOn->Path()) + "/zarvo_Plivet", chosen.Path()));
    // The stored setting still holds the default; only the next show writes the chosen folder.
    EXPECT_THAT(TexturesPath(), ElementsAre(DefaultTextures()));
    EXPECT_EQ(sim::Undo::StepCount(), 1u) << "the texture tool makes no undo step";

    ASSERT_EQ(sim::Interface::ChooseMenuItem(kMenu, 1), NoError);
    // The single line is the one from the first show; a show with a chosen folder adds none.
    EXPECT_EQ(sim::Report::Lines().size(), 1u) << "no line about the default folder this time";
    EXPECT_THAT(TexturesPath(), ElementsAre(chosen.Path()));
}

TEST_F(PaletteMenuTest, ShutDownClosesThePaletteBeforeFreeData)
{
    ASSERT_EQ(sim::Interface::ChooseMenuItem(kMenu, 1), NoError);
    ASSERT_EQ(sim::Panels::Live().size(), 1u);
    // ShutDown has to close and unregister the palette; TearDown then checks that no host memory
    // was left behind.
    EXPECT_EQ(addOn->ShutDown(), std::optional<GSErrCode>(NoError));
    EXPECT_TRUE(sim::Panels::Live().empty());
    EXPECT_TRUE(sim::AddOn::Palettes().empty());
}

// The add-on file alone in a folder, without the tile library beside it.
class LonelyAddOnTest : public ::testing::Test {
protected:
    // Builds its own host instead of deriving from PluginTest, because the add-on has to be opened
    // from a copy that lies alone in a temporary folder.
    void SetUp() override
    {
        sim::Reset();
        liveBefore = sim::Memory::Live();
        std::error_code ec;
        // The error_code overload reports a failed copy through ec instead of throwing.
        fs::copy_file(PLIVET_ADDON_PATH, folder / "Plivet.so", ec);
        ASSERT_FALSE(ec) << ec.message();
        std::string error;
        addOn = sim::LoadedAddOn::Open(folder / "Plivet.so", &error);
        ASSERT_TRUE(addOn) << error;
        // Start-up runs with no library beside the file; its results are not checked here.
        addOn->StartUp();
    }
    void TearDown() override
    {
        // The add-on is dropped first so that its host memory is freed before the live count is
        // compared.
        addOn.reset();
        EXPECT_EQ(sim::Memory::Live(), liveBefore);
        EXPECT_TRUE(sim::AddOn::Escapes().empty());
        sim::Reset();
    }

    testsupport::TempFolder folder;
    std::unique_ptr<sim::LoadedAddOn> addOn;
    std::size_t liveBefore = 0;
};

TEST_F(LonelyAddOnTest, AMissingLibraryIsReportedAndTheSettingStays)
{
    std::vector<sim::StoredParam> earlier = {sim::StringParam("texturesPath", u"/earlier")};
    // A folder stored before the menu is chosen, so the test can show that a failed library load
    // leaves it unchanged.
    sim::ProjectSettings::SetGlobalObject(SettingsGuid(), earlier);

    ASSERT_EQ(sim::Interface::ChooseMenuItem(kMenu, 1), NoError);

    ASSERT_EQ(sim::Report::Lines().size(), 1u);
    // The expected alert text is read from the add-on's own string resources; with "<missing>" an
    // absent string fails the comparison instead of throwing.
    EXPECT_EQ(sim::Report::Lines()[0].text,
              sim::Resources::String(addOn->ResModule(), 32600, 18).value_or("<missing>"));
    EXPECT_TRUE(sim::Report::Lines()[0].alert);
    EXPECT_THAT(TexturesPath(), ElementsAre("/earlier"));
    // Nothing is loaded, since no library folder exists beside the copy.
    EXPECT_THAT(sim::Library::LoadedFolders(), IsEmpty());
    // The palette is shown all the same.
    ASSERT_TRUE(sim::Panels::Find(PaletteGuid()));
    EXPECT_TRUE(sim::Panels::Find(PaletteGuid())->visible);
}

}  // namespace
