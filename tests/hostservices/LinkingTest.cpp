// Element links: made, read with their flags, removed, kept across deletion and undo.
#include "hostservices/HostFixture.h"

#include "APIdefs_Errors.h"
#include "generic/Linking.h"
#include "sim/Linking.hpp"

#include <gmock/gmock.h>

#include <vector>

namespace hostservices {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Returns the targets GetLinks reports for from, in the host's order. The test fails if the read
// does not return NoError.
std::vector<API_Guid> LinksOf(const API_Guid& from)
{
    GS::Array<API_Guid> to;
    EXPECT_EQ(zarvo::Linking::GetLinks(from, to), NoError);
    return {to.begin(), to.end()};
}

class LinkingTest : public HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        wall = AddElement(API_WallID);
        // Two 'SYMB' objects and a wall give three live elements to link in both directions.
        tileA = AddElement(API_ObjectID, 'SYMB');
        tileB = AddElement(API_ObjectID, 'SYMB');
    }

    // Link runs inside InCommand because the host refuses links outside an undoable command.
    GSErrCode Link(const API_Guid& from, const API_Guid& to, unsigned int flags)
    {
        return InCommand([&] { return zarvo::Linking::Link(from, to, flags); });
    }

    API_Guid wall{}, tileA{}, tileB{};
};

TEST_F(LinkingTest, LinksAreReadInCreationOrderWithTheirFlags)
{
    ASSERT_EQ(Link(wall, tileB, 3), NoError);
    ASSERT_EQ(Link(wall, tileA, 2), NoError);
    ASSERT_EQ(Link(tileA, wall, 5), NoError);

    // Reading follows creation order: tileB was linked first, so it comes first. Links belong to
    // one direction, so tileB, which only receives links, reads as empty.
    EXPECT_THAT(LinksOf(wall), ElementsAre(tileB, tileA));
    EXPECT_THAT(LinksOf(tileA), ElementsAre(wall));
    EXPECT_THAT(LinksOf(tileB), IsEmpty());

    struct Case {
        API_Guid from, to;
        UInt32 flags;
    };
    for (const Case& c : {Case{wall, tileB, 3}, Case{wall, tileA, 2}, Case{tileA, wall, 5}}) {
        unsigned int flags = 0;
        EXPECT_EQ(zarvo::Linking::GetLinkFlags(c.from, c.to, &flags), NoError);
        EXPECT_EQ(flags, c.flags);
    }
}

TEST_F(LinkingTest, UnlinkRemovesOnlyThatDirection)
{
    ASSERT_EQ(Link(wall, tileA, 2), NoError);
    ASSERT_EQ(Link(tileA, wall, 5), NoError);

    EXPECT_EQ(InCommand([&] { return zarvo::Linking::Unlink(wall, tileA); }), NoError);
    EXPECT_THAT(LinksOf(wall), IsEmpty());
    EXPECT_THAT(LinksOf(tileA), ElementsAre(wall));

    // flags starts at 77 to show that a missing link leaves the output untouched.
    unsigned int flags = 77;
    EXPECT_EQ(zarvo::Linking::GetLinkFlags(wall, tileA, &flags), APIERR_LINKNOTEXIST);
    EXPECT_EQ(flags, 77u);
    // A second Unlink of the same pair reports APIERR_LINKNOTEXIST instead of succeeding again.
    EXPECT_EQ(InCommand([&] { return zarvo::Linking::Unlink(wall, tileA); }), APIERR_LINKNOTEXIST);
}

TEST_F(LinkingTest, ALinkMadeAgainIsReadLastAndUndoRestoresTheOrder)
{
    ASSERT_EQ(Link(wall, tileB, 3), NoError);
    ASSERT_EQ(Link(wall, tileA, 2), NoError);
    // Unlinking and relinking in one command moves tileB to the end, with flags 4. One UndoLast
    // brings back the order tileB, tileA.
    ASSERT_EQ(InCommand([&] {
                  zarvo::Linking::Unlink(wall, tileB);
                  return zarvo::Linking::Link(wall, tileB, 4);
              }),
              NoError);
    EXPECT_THAT(LinksOf(wall), ElementsAre(tileA, tileB));
    ASSERT_TRUE(sim::Undo::UndoLast());
    EXPECT_THAT(LinksOf(wall), ElementsAre(tileB, tileA));
}

TEST_F(LinkingTest, SecondLinkOfAPairKeepsTheFirstFlags)
{
    ASSERT_EQ(Link(wall, tileA, 2), NoError);
    // A duplicate is refused with APIERR_LINKEXIST, keeps flags 2 and adds no second entry.
    EXPECT_EQ(Link(wall, tileA, 3), APIERR_LINKEXIST);
    unsigned int flags = 0;
    EXPECT_EQ(zarvo::Linking::GetLinkFlags(wall, tileA, &flags), NoError);
    EXPECT_EQ(flags, 2u);
    EXPECT_THAT(LinksOf(wall), ElementsAre(tileA));
}

TEST_F(LinkingTest, LinksNeedTwoLiveElements)
{
    const API_Guid unknown = sim::Elements::NewGuid();
    const API_Guid deleted = AddElement(API_WallID);
    Delete(deleted);
    struct Case {
        const char* name;
        API_Guid from, to;
        GSErrCode err;
    };
    // A deleted target fails like an unknown one, with APIERR_BADID, and a link to itself gives
    // APIERR_BADPARS. After the loop, sim::Linking::All must show that none of these cases stored
    // a link.
    const Case cases[] = {
        {"to an unknown element", wall, unknown, APIERR_BADID},
        {"from an unknown element", unknown, wall, APIERR_BADID},
        {"to a deleted element", wall, deleted, APIERR_BADID},
        {"to itself", wall, wall, APIERR_BADPARS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Link(c.from, c.to, 1), c.err);
    }
    EXPECT_TRUE(sim::Linking::All().empty());

    unsigned int flags = 9;
    // The refused self link left nothing behind, so reading it reports APIERR_LINKNOTEXIST and
    // flags keeps 9.
    EXPECT_EQ(zarvo::Linking::GetLinkFlags(wall, wall, &flags), APIERR_LINKNOTEXIST);
    EXPECT_EQ(flags, 9u);
    GS::Array<API_Guid> to;
    EXPECT_EQ(zarvo::Linking::GetLinks(unknown, to), APIERR_BADID);
}

TEST_F(LinkingTest, LinkingOutsideAnUndoableCommandIsRefused)
{
    EXPECT_EQ(zarvo::Linking::Link(wall, tileA, 2), APIERR_NEEDSUNDOSCOPE);
    EXPECT_TRUE(sim::Linking::All().empty());
}

TEST_F(LinkingTest, LinksOutliveTheDeletionOfEitherElement)
{
    ASSERT_EQ(Link(wall, tileA, 2), NoError);
    ASSERT_EQ(Link(tileA, wall, 5), NoError);
    // Deleting both ends keeps the links readable, with their flags, and still removable.
    Delete(tileA);
    Delete(wall);

    EXPECT_THAT(LinksOf(wall), ElementsAre(tileA));
    EXPECT_THAT(LinksOf(tileA), ElementsAre(wall));
    unsigned int flags = 0;
    EXPECT_EQ(zarvo::Linking::GetLinkFlags(tileA, wall, &flags), NoError);
    EXPECT_EQ(flags, 5u);
    EXPECT_EQ(InCommand([&] { return zarvo::Linking::Unlink(wall, tileA); }), NoError);
    EXPECT_THAT(LinksOf(wall), IsEmpty());
}

TEST_F(LinkingTest, SolidLinkFlags)
{
    ASSERT_EQ(Link(wall, tileA, 4), NoError);
    unsigned int plain = 0;
    unsigned int solid = 123;
    ASSERT_EQ(zarvo::Linking::GetLinkFlags(wall, tileA, &plain), NoError);
#if PLIVET_HOST_VERSION >= 27
    EXPECT_EQ(zarvo::Linking::GetSolidLinkFlags(wall, tileA, &solid), NoError);
    EXPECT_EQ(solid, plain);
#else
    // This host keeps no solid-operation links.
    EXPECT_EQ(zarvo::Linking::GetSolidLinkFlags(wall, tileA, &solid), APIERR_LINKNOTEXIST);
    EXPECT_EQ(solid, 123u);
#endif
}

TEST_F(LinkingTest, UndoRestoresTheLinks)
{
    ASSERT_EQ(Link(wall, tileA, 2), NoError);
    // One command removes wall to tileA and adds wall to tileB. A single UndoLast reverts both and
    // restores tileA with flags 2.
    ASSERT_EQ(InCommand([&] {
                  zarvo::Linking::Unlink(wall, tileA);
                  return zarvo::Linking::Link(wall, tileB, 3);
              }),
              NoError);
    EXPECT_THAT(LinksOf(wall), ElementsAre(tileB));

    ASSERT_TRUE(sim::Undo::UndoLast());
    EXPECT_THAT(LinksOf(wall), ElementsAre(tileA));
    unsigned int flags = 0;
    EXPECT_EQ(zarvo::Linking::GetLinkFlags(wall, tileA, &flags), NoError);
    EXPECT_EQ(flags, 2u);
}

}  // namespace
}  // namespace hostservices
