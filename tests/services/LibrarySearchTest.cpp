// Library search: which parts are found, and who frees the location the host hands out.
#include "ServicesFixture.h"

#include "generic/LibraryManager.h"

#include "APIdefs_Errors.h"
#include "sim/Journal.hpp"
#include "sim/Library.hpp"
#include "sim/Memory.hpp"

#include <cstring>
#include <memory>
#include <string>

namespace {

// Unique IDs as the tile parts carry them (the second brace group is malformed on purpose).
const std::string kWallTileId = "{D361AB1E-C84F-4DA6-9347-F81D6AF4027C}-{00000000 0000-0000-0000-000000000000}";
const std::string kSlabTileId = "{9E389B03-B6B4-4BC9-BDEC-D4A38A514FE1}-{00000000 0000-0000-0000-000000000000}";
// The folder registered and loaded in SetUp; its last path component is the library name listed
// later.
const char* const kFolder = "/library/zarvo_Plivet";

#if PLIVET_HOST_VERSION >= 27
// Host function name as the journal and fault injection know it, which differs by host version.
const char* const kHostSearch = "ACAPI_LibraryPart_Search";
#else
const char* const kHostSearch = "ACAPI_LibPart_Search";
#endif

// Byte-compares with a zeroed record, so a record filled with 0xA5 beforehand proves the refused
// search cleared every byte.
bool AllZero(const API_LibPart& part)
{
    API_LibPart zero;
    std::memset(&zero, 0, sizeof zero);
    return std::memcmp(&part, &zero, sizeof part) == 0;
}

std::u16string DocumentName(const API_LibPart& part) { return std::u16string(part.docu_UName); }

class LibrarySearchTest : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        // Registers two parts in one folder and loads it, so they take indexes 1 (wall) and 2
        // (slab) in order.
        sim::Library::RegisterFolder(kFolder, {{kWallTileId, u"Wall tile", {}, 1.0, 2.0, {}},
                                               {kSlabTileId, u"Slab tile", {}, 0.5, 0.5, {}}});
        ASSERT_EQ(zarvo::LibraryManager::AddLibrary(IO::Location(kFolder)), NoError);
        std::memset(&part, 0, sizeof part);
    }

    API_LibPart part;
};

TEST_F(LibrarySearchTest, OnlyPartsOfLoadedLibrariesAreFound)
{
    sim::Library::RegisterFolder("/library/later", {{"{LATER}", u"Later", {}, 1, 1, {}}});
    // Parts of a registered but unloaded folder are not searched.
    EXPECT_NE(zarvo::LibraryManager::SearchByGuid(part, "{LATER}", false, false, false), NoError);

    // Adding works outside an undoable command, and adding a loaded folder again changes nothing.
    EXPECT_EQ(zarvo::LibraryManager::AddLibrary(IO::Location("/library/later")), NoError);
    EXPECT_EQ(zarvo::LibraryManager::AddLibrary(IO::Location("/library/later")), NoError);
    // The repeated add left the count at two folders: the fixture's and this one.
    EXPECT_EQ(sim::Library::LoadedFolders().size(), 2u);
    EXPECT_EQ(zarvo::LibraryManager::SearchByGuid(part, "{LATER}", false, false, false), NoError);
    // Indexes continue across libraries: the fixture's parts hold 1 and 2, so the later part is 3.
    EXPECT_EQ(part.index, 3);

    // A folder never registered and an empty location both fail.
    EXPECT_NE(zarvo::LibraryManager::AddLibrary(IO::Location("/library/missing")), NoError);
    EXPECT_NE(zarvo::LibraryManager::AddLibrary(IO::Location()), NoError);
}

TEST_F(LibrarySearchTest, UniqueIdMatchesExactlyAndFillsTheRecord)
{
    ASSERT_EQ(zarvo::LibraryManager::SearchByGuid(part, GS::UniString(kSlabTileId.c_str()), false, false, false),
              NoError);
    EXPECT_EQ(part.index, 2);
    // The record is filled from the part: document name, that name with .gsm as file name, and no
    // location since keep was false.
    EXPECT_EQ(std::string(part.ownUnID), kSlabTileId);
    EXPECT_EQ(DocumentName(part), u"Slab tile");
    EXPECT_EQ(std::u16string(part.file_UName), u"Slab tile.gsm");
    EXPECT_EQ(part.location, nullptr);

    // The well-formed form of the same ID names another part.
    EXPECT_EQ(zarvo::LibraryManager::SearchByGuid(
                  part, "{9E389B03-B6B4-4BC9-BDEC-D4A38A514FE1}-{00000000-0000-0000-0000-000000000000}", false,
                  false, false),
              APIERR_BADNAME);
}

// The keep flag decides who deletes the location, whether or not the search succeeded.
TEST_F(LibrarySearchTest, SearchReleasesTheLocationUnlessKept)
{
    struct Case {
        const char* name;
        std::string unId;
        bool keep;
        GSErrCode expected;
        bool locationLeft;
    };
    // Only a found part kept by the caller leaves a location and one extra live object; a missing
    // part has none to keep, so keep makes no difference there.
    const Case cases[] = {
        {"found, released", kWallTileId, false, NoError, false},
        {"found, kept", kWallTileId, true, NoError, true},
        {"not found, released", "{NONE}", false, APIERR_BADNAME, false},
        {"not found, kept", "{NONE}", true, APIERR_BADNAME, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t objects = sim::Memory::LiveObjects();
        std::memset(&part, 0, sizeof part);
        std::strcpy(part.ownUnID, c.unId.c_str());
        EXPECT_EQ(zarvo::LibraryManager::Search(part, false, false, c.keep), c.expected);
        EXPECT_EQ(part.location != nullptr, c.locationLeft);
        EXPECT_EQ(sim::Memory::LiveObjects(), objects + (c.locationLeft ? 1 : 0));
        if (part.location != nullptr) {
            GS::UniString path;
            part.location->ToPath(&path);
            // The kept location points at the part's file inside the loaded folder.
            EXPECT_EQ(path.ToUtf8(), std::string(kFolder) + "/Wall tile.gsm");
        }
        // The test owns any kept location; deleting a null pointer when none was left does
        // nothing.
        delete part.location;
    }
}

TEST_F(LibrarySearchTest, GetLibraryPartReleasesTheLocationOnlyAfterSuccess)
{
    // Index 1 is the wall tile, so the record comes back with its unique ID; without keep the
    // location is released.
    part.index = 1;
    ASSERT_EQ(zarvo::LibraryManager::GetLibraryPart(part, false), NoError);
    EXPECT_EQ(part.location, nullptr);
    EXPECT_EQ(std::string(part.ownUnID), kWallTileId);

    part.index = 1;
    ASSERT_EQ(zarvo::LibraryManager::GetLibraryPart(part, true), NoError);
    // With keep the location is the caller's; the unique_ptr frees it when the test ends.
    std::unique_ptr<IO::Location> kept(part.location);
    EXPECT_NE(kept, nullptr);

    // After a failed fetch the location is the caller's as before: never deleted.
    auto own = std::make_unique<IO::Location>("/somewhere");
    // Index 99 names no part; the location set beforehand belongs to own, and the failure leaves
    // it neither cleared nor deleted.
    part.index = 99;
    part.location = own.get();
    EXPECT_EQ(zarvo::LibraryManager::GetLibraryPart(part, false), APIERR_BADINDEX);
    EXPECT_EQ(part.location, own.get());
}

// A record that held an earlier result is cleared first; its location is not the wrapper's to delete.
TEST_F(LibrarySearchTest, SearchByGuidStartsFromAZeroedRecord)
{
    // The name search keeps its location, and earlier takes ownership of it before the record is
    // reused.
    ASSERT_EQ(zarvo::LibraryManager::SearchByLibraryPartName(part, "Wall tile", false, false, true), NoError);
    std::unique_ptr<IO::Location> earlier(part.location);
    part.isTemplate = true;

    // The failed search zeroes the record, writes only the searched ID back, and drops the old
    // location pointer without deleting it.
    EXPECT_EQ(zarvo::LibraryManager::SearchByGuid(part, "{NONE}", false, false, false), APIERR_BADNAME);
    EXPECT_EQ(part.index, 0);
    EXPECT_EQ(DocumentName(part), u"");
    EXPECT_FALSE(part.isTemplate);
    EXPECT_EQ(std::string(part.ownUnID), "{NONE}");
    EXPECT_EQ(part.location, nullptr);
    EXPECT_NE(earlier, nullptr);  // still alive: deleted here, once
}

TEST_F(LibrarySearchTest, NameAndFileNameSearchesAgree)
{
    API_LibPart byFile;
    ASSERT_EQ(zarvo::LibraryManager::SearchByLibraryPartName(part, "Slab tile", false, false, false), NoError);
    ASSERT_EQ(zarvo::LibraryManager::SearchByFileName(byFile, "Slab tile", false, false, false), NoError);
    // Both searches give byte-identical records, so a file-name search matches on the same
    // document name as a name search.
    EXPECT_EQ(std::memcmp(&part, &byFile, sizeof part), 0);
    EXPECT_EQ(part.index, 2);

    // The file name field is never searched.
    EXPECT_EQ(zarvo::LibraryManager::SearchByFileName(byFile, "Slab tile.gsm", false, false, false), APIERR_BADNAME);
}

// A text that does not fit its field is refused before the host is asked, never cut.
TEST_F(LibrarySearchTest, TooLongTextsAreRefusedWithoutSearching)
{
    using Search = GSErrCode (*)(API_LibPart&, const GS::UniString&, bool, bool, bool);
    struct Case {
        const char* name;
        Search search;
        GS::UniString text;
    };
    // API_LibPartUnIDLen - 1 characters plus the terminator fill the unique ID field exactly; one
    // more character overflows it.
    const std::string fitsNarrow(API_LibPartUnIDLen - 1, 'x');
    std::string accents;  // 64 characters, 128 bytes in the narrow form
    // The character count fits while the byte count does not, so the limit is checked on the
    // narrow bytes.
    for (int i = 0; i < 64; ++i)
        accents += "\xC3\xA9";
    const Case cases[] = {
        {"unique ID one byte too long", zarvo::LibraryManager::SearchByGuid, GS::UniString((fitsNarrow + "x").c_str())},
        {"unique ID too long in its narrow form", zarvo::LibraryManager::SearchByGuid, GS::UniString(accents.c_str())},
        {"document name too long", zarvo::LibraryManager::SearchByLibraryPartName,
         GS::UniString(std::u16string(API_UniLongNameLen, u'n'))},
        {"file name too long", zarvo::LibraryManager::SearchByFileName,
         GS::UniString(std::u16string(API_UniLongNameLen, u'n'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Garbage before each call shows the refusal still zeroes the whole record; the cleared
        // journal shows the host search was never called.
        std::memset(&part, 0xA5, sizeof part);
        sim::Journal::Clear();
        EXPECT_EQ(c.search(part, c.text, false, false, false), APIERR_BADPARS);
        EXPECT_EQ(sim::Journal::Count(kHostSearch), 0u);
        EXPECT_TRUE(AllZero(part));
    }

    // The longest texts that fit are searched.
    sim::Journal::Clear();
    // Both longest texts reach the host, counted twice in the journal, and are simply not found.
    EXPECT_EQ(zarvo::LibraryManager::SearchByGuid(part, fitsNarrow.c_str(), false, false, false), APIERR_BADNAME);
    EXPECT_EQ(zarvo::LibraryManager::SearchByLibraryPartName(
                  part, GS::UniString(std::u16string(API_UniLongNameLen - 1, u'n')), false, false, false),
              APIERR_BADNAME);
    EXPECT_EQ(sim::Journal::Count(kHostSearch), 2u);
}

TEST_F(LibrarySearchTest, HostFailureStillReleasesTheLocation)
{
    // The injected host failure comes back as the result, and without keep no location is left
    // behind.
    sim::Faults::Fail(kHostSearch, APIERR_GENERAL);
    std::strcpy(part.ownUnID, kWallTileId.c_str());
    EXPECT_EQ(zarvo::LibraryManager::Search(part, false, false, false), APIERR_GENERAL);
    EXPECT_EQ(part.location, nullptr);
}

TEST_F(LibrarySearchTest, LoadedLibrariesAreListed)
{
    GS::Array<API_LibraryInfo> libraries;
    int embedded = 0;
    ASSERT_EQ(zarvo::LibraryManager::GetLibraries(libraries, embedded), NoError);
    ASSERT_EQ(libraries.GetSize(), 1u);
    EXPECT_EQ(libraries[0].location, IO::Location(kFolder));
    // The listed name is the folder's last path component.
    EXPECT_EQ(libraries[0].name, GS::UniString("zarvo_Plivet"));
    // Despite its name: the number of library parts, not of libraries.
    int count = 0;
    ASSERT_EQ(zarvo::LibraryManager::GetLibrariesNumber(count), NoError);
    EXPECT_EQ(count, 2);

    // Taking the folder out makes its parts unsearchable.
    libraries.Clear();
    // Setting an empty list unloads the only library.
    ASSERT_EQ(zarvo::LibraryManager::SetLibraries(libraries), NoError);
    EXPECT_NE(zarvo::LibraryManager::SearchByGuid(part, kWallTileId.c_str(), false, false, false), NoError);
}

}  // namespace
