// Which host function (or dispatcher and operation code) each element helper
// calls in this host version.
#include "ACUtils.h"
#include "generic/GenericHelpers.h"
#include "geometry/element/Element.h"

#include "sim/Journal.hpp"
#include "sim/Sim.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// One table row: the helper's name for the trace message, a call to it with fixed arguments, and
// the host call it is expected to make first.
struct ElementHelperRow {
    const char* helper;
    std::function<GSErrCode()> call;
    // Dispatcher rows carry a four-character operation code after "('"; the error test splits the
    // string at that point to inject a fault.
    std::string host;  // "ACAPI_Name" or "ACAPI_Dispatcher('CODE')"
};

// What the calls point at; only the function that was called matters here.
struct ElementArgs {
    API_Element element{};
    API_Elem_Head head{};
    API_ElemInfo3D info3D{};
    API_Component3D component{};
    int count = 0;
    API_Coord offset{};
    void* sight = nullptr;
    API_RGBColor rgb{};
    API_UserData userData{};
    API_ElementMemo memo{};
    API_Coord** triangles = nullptr;
    API_NeigID neig = APINeig_Wall;
    API_ElemTypeID type = API_ZombieElemID;
    GS::Array<API_Guid> guids;
    API_ElemSearchPars search{};
    API_Guid guid{};
};

// Returns the argument block shared by every row's lambda.
ElementArgs& A()
{
    // Allocated once and never deleted, so the same objects are never destroyed at exit and stay
    // alive across all rows and tests; values written by one call remain for the next.
    static ElementArgs* args = new ElementArgs;
    return *args;
}

// Primitive callback for DrawingPrimitive_ShapePrims that does nothing and returns NoError, so the
// row checks only which host function is reached.
int NoPrims(const API_PrimElement*, const void*, const void*, const void*) { return NoError; }

#if PLIVET_HOST_VERSION >= 27
// Picks the expected host name by PLIVET_HOST_VERSION: 27 or above takes the first argument,
// exactly 26 the second, and anything lower the third. For example, under 26 Get3DOffset expects
// "ACAPI_Database('GOFS')".
#define BY_VERSION(h27, h26, h25) h27
#elif PLIVET_HOST_VERSION == 26
#define BY_VERSION(h27, h26, h25) h26
#else
#define BY_VERSION(h27, h26, h25) h25
#endif

// The last two rows give a plain string instead of BY_VERSION, so they expect the same host
// function in every version.
const std::vector<ElementHelperRow> kRows = {
    {"Get3DInfo", [] { return zarvo::Get3DInfo(A().head, A().info3D); },
     BY_VERSION("ACAPI_ModelAccess_Get3DInfo", "ACAPI_Element_Get3DInfo", "ACAPI_Element_Get3DInfo")},
    {"Get3DNum", [] { return zarvo::Get3DNum(API_BodyID, &A().count); },
     BY_VERSION("ACAPI_ModelAccess_GetNum", "ACAPI_3D_GetNum", "ACAPI_3D_GetNum")},
    {"Get3DComponent", [] { return zarvo::Get3DComponent(A().component); },
     BY_VERSION("ACAPI_ModelAccess_GetComponent", "ACAPI_3D_GetComponent", "ACAPI_3D_GetComponent")},
    {"Get3DOffset", [] { return zarvo::Get3DOffset(A().offset); },
     BY_VERSION("ACAPI_ProjectSetting_GetOffset", "ACAPI_Database('GOFS')", "ACAPI_Database('GOFS')")},
    {"CreateSight", [] { return zarvo::CreateSight(&A().sight); },
     BY_VERSION("ACAPI_Sight_CreateSight", "ACAPI_3D_CreateSight", "ACAPI_3D_CreateSight")},
    {"DeleteSight", [] { return zarvo::DeleteSight(A().sight); },
     BY_VERSION("ACAPI_Sight_DeleteSight", "ACAPI_3D_DeleteSight", "ACAPI_3D_DeleteSight")},
    {"SelectSight", [] { return zarvo::SelectSight(nullptr, &A().sight); },
     BY_VERSION("ACAPI_Sight_SelectSight", "ACAPI_3D_SelectSight", "ACAPI_3D_SelectSight")},
    {"GetCurrentWindowSight", [] { return zarvo::GetCurrentWindowSight(&A().sight); },
     BY_VERSION("ACAPI_Sight_GetCurrentWindowSight", "ACAPI_3D_GetCurrentWindowSight",
                "ACAPI_3D_GetCurrentWindowSight")},
    {"Switch3DSight", [] { return zarvo::Switch3DSight(APISight_3DModelID); },
     BY_VERSION("ACAPI_Sight_Switch3DSight", "ACAPI_Database('S3DS')", "ACAPI_Database('S3DS')")},
    {"GetPenRGB", [] { return zarvo::GetPenRGB(1, &A().rgb); },
     BY_VERSION("ACAPI_Attribute_GetPen", "ACAPI_Attribute_Get", "ACAPI_Attribute_Get")},
    {"GetUserData", [] { return zarvo::GetUserData(A().head, A().userData, 0); },
     BY_VERSION("ACAPI_Element_GetUserData", "ACAPI_Element_GetUserData", "ACAPI_Element_GetUserData")},
    {"SetUserData", [] { return zarvo::SetUserData(A().head, A().userData); },
     BY_VERSION("ACAPI_Element_SetUserData", "ACAPI_Element_SetUserData", "ACAPI_Element_SetUserData")},
    {"DeleteUserData", [] { return zarvo::DeleteUserData(A().head); },
     BY_VERSION("ACAPI_UserData_DeleteUserData", "ACAPI_Element_DeleteUserData", "ACAPI_Element_DeleteUserData")},
    {"TriangulatePoly", [] { return zarvo::TriangulatePoly(&A().memo, &A().triangles); },
     BY_VERSION("ACAPI_Polygon_TriangulatePoly", "ACAPI_Goodies('TRIP')", "ACAPI_Goodies('TRIP')")},
    {"DrawingPrimitive_ShapePrims", [] { return zarvo::DrawingPrimitive_ShapePrims(A().head, NoPrims); },
     BY_VERSION("ACAPI_DrawingPrimitive_ShapePrims", "ACAPI_Element_ShapePrims", "ACAPI_Element_ShapePrims")},
    {"NeigToElemID", [] { return zarvo::NeigToElemID(A().neig, A().type); },
     BY_VERSION("ACAPI_Element_NeigIDToElemType", "ACAPI_Goodies_NeigIDToElemType", "ACAPI_Goodies('NTOE')")},
    {"BringToFront", [] { return zarvo::BringToFront(A().guids); },
     BY_VERSION("ACAPI_Grouping_Tool('OFR0')", "ACAPI_Element_Tool('OFR0')", "ACAPI_Element_Tool('OFR0')")},
    {"BringForward", [] { return zarvo::BringForward(A().guids); },
     BY_VERSION("ACAPI_Grouping_Tool('OFR1')", "ACAPI_Element_Tool('OFR1')", "ACAPI_Element_Tool('OFR1')")},
    {"SendToBack", [] { return zarvo::SendToBack(A().guids); },
     BY_VERSION("ACAPI_Grouping_Tool('OBA0')", "ACAPI_Element_Tool('OBA0')", "ACAPI_Element_Tool('OBA0')")},
    {"SendBackward", [] { return zarvo::SendBackward(A().guids); },
     BY_VERSION("ACAPI_Grouping_Tool('OBA1')", "ACAPI_Element_Tool('OBA1')", "ACAPI_Element_Tool('OBA1')")},
    {"Lock", [] { return zarvo::Lock(A().guids); },
     BY_VERSION("ACAPI_Grouping_Tool('LOCK')", "ACAPI_Element_Tool('LOCK')", "ACAPI_Element_Tool('LOCK')")},
    {"Unlock", [] { return zarvo::Unlock(A().guids); },
     BY_VERSION("ACAPI_Grouping_Tool('ULCK')", "ACAPI_Element_Tool('ULCK')", "ACAPI_Element_Tool('ULCK')")},
    {"RunParameterScript", [] { return zarvo::RunParameterScript(A().head, 0x10000000); },
     BY_VERSION("ACAPI_LibraryManagement_RunGDLParScript", "ACAPI_Goodies('RPAS')", "ACAPI_Goodies('RPAS')")},
    {"SearchElementByCoord", [] { return zarvo::SearchElementByCoord(A().search, A().guid); },
     BY_VERSION("ACAPI_Element_SearchElementByCoord", "ACAPI_Goodies('SELM')", "ACAPI_Goodies('SELM')")},
    {"UniAC_Element_Get", [] { return UniAC_Element_Get(&A().element, 0); }, "ACAPI_Element_Get"},
    {"UniAC_Element_Delete", [] { return UniAC_Element_Delete(A().guids); }, "ACAPI_Element_Delete"},
};

// Packs the characters of a dispatcher code into an integer, the first character ending up in the
// highest byte. For example, "AB" gives (0x41 << 8) | 0x42 = 0x4142.
UInt32 OpCode(const std::string& code)
{
    UInt32 value = 0;
    // UInt8 stops a negative char from sign-extending into the upper bits.
    for (char c : code)
        value = (value << 8) | UInt8(c);
    return value;
}

}  // namespace

TEST(ElementHelperDispatch, EachHelperCallsThisHostsFunction)
{
    // Each row runs against a freshly reset simulator, so its journal holds only that helper's
    // calls.
    for (const ElementHelperRow& row : kRows) {
        SCOPED_TRACE(row.helper);
        sim::Reset();
        // The return value is ignored; the host may refuse the dummy arguments, and only the
        // dispatch is checked.
        row.call();
        const std::vector<std::string> names = sim::Journal::Names();
        // ASSERT ends the whole test at the first helper that reaches no host function, so later
        // rows go unchecked.
        ASSERT_FALSE(names.empty());
        // Only the first journaled call is compared; any later host calls a helper makes are not
        // checked.
        EXPECT_EQ(names.front(), row.host);
    }
    // Resets again so this test's journal and faults cannot reach the tests that follow.
    sim::Reset();
}

TEST(ElementHelperDispatch, HostErrorsComeBackUnchanged)
{
    constexpr GSErrCode kInjected = APIERR_NOTMINE;
    for (const ElementHelperRow& row : kRows) {
        SCOPED_TRACE(row.helper);
        sim::Reset();
        // For "ACAPI_Goodies('TRIP')", quote is 13, the name is "ACAPI_Goodies" and substr(15, 4)
        // is "TRIP"; the fault is then set for that dispatcher with that code only.
        const std::size_t quote = row.host.find("('");
        if (quote == std::string::npos)
            sim::Faults::FailAlways(row.host, kInjected);
        else
            sim::Faults::FailAlways(row.host.substr(0, quote), kInjected, OpCode(row.host.substr(quote + 2, 4)));
        // The helper must pass the injected host error back as is; mapping it to another code or
        // dropping it fails here.
        EXPECT_EQ(row.call(), kInjected);
    }
    sim::Reset();
}

// The type name always comes from the one host function, whatever the version.
TEST(ElementHelperDispatch, TypeNamesComeFromGetElemTypeName)
{
    sim::Reset();
    EXPECT_EQ(zarvo::ElemID_To_Name(API_WallID).ToUtf8(), "Wall");
    // Comparing the whole journal also requires that the lookup makes no other host call.
    EXPECT_EQ(sim::Journal::Names(), std::vector<std::string>{"ACAPI_Element_GetElemTypeName"});
    sim::Reset();
}
