// ACDoublePtrGuidRaii for element heads and for GUIDs.
#include "hostservices/HostFixture.h"

#include "APIdefs_Errors.h"
#include "generic/ElementTypes.h"
#include "generic/GuidHandle.h"

#include <gtest/gtest.h>

#include <vector>

namespace hostservices {
namespace {

// GuidOf reads the GUID the same way from either record type, so each typed test compares heads
// and bare GUIDs with one expression.
API_Guid GuidOf(const API_Elem_Head& head) { return head.guid; }
API_Guid GuidOf(const API_Guid& guid) { return guid; }

template <typename T>
class GuidHandleTest : public HostFixture {};

using RecordTypes = ::testing::Types<API_Elem_Head, API_Guid>;
TYPED_TEST_SUITE(GuidHandleTest, RecordTypes);

TYPED_TEST(GuidHandleTest, FillCopiesNoMoreThanTheCountAndTheArrayHold)
{
    std::vector<API_Guid> guids;
    for (int i = 0; i < 5; ++i)
        guids.push_back(sim::Elements::NewGuid());

    struct Case {
        UInt32 count;
        UInt32 given;
    };
    // count is the block's record count and given is the number of GUIDs passed to fill. The cases
    // are an exact fit, extra GUIDs, too few GUIDs, an empty block and no GUIDs. For {5, 2},
    // records 2 to 4 are expected to stay APINULLGuid.
    for (const Case& c : {Case{3, 3}, Case{3, 5}, Case{5, 2}, Case{0, 4}, Case{2, 0}}) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << ", guids " << c.given);
        zarvo::ACDoublePtrGuidRaii<TypeParam> block(c.count);
        ASSERT_EQ(block.GetError(), NoError);
        ASSERT_EQ(block.GetCount(), c.count);
        GS::Array<API_Guid> given;
        for (UInt32 i = 0; i < c.given; ++i)
            given.Push(guids[i]);

        block.fill(block.GetHandle(), given);

        for (UInt32 i = 0; i < c.count; ++i)
            EXPECT_EQ(GuidOf((*block.GetHandle())[i]), i < c.given ? guids[i] : APINULLGuid) << "record " << i;
    }
}

TYPED_TEST(GuidHandleTest, FailedAllocationFillsNothing)
{
    // 0xFFFFFFFF is the largest UInt32 count. The allocation is expected to fail and leave an
    // empty block. fill on its null handle must then write nothing and not crash.
    zarvo::ACDoublePtrGuidRaii<TypeParam> block(0xFFFFFFFFu);
    EXPECT_EQ(block.GetError(), APIERR_MEMFULL);
    EXPECT_EQ(block.GetCount(), 0u);
    EXPECT_EQ(block.GetHandle(), nullptr);
    block.fill(block.GetHandle(), GS::Array<API_Guid>{sim::Elements::NewGuid()});
}

TYPED_TEST(GuidHandleTest, MadeFromAnArrayHoldsItsGuids)
{
    const GS::Array<API_Guid> guids = {sim::Elements::NewGuid(), sim::Elements::NewGuid()};
    zarvo::ACDoublePtrGuidRaii<TypeParam> block(guids);
    ASSERT_EQ(block.GetCount(), 2u);
    EXPECT_EQ(GuidOf((*block.GetHandle())[0]), guids[0]);
    EXPECT_EQ(GuidOf((*block.GetHandle())[1]), guids[1]);
}

TEST(GuidHandleHeadTest, FillClearsTheHeadsElementType)
{
    zarvo::ACDoublePtrGuidRaii<API_Elem_Head> block(2);
    zarvo::SetTypeId((*block.GetHandle())[0], API_WallID);
    zarvo::SetTypeId((*block.GetHandle())[1], API_SlabID);
    const API_Guid guid = {1, 2, 3, 4, 5, {6, 7, 8, 9, 10, 11}};
    // The first argument is nullptr, yet the heads behind GetHandle are expected to change. The
    // type ids set just above are expected to be reset to API_ZombieElemID.
    block.fill(nullptr, GS::Array<API_Guid>{guid, guid});
    EXPECT_EQ(zarvo::GetTypeId((*block.GetHandle())[0]), API_ZombieElemID);
    EXPECT_EQ(zarvo::GetTypeId((*block.GetHandle())[1]), API_ZombieElemID);
}

}  // namespace
}  // namespace hostservices
