// Unloading the add-on: the scenario runner and these tests load it once per
// scenario in one process, so after each unload it must be gone from memory
// and the next load must start from fresh globals, or a scenario's output
// would depend on the scenarios run before it.
#include "ScenarioTesting.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <string>

using namespace scenario_testing;

namespace {

bool AddOnMapped()
{
    void* library = dlopen(PLIVET_ADDON_PATH, RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr)
        return false;
    dlclose(library);
    return true;
}

// Covers a wall with tiles: reads its 3D model, and the library load sets the
// add-on's texture folder.
const char* const kCoverWall = R"({"project": {"walls": [{"name": "w", "from": [0, 0], "to": [4, 0]}]},
  "actions": [
    {"do": "menu", "menu": 32700, "item": 1},
    {"do": "select", "elements": ["w"]},
    {"do": "pressTool", "tool": 1},
    {"do": "settings", "answer": "accept"},
    {"do": "click", "at": [2, 1]}
  ]})";

#if PLIVET_HOST_VERSION >= 27
const char* const kPartSearch = "ACAPI_LibraryPart_Search";
#else
const char* const kPartSearch = "ACAPI_LibPart_Search";
#endif

// The library load fails (its tile part is not found), so the folder dialog
// opens where the texture folder already is: nowhere in a fresh add-on.
std::string TextureFolderScenario()
{
    return std::string(R"({"actions": [
    {"do": "hostFails", "function": ")") +
           kPartSearch + R"(", "error": "APIERR_GENERAL"},
    {"do": "menu", "menu": 32700, "item": 1},
    {"do": "pressTool", "tool": 4},
    {"do": "folder", "cancel": true}
  ]})";
}

}  // namespace

TEST(Unload, TheAddOnLeavesMemoryAndTheNextLoadStartsFresh)
{
    const HostRun covered = RunInProcess(kCoverWall);
    ASSERT_EQ(covered.status, 0) << covered.err;
    ASSERT_TRUE(Has(covered.out, "new tile")) << covered.out;
    EXPECT_FALSE(AddOnMapped()) << "the add-on stays in memory after it was unloaded";

    const HostRun next = RunInProcess(TextureFolderScenario());
    ASSERT_EQ(next.status, 0) << next.err;
    EXPECT_TRUE(Has(next.out, "folder dialog from \"\": cancelled")) << next.out;
}
