// The add-on's library folder, texture folder and the "texturesPath" view
// option, run in-process against a copy of the tile library beside a stand-in
// add-on file in a temporary folder.
#include "operation/LibraryLoading.h"
#include "operation/SearchUpdate.h"
#include "operation/TileParameters.h"

#include "ACAPI_AddOn.h"
#include "ACAPI_Undo.h"
#include "APIdefs_Errors.h"
#include "Resources/ResourceIds.h"
#include "sim/AddOn.hpp"
#include "sim/Dialogs.hpp"
#include "sim/Journal.hpp"
#include "sim/Library.hpp"
#include "sim/Memory.hpp"
#include "sim/ProjectSettings.hpp"
#include "sim/Report.hpp"
#include "sim/Resources.hpp"
#include "sim/Sim.hpp"
#include "sim/Undo.hpp"
#include "support/addon_fixture.h"
#include "support/temp_folder.h"
#include "support/update_http_server.h"
#include "support/update_retry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The settings object's GUID as text. SettingsGuid turns it into the key for the object's stored
// parameters.
const char* const kSettingsGuid = "{2DCAFC99-093C-4B1E-9894-B68B8BC6DA02}";

#if PLIVET_HOST_VERSION >= 27
// These are the function names and opcodes the journal and sim::Faults key on, and they depend on
// PLIVET_HOST_VERSION. From 27 on, each call has its own function and uses opcode 0.
const char* const kAddLibraries = "ACAPI_LibraryManagement_AddLibraries";
const char* const kGetViewOptions = "ACAPI_Navigator_GetViewOptions";
const char* const kRunScript = "ACAPI_LibraryManagement_RunGDLParScript";
const UInt32 kAddLibrariesCode = 0;
const UInt32 kGetViewOptionsCode = 0;
const UInt32 kRunScriptCode = 0;
#else
const char* const kAddLibraries = "ACAPI_Environment";
const char* const kGetViewOptions = "ACAPI_Environment";
const char* const kRunScript = "ACAPI_Goodies";
const UInt32 kAddLibrariesCode = 'ALIB';
const UInt32 kGetViewOptionsCode = 'GDOP';
const UInt32 kRunScriptCode = 'RPAS';
#endif

// Parses kSettingsGuid with GS::Guid and copies sizeof(API_Guid) bytes of it into the result.
API_Guid SettingsGuid()
{
    GS::Guid guid;
    guid.ConvertFromString(kSettingsGuid);
    API_Guid result{};
    std::memcpy(&result, guid.Bytes(), sizeof result);
    return result;
}

// Gives a location's path as UTF-8 so it compares with std::string paths.
std::string PathOf(const IO::Location& location)
{
    GS::UniString path;
    location.ToPath(&path);
    return path.ToUtf8();
}

// Every "texturesPath" record of the add-on's view-options object, as texts
// (an array record shows as "<array>").
std::vector<std::string> TexturesPathValues()
{
    std::vector<std::string> values;
    // An empty result means either that no settings object is stored or that it has no
    // texturesPath record. A test that must tell these apart reads GlobalObjectParams directly.
    const sim::StoredParams* params = sim::ProjectSettings::GlobalObjectParams(SettingsGuid());
    if (params == nullptr)
        return values;
    for (const sim::StoredParam& p : *params)
        if (std::strcmp(p.record.name, "texturesPath") == 0)
            values.push_back(p.record.typeMod == API_ParArray
                                 ? "<array>"
                                 : GS::UniString(std::u16string(p.record.value.uStr)).ToUtf8());
    return values;
}

class LibraryLoadingTest : public testsupport::AddOnInProcessTest {
protected:
    void SetUp() override
    {
        AddOnInProcessTest::SetUp();
        // A '%' in the path shows that paths never reach the report as a format.
        addOnFolder = folder / "100%s add-ons";
        std::error_code ec;
        fs::create_directories(addOnFolder, ec);
        // The library is copied from PLIVET_SOURCE_DIR into the folder beside the add-on file.
        // LoadedFolders later shows the load came from this copy.
        fs::copy(std::string(PLIVET_SOURCE_DIR) + "/zarvo_Plivet", LibraryFolder(), fs::copy_options::recursive, ec);
        ASSERT_FALSE(ec) << ec.message();
        FreshHost();
    }

    // A fresh simulated host with the add-on beside the library copy.
    void FreshHost()
    {
        // After ResetHost the add-on's location is set again, and the texture folder and user flag
        // are cleared, so each load starts as a first load.
        ResetHost();
        sim::AddOn::SetOwnLocation(addOnFolder + "/Plivet.so");
        textureLocation = IO::Location();
        SetByUser(false);
    }

    void TearDown() override
    {
        // textureLocation and the user flag are cleared before the base TearDown, so the next test
        // does not inherit them. The same goes for the lists the folder lister fills.
        textureLocation = IO::Location();
        SetByUser(false);
        fileNameList.clear();
        folderNameList.clear();
        sim::AddOn::SetOwnLocation("");
        AddOnInProcessTest::TearDown();
    }

    std::string LibraryFolder() const { return addOnFolder + "/zarvo_Plivet"; }
    std::string DefaultTextures() const { return LibraryFolder() + "/textures"; }

    // The menu runs the library load inside its undoable command.
    static void InCommand(const std::function<void()>& body)
    {
        // The command's title is the menu's. The lambda returns NoError whatever body does, so
        // exactly one undo step is recorded per call.
        ACAPI_CallUndoableCommand("Plivet API Function", [&body]() -> GSErrCode {
            body();
            return NoError;
        });
    }

    static std::string Text(Int32 index)
    {
        // Reads a message from the add-on's resources. A missing entry shows as <missing>, so the
        // comparison fails instead of crashing.
        return sim::Resources::String(module, PlivetRes::Messages, index).value_or("<missing>");
    }

    testsupport::TempFolder folder;
    std::string addOnFolder;
};

TEST_F(LibraryLoadingTest, FirstLoadReportsTheDefaultTextureFolderAndWritesIt)
{
    // The report line is the bare path, not a message. The user flag stays false because the
    // folder came from the default.
    InCommand([] { Do_Load_Library(false); });

    ASSERT_EQ(sim::Report::Lines().size(), 1u);
    EXPECT_EQ(sim::Report::Lines()[0].text, DefaultTextures());
    EXPECT_FALSE(sim::Report::Lines()[0].alert);
    EXPECT_THAT(sim::Report::Lines()[0].text, ::testing::EndsWith("/zarvo_Plivet/textures"));
    EXPECT_THAT(TexturesPathValues(), ElementsAre(DefaultTextures()));
    EXPECT_EQ(PathOf(textureLocation), DefaultTextures());
    EXPECT_FALSE(GetSetByUser());
    EXPECT_THAT(sim::Library::LoadedFolders(), ElementsAre(LibraryFolder()));
    EXPECT_TRUE(sim::Dialogs::Alerts().empty());
}

TEST_F(LibraryLoadingTest, TheUpdateOfferComesFirstAtEveryLoad)
{
    // The server's reply count is twice the timed-out attempt limit because each run makes two
    // loads.
    testsupport::UpdateHttpServer server(
        testsupport::HttpReply(
            200,
            R"({"version":{"major":4,"minor":0,"patch":0},"update_location":"https://zarvo.example/get","changelog":[]})"),
        2 * testsupport::kMaxTimedOutAttempts);
    ASSERT_TRUE(server.Started());
    // A check that only ran out of time offers nothing: the loads are made
    // again in a fresh host (see update_retry.h).
    testsupport::RunRetryingTimeOuts([&] {
        FreshHost();
        SetUpdateEndpointForTesting(server.Url("/zarvo_update/zarvo_update.php?id=plivet"));
        sim::Dialogs::QueueAlertAnswer(2);
        sim::Dialogs::QueueAlertAnswer(2);
        InCommand([] { Do_Load_Library(false); });
        InCommand([] { Do_Load_Library(false); });
    });

    // The second load offers the update again, before its library work too.
    ASSERT_EQ(sim::Dialogs::Alerts().size(), 2u);
    // Positions in the journal give the order: alert, addition, alert, addition.
    const std::vector<sim::JournalEntry> calls = sim::Journal::Entries();
    std::vector<std::size_t> alerts;
    std::vector<std::size_t> additions;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].function == "DGAlert")
            alerts.push_back(i);
        if (calls[i].function == kAddLibraries && calls[i].opcode == kAddLibrariesCode)
            additions.push_back(i);
    }
    ASSERT_EQ(alerts.size(), 2u);
    ASSERT_EQ(additions.size(), 2u);
    EXPECT_LT(alerts[0], additions[0]);
    EXPECT_LT(additions[0], alerts[1]);
    EXPECT_LT(alerts[1], additions[1]);
    EXPECT_THAT(TexturesPathValues(), ElementsAre(DefaultTextures()));
}

TEST_F(LibraryLoadingTest, AnExceptionOfNoStandardTypeFromTheOfferOnlyEndsTheOffer)
{
    testsupport::UpdateHttpServer server(
        testsupport::HttpReply(
            200,
            R"({"version":{"major":4,"minor":0,"patch":0},"update_location":"https://zarvo.example/get","changelog":[]})"),
        testsupport::kMaxTimedOutAttempts);
    ASSERT_TRUE(server.Started());
    bool escaped = false;
    testsupport::RunRetryingTimeOuts([&] {
        FreshHost();
        SetUpdateEndpointForTesting(server.Url("/zarvo_update/zarvo_update.php?id=plivet"));
        // The offer's alert throws what its own catch does not take.
        sim::FrameworkFaults::ThrowForeignOnNextCall("DGAlert", "no memory for the alert");
        // escaped is reset on each retry so only the last run counts.
        escaped = false;
        InCommand([&escaped] {
            try {
                Do_Load_Library(false);
            } catch (...) {
                escaped = true;
            }
        });
    });

    EXPECT_FALSE(escaped);
    EXPECT_TRUE(sim::Dialogs::Alerts().empty());
    // The boundary names what it caught; the library is loaded all the same.
    ASSERT_EQ(sim::Report::Lines().size(), 2u);
    // The catch-all reports "unknown exception" first. The library load then runs and reports the
    // default folder, all inside one undo step.
    EXPECT_EQ(sim::Report::Lines()[0].text, "unknown exception");
    EXPECT_EQ(sim::Report::Lines()[1].text, DefaultTextures());
    EXPECT_THAT(sim::Library::LoadedFolders(), ElementsAre(LibraryFolder()));
    EXPECT_THAT(TexturesPathValues(), ElementsAre(DefaultTextures()));
    EXPECT_EQ(sim::Undo::StepTitles(), std::vector<std::string>{"Plivet API Function"});
}

TEST(TileLibraryParts, BothTilePartsDeclareTheParameterSetTheAddOnWrites)
{
    // Parses both tile parts from the source tree and checks each declared parameter against
    // TileParameterSet in order. Every parameter is checked for name, type and typeMod, then for
    // array dimensions and values, or for the single real value.
    for (const char* file : {"PlivetWallTile.libpart.json", "PlivetSlabTile.libpart.json"}) {
        SCOPED_TRACE(file);
        std::ifstream in(std::string(PLIVET_SOURCE_DIR) + "/zarvo_Plivet/" + file);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string why;
        const auto part = sim::Library::ParsePart(text, &why);
        ASSERT_TRUE(part) << why;
        const std::vector<TileParameterSpec>& expected = TileParameterSet();
        ASSERT_EQ(part->spec.params.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const sim::StoredParam& declared = part->spec.params[i];
            const TileParameterSpec& spec = expected[i];
            SCOPED_TRACE(spec.name);
            EXPECT_STREQ(declared.record.name, spec.name);
            EXPECT_EQ(declared.record.typeID, spec.type);
            EXPECT_EQ(declared.record.typeMod, spec.typeMod);
            if (spec.typeMod == API_ParArray) {
                EXPECT_EQ(declared.record.dim1, spec.dim1);
                EXPECT_EQ(declared.record.dim2, spec.dim2);
                EXPECT_EQ(declared.array, spec.values);
            } else {
                // A scalar spec keeps its value in values[0]. at() throws if the list is empty.
                EXPECT_EQ(declared.record.value.real, spec.values.at(0));
            }
        }
    }
}

TEST_F(LibraryLoadingTest, AFolderTheUserChoseIsKeptWithoutAReportLine)
{
    testsupport::TempFolder chosen;
    // A folder chosen in the dialog is loaded as a library at once and sets the user flag.
    sim::Dialogs::QueueFolderChoice(chosen.Path());
    EXPECT_EQ(Do_LoadTextures(), NoError);
    EXPECT_TRUE(GetSetByUser());
    EXPECT_THAT(sim::Library::LoadedFolders(), ElementsAre(chosen.Path()));
    // The setting follows only with the next library load.
    EXPECT_THAT(TexturesPathValues(), IsEmpty());

    InCommand([] { Do_Load_Library(false); });

    // A folder the user chose produces no report line at load, unlike the default folder, but it
    // is written to texturesPath.
    EXPECT_THAT(sim::Report::Lines(), IsEmpty());
    EXPECT_THAT(TexturesPathValues(), ElementsAre(chosen.Path()));
    EXPECT_EQ(PathOf(textureLocation), chosen.Path());
}

TEST_F(LibraryLoadingTest, ALibraryThatCannotBeLoadedChangesNothing)
{
    struct Case {
        const char* name;
        const char* removed;  // under the library folder; empty: the whole folder
        bool silent;
    };
    // Each case removes the whole library folder or only the wall tile. The stored /earlier record
    // and textureLocation must survive the failed load. Only a non-silent load shows the alert.
    const Case cases[] = {
        {"folder missing", "", false},
        {"folder missing, silent", "", true},
        {"wall tile missing", "PlivetWallTile.libpart.json", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetHost();
        std::error_code ec;
        fs::remove_all(LibraryFolder() + "/" + c.removed, ec);
        sim::ProjectSettings::SetGlobalObject(SettingsGuid(), {sim::StringParam("texturesPath", u"/earlier")});
        textureLocation = IO::Location("/earlier");

        InCommand([&c] { Do_Load_Library(c.silent); });

        if (c.silent) {
            EXPECT_THAT(sim::Report::Lines(), IsEmpty());
        } else {
            ASSERT_EQ(sim::Report::Lines().size(), 1u);
            EXPECT_EQ(sim::Report::Lines()[0].text, Text(PlivetRes::MsgLibraryNotLoaded));
            EXPECT_TRUE(sim::Report::Lines()[0].alert);
        }
        EXPECT_THAT(TexturesPathValues(), ElementsAre("/earlier"));
        EXPECT_EQ(PathOf(textureLocation), "/earlier");
        // The library is copied back with overwrite, so the next case starts from a complete
        // folder.
        fs::copy(std::string(PLIVET_SOURCE_DIR) + "/zarvo_Plivet", LibraryFolder(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    }
}

TEST_F(LibraryLoadingTest, WithoutTheSettingsObjectNothingIsWrittenOrSaid)
{
    std::error_code ec;
    // Without the settings part's file, no settings object exists after the load.
    fs::remove(LibraryFolder() + "/PlivetSettings.libpart.json", ec);

    InCommand([] { Do_Load_Library(false); });

    // Only the default folder's line: no message about the missing record.
    ASSERT_EQ(sim::Report::Lines().size(), 1u);
    EXPECT_EQ(sim::Report::Lines()[0].text, DefaultTextures());
    EXPECT_EQ(sim::ProjectSettings::GlobalObjectParams(SettingsGuid()), nullptr);
}

TEST_F(LibraryLoadingTest, APathLongerThanTheParameterIsNotCut)
{
    // root is 202 characters, and each path is padded with 't' to exactly c.length UTF-16 units. A
    // 255-unit path is written. At 256 units and above, /earlier is kept and a report line names
    // the path.
    const std::string root = "/" + std::string(200, 'p') + "/";
    struct Case {
        std::size_t length;  // UTF-16 units of the path
        bool written;
    };
    for (const Case c : {Case{255, true}, Case{256, false}, Case{400, false}}) {
        SCOPED_TRACE(c.length);
        ResetHost();
        sim::ProjectSettings::SetGlobalObject(SettingsGuid(), {sim::StringParam("texturesPath", u"/earlier")});
        const std::string path = root + std::string(c.length - root.size(), 't');
        textureLocation = IO::Location(path.c_str());
        SetByUser(true);

        InCommand([] { SetMVOInitParams(false); });

        if (c.written) {
            EXPECT_THAT(TexturesPathValues(), ElementsAre(path));
            EXPECT_THAT(sim::Report::Lines(), IsEmpty());
        } else {
            EXPECT_THAT(TexturesPathValues(), ElementsAre("/earlier"));
            ASSERT_EQ(sim::Report::Lines().size(), 1u);
            // The message and the path are joined with no separator, and the line is not an alert.
            EXPECT_EQ(sim::Report::Lines()[0].text, Text(PlivetRes::MsgTexturePathTooLong) + path);
            EXPECT_FALSE(sim::Report::Lines()[0].alert);
        }
    }
}

TEST_F(LibraryLoadingTest, OnlyTextRecordsOfTheNameTakeThePath)
{
    textureLocation = IO::Location("/textures");
    struct Case {
        const char* name;
        sim::StoredParams params;
        std::vector<std::string> expected;
    };
    // Only a text record named exactly texturesPath takes the path. An array of that name keeps 7,
    // 8, a real keeps 3.0, and texturesPath2 is left alone. The record count is unchanged in every
    // case.
    const Case cases[] = {
        {"array and text of the name",
         {sim::ArrayParam("texturesPath", 1, 2, {7, 8}), sim::StringParam("texturesPath", u"/earlier")},
         {"<array>", "/textures"}},
        {"a number of the name", {sim::RealParam("texturesPath", 3.0)}, {"<number>"}},
        {"a longer name", {sim::StringParam("texturesPath2", u"/earlier")}, {}},
        {"no parameters", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetHost();
        // A fresh host for each case, so the stored object holds only c.params.
        sim::ProjectSettings::SetGlobalObject(SettingsGuid(), c.params);

        InCommand([] { SetMVOInitParams(false); });

        const sim::StoredParams* params = sim::ProjectSettings::GlobalObjectParams(SettingsGuid());
        ASSERT_NE(params, nullptr);
        ASSERT_EQ(params->size(), c.params.size());
        std::vector<std::string> values;
        for (const sim::StoredParam& p : *params) {
            if (std::strcmp(p.record.name, "texturesPath") != 0)
                continue;
            if (p.record.typeMod == API_ParArray) {
                values.push_back("<array>");
                EXPECT_THAT(p.array, ElementsAre(7, 8));
            } else if (p.record.typeID != APIParT_CString) {
                values.push_back("<number>");
                EXPECT_EQ(p.record.value.real, 3.0);
            } else {
                values.push_back(GS::UniString(std::u16string(p.record.value.uStr)).ToUtf8());
            }
        }
        EXPECT_EQ(values, c.expected);
    }
}

TEST_F(LibraryLoadingTest, AFailedReadOfTheViewOptionsWritesNothing)
{
    sim::ProjectSettings::SetGlobalObject(SettingsGuid(), {sim::StringParam("texturesPath", u"/earlier")});
    textureLocation = IO::Location("/textures");
    // The failed view-options read makes SetMVOInitParams write nothing.
    sim::Faults::Fail(kGetViewOptions, APIERR_GENERAL, 1, kGetViewOptionsCode);

    InCommand([] { SetMVOInitParams(false); });

    EXPECT_THAT(TexturesPathValues(), ElementsAre("/earlier"));
}

TEST_F(LibraryLoadingTest, OnlyTheInitialWriteCanRunTheParameterScript)
{
    // The record starts as an empty text. Writes without the initial flag must not run the
    // parameter script, and the write with true runs it once.
    sim::ProjectSettings::SetGlobalObject(SettingsGuid(), {sim::StringParam("texturesPath", u"")});
    textureLocation = IO::Location("/textures");

    InCommand([] { SetMVOTexturePathParam(); });
    InCommand([] { SetMVOInitParams(false); });
    EXPECT_EQ(sim::Journal::Count(kRunScript, kRunScriptCode), 0u);

    InCommand([] { SetMVOInitParams(true); });
    EXPECT_EQ(sim::Journal::Count(kRunScript, kRunScriptCode), 1u);
    EXPECT_THAT(TexturesPathValues(), ElementsAre("/textures"));
}

TEST_F(LibraryLoadingTest, TheFolderDialogStartsAtTheTextureFolder)
{
    textureLocation = IO::Location("/textures");
    struct Case {
        const char* name;
        std::function<void()> answer;
    };
    // A cancel, or choosing the current folder with a trailing slash, leaves the flag, the path
    // and the loaded libraries unchanged.
    const Case cases[] = {
        {"cancelled", [] { sim::Dialogs::QueueFolderCancel(); }},
        {"the same folder", [] { sim::Dialogs::QueueFolderChoice("/textures/"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.answer();
        EXPECT_EQ(Do_LoadTextures(), NoError);
        EXPECT_FALSE(GetSetByUser());
        EXPECT_EQ(PathOf(textureLocation), "/textures");
        EXPECT_THAT(sim::Library::LoadedFolders(), IsEmpty());
    }
    const auto& runs = sim::Dialogs::FolderDialogs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].startFolder, "/textures");
    EXPECT_THAT(runs[0].typeManagers, ElementsAre("MyManager"));
    // GetOpenFolder(nullptr) returns false without opening a third dialog.
    EXPECT_FALSE(GetOpenFolder(nullptr));
    EXPECT_EQ(sim::Dialogs::FolderDialogs().size(), 2u);
}

// A folder the host refuses is reported by name and forgotten: the next
// library load writes the folder from before, and the next dialog starts there.
TEST_F(LibraryLoadingTest, AFolderTheHostRefusesIsReportedAndForgotten)
{
    testsupport::TempFolder chosen;
    // The refused folder's name holds a '%', so the report must print it as plain text.
    const std::string refused = chosen / "50% off";
    ASSERT_TRUE(chosen.MakeFolder("50% off"));
    ASSERT_TRUE(chosen.MakeFolder("earlier"));
    struct Case {
        const char* name;
        bool earlierChoice;  // else the default folder of a first library load
    };
    for (const Case& c : {Case{"after the default folder", false}, Case{"after a folder the user chose", true}}) {
        SCOPED_TRACE(c.name);
        FreshHost();
        InCommand([] { Do_Load_Library(false); });
        if (c.earlierChoice) {
            sim::Dialogs::QueueFolderChoice(chosen / "earlier");
            ASSERT_EQ(Do_LoadTextures(), NoError);
        }
        // before is the texture folder just ahead of the refused choice: the default after a first
        // load, or the earlier folder the user chose.
        const std::string before = c.earlierChoice ? chosen / "earlier" : DefaultTextures();
        ASSERT_EQ(PathOf(textureLocation), before);
        sim::Report::Clear();

        sim::Dialogs::QueueFolderChoice(refused);
        // Only the next library addition fails, so the chosen folder is refused and later loads
        // succeed.
        sim::Faults::Fail(kAddLibraries, APIERR_GENERAL, 1, kAddLibrariesCode);
        EXPECT_EQ(Do_LoadTextures(), APIERR_GENERAL);

        ASSERT_EQ(sim::Report::Lines().size(), 1u);
        EXPECT_EQ(sim::Report::Lines()[0].text,
                  Text(PlivetRes::MsgTextureFolderNotAdded) + refused + " (APIERR_GENERAL)");
        EXPECT_TRUE(sim::Report::Lines()[0].alert);
        EXPECT_EQ(GetSetByUser(), c.earlierChoice);
        EXPECT_EQ(PathOf(textureLocation), before);

        sim::Report::Clear();
        // The next load writes before, not the refused path.
        InCommand([] { Do_Load_Library(false); });
        EXPECT_THAT(TexturesPathValues(), ElementsAre(before));
        EXPECT_EQ(sim::Report::Lines().size(), c.earlierChoice ? 0u : 1u) << "the default path, as at every load";

        sim::Dialogs::QueueFolderCancel();
        EXPECT_EQ(Do_LoadTextures(), NoError);
        // The cancelled dialog's start folder is recorded too, and it is before.
        EXPECT_EQ(sim::Dialogs::FolderDialogs().back().startFolder, before);
    }
}

TEST_F(LibraryLoadingTest, TheFolderListerTakesPicturesByExactExtension)
{
    testsupport::TempFolder tree;
    // The files mix exact lowercase extensions with .JPG and .jpeg variants and a text file. The
    // tree also has a folder named like a picture.
    for (const char* file : {"tiles/x.jpg", "tiles/y.JPG", "tiles/z.jpeg", "tiles/w.tiff", "tiles/v.tga",
                             "tiles/notes.txt", "plain/a.bmp"})
        ASSERT_TRUE(tree.Write(file, "picture"));
    ASSERT_TRUE(tree.MakeFolder("tiles/pic.png"));
    ASSERT_TRUE(tree.MakeFolder("empty"));

    IO::Location root(tree.Path().c_str());
    GetFolderContent(&root);
    EXPECT_THAT(folderNameList, ElementsAre("empty", "plain", "tiles"));
    // Folder names are listed in order. File names come per folder in the same order, each group
    // closed by "***": nothing for empty, a.bmp for plain, and v.tga, w.tiff, x.jpg for tiles.
    // .JPG, .jpeg, the text file and the pic.png folder are left out.
    EXPECT_THAT(fileNameList, ElementsAre("***", "a.bmp", "***", "v.tga", "w.tiff", "x.jpg", "***"));

    // A folder without sub-folders lists itself.
    IO::Location tiles((tree / "plain").c_str());
    GetFolderContent(&tiles);
    EXPECT_THAT(folderNameList, ElementsAre("plain"));
    EXPECT_THAT(fileNameList, ElementsAre("a.bmp", "***"));

    // A null location clears both lists.
    GetFolderContent(nullptr);
    EXPECT_THAT(folderNameList, IsEmpty());
    EXPECT_THAT(fileNameList, IsEmpty());
}

TEST_F(LibraryLoadingTest, TheEnumerationCallbacksGoOnAndIgnoreAMissingList)
{
    testsupport::TempFolder tree;
    IO::Folder folder(IO::Location(tree.Path().c_str()));
    // Called with a null list, each callback returns true and writes nothing. With a list, the
    // folder callback skips non-folders, the picture callback skips folders, and both return true.
    EXPECT_TRUE(EnumerateSubFolders(folder, IO::Name("sub"), true, nullptr));
    EXPECT_TRUE(EnumeratePictureFiles(folder, IO::Name("a.png"), false, nullptr));
    std::vector<IO::Location> found;
    EXPECT_TRUE(EnumerateSubFolders(folder, IO::Name("file.png"), false, &found));
    EXPECT_TRUE(EnumeratePictureFiles(folder, IO::Name("dir.png"), true, &found));
    EXPECT_TRUE(found.empty());
    EXPECT_TRUE(EnumeratePictureFiles(folder, IO::Name("a.png"), false, &found));
    ASSERT_EQ(found.size(), 1u);
    // The found entry is the enumerated folder joined with the name.
    EXPECT_EQ(PathOf(found[0]), tree / "a.png");
}

}  // namespace
