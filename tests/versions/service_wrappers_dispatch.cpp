// Which host function (or dispatcher and operation code) each notification,
// dialog, input, menu, library and project wrapper calls in this host version.
#include "generic/Interface.h"
#include "generic/LibraryManager.h"
#include "generic/LibraryPart.h"
#include "generic/Notification.h"
#include "generic/Project.h"

#include "sim/Journal.hpp"
#include "sim/Sim.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// One row per wrapper overload: a readable label, a lambda that invokes the wrapper once and
// returns its result, and the host entry that call must leave in the journal. Both tests iterate
// over the same rows, so a row added here is checked for dispatch and for error passing.
struct WrapperRow {
    // Shown only through SCOPED_TRACE, so a failing row can be told apart. Overloads of one
    // wrapper get a parameter sketch in parentheses, such as "ShowObjectSettings(record&, type)",
    // because they share a name but are separate rows.
    const char* wrapper;
    // Holds a captureless lambda; std::function lets lambdas with different bodies sit in one
    // vector. Every wrapper's GSErrCode comes back through it, which the error test compares.
    std::function<GSErrCode()> call;
    // The error test splits this string at "('" and reads exactly four characters after it as the
    // operation code. A dispatcher entry therefore needs exactly four characters between the
    // quotes; a plain name must not contain "('".
    std::string host;  // "ACAPI_Name" or "ACAPI_Dispatcher('CODE')"
};

// Arguments the calls point at; the host refuses most of them, which does not
// matter here: only the function that was called does.
struct Args {
    // Default-constructed records that the lambdas pass by pointer or reference. Rows share these
    // fields, so a value left by one call is what the next row sees.
    API_Element element{};
    API_ActTranPars transformation{};
    API_ToolBoxItem item{};
    // Output array for GetObservedElements; it starts empty.
    GS::Array<API_Elem_Head> heads;
    API_Guid guid{};
    API_ObjectSettingsPars settings{};
    // Empty highlight table passed to SetElementHighlight; no element is named.
    GS::HashTable<API_Guid, API_RGBAColor> colors;
    API_GetPointType point{};
    API_GetLineType line{};
    API_GetArcType arc{};
    API_GetPolyType poly{};
    API_RubberLineType rubberLine{};
    API_RubberArcType rubberArc{};
    API_MenuItemRef menuItem{};
    // One buffer of 256 chars that GetMenuItemText, SetMenuItemText and AddMenuItemText all
    // receive, together with uText.
    char text[256] = {};
    GS::UniString uText;
    unsigned int flags = 0;
    // Passed as &A().filter, a pointer to the whole 16-char array, to both InitNeigFilter and
    // SetNeigFilter.
    char filter[16] = {};
    API_UCCallbackType userControl{};
    API_LibPart part{};
    // Shared by GetLibrariesNumber, GetLibraries(int) and GetParameters, each receiving it by
    // reference.
    int count = 0;
    GS::Array<API_LibraryInfo> libraries;
    IO::Location folder;
    // Shared by GetParameters, which takes them by reference, and by GetSectionParamDef, which
    // takes their addresses.
    double a = 0, b = 0;
    // Starts null and is passed to GetParameters as the parameter handle slot.
    API_AddParType** params = nullptr;
    API_GetParamsType actParams{};
    API_LibPartSection section{};
    API_LibPartDetails details{};
    // Sized with API_LibPartUnIDLen, so GetBuiltInLibraryUnID gets a buffer of the length the
    // host's headers declare.
    char unId[API_LibPartUnIDLen] = {};
    GS::Array<GS::ArrayFB<GS::UniString, 3u>> autotexts;
    API_ProjectInfo projectInfo{};
    API_PlaceInfo place{};
    API_ViewOptions viewOptions{};
    // Passed to the Get and Set overloads of ViewOptions that take a set index, so those rows
    // differ from the ones without it.
    short viewSet = 0;
    API_WorkingUnitPrefs units{};
};

// Every lambda reaches the shared arguments through this accessor instead of a namespace-scope
// object. The object is therefore built at the first call a test makes, not while kRows is being
// initialised.
Args& A()
{
    // Allocated once on first use and reused by every row and both tests. No destructor runs for
    // it at exit, because only the pointer has static storage.
    static Args* args = new Args;
    return *args;
}

// Do-nothing callbacks whose signatures match what each Catch and Install wrapper expects. The
// tests look only at which registration function was reached. Any call the host makes to these
// callbacks returns NoError and changes nothing.
int ElementHandler(const API_NotifyElementType*) { return NoError; }
int ProjectHandler(API_NotifyEventID, int) { return NoError; }
int ViewHandler(const API_NotifyViewEventType*) { return NoError; }
int ToolHandler(const API_ToolBoxItem*) { return NoError; }
int SelectionHandler(const API_Neig*) { return NoError; }
int MenuHandler(const API_MenuParams*) { return NoError; }
// Merge callback with the five-parameter form that ModulData::InstallMergeHandler takes; like the
// others, it only returns NoError.
int MergeHandler(API_MDSetCmd, const GS::UniString&, const API_ModulData*, const API_ModulData*, API_ModulData*)
{
    return NoError;
}

namespace N = zarvo::Notification;
namespace I = zarvo::Interface;
namespace LM = zarvo::LibraryManager;
namespace LP = zarvo::LibraryPart;
namespace P = zarvo::Project;

#if PLIVET_HOST_VERSION >= 27
// Host 27 and later: each wrapper maps to one named ACAPI function. Several wrappers share a
// target. All ShowObjectSettings overloads reach ACAPI_Dialog_ObjectSettings, the four Search
// variants reach ACAPI_LibraryPart_Search, and both GetLibraries overloads reach the same
// function. RegisterEventHandler hands over a fresh handler in a GS::Owner; UnRegisterEventHandler
// then uses the same guid field.
const std::vector<WrapperRow> kRows = {
    {"GetParent", [] { return N::GetParent(&A().element, nullptr, 0, nullptr); }, "ACAPI_Notification_GetParentElement"},
    {"GetTransformationParams", [] { return N::GetTransformationParams(&A().transformation); }, "ACAPI_Notification_GetTranParams"},
    {"CatchNewElement", [] { return N::CatchNewElement(&A().item, ElementHandler); }, "ACAPI_Element_CatchNewElement"},
    {"CatchElementChange", [] { return N::CatchElementChange(ElementHandler); }, "ACAPI_Element_InstallElementObserver"},
    {"CatchProjectEvent", [] { return N::CatchProjectEvent(0xFFFFFFFFu, ProjectHandler); }, "ACAPI_ProjectOperation_CatchProjectEvent"},
    {"CatchViewEvent", [] { return N::CatchViewEvent(1, API_ProjectMap, ViewHandler); }, "ACAPI_Notification_CatchViewEvent"},
    {"CatchToolChange", [] { return N::CatchToolChange(ToolHandler); }, "ACAPI_Notification_CatchToolChange"},
    {"CatchSelectionChange", [] { return N::CatchSelectionChange(SelectionHandler); }, "ACAPI_Notification_CatchSelectionChange"},
    {"GetObservedElements", [] { return N::GetObservedElements(&A().heads); }, "ACAPI_Notification_GetObservedElements"},
    {"CatchDefaultChange", [] { return N::CatchDefaultChange(&A().item, ToolHandler); }, "ACAPI_Element_CatchChangeDefaults"},
    {"RegisterEventHandler", [] { return N::RegisterEventHandler(GS::Owner<API_IEventHandler>(new API_IEventHandler), A().guid); },
     "ACAPI_Notification_RegisterEventHandler"},
    {"UnRegisterEventHandler", [] { return N::UnRegisterEventHandler(A().guid); }, "ACAPI_Notification_UnregisterEventHandler"},

    {"ShowObjectSettings(record*)", [] { return I::ShowObjectSettings(&A().settings); }, "ACAPI_Dialog_ObjectSettings"},
    {"ShowObjectSettings(type, text)", [] { return I::ShowObjectSettings(API_ObjectID, "x"); }, "ACAPI_Dialog_ObjectSettings"},
    {"ShowObjectSettings(record&, type)", [] { return I::ShowObjectSettings(A().settings, API_ObjectID); }, "ACAPI_Dialog_ObjectSettings"},
    {"ShowObjectSettings(record&, type, text)", [] { return I::ShowObjectSettings(A().settings, API_ObjectID, "x"); },
     "ACAPI_Dialog_ObjectSettings"},
    {"SettingsDialog", [] { return I::SettingsDialog(&A().item, nullptr); }, "ACAPI_Dialog_SettingsDialog"},
    {"ClearElementHighlight", [] { return I::ClearElementHighlight(); }, "ACAPI_UserInput_ClearElementHighlight"},
    {"SetElementHighlight", [] { return I::SetElementHighlight(A().colors, true, GS::Optional<API_RGBAColor>()); },
     "ACAPI_UserInput_SetElementHighlight"},
    {"GetPoint", [] { return I::GetPoint(A().point, nullptr, nullptr); }, "ACAPI_UserInput_GetPoint"},
    {"GetLine", [] { return I::GetLine(A().line, nullptr); }, "ACAPI_UserInput_GetLine"},
    {"GetArc", [] { return I::GetArc(A().arc, nullptr); }, "ACAPI_UserInput_GetArc"},
    {"GetPoly", [] { return I::GetPoly(A().poly, nullptr); }, "ACAPI_UserInput_GetPoly"},
    {"CancelUserInput", [] { return I::CancelUserInput(); }, "ACAPI_UserInput_CancelUserInput"},
    {"CompleteUserInput", [] { return I::CompleteUserInput(); }, "ACAPI_UserInput_CompleteUserInput"},
    {"DrawRubberLine", [] { return I::DrawRubberLine(&A().rubberLine); }, "ACAPI_UserInput_DrawRubberLine"},
    {"DrawRubberArc", [] { return I::DrawRubberArc(&A().rubberArc); }, "ACAPI_UserInput_DrawRubberArc"},
    {"RegisterMenu", [] { return I::RegisterMenu(32700, 0, MenuCode_UserDef, 0); }, "ACAPI_MenuItem_RegisterMenu"},
    {"InstallMenuHandler", [] { return I::InstallMenuHandler(32700, MenuHandler); }, "ACAPI_MenuItem_InstallMenuHandler"},
    {"GetMenuItemText", [] { return I::GetMenuItemText(&A().menuItem, A().text, &A().uText); }, "ACAPI_MenuItem_GetMenuItemText"},
    {"SetMenuItemText", [] { return I::SetMenuItemText(&A().menuItem, A().text, &A().uText); }, "ACAPI_MenuItem_SetMenuItemText"},
    {"AddMenuItemText", [] { return I::AddMenuItemText(&A().menuItem, A().text, &A().uText); }, "ACAPI_MenuItem_AddMenuItemText"},
    {"GetMenuItemFlags", [] { return I::GetMenuItemFlags(&A().menuItem, &A().flags, &A().uText); }, "ACAPI_MenuItem_GetMenuItemFlags"},
    {"SetMenuItemFlags", [] { return I::SetMenuItemFlags(&A().menuItem, &A().flags, &A().uText); }, "ACAPI_MenuItem_SetMenuItemFlags"},
    {"InitNeigFilter", [] { return I::InitNeigFilter(&A().filter, APIInitNeigFilter_Full); }, "ACAPI_UserInput_InitNeigFilter"},
    {"SetNeigFilter", [] { return I::SetNeigFilter(&A().filter, APINeig_Wall); }, "ACAPI_UserInput_SetNeigFilter"},
    {"SetUserControlCallback", [] { return I::SetUserControlCallback(&A().userControl); }, "ACAPI_Dialog_SetUserControlCallback"},
    {"CreateAttributePicker", [] { GS::Owner<API_AttributePicker> picker; return I::CreateAttributePicker({}, picker); },
     "ACAPI_Dialog_CreateAttributePicker"},

    {"Search", [] { return LM::Search(A().part, false, false, false); }, "ACAPI_LibraryPart_Search"},
    {"SearchByGuid", [] { return LM::SearchByGuid(A().part, "x", false, false, false); }, "ACAPI_LibraryPart_Search"},
    {"SearchByLibraryPartName", [] { return LM::SearchByLibraryPartName(A().part, "x", false, false, false); }, "ACAPI_LibraryPart_Search"},
    {"SearchByFileName", [] { return LM::SearchByFileName(A().part, "x", false, false, false); }, "ACAPI_LibraryPart_Search"},
    {"GetLibraryPart", [] { return LM::GetLibraryPart(A().part, false); }, "ACAPI_LibraryPart_Get"},
    {"GetLibrariesNumber", [] { return LM::GetLibrariesNumber(A().count); }, "ACAPI_LibraryPart_GetNum"},
    {"GetLibraries", [] { return LM::GetLibraries(A().libraries); }, "ACAPI_LibraryManagement_GetLibraries"},
    {"GetLibraries(int)", [] { return LM::GetLibraries(A().libraries, A().count); }, "ACAPI_LibraryManagement_GetLibraries"},
    {"SetLibraries", [] { return LM::SetLibraries(A().libraries); }, "ACAPI_LibraryManagement_SetLibraries"},
    {"AddLibrary", [] { return LM::AddLibrary(A().folder); }, "ACAPI_LibraryManagement_AddLibraries"},

    {"GetParameters", [] { return LP::GetParameters(0, A().a, A().b, A().count, A().params); }, "ACAPI_LibraryPart_GetParams"},
    {"OpenParameters", [] { return LP::OpenParameters(nullptr); }, "ACAPI_LibraryPart_OpenParameters"},
    {"CloseParameters", [] { return LP::CloseParameters(); }, "ACAPI_LibraryPart_CloseParameters"},
    {"GetActParameters", [] { return LP::GetActParameters(&A().actParams); }, "ACAPI_LibraryPart_GetActParameters"},
    {"GetParameterValues", [] { return LP::GetParameterValues(nullptr); }, "ACAPI_LibraryPart_GetParamValues"},
    {"ChangeAParameter", [] { return LP::ChangeAParameter(nullptr); }, "ACAPI_LibraryPart_ChangeAParameter"},
    {"GetSectionList", [] { return LP::GetSectionList(1, nullptr, nullptr); }, "ACAPI_LibraryPart_GetSectionList"},
    {"GetSection", [] { return LP::GetSection(1, &A().section, nullptr, nullptr, nullptr); }, "ACAPI_LibraryPart_GetSection"},
    {"NewSection", [] { return LP::NewSection(&A().section); }, "ACAPI_LibraryPart_NewSection"},
    {"EndSection", [] { return LP::EndSection(); }, "ACAPI_LibraryPart_EndSection"},
    {"AddSection", [] { return LP::AddSection(&A().section, nullptr, nullptr); }, "ACAPI_LibraryPart_AddSection"},
    {"WriteSection", [] { return LP::WriteSection(0, ""); }, "ACAPI_LibraryPart_WriteSection"},
    {"UpdateSection", [] { return LP::UpdateSection(1, &A().section, nullptr, nullptr, nullptr); }, "ACAPI_LibraryPart_UpdateSection"},
    {"GetSectionParamDef", [] { return LP::GetSectionParamDef(&A().part, nullptr, &A().a, &A().b, nullptr, nullptr, nullptr); },
     "ACAPI_LibraryPart_GetSect_ParamDef"},
    {"SetDetailsParamDef", [] { return LP::SetDetailsParamDef(&A().part, nullptr, &A().details); },
     "ACAPI_LibraryPart_SetDetails_ParamDef"},
    {"CompareLibPartUnIds", [] { return LP::CompareLibPartUnIds("a", "a"); }, "ACAPI_LibraryPart_CompareLibPartUnIds"},
    {"OverwriteLibPart", [] { return LP::OverwriteLibPart(true); }, "ACAPI_LibraryManagement_OverwriteLibPart"},
    {"Create", [] { return LP::Create(&A().part); }, "ACAPI_LibraryPart_Create"},
    {"Save", [] { return LP::Save(&A().part); }, "ACAPI_LibraryPart_Save"},
    {"Register", [] { return LP::Register(&A().part); }, "ACAPI_LibraryPart_Register"},
    {"RegisterBuiltInLibrary", [] { return LP::RegisterBuiltInLibrary(); }, "ACAPI_AddOnIntegration_RegisterBuiltInLibrary"},
    {"GetBuiltInLibraryUnID", [] { return LP::GetBuiltInLibraryUnID(1, A().unId); }, "ACAPI_LibraryPart_GetBuiltInLibpartUnId"},
    {"GetDetails", [] { return LP::GetDetails(1, &A().details); }, "ACAPI_LibraryPart_GetDetails"},

    {"GetAutoText", [] { return P::GetAutoText(A().autotexts, APIAutoText_All); }, "ACAPI_AutoText_GetAutoTexts"},
    {"ProjectInfo::Get", [] { return P::ProjectInfo::Get(A().projectInfo); }, "ACAPI_ProjectOperation_Project"},
    {"ProjectInfo::GetPlaceSet", [] { return P::ProjectInfo::GetPlaceSet(&A().place); }, "ACAPI_GeoLocation_GetPlaceSets"},
    {"ViewOptions::Get", [] { return P::ViewOptions::Get(A().viewOptions); }, "ACAPI_Navigator_GetViewOptions"},
    {"ViewOptions::Get(set)", [] { return P::ViewOptions::Get(A().viewOptions, A().viewSet); }, "ACAPI_Navigator_GetViewOptions"},
    {"ViewOptions::Set", [] { return P::ViewOptions::Set(A().viewOptions); }, "ACAPI_Navigator_ChangeViewOptions"},
    {"ViewOptions::Set(set)", [] { return P::ViewOptions::Set(A().viewOptions, A().viewSet); }, "ACAPI_Navigator_ChangeViewOptions"},
    {"Preferences::Get", [] { return P::Preferences::Get(&A().units, APIPrefs_WorkingUnitsID); }, "ACAPI_ProjectSetting_GetPreferences"},
    {"Preferences::GetWorkingUnitPreferences", [] { return P::Preferences::GetWorkingUnitPreferences(A().units); },
     "ACAPI_ProjectSetting_GetPreferences"},
    {"ModulData::Register", [] { return P::ModulData::Register(); }, "ACAPI_AddOnIntegration_RegisterModulDataHandler"},
    {"ModulData::InstallMergeHandler", [] { return P::ModulData::InstallMergeHandler(MergeHandler); },
     "ACAPI_AddOnIntegration_InstallModulDataMergeHandler"},
};
#else
// Hosts 23 to 26: older functions and the general dispatchers.
const std::vector<WrapperRow> kRows = {
    {"GetParent", [] { return N::GetParent(&A().element, nullptr, 0, nullptr); }, "ACAPI_Notify_GetParentElement"},
    {"GetTransformationParams", [] { return N::GetTransformationParams(&A().transformation); }, "ACAPI_Notify_GetTranParams"},
    {"CatchNewElement", [] { return N::CatchNewElement(&A().item, ElementHandler); }, "ACAPI_Notify_CatchNewElement"},
    {"CatchElementChange", [] { return N::CatchElementChange(ElementHandler); }, "ACAPI_Notify_InstallElementObserver"},
    {"CatchProjectEvent", [] { return N::CatchProjectEvent(0xFFFFFFFFu, ProjectHandler); }, "ACAPI_Notify_CatchProjectEvent"},
    {"CatchViewEvent", [] { return N::CatchViewEvent(1, API_ProjectMap, ViewHandler); }, "ACAPI_Notify_CatchViewEvent"},
    {"CatchToolChange", [] { return N::CatchToolChange(ToolHandler); }, "ACAPI_Notify_CatchToolChange"},
    {"CatchSelectionChange", [] { return N::CatchSelectionChange(SelectionHandler); }, "ACAPI_Notify_CatchSelectionChange"},
    {"GetObservedElements", [] { return N::GetObservedElements(&A().heads); }, "ACAPI_Element_GetObservedElements"},
    {"CatchDefaultChange", [] { return N::CatchDefaultChange(&A().item, ToolHandler); }, "ACAPI_Notify_CatchChangeDefaults"},
#if PLIVET_HOST_VERSION == 26
    {"RegisterEventHandler", [] { return N::RegisterEventHandler(GS::Owner<API_IEventHandler>(new API_IEventHandler), A().guid); },
     "ACAPI_Notify_RegisterEventHandler"},
    {"UnRegisterEventHandler", [] { return N::UnRegisterEventHandler(A().guid); }, "ACAPI_Notify_UnregisterEventHandler"},
#endif

    {"ShowObjectSettings(record*)", [] { return I::ShowObjectSettings(&A().settings); }, "ACAPI_Interface('OBJS')"},
    {"ShowObjectSettings(type, text)", [] { return I::ShowObjectSettings(API_ObjectID, "x"); }, "ACAPI_Interface('OBJS')"},
    {"ShowObjectSettings(record&, type)", [] { return I::ShowObjectSettings(A().settings, API_ObjectID); }, "ACAPI_Interface('OBJS')"},
    {"ShowObjectSettings(record&, type, text)", [] { return I::ShowObjectSettings(A().settings, API_ObjectID, "x"); },
     "ACAPI_Interface('OBJS')"},
    {"SettingsDialog", [] { return I::SettingsDialog(&A().item, nullptr); }, "ACAPI_Interface('SETD')"},
#if PLIVET_HOST_VERSION == 26
    {"ClearElementHighlight", [] { return I::ClearElementHighlight(); }, "ACAPI_Interface_ClearElementHighlight"},
    {"SetElementHighlight", [] { return I::SetElementHighlight(A().colors, true, GS::Optional<API_RGBAColor>()); },
     "ACAPI_Interface_SetElementHighlight"},
    {"CreateAttributePicker", [] { GS::Owner<API_AttributePicker> picker; return I::CreateAttributePicker({}, picker); },
     "ACAPI_Interface_CreateAttributePicker"},
#else
    {"ClearElementHighlight", [] { return I::ClearElementHighlight(); }, "ACAPI_Interface('HGEL')"},
    {"SetElementHighlight", [] { return I::SetElementHighlight(A().colors, true, GS::Optional<API_RGBAColor>()); },
     "ACAPI_Interface('HGEL')"},
#endif
    {"GetPoint", [] { return I::GetPoint(A().point, nullptr, nullptr); }, "ACAPI_Interface('IPOI')"},
    {"GetLine", [] { return I::GetLine(A().line, nullptr); }, "ACAPI_Interface('ILIN')"},
    {"GetArc", [] { return I::GetArc(A().arc, nullptr); }, "ACAPI_Interface('IARC')"},
    {"GetPoly", [] { return I::GetPoly(A().poly, nullptr); }, "ACAPI_Interface('IPOL')"},
    {"CancelUserInput", [] { return I::CancelUserInput(); }, "ACAPI_Interface('INCA')"},
    {"CompleteUserInput", [] { return I::CompleteUserInput(); }, "ACAPI_Interface('INOK')"},
    {"DrawRubberLine", [] { return I::DrawRubberLine(&A().rubberLine); }, "ACAPI_Interface('DRLI')"},
    {"DrawRubberArc", [] { return I::DrawRubberArc(&A().rubberArc); }, "ACAPI_Interface('DRAR')"},
    {"RegisterMenu", [] { return I::RegisterMenu(32700, 0, MenuCode_UserDef, 0); }, "ACAPI_Register_Menu"},
    {"InstallMenuHandler", [] { return I::InstallMenuHandler(32700, MenuHandler); }, "ACAPI_Install_MenuHandler"},
    {"GetMenuItemText", [] { return I::GetMenuItemText(&A().menuItem, A().text, &A().uText); }, "ACAPI_Interface('GMIT')"},
    {"SetMenuItemText", [] { return I::SetMenuItemText(&A().menuItem, A().text, &A().uText); }, "ACAPI_Interface('SMIT')"},
    {"AddMenuItemText", [] { return I::AddMenuItemText(&A().menuItem, A().text, &A().uText); }, "ACAPI_Interface('AMIT')"},
    {"GetMenuItemFlags", [] { return I::GetMenuItemFlags(&A().menuItem, &A().flags, &A().uText); }, "ACAPI_Interface('GMIF')"},
    {"SetMenuItemFlags", [] { return I::SetMenuItemFlags(&A().menuItem, &A().flags, &A().uText); }, "ACAPI_Interface('SMIF')"},
    {"InitNeigFilter", [] { return I::InitNeigFilter(&A().filter, APIInitNeigFilter_Full); }, "ACAPI_Interface('INFI')"},
    {"SetNeigFilter", [] { return I::SetNeigFilter(&A().filter, APINeig_Wall); }, "ACAPI_Interface('SNFI')"},
    {"SetUserControlCallback", [] { return I::SetUserControlCallback(&A().userControl); }, "ACAPI_Interface('SUCC')"},

    {"Search", [] { return LM::Search(A().part, false, false, false); }, "ACAPI_LibPart_Search"},
    {"SearchByGuid", [] { return LM::SearchByGuid(A().part, "x", false, false, false); }, "ACAPI_LibPart_Search"},
    {"SearchByLibraryPartName", [] { return LM::SearchByLibraryPartName(A().part, "x", false, false, false); }, "ACAPI_LibPart_Search"},
    {"SearchByFileName", [] { return LM::SearchByFileName(A().part, "x", false, false, false); }, "ACAPI_LibPart_Search"},
    {"GetLibraryPart", [] { return LM::GetLibraryPart(A().part, false); }, "ACAPI_LibPart_Get"},
    {"GetLibrariesNumber", [] { return LM::GetLibrariesNumber(A().count); }, "ACAPI_LibPart_GetNum"},
    {"GetLibraries", [] { return LM::GetLibraries(A().libraries); }, "ACAPI_Environment('GLIB')"},
    {"GetLibraries(int)", [] { return LM::GetLibraries(A().libraries, A().count); }, "ACAPI_Environment('GLIB')"},
    {"SetLibraries", [] { return LM::SetLibraries(A().libraries); }, "ACAPI_Environment('SLIB')"},
    {"AddLibrary", [] { return LM::AddLibrary(A().folder); }, "ACAPI_Environment('ALIB')"},

    {"GetParameters", [] { return LP::GetParameters(0, A().a, A().b, A().count, A().params); }, "ACAPI_LibPart_GetParams"},
    {"OpenParameters", [] { return LP::OpenParameters(nullptr); }, "ACAPI_Goodies('OPAR')"},
    {"CloseParameters", [] { return LP::CloseParameters(); }, "ACAPI_Goodies('CPAR')"},
    {"GetActParameters", [] { return LP::GetActParameters(&A().actParams); }, "ACAPI_Goodies('GPAR')"},
    {"GetParameterValues", [] { return LP::GetParameterValues(nullptr); }, "ACAPI_Goodies('GPVL')"},
    {"ChangeAParameter", [] { return LP::ChangeAParameter(nullptr); }, "ACAPI_Goodies('CHGP')"},
    {"GetSectionList", [] { return LP::GetSectionList(1, nullptr, nullptr); }, "ACAPI_LibPart_GetSectionList"},
    {"GetSection", [] { return LP::GetSection(1, &A().section, nullptr, nullptr, nullptr); }, "ACAPI_LibPart_GetSection"},
    {"NewSection", [] { return LP::NewSection(&A().section); }, "ACAPI_LibPart_NewSection"},
    {"EndSection", [] { return LP::EndSection(); }, "ACAPI_LibPart_EndSection"},
    {"AddSection", [] { return LP::AddSection(&A().section, nullptr, nullptr); }, "ACAPI_LibPart_AddSection"},
    {"WriteSection", [] { return LP::WriteSection(0, ""); }, "ACAPI_LibPart_WriteSection"},
    {"UpdateSection", [] { return LP::UpdateSection(1, &A().section, nullptr, nullptr, nullptr); }, "ACAPI_LibPart_UpdateSection"},
    {"GetSectionParamDef", [] { return LP::GetSectionParamDef(&A().part, nullptr, &A().a, &A().b, nullptr, nullptr, nullptr); },
     "ACAPI_LibPart_GetSect_ParamDef"},
    {"SetDetailsParamDef", [] { return LP::SetDetailsParamDef(&A().part, nullptr, &A().details); },
     "ACAPI_LibPart_SetDetails_ParamDef"},
    {"CompareLibPartUnIds", [] { return LP::CompareLibPartUnIds("a", "a"); }, "ACAPI_Goodies('COMP')"},
    {"OverwriteLibPart", [] { return LP::OverwriteLibPart(true); }, "ACAPI_Environment('OWLP')"},
    {"Create", [] { return LP::Create(&A().part); }, "ACAPI_LibPart_Create"},
    {"Save", [] { return LP::Save(&A().part); }, "ACAPI_LibPart_Save"},
    {"Register", [] { return LP::Register(&A().part); }, "ACAPI_LibPart_Register"},
    {"RegisterBuiltInLibrary", [] { return LP::RegisterBuiltInLibrary(); }, "ACAPI_Register_BuiltInLibrary"},
    {"GetBuiltInLibraryUnID", [] { return LP::GetBuiltInLibraryUnID(1, A().unId); }, "ACAPI_Goodies('GLUI')"},
    {"GetDetails", [] { return LP::GetDetails(1, &A().details); }, "ACAPI_LibPart_GetDetails"},

    {"GetAutoText", [] { return P::GetAutoText(A().autotexts, APIAutoText_All); }, "ACAPI_Goodies('GATS')"},
    {"ProjectInfo::Get", [] { return P::ProjectInfo::Get(A().projectInfo); }, "ACAPI_Environment('PROJ')"},
    {"ProjectInfo::GetPlaceSet", [] { return P::ProjectInfo::GetPlaceSet(&A().place); }, "ACAPI_Environment('GPLA')"},
    {"ViewOptions::Get", [] { return P::ViewOptions::Get(A().viewOptions); }, "ACAPI_Environment('GDOP')"},
    {"ViewOptions::Get(set)", [] { return P::ViewOptions::Get(A().viewOptions, A().viewSet); }, "ACAPI_Environment('GDOP')"},
    {"ViewOptions::Set", [] { return P::ViewOptions::Set(A().viewOptions); }, "ACAPI_Environment('CDOP')"},
    {"ViewOptions::Set(set)", [] { return P::ViewOptions::Set(A().viewOptions, A().viewSet); }, "ACAPI_Environment('CDOP')"},
    {"Preferences::Get", [] { return P::Preferences::Get(&A().units, APIPrefs_WorkingUnitsID); }, "ACAPI_Environment('GPRF')"},
    {"Preferences::GetWorkingUnitPreferences", [] { return P::Preferences::GetWorkingUnitPreferences(A().units); },
     "ACAPI_Environment('GPRF')"},
    {"ModulData::Register", [] { return P::ModulData::Register(); }, "ACAPI_Register_ModulDataHandler"},
    {"ModulData::InstallMergeHandler", [] { return P::ModulData::InstallMergeHandler(MergeHandler); },
     "ACAPI_Install_ModulDataMergeHandler"},
};
#endif

}  // namespace

#if PLIVET_HOST_VERSION <= 25
// Hosts 23 to 25 have no event handler registration and no attribute picker: the
// wrappers must not exist there. A qualified name follows the using-directive only
// when the namespace itself declares no such function, so these calls resolve to
// the stand-ins below exactly when the wrapper is absent (and fail to compile otherwise).
namespace absent_wrapper {
struct Absent {};
// Variadic, so the argument-free call in the static_asserts matches it; declared only, because
// decltype never evaluates the call and no definition is needed.
template <typename... Args>
Absent RegisterEventHandler(Args&&...);
template <typename... Args>
Absent UnRegisterEventHandler(Args&&...);
template <typename... Args>
Absent CreateAttributePicker(Args&&...);
}  // namespace absent_wrapper
namespace zarvo::Notification {
using namespace absent_wrapper;
}
namespace zarvo::Interface {
using namespace absent_wrapper;
}
// The call has no arguments, so a real wrapper, once declared, would be found first by qualified
// lookup. It would then either fail to match or return something other than Absent, and the build
// stops on these lines.
static_assert(std::is_same_v<decltype(zarvo::Notification::RegisterEventHandler()), absent_wrapper::Absent>);
static_assert(std::is_same_v<decltype(zarvo::Notification::UnRegisterEventHandler()), absent_wrapper::Absent>);
// The picker check goes through zarvo::Interface, because that is where the wrapper lives in hosts
// that have it.
static_assert(std::is_same_v<decltype(zarvo::Interface::CreateAttributePicker()), absent_wrapper::Absent>);
#endif

// Each wrapper makes exactly the one host call its host version names: a second
// call (an older function called as well, or a fallback) is as wrong as a missing one.
TEST(ServiceWrapperDispatch, EachWrapperCallsThisHostVersionsFunction)
{
    // Rows run one at a time. Each starts from a reset simulation, so the journal holds only the
    // calls made by that row's wrapper.
    for (const WrapperRow& row : kRows) {
        // Tags every failure in this iteration with the row's label, since one test covers all
        // wrappers.
        SCOPED_TRACE(row.wrapper);
        sim::Reset();
        // The return value is ignored here: most calls are refused because of the placeholder
        // arguments, and only the journal matters.
        row.call();
        // Compares with a vector of exactly one element. An empty journal (no host call) and a
        // journal of two entries (an extra or fallback call) both fail. For a dispatcher the
        // journal entry must carry the operation code in the same "Name('CODE')" form the row
        // uses.
        EXPECT_EQ(sim::Journal::Names(), std::vector<std::string>{row.host});
    }
    // Reset once more after the loop, so the last row's journal and state do not carry into later
    // tests.
    sim::Reset();
}

// A host error comes back unchanged through every wrapper.
TEST(ServiceWrapperDispatch, HostErrorsComeBackUnchanged)
{
    // A particular error code rather than a generic failure. If a wrapper replaces the host's code
    // with another one or with NoError, the comparison below fails.
    constexpr GSErrCode kInjected = APIERR_NOTMINE;
    // Same rows as the dispatch test. The fault is injected on the exact entry that test proved to
    // be the only one called.
    for (const WrapperRow& row : kRows) {
        SCOPED_TRACE(row.wrapper);
        // Clears the previous row's fault, so only the current row's host entry is set to fail.
        sim::Reset();
        // Tells the two host forms apart. For "ACAPI_Environment('GDOP')" the "('" starts at index
        // 17, so the name is the first 17 characters and the code starts at index 19. A plain name
        // such as "ACAPI_LibraryPart_Get" has no "('" and yields npos.
        const std::size_t quote = row.host.find("('");
        if (quote == std::string::npos) {
            // Plain host functions fail by name alone; no operation code is involved.
            sim::Faults::FailAlways(row.host, kInjected);
        } else {
            // Packs the four code characters into one 32-bit value, first character in the highest
            // byte.
            UInt32 code = 0;
            // Takes exactly four characters after "('". The UInt8 cast stops a char above 0x7F
            // from sign-extending into the upper bits. For four characters "ABCD" the loop gives
            // 0x41, 0x4142, 0x414243 and then 0x41424344.
            for (char c : row.host.substr(quote + 2, 4))
                code = (code << 8) | UInt8(c);
            // Dispatcher entries fail under the dispatcher's name without the quoted part,
            // together with the packed operation code.
            sim::Faults::FailAlways(row.host.substr(0, quote), kInjected, code);
        }
        // The wrapper must hand back the injected code itself. Returning NoError, a different
        // code, or the result of a second call all make this comparison fail.
        EXPECT_EQ(row.call(), kInjected);
    }
    // Final reset, so the fault set for the last row does not stay active for other tests.
    sim::Reset();
}
