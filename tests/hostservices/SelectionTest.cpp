// The Selection reader and the selection wrappers against the simulated host.
#include "hostservices/HostFixture.h"

#include "APIdefs_Errors.h"
#include "generic/Grouping.h"
#include "generic/Notification.h"
#include "generic/Selection.h"
#include "sim/Grouping.hpp"
#include "sim/Journal.hpp"
#include "sim/Selection.hpp"

#include <gmock/gmock.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace hostservices {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Copies a GS::Array into a std::vector so gmock matchers and == can compare it.
std::vector<API_Guid> ToVector(const GS::Array<API_Guid>& guids) { return {guids.begin(), guids.end()}; }

class SelectionTest : public HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        wall1 = AddElement(API_WallID);
        wall2 = AddElement(API_WallID);
        // There are two walls and a slab. Tests select them in an order other than creation order,
        // so result order can be told apart.
        slab = AddElement(API_SlabID);
    }

    API_Guid wall1{}, wall2{}, slab{};
};

TEST_F(SelectionTest, EmptySelectionThrowsTheNoSelName)
{
    // An empty selection throws instead of returning an empty array, and it still leaves no
    // marquee handle in GetInfo.
    Selection selection(API_WallID);
    try {
        selection.GetSelectionGuids(false);
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "APIERR_NOSEL - The selection was empty!");
    }
    EXPECT_EQ(selection.GetLastError(), APIERR_NOSEL);
    EXPECT_EQ(selection.GetInfo().marquee, nullptr);
}

TEST_F(SelectionTest, FilterKeepsItsTypesInSelectionOrder)
{
    sim::Selection::SelectElements({wall2, slab, wall1});
    struct Case {
        const char* name;
        GS::Array<API_ElemTypeID> filter;
        std::vector<API_Guid> expected;
    };
    // Results keep the host's selection order, whatever the filter's order: {API_SlabID,
    // API_WallID} still gives wall2, slab, wall1. GetItems holds all three items in every case.
    const std::vector<Case> cases = {
        {"no filter", {}, {wall2, slab, wall1}},
        {"walls", {API_WallID}, {wall2, wall1}},
        {"slabs", {API_SlabID}, {slab}},
        {"walls and slabs", {API_SlabID, API_WallID}, {wall2, slab, wall1}},
        {"roofs", {API_RoofID}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Selection selection(c.filter);
        EXPECT_EQ(ToVector(selection.GetSelectionGuids(false)), c.expected);
        EXPECT_EQ(selection.GetLastError(), NoError);
        EXPECT_EQ(selection.GetItems().GetSize(), 3u);
    }
}

TEST_F(SelectionTest, MovedFilterArrayKeepsItsContents)
{
    sim::Selection::SelectElements({slab, wall1});
    GS::Array<API_ElemTypeID> types = {API_SlabID};
    // The test expects types to still hold its one entry after the move, so the constructor does
    // not take the array's storage.
    Selection selection(std::move(types));
    EXPECT_EQ(types.GetSize(), 1u);
    EXPECT_THAT(ToVector(selection.GetSelectionGuids(false)), ElementsAre(slab));
}

TEST_F(SelectionTest, UngroupTakesExactlyTheReturnedElementsOutOfTheirGroups)
{
    const API_Guid groupA = sim::Grouping::MakeGroup({wall1, slab});
    const API_Guid groupB = sim::Grouping::MakeGroup({wall2, AddElement(API_ColumnID)});
    sim::Selection::SelectElements({wall1, slab, wall2});

    GS::Array<API_Guid> returned;
    // With ungroup true, only the walls the filter returns leave their groups. The slab is
    // selected but filtered out, so it stays in groupA. The read runs in InCommand because
    // ungrouping changes the project.
    ASSERT_EQ(InCommand([&] {
                  Selection selection(API_WallID);
                  returned = selection.GetSelectionGuids(true);
                  return NoError;
              }),
              NoError);

    EXPECT_THAT(ToVector(returned), ElementsAre(wall1, wall2));
    EXPECT_EQ(sim::Grouping::GroupOf(wall1), APINULLGuid);
    EXPECT_EQ(sim::Grouping::GroupOf(wall2), APINULLGuid);
    EXPECT_EQ(sim::Grouping::GroupOf(slab), groupA);
    EXPECT_TRUE(sim::Grouping::IsGroup(groupB));  // the column is still in it
}

TEST_F(SelectionTest, WithoutUngroupNoGroupChanges)
{
    const API_Guid group = sim::Grouping::MakeGroup({wall1, wall2});
    sim::Selection::SelectElements({wall1, wall2});
    // Clearing the journal makes the later count cover only the read.
    sim::Journal::Clear();

    Selection selection(API_WallID);
    EXPECT_EQ(selection.GetSelectionGuids(false).GetSize(), 2u);

    EXPECT_EQ(sim::Grouping::GroupOf(wall1), group);
    EXPECT_EQ(sim::Grouping::GroupOf(wall2), group);
    EXPECT_EQ(sim::Journal::Count("ACAPI_Grouping_Tool") + sim::Journal::Count("ACAPI_Element_Tool"), 0u);
}

TEST_F(SelectionTest, ItemWithoutElementTypeGivesEmptyResultAndUngroupsNothing)
{
    const API_Guid group = sim::Grouping::MakeGroup({wall1, wall2});
    // The note's kind has no element type. A single such item is expected to empty the whole
    // result and stop any ungrouping, even for the walls around it.
    API_Neig wallItem(wall1);
    wallItem.neigID = APINeig_Wall;
    API_Neig note(sim::Elements::NewGuid());
    note.neigID = APINeig_Note;
    API_Neig laterWall(wall2);
    laterWall.neigID = APINeig_Wall;
    sim::Selection::SetItems({wallItem, note, laterWall});
    sim::Journal::Clear();

    GS::Array<API_Guid> returned;
    ASSERT_EQ(InCommand([&] {
                  Selection selection(API_WallID);
                  returned = selection.GetSelectionGuids(true);
                  return NoError;
              }),
              NoError);

    EXPECT_THAT(ToVector(returned), IsEmpty());
    EXPECT_EQ(sim::Grouping::GroupOf(wall1), group);
    EXPECT_EQ(sim::Journal::Count("ACAPI_Grouping_Tool") + sim::Journal::Count("ACAPI_Element_Tool"), 0u);
}

TEST_F(SelectionTest, LockedElementsAreLeftOut)
{
    sim::Selection::SelectElements({wall1, wall2});
    // Locked elements are dropped from the result. With both walls locked, the read throws as it
    // does for an empty selection.
    ASSERT_EQ(InCommand([&] { return zarvo::Grouping::GroupingTool({wall1}, 'LOCK', nullptr); }), NoError);

    Selection selection;
    EXPECT_THAT(ToVector(selection.GetSelectionGuids(false)), ElementsAre(wall2));

    ASSERT_EQ(InCommand([&] { return zarvo::Grouping::GroupingTool({wall2}, 'LOCK', nullptr); }), NoError);
    EXPECT_THROW(selection.GetSelectionGuids(false), std::logic_error);

    ASSERT_EQ(InCommand([&] { return zarvo::Grouping::GroupingTool({wall1, wall2}, 'ULCK', nullptr); }), NoError);
    // The same Selection object sees both walls after unlocking, so each GetSelectionGuids call
    // reads the host again.
    EXPECT_THAT(ToVector(selection.GetSelectionGuids(false)), ElementsAre(wall1, wall2));
}

TEST_F(SelectionTest, OtherReadFailureKeepsTheCodeAndLeavesNoStaleItems)
{
    sim::Selection::SelectElements({wall1});
    Selection selection;
    // A first good read fills GetItems, so the later failure can show that the old items are
    // cleared.
    ASSERT_EQ(selection.GetSelectionGuids(false).GetSize(), 1u);

    sim::Faults::Fail("ACAPI_Selection_Get", APIERR_GENERAL);
    GS::Array<API_Guid> guids;
    // A failure other than APIERR_NOSEL is not thrown: the result is empty and GetLastError keeps
    // the code.
    EXPECT_NO_THROW(guids = selection.GetSelectionGuids(false));
    EXPECT_TRUE(guids.IsEmpty());
    EXPECT_TRUE(selection.GetItems().IsEmpty());
    EXPECT_EQ(selection.GetLastError(), APIERR_GENERAL);
}

TEST_F(SelectionTest, MarqueeHandleIsFreedOnEveryRead)
{
    // With a marquee polygon set, each read gets a marquee handle from the host. After each of the
    // three reads GetInfo must show marquee as nullptr, while typeID and sel_nElem are kept.
    sim::Selection::SetMarquee({{0, 0}, {4, 0}, {4, 3}, {0, 3}});
    sim::Selection::SelectElements({wall1, slab});
    Selection selection;
    for (int i = 0; i < 3; ++i) {
        selection.GetSelection();
        EXPECT_EQ(selection.GetInfo().marquee, nullptr);
        EXPECT_EQ(selection.GetInfo().typeID, API_MarqueePoly);
        EXPECT_EQ(selection.GetInfo().sel_nElem, 2);
    }
    // A read that fails hands out the marquee with its error.
    sim::Faults::Fail("ACAPI_Selection_Get", APIERR_GENERAL);
    selection.GetSelection();
    EXPECT_EQ(selection.GetLastError(), APIERR_GENERAL);
    EXPECT_EQ(selection.GetInfo().marquee, nullptr);
    // The fixture checks that none of the four handles is left.
}

TEST_F(SelectionTest, SelectAndDeselectAllTellTheChangeListener)
{
    std::vector<std::string> seen;
    sim::Selection::SetChangeListener([&](const API_Neig* last) {
        seen.push_back(last == nullptr ? "none" : last->guid == wall2 ? "wall2" : "other");
    });

    GS::Array<API_Neig> items = {API_Neig(wall1), API_Neig(wall2)};
    // Three notifications are expected. Adding both items gives wall2 as the last one. Removing
    // wall1 with false still leaves wall2 last. DeselectAll gives nullptr.
    EXPECT_EQ(zarvo::Selection::Select(items, true), NoError);
    Selection reader;
    reader.GetSelection();
    ASSERT_EQ(reader.GetItems().GetSize(), 2u);
    EXPECT_EQ(reader.GetItems()[0].neigID, APINeig_Wall);  // the host fills in the kind

    EXPECT_EQ(zarvo::Selection::Select({API_Neig(wall1)}, false), NoError);
    EXPECT_EQ(zarvo::Selection::DeselectAll(), NoError);
    EXPECT_THROW(reader.GetSelection(), std::logic_error);

    sim::Selection::SetChangeListener(nullptr);
    EXPECT_THAT(seen, ElementsAre("wall2", "wall2", "none"));
}

// A function-local static gives RecordSelection, a plain function that cannot capture, a place to
// record.
std::vector<API_Guid>& HeardSelections()
{
    static std::vector<API_Guid> heard;
    return heard;
}

int RecordSelection(const API_Neig* last)
{
    HeardSelections().push_back(last->guid);
    return NoError;
}

TEST_F(SelectionTest, InstalledSelectionHandlerHearsEveryChange)
{
    // heard outlives each test, so it is cleared first.
    HeardSelections().clear();
    ASSERT_EQ(zarvo::Notification::CatchSelectionChange(RecordSelection), NoError);

    EXPECT_EQ(zarvo::Selection::Select({API_Neig(wall1), API_Neig(slab)}, true), NoError);
    EXPECT_EQ(zarvo::Selection::Select({API_Neig(wall2)}, false), NoError);  // not selected: no change
    EXPECT_EQ(zarvo::Selection::DeselectAll(), NoError);
    EXPECT_EQ(zarvo::Selection::DeselectAll(), NoError);  // already empty: no change

    zarvo::Notification::CatchSelectionChange(nullptr);
    // The expected records are slab, the last item of the first Select, then APINULLGuid from the
    // first DeselectAll.
    EXPECT_THAT(HeardSelections(), ElementsAre(slab, APINULLGuid));
}

TEST_F(SelectionTest, DeletedElementsDropOutOfTheSelection)
{
    sim::Selection::SelectElements({wall1, wall2});
    Delete(wall1);
    Selection selection;
    EXPECT_THAT(ToVector(selection.GetSelectionGuids(false)), ElementsAre(wall2));
}

TEST_F(SelectionTest, UndoRestoresTheSelection)
{
    sim::Selection::SelectElements({wall1, slab});
    // Running DeselectAll inside a command makes it one undo step, which UndoLast reverts to
    // wall1, slab.
    ASSERT_EQ(InCommand([] { return zarvo::Selection::DeselectAll(); }), NoError);
    Selection selection;
    EXPECT_THROW(selection.GetSelection(), std::logic_error);

    ASSERT_TRUE(sim::Undo::UndoLast());
    EXPECT_THAT(ToVector(selection.GetSelectionGuids(false)), ElementsAre(wall1, slab));
}

}  // namespace
}  // namespace hostservices
