// Which host functions (or dispatcher and operation code) each selection, story,
// link, group, environment, automation and attribute-deletion wrapper calls in this host version.
#include "generic/AttributeDeletion.h"
#include "generic/Automate.h"
#include "generic/Environment.h"
#include "generic/Grouping.h"
#include "generic/Linking.h"
#include "generic/Selection.h"
#include "generic/Story.h"

#include "APIdefs_Errors.h"
#include "BM.hpp"
#include "sim/Elements.hpp"
#include "sim/Grouping.hpp"
#include "sim/Journal.hpp"
#include "sim/Selection.hpp"
#include "sim/Sim.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

#if PLIVET_HOST_VERSION >= 27
#define HOST(modern, older) modern
#else
#define HOST(modern, older) older
#endif

struct WrapperRow {
    const char* wrapper;
    std::function<GSErrCode()> call;
    std::vector<std::string> hosts;  // every host call in order: "ACAPI_Name" or "ACAPI_Dispatcher('CODE')"
};

// What the calls point at; the host may refuse them: only the calls made matter.
struct Args {
    API_Guid guid{};
    API_Guid other{};
    GS::Array<API_Guid> guids;
    GS::Array<API_Neig> neigs;
    unsigned int flags = 0;
    API_StoryCmdType storyCmd{};
    API_ToolBoxItem item{};
    API_SpecFolderID folderId = API_TemporaryFolderID;
    IO::Location folder;
    API_3DWindowInfo window{};
    API_3DStyle style{};
    API_3DProjectionInfo projection{};
    API_RendSize rendSize{};
    API_UIStructureDisplay structure{};
    API_ServerApplicationInfo application;
    int version = 0, bytes = 0;
    unsigned short platform = 0;
    API_Box box{0, 0, 1, 1};
    API_FileSavePars save{};
    API_SavePars_Archive archive{};
    API_SavePars_PlanDump planDump{};
    API_SavePars_Object object{};
    API_SavePars_Picture picture{};
    API_SavePars_Ifc ifc{};
    API_PhotoRenderPars photo{};
    API_PrintPars print{};
    API_Attr_Head attribute{};
};

Args& A()
{
    static Args* args = new Args;
    return *args;
}

GSErrCode ReadSelection(bool guids)
{
    Selection selection;
    try {
        if (guids)
            selection.GetSelectionGuids(true);
        else
            selection.GetSelection();
    } catch (const std::logic_error&) {
    }
    return selection.GetLastError();
}

GSErrCode ReadStories()
{
    API_StoryInfo info;
    std::memset(static_cast<void*>(&info), 0, sizeof info);
    GSErrCode err = zarvo::Story::GetSettings(info, 0);
    GSHandle h = reinterpret_cast<GSHandle>(info.data);
    BMKillHandle(&h);
    return err;
}

namespace S = zarvo::Selection;
namespace St = zarvo::Story;
namespace L = zarvo::Linking;
namespace G = zarvo::Grouping;
namespace E = zarvo::Environment;
namespace Au = zarvo::Automate;

const std::vector<WrapperRow> kRows = {
    {"Selection::DeselectAll", [] { return S::DeselectAll(); }, {HOST("ACAPI_Selection_DeselectAll", "ACAPI_Element_DeselectAll")}},
    {"Selection::Select", [] { return S::Select(A().neigs, true); }, {HOST("ACAPI_Selection_Select", "ACAPI_Element_Select")}},
    {"Selection::GetSelection", [] { return ReadSelection(false); }, {"ACAPI_Selection_Get"}},
    {"Selection::GetSelectionGuids", [] { return ReadSelection(true); },
     {"ACAPI_Selection_Get", HOST("ACAPI_Grouping_Tool('UGRP')", "ACAPI_Element_Tool('UGRP')")}},

    {"Story::GetSettings", [] { return ReadStories(); },
     {HOST("ACAPI_ProjectSetting_GetStorySettings", "ACAPI_Environment('GSTO')")}},
    {"Story::ChangeSettings", [] { return St::ChangeSettings(A().storyCmd); },
     {HOST("ACAPI_ProjectSetting_ChangeStorySettings", "ACAPI_Environment('CSTO')")}},
    {"Story::GetStoryLevel", [] { double level = 0; return St::GetStoryLevel(0, level); },
     {HOST("ACAPI_ProjectSetting_GetStorySettings", "ACAPI_Environment('GSTO')")}},

    {"Linking::Link", [] { return L::Link(A().guid, A().other, 1); }, {HOST("ACAPI_ElementLink_Link", "ACAPI_Element_Link")}},
    {"Linking::Unlink", [] { return L::Unlink(A().guid, A().other); }, {HOST("ACAPI_ElementLink_Unlink", "ACAPI_Element_Unlink")}},
    {"Linking::GetLinks", [] { return L::GetLinks(A().guid, A().guids); },
     {HOST("ACAPI_ElementLink_GetLinks", "ACAPI_Element_GetLinks")}},
    {"Linking::GetLinkFlags", [] { return L::GetLinkFlags(A().guid, A().other, &A().flags); },
     {HOST("ACAPI_ElementLink_GetLinkFlags", "ACAPI_Element_GetLinkFlags")}},
    {"Linking::GetSolidLinkFlags", [] { return L::GetSolidLinkFlags(A().guid, A().other, &A().flags); },
     {HOST("ACAPI_ElementLink_GetLinkFlags", "ACAPI_Element_SolidLink_GetFlags")}},

    {"Grouping::GetGroup", [] { return G::GetGroup(A().guid, A().other); },
     {HOST("ACAPI_Grouping_GetGroup", "ACAPI_ElementGroup_GetGroup")}},
    {"Grouping::GetGroupedElems", [] { return G::GetGroupedElems(A().guid, A().guids); },
     {HOST("ACAPI_Grouping_GetGroupedElems", "ACAPI_ElementGroup_GetGroupedElems")}},
    {"Grouping::GetConnectedElements",
     [] { return G::GetConnectedElements(A().guid, API_WindowID, A().guids, 0, APIVarId_Generic, APINULLGuid); },
     {HOST("ACAPI_Grouping_GetConnectedElements", "ACAPI_Element_GetConnectedElements")}},
    {"Grouping::GroupingTool", [] { return G::GroupingTool(A().guids, 'LOCK', nullptr); },
     {HOST("ACAPI_Grouping_Tool('LOCK')", "ACAPI_Element_Tool('LOCK')")}},
    {"Grouping::GetMainGroupGuid", [] { return G::GetMainGroupGuid(&A().guid, &A().other); },
     {HOST("ACAPI_Grouping_GetMainGroupGuid", "ACAPI_Goodies('GMGR')")}},
    {"Grouping::Suspend", [] { return G::Suspend(true); },
#if PLIVET_HOST_VERSION >= 27
     {"ACAPI_Grouping_ChangeSuspendGroup"}},
#else
     {"ACAPI_Environment('ISSG')", "ACAPI_Element_Tool('SUSP')"}},
#endif
    {"Grouping::IsSuspended", [] { bool on = false; return G::IsSuspended(on); },
     {HOST("ACAPI_View_IsSuspendGroupOn", "ACAPI_Environment('ISSG')")}},

    {"Environment::GetToolBoxMode", [] { return E::GetToolBoxMode(A().item); },
     {HOST("ACAPI_Toolbox_GetToolBoxMode", "ACAPI_Environment('GTBX')")}},
    {"Environment::SetToolBoxMode(item)", [] { return E::SetToolBoxMode(A().item); },
     {HOST("ACAPI_Toolbox_SetToolBoxMode", "ACAPI_Environment('STBX')")}},
    {"Environment::SetToolBoxMode(type)", [] { return E::SetToolBoxMode(API_ObjectID); },
     {HOST("ACAPI_Toolbox_SetToolBoxMode", "ACAPI_Environment('STBX')")}},
    {"Environment::GetSpecialFolder", [] { return E::GetSpecialFolder(&A().folderId, &A().folder); },
     {HOST("ACAPI_ProjectSettings_GetSpecFolder", "ACAPI_Environment('GSPF')")}},
    {"Environment::Get3DWindowSets", [] { return E::Get3DWindowSets(&A().window); },
     {HOST("ACAPI_View_Get3DWindowSets", "ACAPI_Environment('GW3D')")}},
    {"Environment::Change3DWindowSets", [] { return E::Change3DWindowSets(&A().window); },
     {HOST("ACAPI_View_Change3DWindowSets", "ACAPI_Environment('CW3D')")}},
    {"Environment::Get3DStyle", [] { return E::Get3DStyle(&A().style); },
     {HOST("ACAPI_View_Get3DStyle", "ACAPI_Environment('GD3S')")}},
    {"Environment::Change3DStyle", [] { return E::Change3DStyle(&A().style); },
     {HOST("ACAPI_View_Change3DStyle", "ACAPI_Environment('CD3S')")}},
    {"Environment::Get3DProjectionSets", [] { return E::Get3DProjectionSets(&A().projection); },
     {HOST("ACAPI_View_Get3DProjectionSets", "ACAPI_Environment('GP3D')")}},
    {"Environment::Change3DProjectionSets", [] { return E::Change3DProjectionSets(&A().projection); },
     {HOST("ACAPI_View_Change3DProjectionSets", "ACAPI_Environment('CP3D')")}},
    {"Environment::GetRenderingSets", [] { return E::GetRenderingSets(&A().rendSize, APIRendSet_SizeID, nullptr); },
     {HOST("ACAPI_Rendering_GetRenderingSets", "ACAPI_Environment('GREN')")}},
    {"Environment::ChangeRenderingSets", [] { return E::ChangeRenderingSets(&A().rendSize, APIRendSet_SizeID); },
     {HOST("ACAPI_Rendering_ChangeRenderingSets", "ACAPI_Environment('CREN')")}},
    {"Environment::GetStructureDisplay", [] { return E::GetStructureDisplay(&A().structure); },
     {HOST("ACAPI_Navigator_GetStructureDisplay", "ACAPI_Environment('GSTD')")}},
    {"Environment::ChangeStructureDisplay", [] { return E::ChangeStructureDisplay(&A().structure); },
     {HOST("ACAPI_Navigator_ChangeStructureDisplay", "ACAPI_Environment('CSTD')")}},
    {"Environment::GetServerApplicationInfo", [] { return E::GetServerApplicationInfo(A().application); },
     {HOST("ACAPI_AddOnIdentification_Application", "ACAPI_Environment('APPL')")}},
    {"Environment::GetPreferencesPlatform",
     [] { return E::GetPreferencesPlatform(&A().version, &A().bytes, nullptr, &A().platform); },
     {HOST("ACAPI_Preferences_Platform", "ACAPI_GetPreferences_Platform")}},

    {"Automate::Zoom", [] { return Au::Zoom(&A().box, nullptr, nullptr); }, {HOST("ACAPI_View_Zoom", "ACAPI_Automate('ZOOM')")}},
    {"Automate::ZoomToSelected", [] { return Au::ZoomToSelected(); },
     {HOST("ACAPI_View_ZoomToSelected", "ACAPI_Automate('DOOM')")}},
    {"Automate::ZoomToElements", [] { return Au::ZoomToElements(&A().guids); },
     {HOST("ACAPI_View_ZoomToElements", "ACAPI_Automate('ZTEL')")}},
    {"Automate::ShowSelectionIn3D", [] { return Au::ShowSelectionIn3D(); },
     {HOST("ACAPI_View_ShowSelectionIn3D", "ACAPI_Automate('SS3D')")}},
    {"Automate::ShowAllIn3D", [] { return Au::ShowAllIn3D(); }, {HOST("ACAPI_View_ShowAllIn3D", "ACAPI_Automate('SA3D')")}},
    {"Automate::Save", [] { return Au::Save(&A().save); }, {HOST("ACAPI_ProjectOperation_Save", "ACAPI_Automate('SAVE')")}},
    {"Automate::Save(archive)", [] { return Au::Save(&A().save, &A().archive); },
     {HOST("ACAPI_ProjectOperation_Save", "ACAPI_Automate('SAVE')")}},
    {"Automate::Save(plan dump)", [] { return Au::Save(&A().save, &A().planDump); },
     {HOST("ACAPI_ProjectOperation_Save", "ACAPI_Automate('SAVE')")}},
    {"Automate::Save(object)", [] { return Au::Save(&A().save, &A().object); },
     {HOST("ACAPI_ProjectOperation_Save", "ACAPI_Automate('SAVE')")}},
    {"Automate::Save(picture)", [] { return Au::Save(&A().save, &A().picture); },
     {HOST("ACAPI_ProjectOperation_Save", "ACAPI_Automate('SAVE')")}},
    {"Automate::Save(ifc)", [] { return Au::Save(&A().save, &A().ifc); },
     {HOST("ACAPI_ProjectOperation_Save", "ACAPI_Automate('SAVE')")}},
    {"Automate::Rebuild", [] { return Au::Rebuild(true); }, {HOST("ACAPI_View_Rebuild", "ACAPI_Automate('RBLD')")}},
    {"Automate::Redraw", [] { return Au::Redraw(); }, {HOST("ACAPI_View_Redraw", "ACAPI_Automate('RDRW')")}},
    {"Automate::PhotoRender", [] { return Au::PhotoRender(&A().photo, &A().print); },
     {HOST("ACAPI_Rendering_PhotoRender", "ACAPI_Automate('REND')")}},

    {"Attribute_Delete", [] { return zarvo::Attribute_Delete(A().attribute); }, {"ACAPI_Attribute_Delete"}},
    {"Attribute_DeleteMore", [] { return zarvo::Attribute_DeleteMore(A().attribute, nullptr); },
     {"ACAPI_Attribute_DeleteMore"}},
};

// A wall, selected, so that the selection reads find something.
void PrepareHost()
{
    sim::Reset();
    API_Element wall;
    std::memset(static_cast<void*>(&wall), 0, sizeof wall);
    sim::Elements::SetType(wall.header, API_WallID);
    A().guid = sim::Elements::Add(wall);
    sim::Selection::SelectElements({A().guid});
    sim::Grouping::SetSuspendedGroups(false);
}

}  // namespace

TEST(HostServicesDispatch, EachWrapperMakesThisHostVersionsCalls)
{
    for (const WrapperRow& row : kRows) {
        SCOPED_TRACE(row.wrapper);
        PrepareHost();
        row.call();
        EXPECT_EQ(sim::Journal::Names(), row.hosts);
    }
    sim::Reset();
}

// A failure of the first host call comes back unchanged through every wrapper.
TEST(HostServicesDispatch, HostErrorsComeBackUnchanged)
{
    constexpr GSErrCode kInjected = APIERR_NOTMINE;
    for (const WrapperRow& row : kRows) {
        SCOPED_TRACE(row.wrapper);
        PrepareHost();
        const std::string& host = row.hosts.front();
        const std::size_t quote = host.find("('");
        if (quote == std::string::npos) {
            sim::Faults::FailAlways(host, kInjected);
        } else {
            UInt32 code = 0;
            for (char c : host.substr(quote + 2, 4))
                code = (code << 8) | UInt8(c);
            sim::Faults::FailAlways(host.substr(0, quote), kInjected, code);
        }
        EXPECT_EQ(row.call(), kInjected);
    }
    sim::Reset();
}
