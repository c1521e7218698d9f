// View options' library-global objects, and the preference type asked for.
#include "ServicesFixture.h"

#include "generic/Project.h"

#include "ACAPI_Elements.h"
#include "ACAPI_Undo.h"
#include "APIdefs_Errors.h"
#include "BM.hpp"
#include "sim/Elements.hpp"
#include "sim/ProjectSettings.hpp"

#include <cstring>

namespace {

// Two distinct global objects. SetUp registers A first, so Get lists A as record 0 and B as record
// 1.
const API_Guid kGlobalA = {0x2DCAFC99, 0x093C, 0x4B1E, 0x98, 0x94, {0xB6, 0x8B, 0x8B, 0xC6, 0xDA, 0x02}};
const API_Guid kGlobalB = {0x11111111, 0x2222, 0x3333, 0x44, 0x55, {1, 2, 3, 4, 5, 6}};

class ProjectSettingsTest : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        // A gets a string parameter and an array parameter with values {1, 2}. B gets a single
        // real parameter.
        sim::ProjectSettings::SetGlobalObject(
            kGlobalA, {sim::StringParam("texturesPath", u"/old"), sim::ArrayParam("sizes", 1, 2, {1, 2})});
        sim::ProjectSettings::SetGlobalObject(kGlobalB, {sim::RealParam("other", 3)});
    }

    // Frees what Get handed out: every record's parameters, then the block.
    static void Release(API_ViewOptions& options)
    {
        // A null pointer means Get handed out no block, as when the project has no global objects.
        // The record count comes from the block size: with two records, 2 * sizeof / sizeof gives
        // 2.
        if (options.modelViewOpt == nullptr)
            return;
        std::size_t count = std::size_t(BMGetPtrSize(reinterpret_cast<GSConstPtr>(options.modelViewOpt))) /
                            sizeof(API_GDLModelViewOptions);
        for (std::size_t i = 0; i < count; ++i)
            ACAPI_DisposeAddParHdl(&options.modelViewOpt[i].params);
        GSPtr block = reinterpret_cast<GSPtr>(options.modelViewOpt);
        BMKillPtr(&block);
        // Resetting the pointer lets a second Release do nothing and the next Get start from null.
        options.modelViewOpt = nullptr;
    }
};

TEST_F(ProjectSettingsTest, ViewOptionsRoundTripLeavesNoHandles)
{
    API_ViewOptions options{};
    ASSERT_EQ(zarvo::Project::ViewOptions::Get(options), NoError);
    ASSERT_NE(options.modelViewOpt, nullptr);
    // The block holds exactly one record per registered global object: two here.
    ASSERT_EQ(std::size_t(BMGetPtrSize(reinterpret_cast<GSConstPtr>(options.modelViewOpt))),
              2 * sizeof(API_GDLModelViewOptions));
    API_GDLModelViewOptions& a = options.modelViewOpt[0];
    EXPECT_EQ(a.guid, kGlobalA);
    EXPECT_EQ(std::u16string((*a.params)[0].value.uStr), u"/old");

    // Edit the copy: the project does not change until it is written back.
    std::memcpy((*a.params)[0].value.uStr, u"/new", 5 * sizeof(char16_t));
    // Index 1 of the array parameter was 2. It becomes 9 in the caller's copy only.
    reinterpret_cast<double*>(*(*a.params)[1].value.array)[1] = 9;
    EXPECT_EQ(std::u16string((*sim::ProjectSettings::GlobalObjectParams(kGlobalA))[0].record.value.uStr), u"/old");

    // Writing back outside an undoable command is refused. Inside one, the same Set succeeds and
    // changes the stored parameters.
    EXPECT_EQ(zarvo::Project::ViewOptions::Set(options), APIERR_NEEDSUNDOSCOPE);
    ASSERT_EQ(ACAPI_CallUndoableCommand("set", [&] { return zarvo::Project::ViewOptions::Set(options); }), NoError);
    const sim::StoredParams& stored = *sim::ProjectSettings::GlobalObjectParams(kGlobalA);
    EXPECT_EQ(std::u16string(stored[0].record.value.uStr), u"/new");
    EXPECT_EQ(stored[1].array[1], 9);

    // The project holds its own copy: the caller's handles are still the caller's to free.
    Release(options);
    // The caller's handles are gone, yet the stored array still reads 9, so Set stored values of
    // its own.
    EXPECT_EQ((*sim::ProjectSettings::GlobalObjectParams(kGlobalA))[1].array[1], 9);

    short set = 1;
    // Reading again, this time with a second argument of 1, returns the string written back above.
    ASSERT_EQ(zarvo::Project::ViewOptions::Get(options, set), NoError);
    EXPECT_EQ(std::u16string((*options.modelViewOpt[0].params)[0].value.uStr), u"/new");
    Release(options);
}

TEST_F(ProjectSettingsTest, NoGlobalObjectsGiveNoBlock)
{
    // Reset drops the two objects SetUp registered, so Get has nothing to list and leaves the
    // pointer null.
    sim::Reset();
    API_ViewOptions options{};
    ASSERT_EQ(zarvo::Project::ViewOptions::Get(options), NoError);
    EXPECT_EQ(options.modelViewOpt, nullptr);
}

TEST_F(ProjectSettingsTest, WorkingUnitsAreAskedForAsTypeZero)
{
    API_WorkingUnitPrefs units{};
    // The working-unit read goes through the preference call, and the simulator records the type
    // it was asked with.
    ASSERT_EQ(zarvo::Project::Preferences::GetWorkingUnitPreferences(units), NoError);
#if PLIVET_HOST_VERSION >= 27
    EXPECT_EQ(sim::ProjectSettings::LastPreferencesType(), 0);
#else
    EXPECT_EQ(sim::ProjectSettings::LastPreferencesType(), -1);  // older hosts: no type parameter
#endif
    // An explicit Get passes its preference ID as the type, and that ID is what gets recorded.
    ASSERT_EQ(zarvo::Project::Preferences::Get(&units, APIPrefs_CalcUnitsID), NoError);
    EXPECT_EQ(sim::ProjectSettings::LastPreferencesType(), Int32(APIPrefs_CalcUnitsID));
}

}  // namespace
