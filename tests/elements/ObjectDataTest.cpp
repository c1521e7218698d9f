// Object settings with shared parameters: the handle is disposed exactly once.
#include "ElementsFixture.h"

#include "libpart/ObjectData.h"

#include <memory>

namespace {

// Settings builds object defaults with libInd 5 and one 2 by 3 array parameter, zp_coords, held in
// a simulator-made handle.
class SharedParameters : public ElementsFixture {
protected:
    static API_ObjectSettingsPars Settings()
    {
        API_ObjectSettingsPars settings;
        std::memset(&settings, 0, sizeof settings);
        sim::Elements::SetType(settings.elemDefaults.header, API_ObjectID, APIVarId_Object);
        settings.elemDefaults.object.libInd = 5;
        settings.addPars = sim::ParamsToHandle({sim::ArrayParam("zp_coords", 2, 3, {1, 2, 3, 4, 5, 6})});
        return settings;
    }
};

TEST_F(SharedParameters, CopiesOfObjectDataDisposeTheHandleOnceWhenTheLastGoes)
{
    const std::size_t handlesBefore = sim::Memory::LiveHandles();
    API_ObjectSettingsPars settings = Settings();
    API_AddParType** handle = settings.addPars;
    {
        // Constructing ObjectData from the settings takes over the handle and nulls
        // settings.addPars.
        std::unique_ptr<ObjectData> first = std::make_unique<ObjectData>(settings);
        EXPECT_EQ(settings.addPars, nullptr) << "the settings record no longer owns the handle";
        EXPECT_EQ(first->element.object.libInd, 5);
        EXPECT_EQ(first->parameters->Get(), handle);

        // The copies share one owner of the handle, so resetting first and ending third still
        // leaves second holding it.
        ObjectData second = *first;
        {
            ObjectData third = second;
            first.reset();
            EXPECT_FALSE(sim::Journal::Called("ACAPI_DisposeAddParHdl"));
        }
        EXPECT_FALSE(sim::Journal::Called("ACAPI_DisposeAddParHdl"));
        EXPECT_EQ(second.parameters->Get(), handle);
        EXPECT_EQ(sim::Memory::LiveHandles(), handlesBefore + 2);  // the list and its array
    }
    // When second goes out of scope, the last owner is gone, so the handle is disposed exactly
    // once and the live handle count returns to its start value.
    EXPECT_EQ(sim::Journal::Count("ACAPI_DisposeAddParHdl"), 1u);
    EXPECT_EQ(sim::Memory::LiveHandles(), handlesBefore);
}

TEST_F(SharedParameters, RecordAndSharedOwnerAreTakenAsGiven)
{
    auto owner = std::make_shared<ZV_AddParT>(sim::ParamsToHandle({sim::RealParam("A", 1.0)}));
    API_Element element{};
    element.object.xRatio = 2.0;
    ObjectData data(element, owner);
    EXPECT_EQ(data.parameters, owner);
    EXPECT_EQ(data.element.object.xRatio, 2.0);
    // data still holds the owner, so dropping the test's reference disposes nothing.
    owner.reset();
    EXPECT_FALSE(sim::Journal::Called("ACAPI_DisposeAddParHdl"));
}

TEST_F(SharedParameters, EmptyParametersAreNoHandleToDispose)
{
    API_ObjectSettingsPars settings = Settings();
    // After this dispose, settings.addPars is null, and clearing the journal leaves only later
    // dispose calls to be counted.
    ACAPI_DisposeAddParHdl(&settings.addPars);
    sim::Journal::Clear();
    {
        ObjectData fromSettings(settings);
        ObjectData withoutOwner(settings.elemDefaults, nullptr);
        // Even with a null owner, ObjectData makes a parameters object; it simply holds no handle.
        EXPECT_NE(withoutOwner.parameters, nullptr);
        EXPECT_EQ(withoutOwner.parameters->Get(), nullptr);
    }
    EXPECT_FALSE(sim::Journal::Called("ACAPI_DisposeAddParHdl"));
}

// Because ZV_AddParT cannot be copied, copies of ObjectData can share a handle only through the
// shared owner.
static_assert(!std::is_copy_constructible_v<ZV_AddParT> && !std::is_copy_assignable_v<ZV_AddParT>,
              "one owner per handle");

}  // namespace
