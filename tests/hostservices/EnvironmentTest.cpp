// Environment settings kept by the simulated host and the recorded view and file commands.
#include "hostservices/HostFixture.h"

#include "APIdefs_Errors.h"
#include "generic/Automate.h"
#include "generic/ElementTypes.h"
#include "generic/Environment.h"
#include "sim/Environment.hpp"
#include "sim/Selection.hpp"
#include "sim/View.hpp"

#include <gmock/gmock.h>

namespace hostservices {
namespace {

using ::testing::ElementsAre;

using EnvironmentTest = HostFixture;

// A tool is first set with a nonzero variation, then the by-type overload must switch to the
// object tool with variation 0; an unknown type is refused and leaves the object tool active.
TEST_F(EnvironmentTest, SetToolBoxModeByTypeActivatesThatToolWithVariationZero)
{
    API_ToolBoxItem item{};
    zarvo::SetTypeId(item, API_WallID);
    zarvo::SetVariationId(item, 'SYMB');
    ASSERT_EQ(zarvo::Environment::SetToolBoxMode(item), NoError);

    ASSERT_EQ(zarvo::Environment::SetToolBoxMode(API_ObjectID), NoError);
    API_ToolBoxItem active{};
    ASSERT_EQ(zarvo::Environment::GetToolBoxMode(active), NoError);
    EXPECT_EQ(zarvo::GetTypeId(active), API_ObjectID);
    EXPECT_EQ(zarvo::GetVariationId(active), 0u);

    EXPECT_EQ(zarvo::Environment::SetToolBoxMode(API_ElemTypeID(100)), APIERR_BADPARS);
    // The simulated host's state is read directly here, so the check does not depend on
    // GetToolBoxMode.
    EXPECT_EQ(zarvo::GetTypeId(sim::Environment::ActiveTool()), API_ObjectID);
}

// Each Change call stores its struct, and the matching Get returns it; the brace lists fill fields
// in declaration order, so for example targetPos is {4, 5, 6} and its z reads back 6.
TEST_F(EnvironmentTest, SettingsAreStoredAndReturned)
{
    API_3DWindowInfo window{640, 480, true};
    ASSERT_EQ(zarvo::Environment::Change3DWindowSets(&window), NoError);
    API_3DStyle style{API_Engine_Internal, true, true, {0.1, 0.2, 0.3}};
    ASSERT_EQ(zarvo::Environment::Change3DStyle(&style), NoError);
    API_3DProjectionInfo projection{false, 1.0, 0.5, 0.0, {1, 2, 3}, {4, 5, 6}};
    ASSERT_EQ(zarvo::Environment::Change3DProjectionSets(&projection), NoError);
    API_RendSize size{320, 200};
    ASSERT_EQ(zarvo::Environment::ChangeRenderingSets(&size, APIRendSet_SizeID), NoError);
    API_UIStructureDisplay display{API_CoreOnly};
    ASSERT_EQ(zarvo::Environment::ChangeStructureDisplay(&display), NoError);

    API_3DWindowInfo windowRead{};
    EXPECT_EQ(zarvo::Environment::Get3DWindowSets(&windowRead), NoError);
    EXPECT_EQ(windowRead.hSize, 640);
    EXPECT_TRUE(windowRead.drawVectorShadows);
    API_3DStyle styleRead{};
    EXPECT_EQ(zarvo::Environment::Get3DStyle(&styleRead), NoError);
    EXPECT_EQ(styleRead.engine, API_Engine_Internal);
    EXPECT_DOUBLE_EQ(styleRead.backgroundColor.f_blue, 0.3);
    API_3DProjectionInfo projectionRead{};
    EXPECT_EQ(zarvo::Environment::Get3DProjectionSets(&projectionRead), NoError);
    EXPECT_FALSE(projectionRead.isPersp);
    EXPECT_DOUBLE_EQ(projectionRead.targetPos.z, 6.0);
    API_RendSize sizeRead{};
    // A null scene name reads the current scene; naming another scene fails with APIERR_BADNAME
    // (see the next test).
    EXPECT_EQ(zarvo::Environment::GetRenderingSets(&sizeRead, APIRendSet_SizeID, nullptr), NoError);
    EXPECT_EQ(sizeRead.vSize, 200);
    API_UIStructureDisplay displayRead{};
    EXPECT_EQ(zarvo::Environment::GetStructureDisplay(&displayRead), NoError);
    EXPECT_EQ(displayRead.structureDisplay, API_CoreOnly);
}

// Each refused value must leave the stored settings as they were; a zero horizontal size, engine
// ID 0 and this perspective projection all return APIERR_BADPARS.
TEST_F(EnvironmentTest, InvalidSettingsAreRefusedAndChangeNothing)
{
    API_3DWindowInfo window{0, 480, false};
    EXPECT_EQ(zarvo::Environment::Change3DWindowSets(&window), APIERR_BADPARS);
    API_3DProjectionInfo projection{true, 0.0, 4.0, 0.0, {}, {}};
    EXPECT_EQ(zarvo::Environment::Change3DProjectionSets(&projection), APIERR_BADPARS);
    API_3DStyle style{API_3DEngineID(0), false, false, {}};
    EXPECT_EQ(zarvo::Environment::Change3DStyle(&style), APIERR_BADPARS);
    API_RendSize size{};
    const GS::UniString scene("Another scene");
    EXPECT_EQ(zarvo::Environment::GetRenderingSets(&size, APIRendSet_SizeID, &scene), APIERR_BADNAME);
    // A null output pointer is refused rather than written through.
    EXPECT_EQ(zarvo::Environment::Get3DWindowSets(nullptr), APIERR_BADPARS);

    API_3DWindowInfo read{};
    // The window size read back is still positive, so the refused zero width was not stored.
    ASSERT_EQ(zarvo::Environment::Get3DWindowSets(&read), NoError);
    EXPECT_GT(read.hSize, 0);
}

TEST_F(EnvironmentTest, FoldersApplicationAndPreferences)
{
    // The special folder path set in the simulator comes back unchanged as the location's path.
    sim::Environment::SetSpecialFolder(API_TemporaryFolderID, "/tmp/plivet-test-temp");
    API_SpecFolderID id = API_TemporaryFolderID;
    IO::Location location;
    ASSERT_EQ(zarvo::Environment::GetSpecialFolder(&id, &location), NoError);
    GS::UniString path;
    ASSERT_EQ(location.ToPath(&path), NoError);
    EXPECT_EQ(path, GS::UniString("/tmp/plivet-test-temp"));

    API_ServerApplicationInfo app;
    ASSERT_EQ(zarvo::Environment::GetServerApplicationInfo(app), NoError);
    // The reported main version equals the host version the tests were built for.
    EXPECT_EQ(app.mainVersion, PLIVET_HOST_VERSION);

    sim::Environment::SetAddOnPreferences(3, {'a', 'b', 'c', 'd'}, 0x4D4D);
    int version = 0, bytes = 0;
    unsigned short platform = 0;
    // With a null data buffer the call only reports the stored version, the byte count (four) and
    // the platform value.
    ASSERT_EQ(zarvo::Environment::GetPreferencesPlatform(&version, &bytes, nullptr, &platform), NoError);
    EXPECT_EQ(version, 3);
    EXPECT_EQ(bytes, 4);
    EXPECT_EQ(platform, 0x4D4D);
    char data[2] = {};
    bytes = 2;
    // Given a two-byte buffer and bytes set to 2, only two bytes are copied and the count stays 2,
    // so data ends up holding 'a', 'b'.
    ASSERT_EQ(zarvo::Environment::GetPreferencesPlatform(&version, &bytes, data, &platform), NoError);
    EXPECT_EQ(bytes, 2);
    EXPECT_EQ(data[1], 'b');
}

TEST_F(EnvironmentTest, ZoomRequestsAreRecorded)
{
    API_Box box{-3.0, -3.0, 8.0, 3.2};
    API_Rect rect{0, 0, 100, 80};
    // Zoom needs a box or a rect; with neither it returns APIERR_BADPARS.
    ASSERT_EQ(zarvo::Automate::Zoom(&box, nullptr, nullptr), NoError);
    ASSERT_EQ(zarvo::Automate::Zoom(nullptr, &rect, nullptr), NoError);
    EXPECT_EQ(zarvo::Automate::Zoom(nullptr, nullptr, nullptr), APIERR_BADPARS);
    // The fields are xMin, yMin, xMax, yMax, so this box has xMin equal to xMax (both 1.0): zero
    // width, refused.
    API_Box empty{1.0, 1.0, 1.0, 2.0};
    EXPECT_EQ(zarvo::Automate::Zoom(&empty, nullptr, nullptr), APIERR_BADPARS);

    // With nothing selected the call fails with APIERR_NOSEL, and nothing is recorded.
    EXPECT_EQ(zarvo::Automate::ZoomToSelected(), APIERR_NOSEL);
    const API_Guid wall = AddElement(API_WallID);
    sim::Selection::SelectElements({wall});
    ASSERT_EQ(zarvo::Automate::ZoomToSelected(), NoError);
    const GS::Array<API_Guid> elems = {wall};
    ASSERT_EQ(zarvo::Automate::ZoomToElements(&elems), NoError);
    // A GUID of no existing element fails with APIERR_BADID.
    const GS::Array<API_Guid> unknown = {sim::Elements::NewGuid()};
    EXPECT_EQ(zarvo::Automate::ZoomToElements(&unknown), APIERR_BADID);

    const auto& zooms = sim::View::Zooms();
    // Only the four successful zooms are recorded, in call order: box, rect, selection, element
    // list; the failed calls add nothing.
    ASSERT_EQ(zooms.size(), 4u);
    ASSERT_TRUE(zooms[0].box.has_value());
    EXPECT_DOUBLE_EQ(zooms[0].box->xMax, 8.0);
    EXPECT_FALSE(zooms[0].rect.has_value());
    ASSERT_TRUE(zooms[1].rect.has_value());
    EXPECT_EQ(zooms[1].rect->right, 100);
    EXPECT_EQ(zooms[2].kind, sim::View::ZoomRequest::Selected);
    EXPECT_THAT(zooms[3].elements, ElementsAre(wall));
}

TEST_F(EnvironmentTest, FileAndViewCommandsAreRecorded)
{
    IO::Location file("/tmp/plivet-test/project.pla");
    API_FileSavePars fsp{APIFType_A_PlanFile, &file};
    API_SavePars_Archive archive{true};
    // The archive flag and the target path are recorded with the first save.
    ASSERT_EQ(zarvo::Automate::Save(&fsp, &archive), NoError);
    // A null location saves in place, which is recorded with an empty path.
    API_FileSavePars inPlace{APIFType_PlanFile, nullptr};
    ASSERT_EQ(zarvo::Automate::Save(&inPlace), NoError);
    EXPECT_EQ(zarvo::Automate::Save(nullptr), APIERR_BADPARS);
    ASSERT_EQ(zarvo::Automate::Rebuild(true), NoError);
    ASSERT_EQ(zarvo::Automate::Redraw(), NoError);
    ASSERT_EQ(zarvo::Automate::ShowAllIn3D(), NoError);
    // With no selection the call fails with APIERR_NOSEL; it and the null save are missing from
    // the six recorded requests.
    EXPECT_EQ(zarvo::Automate::ShowSelectionIn3D(), APIERR_NOSEL);
    API_PhotoRenderPars photo{APIFType_PNGFile, nullptr, 24, 72.0};
    ASSERT_EQ(zarvo::Automate::PhotoRender(&photo, nullptr), NoError);

    std::vector<std::string> what;
    for (const auto& r : sim::View::Requests())
        what.push_back(r.what);
    EXPECT_THAT(what, ElementsAre("Save", "Save", "Rebuild", "Redraw", "ShowAllIn3D", "PhotoRender"));
    const auto& requests = sim::View::Requests();
    EXPECT_EQ(requests[0].path, "/tmp/plivet-test/project.pla");
    EXPECT_TRUE(requests[0].flag);
    EXPECT_EQ(requests[1].fileType, APIFType_PlanFile);
    EXPECT_TRUE(requests[1].path.empty());
    EXPECT_TRUE(requests[2].flag);
    EXPECT_EQ(requests[5].fileType, APIFType_PNGFile);
}

}  // namespace
}  // namespace hostservices
