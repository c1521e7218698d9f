// Library folders read from disk: the part file format, folders with good and
// bad part files, library-global objects, and the add-on's own tile library.
#include "ACAPI_Dispatchers.h"
#include "ACAPI_Library.h"
#include "ACAPI_Project.h"
#include "APIdefs_Errors.h"
#include "sim/Library.hpp"
#include "sim/Memory.hpp"
#include "sim/ProjectSettings.hpp"
#include "sim/Sim.hpp"
#include "support/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Unique IDs of the wall and slab tile parts in the add-on's own library folder, looked up by the
// last test.
const std::string kWallTileId = "{D361AB1E-C84F-4DA6-9347-F81D6AF4027C}-{00000000 0000-0000-0000-000000000000}";
const std::string kSlabTileId = "{9E389B03-B6B4-4BC9-BDEC-D4A38A514FE1}-{00000000 0000-0000-0000-000000000000}";
// GUID of the library-global settings object. It is written into a test part file and also used as
// the lookup key in project settings.
const char* const kSettingsGuid = "{2DCAFC99-093C-4B1E-9894-B68B8BC6DA02}";

// Parses the GUID text and copies as many raw bytes as an API_Guid holds, so the result carries
// the same bytes the host uses as a key.
API_Guid GuidOf(const char* text)
{
    GS::Guid guid;
    guid.ConvertFromString(text);
    API_Guid result{};
    std::memcpy(&result, guid.Bytes(), sizeof result);
    return result;
}

// Adds one folder to the active libraries through the call the targeted host version offers: the
// library management function from version 27 on, the environment call before.
GSErrCode AddLibrary(const std::string& path)
{
    IO::Location folder(path.c_str());
#if PLIVET_HOST_VERSION >= 27
    return ACAPI_LibraryManagement_AddLibraries(&folder);
#else
    return ACAPI_Environment('ALIB', &folder);
#endif
}

// Linear search by parameter name. It returns null when the name is absent, so callers assert
// presence before they dereference.
const sim::StoredParam* FindParam(const sim::StoredParams& params, const char* name)
{
    for (const auto& p : params)
        if (std::strcmp(p.record.name, name) == 0)
            return &p;
    return nullptr;
}

// Copies the record's UTF-16 text value up to its terminator.
std::u16string Text(const API_AddParType& record) { return std::u16string(record.value.uStr); }

class LibraryDiskTest : public ::testing::Test {
protected:
    // The host is reset both before and after each test. TearDown then checks that live host
    // memory is back to the level seen at setup, so a test that leaks host allocations fails.
    void SetUp() override
    {
        sim::Reset();
        liveBefore = sim::Memory::Live();
    }
    void TearDown() override
    {
        sim::Reset();
        EXPECT_EQ(sim::Memory::Live(), liveBefore);
    }

    // A temporary folder on disk that holds each test's part files.
    testsupport::TempFolder folder;
    std::size_t liveBefore = 0;
};

TEST_F(LibraryDiskTest, APartFileGivesItsSizesAndTypedDefaults)
{
    std::string why;
    // "a" is given as 0.5 while "b" is left out, and the checks below show "b" defaults to 1.0.
    // The JSON "C:\\tiles" decodes to a single backslash.
    const auto part = sim::Library::ParsePart(R"({
        "unId": "{A}-{B}",
        "name": "Tile",
        "a": 0.5,
        "parameters": [
            {"name": "len", "type": "Length", "description": "Length", "value": 2.5},
            {"name": "flag", "type": "Boolean", "value": true},
            {"name": "path", "type": "CString", "value": "C:\\tiles"},
            {"name": "grid", "type": "RealNum", "rows": 2, "columns": 3, "values": [1, 2, 3, 4, 5, 6]},
            {"name": "sep", "type": "Separator"}
        ]
    })",
                                              &why);
    ASSERT_TRUE(part) << why;
    EXPECT_EQ(part->spec.unId, "{A}-{B}");
    EXPECT_EQ(part->spec.documentName, u"Tile");
    EXPECT_EQ(part->spec.a, 0.5);
    EXPECT_EQ(part->spec.b, 1.0);
    EXPECT_FALSE(part->globalObject);
    // All five entries count as parameters, the separator included.
    ASSERT_EQ(part->spec.params.size(), 5u);

    const auto& len = part->spec.params[0].record;
    EXPECT_EQ(len.typeID, APIParT_Length);
    EXPECT_EQ(len.typeMod, API_ParSimple);
    EXPECT_EQ(len.value.real, 2.5);
    EXPECT_EQ(std::u16string(len.uDescname), u"Length");
    // The Boolean true is stored as the real value 1.0.
    EXPECT_EQ(part->spec.params[1].record.value.real, 1.0);
    EXPECT_EQ(Text(part->spec.params[2].record), u"C:\\tiles");
    // An array keeps its rows in dim1 and its columns in dim2, with its values flattened in the
    // order given: 2 x 3 = 6 values.
    const auto& grid = part->spec.params[3];
    EXPECT_EQ(grid.record.typeMod, API_ParArray);
    EXPECT_EQ(grid.record.dim1, 2);
    EXPECT_EQ(grid.record.dim2, 3);
    EXPECT_THAT(grid.array, ElementsAre(1, 2, 3, 4, 5, 6));
    EXPECT_EQ(part->spec.params[4].record.typeID, APIParT_Separator);
}

TEST_F(LibraryDiskTest, BadPartFilesSayWhy)
{
    // A 33-byte name is one byte over the 1-to-32 limit the error text names; a 128-byte unique ID
    // is refused as too long.
    const std::string longName(33, 'n');
    const std::string longUnId(128, 'u');
    const struct {
        const char* name;
        std::string text;
        const char* why;
    } cases[] = {
        {"broken JSON", "{\n\"unId\": \"x\",\n\"name\" }", "line 3"},
        {"not an object", "[1]", "JSON object"},
        {"NUL byte", std::string("{\"unId\": \"x\"\0}", 15), "NUL"},
        {"no unique ID", R"({"name": "T"})", "\"unId\" is missing"},
        {"unique ID too long", R"({"unId": ")" + longUnId + R"(", "name": "T"})", "\"unId\" must have"},
        {"empty name", R"({"unId": "x", "name": ""})", "\"name\" must have"},
        {"unknown member", R"({"unId": "x", "name": "T", "colour": 1})", "unknown member \"colour\""},
        {"size not a number", R"({"unId": "x", "name": "T", "a": "1"})", "\"a\" must be a number"},
        {"bad global GUID", R"({"unId": "x", "name": "T", "libraryGlobal": "none"})", "must be a GUID"},
        {"parameters not a list", R"({"unId": "x", "name": "T", "parameters": {}})", "must be a list"},
        {"parameter name too long",
         R"({"unId": "x", "name": "T", "parameters": [{"name": ")" + longName + R"(", "type": "RealNum", "value": 1}]})",
         "1 to 32 bytes"},
        {"unknown type", R"({"unId": "x", "name": "T", "parameters": [{"name": "p", "type": "Real", "value": 1}]})",
         "unknown type \"Real\""},
        {"value missing", R"({"unId": "x", "name": "T", "parameters": [{"name": "p", "type": "Length"}]})",
         "\"value\" is missing"},
        {"text for a number",
         R"({"unId": "x", "name": "T", "parameters": [{"name": "p", "type": "Length", "value": "1"}]})",
         "must be a number"},
        {"array of wrong size",
         R"({"unId": "x", "name": "T", "parameters": [{"name": "p", "type": "RealNum", "rows": 2, "columns": 3, "values": [1]}]})",
         "rows x columns"},
        {"array without rows",
         R"({"unId": "x", "name": "T", "parameters": [{"name": "p", "type": "RealNum", "columns": 3, "values": [1]}]})",
         "\"rows\" is missing"},
        {"text array",
         R"({"unId": "x", "name": "T", "parameters": [{"name": "p", "type": "CString", "rows": 1, "columns": 1, "values": [1]}]})",
         "numeric type"},
        {"twice the same name",
         R"({"unId": "x", "name": "T", "parameters": [{"name": "p", "type": "RealNum", "value": 1}, {"name": "p", "type": "RealNum", "value": 2}]})",
         "given twice"},
        {"text too long",
         R"({"unId": "x", "name": "T", "parameters": [{"name": "p", "type": "CString", "value": ")" + std::string(256, 'x') +
             R"("}]})",
         "fewer than 256"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        // Every bad text must be refused, and its reason must name the problem.
        EXPECT_FALSE(sim::Library::ParsePart(c.text, &why));
        EXPECT_THAT(why, HasSubstr(c.why));
    }
}

TEST_F(LibraryDiskTest, AFolderLoadsItsGoodPartsAndNotesTheBadOnes)
{
    // Files are written out of name order to show that load order follows file names. The set also
    // holds a broken part, a file that is not a part, a part in a subfolder and a folder named
    // like a part file.
    ASSERT_TRUE(folder.Write("b.libpart.json", R"({"unId": "{B}", "name": "B"})"));
    ASSERT_TRUE(folder.Write("a.libpart.json", R"({"unId": "{A}", "name": "A"})"));
    ASSERT_TRUE(folder.Write("broken.libpart.json", "{"));
    ASSERT_TRUE(folder.Write("notes.txt", "not a part"));
    ASSERT_TRUE(folder.Write("sub/c.libpart.json", R"({"unId": "{C}", "name": "C"})"));
    ASSERT_TRUE(folder.MakeFolder("folder.libpart.json"));

    ASSERT_EQ(AddLibrary(folder.Path()), NoError);
    // In file name order.
    EXPECT_EQ(sim::Library::IndexOf("{A}"), 1);
    // Indexes start at 1, and IndexOf answers 0 for an ID that was not loaded.
    EXPECT_EQ(sim::Library::IndexOf("{B}"), 2);
    EXPECT_EQ(sim::Library::IndexOf("{C}"), 0);  // only files directly in the folder
    const sim::Library::PartSpec* a = sim::Library::FindPart(1);
    ASSERT_NE(a, nullptr);
    // The part records the name of the file it came from.
    EXPECT_EQ(a->fileName, u"a.libpart.json");

    // Only the broken part is reported. notes.txt, the subfolder's part and the folder with a
    // part-file name are passed over without a problem entry.
    ASSERT_EQ(sim::Library::LoadProblems().size(), 1u);
    EXPECT_EQ(sim::Library::LoadProblems()[0].file, folder / "broken.libpart.json");
    EXPECT_THAT(sim::Library::LoadProblems()[0].why, HasSubstr("line 1"));
}

TEST_F(LibraryDiskTest, ALibraryGlobalPartGivesTheViewOptionsARecordOnce)
{
    // A library-global part whose one text parameter, texturesPath, defaults to "default".
    ASSERT_TRUE(folder.Write("settings.libpart.json", std::string(R"({"unId": "{S}", "name": "S", "libraryGlobal": ")") +
                                                          kSettingsGuid +
                                                          R"(", "parameters": [{"name": "texturesPath", "type": "CString", "value": "default"}]})"));
    const API_Guid guid = GuidOf(kSettingsGuid);

    ASSERT_EQ(AddLibrary(folder.Path()), NoError);
    // Loading the folder gives the project a settings record for the global object, keyed by its
    // GUID.
    const sim::StoredParams* params = sim::ProjectSettings::GlobalObjectParams(guid);
    ASSERT_NE(params, nullptr);
    ASSERT_NE(FindParam(*params, "texturesPath"), nullptr);
    EXPECT_EQ(Text(FindParam(*params, "texturesPath")->record), u"default");

    // The project's own value stays when the folder is loaded into it again.
    sim::ProjectSettings::SetGlobalObject(guid, {sim::StringParam("texturesPath", u"/mine")});
#if PLIVET_HOST_VERSION >= 27
    // Empties the library list and then adds the folder again, which reloads the part. The
    // project's own value, set just above, must survive the reload rather than be reset to the
    // part's default.
    GS::Array<API_LibraryInfo> none;
    ASSERT_EQ(ACAPI_LibraryManagement_SetLibraries(&none), NoError);
#else
    // Same emptying of the library list for hosts before version 27.
    GS::Array<API_LibraryInfo> none;
    ASSERT_EQ(ACAPI_Environment('SLIB', &none), NoError);
#endif
    ASSERT_EQ(AddLibrary(folder.Path()), NoError);
    // The value is still "/mine": the part's default did not replace the record the project
    // already had.
    EXPECT_EQ(Text(FindParam(*sim::ProjectSettings::GlobalObjectParams(guid), "texturesPath")->record), u"/mine");
}

TEST_F(LibraryDiskTest, TheTileLibraryHoldsBothTilePartsAndTheSettingsObject)
{
    // Loads the add-on's real tile library from the source tree. Every part in it must load
    // without a problem.
    ASSERT_EQ(AddLibrary(std::string(PLIVET_SOURCE_DIR) + "/zarvo_Plivet"), NoError);
    EXPECT_TRUE(sim::Library::LoadProblems().empty());

    for (const std::string& unId : {kWallTileId, kSlabTileId}) {
        SCOPED_TRACE(unId);
        const Int32 index = sim::Library::IndexOf(unId);
        // A zero index would mean the part is missing from the library.
        ASSERT_NE(index, 0);
        const sim::StoredParams& params = sim::Library::FindPart(index)->params;
        const sim::StoredParam* coords = FindParam(params, "zp_coords");
        ASSERT_NE(coords, nullptr);
        EXPECT_EQ(coords->record.typeMod, API_ParArray);
        EXPECT_EQ(coords->record.dim2, 3);
        // Coordinates have 3 columns per row, so the flattened array holds dim1 * 3 values.
        EXPECT_EQ(coords->array.size(), std::size_t(coords->record.dim1) * 3);
        const sim::StoredParam* angles = FindParam(params, "zp_angles");
        ASSERT_NE(angles, nullptr);
        EXPECT_EQ(angles->record.typeMod, API_ParArray);
        EXPECT_EQ(angles->record.dim2, 2);
        // Each of these must be a single value, and none may be text.
        for (const char* scalar : {"zp_wall_length", "zp_wall_height", "zp_refside", "zp_bSameDirection"}) {
            SCOPED_TRACE(scalar);
            const sim::StoredParam* param = FindParam(params, scalar);
            ASSERT_NE(param, nullptr);
            EXPECT_EQ(param->record.typeMod, API_ParSimple);
            EXPECT_NE(param->record.typeID, APIParT_CString);
        }
    }

    // The same folder also carries the settings object, and its texturesPath parameter is text.
    const sim::StoredParams* settings = sim::ProjectSettings::GlobalObjectParams(GuidOf(kSettingsGuid));
    ASSERT_NE(settings, nullptr);
    const sim::StoredParam* texturesPath = FindParam(*settings, "texturesPath");
    ASSERT_NE(texturesPath, nullptr);
    EXPECT_EQ(texturesPath->record.typeID, APIParT_CString);
}

}  // namespace
