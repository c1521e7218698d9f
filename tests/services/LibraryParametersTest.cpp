// Default parameters of library parts and parameter sets of placed elements.
#include "ServicesFixture.h"

#include "generic/LibraryPart.h"

#include "ACAPI_Elements.h"
#include "APIdefs_Errors.h"
#include "BM.hpp"
#include "sim/Elements.hpp"
#include "sim/Library.hpp"
#include "sim/Memory.hpp"
#include "sim/Undo.hpp"

#include <cstring>

namespace {

// The part has a real zp_wall_length of 4.0 and a 2-by-3 zp_coords array holding 1 to 6, with
// ratios 1.5 and 0.25.
class LibraryParametersTest : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        partIndex = sim::Library::AddLoadedPart(
            {"{TILE}", u"Tile", {}, 1.5, 0.25,
             {sim::RealParam("zp_wall_length", 4.0), sim::ArrayParam("zp_coords", 2, 3, {1, 2, 3, 4, 5, 6})}});
    }

    // A placed object of that part with parameters of its own.
    API_Guid PlaceObject()
    {
        API_Element object{};
        sim::Elements::SetType(object.header, API_ObjectID);
        object.object.libInd = partIndex;
        object.object.xRatio = 3.0;
        object.object.yRatio = 0.5;
        // Only zp_wall_length is given, as 7.0, so the placed object's set holds one parameter and
        // differs from the part's defaults in value, count and ratios.
        return sim::Elements::Add(object, {sim::RealParam("zp_wall_length", 7.0)});
    }

    static std::size_t Count(API_AddParType** params)
    {
        // The handle's byte size divided by one record's size gives the parameter count.
        return std::size_t(BMGetHandleSize(reinterpret_cast<GSConstHandle>(params))) / sizeof(API_AddParType);
    }

    Int32 partIndex = 0;
};

TEST_F(LibraryParametersTest, DefaultsComeAsANewHandleOfTheCaller)
{
    double a = 0, b = 0;
    int count = 0;
    API_AddParType** params = nullptr;
    ASSERT_EQ(zarvo::LibraryPart::GetParameters(partIndex, a, b, count, params), NoError);
    EXPECT_EQ(a, 1.5);
    EXPECT_EQ(b, 0.25);
    EXPECT_EQ(count, 2);
    ASSERT_NE(params, nullptr);
    EXPECT_STREQ((*params)[0].name, "zp_wall_length");
    // Element 5 is the last of the 2 x 3 = 6 array values.
    EXPECT_EQ(reinterpret_cast<const double*>(*(*params)[1].value.array)[5], 6.0);
    ACAPI_DisposeAddParHdl(&params);

    // One past the loaded part's index names no loaded part; the failure leaves params null.
    EXPECT_EQ(zarvo::LibraryPart::GetParameters(partIndex + 1, a, b, count, params), APIERR_BADINDEX);
    EXPECT_EQ(params, nullptr);
}

TEST_F(LibraryParametersTest, ParameterSetOfAPlacedElementIsOpenedOnceAtATime)
{
    const API_Guid placed = PlaceObject();
    API_ParamOwnerType owner{};
    owner.guid = placed;
    ASSERT_EQ(zarvo::LibraryPart::OpenParameters(&owner), NoError);
    // A second open while one set is already open is refused.
    EXPECT_NE(zarvo::LibraryPart::OpenParameters(&owner), NoError);

    API_GetParamsType act{};
    ASSERT_EQ(zarvo::LibraryPart::GetActParameters(&act), NoError);
    // The open set reports the placed object's own ratios and value, not the part's 1.5, 0.25 and
    // 4.0.
    EXPECT_EQ(act.a, 3.0);
    EXPECT_EQ(act.b, 0.5);
    ASSERT_EQ(Count(act.params), 1u);
    EXPECT_EQ((*act.params)[0].value.real, 7.0);
    ACAPI_DisposeAddParHdl(&act.params);

    EXPECT_EQ(zarvo::LibraryPart::CloseParameters(), NoError);
    // Close and read both fail once nothing is open.
    EXPECT_NE(zarvo::LibraryPart::CloseParameters(), NoError);
    EXPECT_NE(zarvo::LibraryPart::GetActParameters(&act), NoError);

    // Open again after Close; an element that does not exist has no set.
    EXPECT_EQ(zarvo::LibraryPart::OpenParameters(&owner), NoError);
    EXPECT_EQ(zarvo::LibraryPart::CloseParameters(), NoError);
    owner.guid = sim::Elements::NewGuid();
    EXPECT_EQ(zarvo::LibraryPart::OpenParameters(&owner), APIERR_BADID);
    // The failed open for an unknown GUID leaves no session behind.
    EXPECT_FALSE(sim::Library::ParameterSessionOpen());
}

TEST_F(LibraryParametersTest, PlacingAnObjectNeedsALoadedPart)
{
    API_Element object{};
    sim::Elements::SetType(object.header, API_ObjectID);
    API_ElementMemo memo{};
    object.object.libInd = partIndex + 1;
    sim::Undo::SetStrict(false);
    // An index with no loaded part is refused with APIERR_BADINDEX, while the loaded index creates
    // the object.
    EXPECT_EQ(ACAPI_Element_Create(&object, &memo), APIERR_BADINDEX);
    object.object.libInd = partIndex;
    EXPECT_EQ(ACAPI_Element_Create(&object, &memo), NoError);
}

}  // namespace
