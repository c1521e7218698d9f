// plivet_host's default add-on: the build tree's for the build tree's
// executable, the installed one for an installed executable, whatever the
// other tree holds.
#include "loader/AddOnLocation.hpp"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

// A build tree and an install prefix side by side in a fresh folder, each
// holding an add-on only when asked.
struct Trees {
    // The add-ons are empty files: only where they exist differs between cases.
    Trees(bool buildAddOn, bool installedAddOn)
    {
        EXPECT_TRUE(folder.MakeFolder("build"));
        EXPECT_TRUE(folder.MakeFolder("prefix/bin"));
        if (buildAddOn) {
            EXPECT_TRUE(folder.Write("build/addon/Plivet.so", ""));
        }
        if (installedAddOn) {
            EXPECT_TRUE(folder.Write("prefix/lib/plivet/Plivet.so", ""));
        }
        // The installed path is relative to the executable's folder:
        // prefix/bin/../lib/plivet/Plivet.so is prefix/lib/plivet/Plivet.so, the installed
        // expectation below.
        places = {folder / "build", folder / "build/addon/Plivet.so", "../lib/plivet/Plivet.so"};
    }
    testsupport::TempFolder folder;
    AddOnPlaces places;
};

}  // namespace

TEST(AddOnLocation, FollowsTheExecutable)
{
    enum class Expect { Build, Installed };
    struct Case {
        const char* what;
        const char* exe;  // relative to the folder; "" for an unknown path
        bool buildAddOn, installedAddOn;
        Expect expect;
    };
    // The executable's own tree wins when it holds an add-on; an installed executable without one
    // falls back to the build tree's; with none anywhere the installed path is kept; an unknown
    // own path gives the build tree's.
    const Case cases[] = {
        {"build tree's executable, an add-on installed too", "build/plivet_host", true, true, Expect::Build},
        {"build tree's executable reached another way", "prefix/../build/plivet_host", true, true, Expect::Build},
        {"installed executable, the build tree has one too", "prefix/bin/plivet_host", true, true, Expect::Installed},
        {"installed executable, no build tree add-on", "prefix/bin/plivet_host", false, true, Expect::Installed},
        {"installed executable without its add-on: the build tree's", "prefix/bin/plivet_host", true, false,
         Expect::Build},
        {"no add-on anywhere: the installed path, for the error", "prefix/bin/plivet_host", false, false,
         Expect::Installed},
        {"own path unknown", "", false, true, Expect::Build},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Trees trees(c.buildAddOn, c.installedAddOn);
        // An empty exe in the table stands for an unknown own path.
        const std::string exe = *c.exe ? trees.folder / c.exe : "";
        const std::string expected =
            c.expect == Expect::Build ? trees.places.buildAddOn : trees.folder / "prefix/lib/plivet/Plivet.so";
        EXPECT_EQ(DefaultAddOnPath(exe, trees.places), expected);
    }
}

TEST(AddOnLocation, BuildTreeGoneLeavesTheInstalledAddOn)
{
    Trees trees(false, true);
    // The build tree now points at a folder that was never made.
    trees.places.buildDir = trees.folder / "moved-away";
    trees.places.buildAddOn = trees.folder / "moved-away/addon/Plivet.so";
    EXPECT_EQ(DefaultAddOnPath(trees.folder / "prefix/bin/plivet_host", trees.places),
              trees.folder / "prefix/lib/plivet/Plivet.so");
}

TEST(AddOnLocation, OwnExecutableIsThisTestProgram)
{
    const std::string self = OwnExecutablePath();
    ASSERT_FALSE(self.empty());
    // The last path component must be this test program's name.
    EXPECT_EQ(self.substr(self.rfind('/') + 1), "test_scenario");
}
