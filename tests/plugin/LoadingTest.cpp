// Loading the add-on file: the development kit's handshake refuses another
// interface or host version, and the loader refuses files that are no add-on.
#include "ACAPI_AddOn.h"
#include "IO.hpp"
#include "sim/AddOn.hpp"
#include "sim/Loader.hpp"
#include "sim/Memory.hpp"
#include "sim/Resources.hpp"
#include "sim/Sim.hpp"

#include <dlfcn.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// The add-on file opened by hand, as a host of another version would.
class RawAddOnFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // RTLD_NOW makes unresolved symbols fail the open itself, and RTLD_LOCAL keeps the
        // add-on's symbols out of the global namespace.
        library = dlopen(PLIVET_ADDON_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        // Both handshake functions must be found by their unmangled names, and SetUp stops if
        // either is missing.
        getExports = reinterpret_cast<decltype(getExports)>(dlsym(library, "GetExportedFuncAddrs"));
        setImports = reinterpret_cast<decltype(setImports)>(dlsym(library, "SetImportedFuncAddrs"));
        ASSERT_NE(getExports, nullptr);
        ASSERT_NE(setImports, nullptr);
    }
    void TearDown() override
    {
        // library is null when the dlopen assertion failed, so nothing is closed then.
        if (library != nullptr)
            dlclose(library);
    }
    void* library = nullptr;
    // Both functions take the interface version first, then the table to fill or read.
    GSErrCode (*getExports)(UInt32, API_AddOnExports*) = nullptr;
    GSErrCode (*setImports)(UInt32, const API_HostImports*) = nullptr;
};

}  // namespace

TEST_F(RawAddOnFile, OnlyTheHandshakeAndTheEntryPointsAreExported)
{
    // The entry points keep C++ linkage; these are their symbol names.
    for (const char* exported : {"_Z16CheckEnvironmentP15API_EnvirParams", "_Z17RegisterInterfacev",
                                 "_Z10Initializev", "_Z8FreeDatav"})
        EXPECT_NE(dlsym(library, exported), nullptr) << exported;
    // Mangled names of the menu handler and the resource-file accessor; neither may be a dynamic
    // symbol.
    for (const char* hidden : {"_Z11ZarvoPlivetPK14API_MenuParams", "_Z17AddOnResourceFilev"})
        EXPECT_EQ(dlsym(library, hidden), nullptr) << hidden;
}

TEST_F(RawAddOnFile, HandshakeRefusesAnotherInterfaceOrHostVersion)
{
    API_AddOnExports exports{};
    // A wrong interface version is refused and leaves the table unfilled; a null table gives
    // APIERR_BADPARS; only the right version fills in checkEnvironment and resources.
    EXPECT_EQ(getExports(API_AddOnInterfaceVersion + 1, &exports), APIERR_NOTSUPPORTED);
    EXPECT_EQ(exports.checkEnvironment, nullptr);
    EXPECT_EQ(getExports(API_AddOnInterfaceVersion, nullptr), APIERR_BADPARS);
    EXPECT_EQ(getExports(API_AddOnInterfaceVersion, &exports), NoError);
    EXPECT_NE(exports.checkEnvironment, nullptr);
    EXPECT_NE(exports.resources, nullptr);

    // Chooses a version that differs from the built one: a build for 29 uses 28, and a build for
    // 27 uses 28.
    const Int32 otherHost = PLIVET_HOST_VERSION == 29 ? 28 : PLIVET_HOST_VERSION + 1;
    const API_HostImports other{otherHost};
    const API_HostImports same{PLIVET_HOST_VERSION};
    // A mismatched host version and a mismatched interface version are each refused, a null table
    // is a bad parameter, and only a full match succeeds.
    EXPECT_EQ(setImports(API_AddOnInterfaceVersion, &other), APIERR_NOTSUPPORTED);
    EXPECT_EQ(setImports(API_AddOnInterfaceVersion + 1, &same), APIERR_NOTSUPPORTED);
    EXPECT_EQ(setImports(API_AddOnInterfaceVersion, nullptr), APIERR_BADPARS);
    EXPECT_EQ(setImports(API_AddOnInterfaceVersion, &same), NoError);
}

TEST(Loader, RefusesFilesThatAreNoAddOnWithTheReasonAndNotTheFileName)
{
    sim::Reset();
    struct Case {
        const char* what;
        std::string path;
        const char* reason;
    };
    // Each reason is checked as a prefix of the error, so "not a library" only fixes the start of
    // a message whose tail comes from the loader.
    const Case cases[] = {
        {"missing file", std::string(PLIVET_BINARY_DIR) + "/no/such/addon.so",
         "cannot open the add-on: No such file or directory"},
        {"a folder", PLIVET_BINARY_DIR, "cannot open the add-on: is a directory"},
        {"not a library", std::string(PLIVET_SOURCE_DIR) + "/CMakeLists.txt", "cannot open the add-on: "},
        {"a library without the handshake", std::string(PLIVET_BINARY_DIR) + "/libsimhost.so", "not an add-on"},
        // Not the system's libm: a bare name is a file of the current folder.
        {"a bare name", "libm.so.6", "cannot open the add-on: No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_EQ(sim::LoadedAddOn::Open(c.path, &error), nullptr);
        // rfind with position 0 can only match at the start, so this is a prefix test.
        EXPECT_EQ(error.rfind(c.reason, 0), 0u) << error;
        // The error must not contain the path itself.
        EXPECT_EQ(error.find(c.path), std::string::npos) << "the caller names the file: " << error;
        // Problem must give exactly the same text as the failed Open.
        EXPECT_EQ(sim::LoadedAddOn::Problem(c.path), error) << "the check before a run says the same";
    }
    // The built add-on has no problem, which is reported as an empty string.
    EXPECT_EQ(sim::LoadedAddOn::Problem(PLIVET_ADDON_PATH), "");
}

TEST(Loader, OpensABareFileNameFromTheCurrentFolder)
{
    sim::Reset();
    const std::string addOn = PLIVET_ADDON_PATH;
    // Splits the add-on path into its folder and its bare file name.
    const std::size_t slash = addOn.rfind('/');
    char before[4096];
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    ASSERT_EQ(chdir(addOn.substr(0, slash).c_str()), 0);
    std::string error;
    const bool opened = sim::LoadedAddOn::Open(addOn.substr(slash + 1), &error) != nullptr;
    // The working folder is restored before the result is asserted, so a failed open cannot leave
    // later tests running in the add-on's folder.
    ASSERT_EQ(chdir(before), 0);
    EXPECT_TRUE(opened) << error;
}

TEST(Loader, UnloadingForgetsTheAddOnsResourcesAndPalettes)
{
    sim::Reset();
    const std::size_t liveBefore = sim::Memory::Live();
    GSResModule module = InvalidResModule;
    {
        std::string error;
        auto addOn = sim::LoadedAddOn::Open(PLIVET_ADDON_PATH, &error);
        ASSERT_TRUE(addOn) << error;
        module = addOn->ResModule();
        // While the add-on is loaded, its own resource module and location both point at it.
        EXPECT_EQ(ACAPI_GetOwnResModule(), module);
        IO::Location location;
        GS::UniString path;
        ASSERT_EQ(ACAPI_GetOwnLocation(&location), NoError);
        ASSERT_EQ(location.ToPath(&path), NoError);
        EXPECT_EQ(path.ToUtf8(), PLIVET_ADDON_PATH);
        EXPECT_TRUE(sim::Resources::String(module, 32000, 1));
        // StartUp registers exactly one palette.
        addOn->StartUp();
        EXPECT_EQ(sim::AddOn::Palettes().size(), 1u);
    }
    // After unloading, the own module is invalid, the location lookup fails, the module's strings
    // are gone, no palette remains and host memory is back to where it started.
    EXPECT_EQ(ACAPI_GetOwnResModule(), InvalidResModule);
    {
        IO::Location location;
        EXPECT_NE(ACAPI_GetOwnLocation(&location), NoError);
    }
    EXPECT_FALSE(sim::Resources::String(module, 32000, 1));
    EXPECT_TRUE(sim::AddOn::Palettes().empty());
    EXPECT_EQ(sim::Memory::Live(), liveBefore);
    EXPECT_TRUE(sim::AddOn::Escapes().empty());
    sim::Reset();
}
