// Attribute deletion and the composite attributes the simulated host keeps.
#include "hostservices/HostFixture.h"

#include "APIdefs_Errors.h"
#include "BM.hpp"
#include "generic/AttributeDeletion.h"
#include "sim/Attributes.hpp"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace hostservices {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

#if PLIVET_HOST_VERSION >= 27
using IndexBlock = API_AttributeIndex;
// The composite type ID differs by host version, so these checks pin the value that CompositeHead
// and every assertion on API_CompWallID depend on.
static_assert(API_CompWallID == 4, "composites are type 4 from host 27");
#else
using IndexBlock = int;
static_assert(API_CompWallID == 5, "composites are type 5 up to host 26");
#endif

// Builds a zeroed composite header for the given index; from host 27 the index must be wrapped by
// ACAPI_CreateAttributeIndex, while earlier hosts take the plain integer.
API_Attr_Head CompositeHead(Int32 index)
{
    API_Attr_Head head;
    // Zeroing first leaves every header field that is not set here at zero, including the name
    // pointer.
    std::memset(static_cast<void*>(&head), 0, sizeof head);
    head.typeID = API_CompWallID;
#if PLIVET_HOST_VERSION >= 27
    head.index = ACAPI_CreateAttributeIndex(index);
#else
    head.index = index;
#endif
    return head;
}

class AttributeTest : public HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        // Every test starts with composites 1 to 5, each with one core skin of 0.2.
        for (Int32 i = 1; i <= 5; ++i)
            sim::Attributes::AddComposite(i, "Composite " + std::to_string(i), {{APICWallComp_Core, 0.2}});
    }
};

// The block holds raw 4-byte indexes, and only whole ones count: ten bytes copies 3, 4 and half of
// 5, so two indexes (10 / 4 = 2) are passed; three bytes gives none; eight gives two; twelve gives
// three.
TEST_F(AttributeTest, DeleteMorePassesOneIndexPerWholeFourBytes)
{
    struct Case {
        const char* name;
        Int32 bytes;
        std::vector<Int32> expected;
    };
    const Case cases[] = {
        {"ten bytes", 10, {3, 4}},
        {"three bytes", 3, {}},
        {"eight bytes", 8, {3, 4}},
        {"twelve bytes", 12, {3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Composites 3 to 5 are added again before each case so that each case has them to delete,
        // even after an earlier case removed them.
        for (Int32 i = 3; i <= 5; ++i)
            sim::Attributes::AddComposite(i, "again", {{APICWallComp_Core, 0.2}});
        GSPtr block = BMAllocatePtr(c.bytes, ALLCLEAR, 0);
        const Int32 values[3] = {3, 4, 5};
        // The copy is capped at 12 bytes, the size of values; in the short cases the rest of the
        // block stays zero from ALLCLEAR.
        std::memcpy(block, values, size_t(std::min<Int32>(c.bytes, 12)));
        const GSErrCode err = InCommand(
            [&] { return zarvo::Attribute_DeleteMore(CompositeHead(1), reinterpret_cast<IndexBlock*>(block)); });
        // The block is freed before the recorded call is read, so the recorded indexes must not
        // depend on it.
        BMKillPtr(&block);

        EXPECT_EQ(err, NoError);
        // The three-byte case still records a call, only with an empty index list; the assert
        // keeps back() off an empty record.
        ASSERT_FALSE(sim::Attributes::DeleteMoreCalls().empty());
        EXPECT_EQ(sim::Attributes::DeleteMoreCalls().back().type, API_CompWallID);
        EXPECT_THAT(sim::Attributes::DeleteMoreCalls().back().indexes, ElementsAreArray(c.expected));
    }
    // The last case deleted 3, 4 and 5, while composite 1, named by the header, is never deleted
    // by DeleteMore.
    EXPECT_TRUE(sim::Attributes::Exists(API_CompWallID, 1));
    EXPECT_FALSE(sim::Attributes::Exists(API_CompWallID, 3));
    EXPECT_FALSE(sim::Attributes::Exists(API_CompWallID, 5));
}

// A stack array that BMAllocatePtr did not allocate, and a null block, both return NoError yet
// delete nothing, so all five composites remain.
TEST_F(AttributeTest, DeleteMoreWithMemoryTheHostDidNotGiveDeletesNothing)
{
    Int32 local[2] = {1, 2};
    EXPECT_EQ(InCommand([&] { return zarvo::Attribute_DeleteMore(CompositeHead(1), reinterpret_cast<IndexBlock*>(local)); }),
              NoError);
    EXPECT_EQ(InCommand([&] { return zarvo::Attribute_DeleteMore(CompositeHead(1), nullptr); }), NoError);
    EXPECT_EQ(sim::Attributes::Count(API_CompWallID), 5u);
}

TEST_F(AttributeTest, DeleteRemovesOneAttribute)
{
    EXPECT_EQ(InCommand([] { return zarvo::Attribute_Delete(CompositeHead(2)); }), NoError);
    EXPECT_FALSE(sim::Attributes::Exists(API_CompWallID, 2));
    EXPECT_EQ(sim::Attributes::Count(API_CompWallID), 4u);
    // Deleting an index that is already gone is refused with APIERR_BADINDEX.
    EXPECT_EQ(InCommand([] { return zarvo::Attribute_Delete(CompositeHead(2)); }), APIERR_BADINDEX);

    ASSERT_TRUE(sim::Undo::UndoLast());  // a failed command leaves no step: this undoes the delete
    EXPECT_TRUE(sim::Attributes::Exists(API_CompWallID, 2));
}

TEST_F(AttributeTest, CompositeGivesItsSkinsInOrder)
{
    // Skins are added finish, core, then core-and-finish, and the definition must return them in
    // that same order.
    sim::Attributes::AddComposite(7, "Brick", {{APICWallComp_Finish, 0.01}, {APICWallComp_Core, 0.25},
                                               {APICWallComp_Core | APICWallComp_Finish, 0.02}});
    API_Attribute attribute;
    std::memset(static_cast<void*>(&attribute), 0, sizeof attribute);
    attribute.header = CompositeHead(7);
    GS::UniString name;
    // The caller owns the name string; Get writes the name through this pointer and, as the later
    // check shows, leaves the pointer itself unchanged.
    attribute.header.uniStringNamePtr = &name;
    ASSERT_EQ(ACAPI_Attribute_Get(&attribute), NoError);
    EXPECT_EQ(attribute.compWall.nComps, 3);
    EXPECT_EQ(name, GS::UniString("Brick"));
    EXPECT_EQ(attribute.header.uniStringNamePtr, &name);

    API_AttributeDef def;
    // GetDef hands back a skin handle that must be released with ACAPI_DisposeAttrDefsHdls, so the
    // values are copied into vectors before disposal.
    ASSERT_EQ(ACAPI_Attribute_GetDef(API_CompWallID, attribute.header.index, &def), NoError);
    ASSERT_NE(def.cwall_compItems, nullptr);
    std::vector<UInt16> flags;
    std::vector<double> thickness;
    for (int i = 0; i < attribute.compWall.nComps; ++i) {
        flags.push_back((*def.cwall_compItems)[i].flags);
        thickness.push_back((*def.cwall_compItems)[i].thickness);
    }
    ACAPI_DisposeAttrDefsHdls(&def);
    // Disposal also sets the handle to null, so it cannot be used after release.
    EXPECT_EQ(def.cwall_compItems, nullptr);
    EXPECT_THAT(flags, ElementsAre(1, 2, 3));
    EXPECT_THAT(thickness, ElementsAre(0.01, 0.25, 0.02));

    API_Attribute missing;
    std::memset(static_cast<void*>(&missing), 0, sizeof missing);
    missing.header = CompositeHead(99);
    // An unknown index fails with APIERR_BADINDEX and leaves nComps at the zero set by memset.
    EXPECT_EQ(ACAPI_Attribute_Get(&missing), APIERR_BADINDEX);
    EXPECT_EQ(missing.compWall.nComps, 0);
}

}  // namespace
}  // namespace hostservices
