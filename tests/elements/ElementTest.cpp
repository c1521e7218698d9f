// Typed element records: the fetch, the type check and its message.
#include "ElementsFixture.h"

#include "ACUtils.h"
#include "geometry/element/Element.h"

#include <stdexcept>

namespace {

// Adds helpers to the shared fixture that build the expected wrong-type message and catch the
// thrown one.
class TypedElement : public ElementsFixture {
protected:
    // The message as built from the host's own names of the two types.
    static std::string WrongTypeMessage(API_ElemTypeID expected, API_ElemTypeID actual)
    {
        // The expected text is built from ElemID_To_Name, so it follows the host's own type names.
        // The first name is joined directly to "from : " with nothing between them.
        return "Tried to create " + zarvo::ElemID_To_Name(expected).ToUtf8() + "from : " +
               zarvo::ElemID_To_Name(actual).ToUtf8();
    }

    // Returns what() of the std::logic_error thrown by construct. If nothing is thrown, it records
    // a failure and returns an empty string, so the caller's comparison fails too.
    static std::string ThrownMessage(const std::function<void()>& construct)
    {
        try {
            construct();
        } catch (const std::logic_error& e) {
            return e.what();
        }
        ADD_FAILURE() << "no std::logic_error";
        return {};
    }
};

TEST_F(TypedElement, WallFromItsGuidHoldsTheHostRecord)
{
    const API_Guid wall = AddWall(6.0);
    // Building from a GUID fetches the stored record through ACAPI_Element_Get exactly once
    // (checked below). The wall's end point (6, 0) shows up in the copy.
    const zarvo::Element element(API_WallID, wall);
    EXPECT_EQ(element.GetTypeId(), API_WallID);
    EXPECT_EQ(element.element.header.guid, wall);
    EXPECT_EQ(element.element.wall.endC.x, 6.0);
    EXPECT_EQ(sim::Journal::Count("ACAPI_Element_Get"), 1u);
}

TEST_F(TypedElement, WrongTypeThrowsWithTheHostsNamesRunTogether)
{
    const API_Guid slab = AddSlab();
    // The cast to void discards the temporary; only the throw matters here.
    const std::string message = ThrownMessage([&] { (void)zarvo::Element(API_WallID, slab); });
    EXPECT_EQ(message, WrongTypeMessage(API_WallID, API_SlabID));
    EXPECT_EQ(message, "Tried to create Wallfrom : Slab");
    // The type error is only thrown; the host's report stays empty.
    EXPECT_TRUE(sim::Report::Lines().empty()) << "nothing is reported to the host";
}

TEST_F(TypedElement, GuidOfNoElementThrowsWithTypeZeroAsTheActualType)
{
    // A fresh GUID that names no stored element: the fetched type is API_ZombieElemID. Its host
    // name is empty, so the message ends right after "from : ".
    const std::string message = ThrownMessage([] { (void)zarvo::Element(API_WallID, sim::Elements::NewGuid()); });
    EXPECT_EQ(message, WrongTypeMessage(API_WallID, API_ZombieElemID));
    EXPECT_EQ(message, "Tried to create Wallfrom : ");
}

TEST_F(TypedElement, RecordOfTheExpectedTypeIsCopiedByteForByte)
{
    API_Element record;
    // The pattern fill means any byte left uncopied would differ. SetType then makes the header a
    // slab, so the memcmp below covers the whole record.
    std::memset(&record, 0x3C, sizeof record);
    sim::Elements::SetType(record.header, API_SlabID);
    const zarvo::Element element(API_SlabID, record);
    EXPECT_EQ(std::memcmp(&element.element, &record, sizeof record), 0);
    // Building from a record never asks the host to fetch one.
    EXPECT_FALSE(sim::Journal::Called("ACAPI_Element_Get"));

    // Changing a slab field leaves the header's type as slab, so asking for a roof still throws
    // with slab as the actual type.
    record.slab.thickness = 0.25;
    const std::string message = ThrownMessage([&] { (void)zarvo::Element(API_RoofID, record); });
    EXPECT_EQ(message, WrongTypeMessage(API_RoofID, API_SlabID));
}

TEST_F(TypedElement, SetTypeIdOverwritesOnlyTheTypeId)
{
    // The marker variation lets the test see that SetTypeId leaves the variation id as it was.
    zarvo::Element element(API_WallID, Record(API_WallID, 'XXXX'));
    element.SetTypeId(API_SlabID);
    EXPECT_EQ(element.GetTypeId(), API_SlabID);
    EXPECT_EQ(sim::Elements::VariationOf(element.element.header), API_ElemVariationID('XXXX'));
}

TEST_F(TypedElement, ForwardersReachTheHostFunctions)
{
    const API_Guid wall = AddWall();
    // The record starts as type zero with only the wall's GUID set. The forwarded Get fills in the
    // stored wall's type.
    API_Element e = Record(API_ZombieElemID);
    e.header.guid = wall;
    EXPECT_EQ(UniAC_Element_Get(&e, 0), NoError);
    EXPECT_EQ(sim::Elements::TypeOf(e), API_WallID);
    // Deleting needs an undo scope, so the forwarded delete runs inside a command.
    EXPECT_EQ(InCommand([&] { return UniAC_Element_Delete({wall}); }), NoError);
    EXPECT_EQ(sim::Elements::Find(wall), nullptr);
}

}  // namespace
