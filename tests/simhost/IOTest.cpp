// The host's file-system framework on a real temporary folder.
#include "IO.hpp"
#include "sim/Memory.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Reads the location back as UTF-8 text. A failing ToPath is recorded as a non-fatal failure
// rather than an abort, so the test goes on and the comparison that follows fails on the returned
// text.
std::string PathOf(const IO::Location& location)
{
    GS::UniString path;
    EXPECT_EQ(location.ToPath(&path), NoError);
    return path.ToUtf8();
}

TEST(IOLocation, PathEditing)
{
    // The trailing slash is dropped when the path is read back. The last name keeps its dot, so
    // "Plivet.bundle" gives the extension "bundle".
    IO::Location location("/add-ons/Plivet.bundle/");
    EXPECT_EQ(PathOf(location), "/add-ons/Plivet.bundle");
    IO::Name last;
    ASSERT_EQ(location.GetLastLocalName(&last), NoError);
    EXPECT_EQ(last.ToString(), GS::UniString("Plivet.bundle"));
    EXPECT_EQ(last.GetExtension(), GS::UniString("bundle"));

    // Replaces the last name and appends two more, so the path becomes
    // "/add-ons/zarvo_Plivet/textures".
    ASSERT_EQ(location.DeleteLastLocalName(), NoError);
    ASSERT_EQ(location.AppendToLocal(IO::Name("zarvo_Plivet")), NoError);
    ASSERT_EQ(location.AppendToLocal(IO::Name("textures")), NoError);
    EXPECT_EQ(PathOf(location), "/add-ons/zarvo_Plivet/textures");

    // A name containing a slash and an empty name are both refused, and the next check shows that
    // neither refused append changed the path.
    EXPECT_NE(location.AppendToLocal(IO::Name("a/b")), NoError);
    EXPECT_NE(location.AppendToLocal(IO::Name()), NoError);
    EXPECT_EQ(PathOf(location), "/add-ons/zarvo_Plivet/textures");

    // Deleting "tmp" leaves the root "/". The root has no last name, so a second delete and a read
    // of the last name both fail.
    IO::Location root("/tmp");
    ASSERT_EQ(root.DeleteLastLocalName(), NoError);
    EXPECT_EQ(PathOf(root), "/");
    EXPECT_NE(root.DeleteLastLocalName(), NoError);
    EXPECT_NE(root.GetLastLocalName(&last), NoError);
}

TEST(IOLocation, EmptyLocationAnswersErrors)
{
    IO::Location empty;
    // The path is preset so the check can show that a failing ToPath leaves its output untouched.
    GS::UniString path("unchanged");
    IO::Name name;
    EXPECT_NE(empty.ToPath(&path), NoError);
    EXPECT_EQ(path, GS::UniString("unchanged"));
    EXPECT_NE(empty.GetLastLocalName(&name), NoError);
    EXPECT_NE(empty.DeleteLastLocalName(), NoError);
    EXPECT_NE(empty.AppendToLocal(IO::Name("x")), NoError);
    EXPECT_NE(IO::Folder(empty).GetStatus(), NoError);
}

TEST(IOLocation, LocationsOfTheCallersOwnAreNotHostObjects)
{
    // Host objects are counted before and after a copy, an assignment and a heap new/delete. An
    // unchanged count shows that none of these creates a host object.
    std::size_t live = sim::Memory::LiveObjects();
    IO::Location a("/x");
    IO::Location b(a);
    EXPECT_EQ(sim::Memory::LiveObjects(), live);
    EXPECT_EQ(a, b);
    b = IO::Location("/y");
    EXPECT_NE(a, b);
    delete new IO::Location("/z");
    EXPECT_EQ(sim::Memory::LiveObjects(), live);
}

TEST(IOName, ExtensionRules)
{
    // The extension is the text after the last dot, in its own case. A name whose only dot comes
    // first, such as ".hidden", has an empty extension, as does a name with no dot.
    const std::pair<const char*, const char*> cases[] = {
        {"photo.jpg", "jpg"}, {"photo.JPG", "JPG"}, {"archive.tar.gz", "gz"}, {".hidden", ""}, {"plain", ""},
    };
    for (const auto& [name, extension] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(IO::Name(name).GetExtension(), GS::UniString(extension));
    }
}

bool Collect(const IO::Folder&, const IO::Name& entry, bool isFolder, void* userData)
{
    auto* seen = static_cast<std::vector<std::pair<std::string, bool>>*>(userData);
    seen->emplace_back(entry.ToString().ToUtf8(), isFolder);
    // Returning false ends the enumeration, so this callback takes the first two entries and sees
    // no more.
    return seen->size() < 2;  // stop after two
}

TEST(IOFolder, EnumeratesEntriesInNameOrderUntilTold)
{
    // The process ID in the folder name keeps concurrent runs apart.
    fs::path dir = fs::temp_directory_path() / ("plivet_io_" + std::to_string(::getpid()));
    fs::create_directories(dir / "b_folder");
    std::ofstream(dir / "a.png") << "x";
    std::ofstream(dir / "c.txt") << "x";

    IO::Folder folder(IO::Location(dir.string().c_str()));
    ASSERT_EQ(folder.GetStatus(), NoError);
    std::vector<std::pair<std::string, bool>> seen;
    ASSERT_EQ(folder.Enumerate(Collect, &seen), NoError);
    // Entries arrive in name order with folders among them. c.txt is never reached because Collect
    // stops after two.
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{{"a.png", false}, {"b_folder", true}}));

    // A plain file is not taken as a folder, and a path that does not exist cannot be enumerated.
    EXPECT_NE(IO::Folder(IO::Location((dir / "c.txt").string().c_str())).GetStatus(), NoError);
    EXPECT_NE(IO::Folder(IO::Location((dir / "missing").string().c_str())).Enumerate(Collect, &seen), NoError);
    fs::remove_all(dir);
}

}  // namespace
