// The owner of a view-options read: it frees the records block and every
// record's parameter handle, whatever the block holds.
#include "operation/ViewOptionsRecords.h"

#include "sim/Elements.hpp"
#include "sim/Memory.hpp"
#include "sim/Sim.hpp"

#include <gtest/gtest.h>

namespace {

// Only time_low is set on a zero-initialised guid, so two guids built here are equal exactly when
// their numbers are.
API_Guid GuidNumber(UInt32 n)
{
    API_Guid guid{};
    guid.time_low = n;
    return guid;
}

API_GDLModelViewOptions* Block(std::size_t bytes)
{
    // The block is zero-filled, so every record field the test does not set, params included,
    // starts at zero; once it is handed to ViewOptionsRecords, that object must free it, or
    // TearDown sees one more live allocation.
    return reinterpret_cast<API_GDLModelViewOptions*>(BMAllocatePtr(Int32(bytes), ALLCLEAR, 0));
}

class ViewOptionsRecordsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim::Reset();
        // Both counts are taken after the reset, so TearDown demands that each test frees
        // everything it allocated, and frees nothing twice or wrongly.
        liveBefore = sim::Memory::Live();
        badFreesBefore = sim::Memory::BadFrees();
    }
    void TearDown() override
    {
        EXPECT_EQ(sim::Memory::Live(), liveBefore);
        EXPECT_EQ(sim::Memory::BadFrees(), badFreesBefore);
    }
    std::size_t liveBefore = 0;
    std::size_t badFreesBefore = 0;
};

TEST_F(ViewOptionsRecordsTest, NoBlockAndAnEmptyBlockHoldNoRecord)
{
    {
        ViewOptionsRecords none;
        EXPECT_EQ(none.Count(), 0u);
        EXPECT_EQ(none.Find(GuidNumber(1)), nullptr);
    }
    ViewOptionsRecords empty;
    empty.Options().modelViewOpt = Block(0);
    // A zero-byte request still has to give a non-null block here, or the empty case would not
    // differ from having no block at all.
    ASSERT_NE(empty.Options().modelViewOpt, nullptr);
    EXPECT_EQ(empty.Count(), 0u);
    EXPECT_EQ(empty.Find(GuidNumber(0)), nullptr);
}

TEST_F(ViewOptionsRecordsTest, EveryRecordsParametersGoWithTheBlock)
{
    ViewOptionsRecords records;
    // Two whole records and part of a third, which does not count.
    API_GDLModelViewOptions* block = Block(2 * sizeof(API_GDLModelViewOptions) + 8);
    block[0].guid = GuidNumber(1);
    block[0].params = sim::ParamsToHandle({sim::StringParam("texturesPath", u"/a"), sim::ArrayParam("grid", 2, 2, {1, 2, 3, 4})});
    // This record repeats the first one's guid, so Find must return the earlier record.
    block[1].guid = GuidNumber(1);
    // A null params handle must be skipped when the block is freed; freeing it would count as a
    // bad free.
    block[1].params = nullptr;
    records.Options().modelViewOpt = block;
    EXPECT_EQ(records.Count(), 2u);
    EXPECT_EQ(records.Find(GuidNumber(1)), &block[0]) << "the first record of the object";
    EXPECT_EQ(records.Find(GuidNumber(2)), nullptr);
}

}  // namespace
