// Wall composite structures read from the simulated host's attributes.
#include "geometry/element/Composit.h"

#include "APIdefs_Errors.h"
#include "sim/Attributes.hpp"
#include "sim/Journal.hpp"
#include "sim/Memory.hpp"
#include "sim/Sim.hpp"

#include <gtest/gtest.h>

namespace {

using Runs = std::vector<std::pair<double, zarvo::Composit::COMPOSIT_TYPE>>;
constexpr auto Core = zarvo::Composit::Core;
constexpr auto Other = zarvo::Composit::Other;

class CompositTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim::Reset();
        handlesBefore = sim::Memory::LiveHandles();
        badFreesBefore = sim::Memory::BadFrees();
    }
    void TearDown() override
    {
        EXPECT_EQ(sim::Memory::LiveHandles(), handlesBefore) << "a definition handle leaked";
        EXPECT_EQ(sim::Memory::BadFrees(), badFreesBefore) << "a handle was released twice";
        sim::Reset();
    }
    static zarvo::Composit For(Int32 index)
    {
        zarvo::Composit c;
        c.attributeIndex = API_AttributeIndex(index);
        return c;
    }
    std::size_t handlesBefore = 0, badFreesBefore = 0;
};

void ExpectRuns(const Runs& actual, const Runs& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].first, expected[i].first, 1e-12) << "run " << i;
        EXPECT_EQ(actual[i].second, expected[i].second) << "run " << i;
    }
}

TEST_F(CompositTest, SkinsMergeIntoAlternatingRuns)
{
    const struct {
        const char* name;
        std::vector<sim::Attributes::Skin> skins;
        Runs runs;
    } cases[] = {
        {"2, 2, 0, 0, 2", {{2, 0.1}, {2, 0.2}, {0, 0.03}, {0, 0.04}, {2, 0.5}},
         {{0.3, Core}, {0.07, Other}, {0.5, Core}}},
        {"core combined with another bit is other", {{0x0003, 0.1}, {2, 0.2}, {0x0102, 0.3}},
         {{0.1, Other}, {0.2, Core}, {0.3, Other}}},
        {"all core", {{2, 0.1}, {2, 0.15}}, {{0.25, Core}}},
        {"all other", {{1, 0.1}, {0, 0.15}, {4, 0.05}}, {{0.3, Other}}},
        {"no skins", {}, {}},
    };
    Int32 index = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim::Attributes::AddComposite(index, c.name, c.skins);
        zarvo::Composit composite = For(index++);
        ExpectRuns(composite.GetStructuralComposition(), c.runs);
        EXPECT_EQ(composite.LastError(), NoError);
    }
}

TEST_F(CompositTest, UnreadableAttributeOrDefinitionGivesNoRuns)
{
    sim::Attributes::AddComposite(3, "brick", {{2, 0.2}, {0, 0.1}});
    {
        zarvo::Composit missing = For(99);
        EXPECT_TRUE(missing.GetStructuralComposition().empty());
        EXPECT_NE(missing.LastError(), NoError);
    }
    {
        zarvo::Composit noDefinition = For(3);
        sim::Faults::Fail("ACAPI_Attribute_GetDef", APIERR_GENERAL);
        EXPECT_TRUE(noDefinition.GetStructuralComposition().empty());
        EXPECT_EQ(noDefinition.LastError(), APIERR_GENERAL);
        EXPECT_TRUE(noDefinition.Loaded());
    }
}

TEST_F(CompositTest, CompositeTypeFollowsTheHostVersion)
{
    sim::Attributes::AddComposite(2, "block", {{2, 0.2}});
    zarvo::Composit composite = For(2);
    EXPECT_EQ(composite.Init(), NoError);
    EXPECT_EQ(int(API_CompWallID), PLIVET_HOST_VERSION >= 27 ? 4 : 5);
}

TEST_F(CompositTest, RepeatedReadsAndCopiesReleaseEveryHandleOnce)
{
    sim::Attributes::AddComposite(4, "wall", {{2, 0.2}, {0, 0.1}});
    zarvo::Composit composite = For(4);
    composite.GetStructuralComposition();
    const std::size_t afterOneRead = sim::Memory::LiveHandles();
    ExpectRuns(composite.GetStructuralComposition(), {{0.2, Core}, {0.1, Other}});
    EXPECT_EQ(sim::Memory::LiveHandles(), afterOneRead);

    zarvo::Composit copy(composite);
    EXPECT_FALSE(copy.Loaded());
    EXPECT_EQ(copy.attributeIndex, composite.attributeIndex);
    zarvo::Composit assigned = For(1);
    assigned = composite;
    EXPECT_FALSE(assigned.Loaded());
    ExpectRuns(copy.GetStructuralComposition(), {{0.2, Core}, {0.1, Other}});
    EXPECT_EQ(sim::Journal::Count("ACAPI_DisposeAttrDefsHdls"), 1u);  // the second read's release
}

TEST_F(CompositTest, NothingIsReleasedBeforeTheFirstRead)
{
    { zarvo::Composit unread = For(5); }
    EXPECT_EQ(sim::Journal::Count("ACAPI_DisposeAttrDefsHdls"), 0u);
}

}  // namespace
