/*
 * Chooses at compile time, from PLIVET_HOST_VERSION, the host entry point behind each helper. 3D
 * model access, sights, user data deletion, triangulation, shape primitives, parameter scripts and
 * element search switch at host 27 from element, 3D, goodies or database calls to named functions.
 * Pen colour and neig conversion branch inside their own bodies, and user data get and set are the
 * same for every version. The six drawing-order and locking helpers all go through RunTool with a
 * fixed command, and no helper keeps state or needs a call order.
 */
#include "generic/GenericHelpers.h"

#include "ACAPI_Dispatchers.h"
#include "ACAPI_Grouping.h"
#include "generic/AttributeIndex.h"

#include <cstring>

namespace zarvo {
namespace {

// Shared by the drawing-order and locking helpers: runs one tool command on the listed elements
// with no command parameters, from host 27 through the grouping tool call and below that through
// the element tool call.
GSErrCode RunTool(const GS::Array<API_Guid>& guids, API_ToolCmdID command)
{
#if PLIVET_HOST_VERSION >= 27
    return ACAPI_Grouping_Tool(guids, command, nullptr);
#else
    return ACAPI_Element_Tool(guids, command, nullptr);
#endif
}

}  // namespace

#if PLIVET_HOST_VERSION >= 27

GSErrCode Get3DInfo(const API_Elem_Head& head, API_ElemInfo3D& info) { return ACAPI_ModelAccess_Get3DInfo(head, &info); }
GSErrCode Get3DNum(API_3DTypeID type, int* count) { return ACAPI_ModelAccess_GetNum(type, count); }
GSErrCode Get3DComponent(API_Component3D& component) { return ACAPI_ModelAccess_GetComponent(&component); }
GSErrCode Get3DOffset(API_Coord& offset) { return ACAPI_ProjectSetting_GetOffset(&offset); }

GSErrCode CreateSight(void** newSight) { return ACAPI_Sight_CreateSight(newSight); }
GSErrCode DeleteSight(void* sight) { return ACAPI_Sight_DeleteSight(sight); }
GSErrCode SelectSight(void* sight, void** oldSight) { return ACAPI_Sight_SelectSight(sight, oldSight); }
GSErrCode GetCurrentWindowSight(void** sight) { return ACAPI_Sight_GetCurrentWindowSight(sight); }
GSErrCode Switch3DSight(API_3DSightID sightId) { return ACAPI_Sight_Switch3DSight(sightId); }

GSErrCode DeleteUserData(API_Elem_Head& head) { return ACAPI_UserData_DeleteUserData(&head); }
GSErrCode TriangulatePoly(API_ElementMemo* memo, API_Coord*** triangles)
{
    return ACAPI_Polygon_TriangulatePoly(memo, triangles);
}
GSErrCode DrawingPrimitive_ShapePrims(const API_Elem_Head& head,
                                      int (*callback)(const API_PrimElement*, const void*, const void*, const void*))
{
    return ACAPI_DrawingPrimitive_ShapePrims(head, callback);
}
GSErrCode RunParameterScript(API_Elem_Head& head, unsigned int flags)
{
    return ACAPI_LibraryManagement_RunGDLParScript(&head, flags);
}
GSErrCode SearchElementByCoord(const API_ElemSearchPars& pars, API_Guid& guid)
{
    return ACAPI_Element_SearchElementByCoord(&pars, &guid);
}

#else

GSErrCode Get3DInfo(const API_Elem_Head& head, API_ElemInfo3D& info) { return ACAPI_Element_Get3DInfo(head, &info); }
GSErrCode Get3DNum(API_3DTypeID type, int* count) { return ACAPI_3D_GetNum(type, count); }
GSErrCode Get3DComponent(API_Component3D& component) { return ACAPI_3D_GetComponent(&component); }
GSErrCode Get3DOffset(API_Coord& offset) { return ACAPI_Database('GOFS', &offset); }

GSErrCode CreateSight(void** newSight) { return ACAPI_3D_CreateSight(newSight); }
GSErrCode DeleteSight(void* sight) { return ACAPI_3D_DeleteSight(sight); }
GSErrCode SelectSight(void* sight, void** oldSight) { return ACAPI_3D_SelectSight(sight, oldSight); }
GSErrCode GetCurrentWindowSight(void** sight) { return ACAPI_3D_GetCurrentWindowSight(sight); }
GSErrCode Switch3DSight(API_3DSightID sightId) { return ACAPI_Database('S3DS', &sightId); }

GSErrCode DeleteUserData(API_Elem_Head& head) { return ACAPI_Element_DeleteUserData(&head); }
GSErrCode TriangulatePoly(API_ElementMemo* memo, API_Coord*** triangles)
{
    return ACAPI_Goodies('TRIP', memo, triangles);
}
GSErrCode DrawingPrimitive_ShapePrims(const API_Elem_Head& head,
                                      int (*callback)(const API_PrimElement*, const void*, const void*, const void*))
{
    return ACAPI_Element_ShapePrims(head, callback);
}
GSErrCode RunParameterScript(API_Elem_Head& head, unsigned int flags)
{
    // The dispatcher reads a UInt32 through its pointer, so the flags are copied into one of that
    // width instead of passing the address of the unsigned int argument.
    UInt32 hostFlags = flags;
    return ACAPI_Goodies('RPAS', &head, &hostFlags);
}
GSErrCode SearchElementByCoord(const API_ElemSearchPars& pars, API_Guid& guid)
{
    // The dispatcher takes untyped pointers; the host only reads the search record.
    return ACAPI_Goodies('SELM', const_cast<API_ElemSearchPars*>(&pars), &guid);
}

#endif

GSErrCode GetPenRGB(short penIndex, API_RGBColor* rgb)
{
    API_Attribute pen;
    // Zero-filling clears every header member the code does not set before the host reads the
    // record.
    std::memset(&pen, 0, sizeof pen);
    pen.header.index = CreateAttributeIndex(penIndex);
#if PLIVET_HOST_VERSION >= 27
    const GSErrCode err = ACAPI_Attribute_GetPen(&pen);
#else
    // The generic attribute getter picks the attribute kind from typeID, so it must name the pen
    // kind; the host 27 pen call needs no kind.
    pen.header.typeID = API_PenID;
    const GSErrCode err = ACAPI_Attribute_Get(&pen);
#endif
    // A null rgb is allowed: the host is still queried and only its error code comes back.
    if (err == NoError && rgb != nullptr)
        *rgb = pen.pen.rgb;
    return err;
}

GSErrCode GetUserData(const API_Elem_Head& head, API_UserData& userData, unsigned int mask)
{
    return ACAPI_Element_GetUserData(&head, &userData, mask);
}

GSErrCode SetUserData(const API_Elem_Head& head, const API_UserData& userData)
{
    return ACAPI_Element_SetUserData(&head, &userData);
}

GSErrCode NeigToElemID(const API_NeigID& neig, API_ElemTypeID& type)
{
#if PLIVET_HOST_VERSION >= 26
    API_ElemType elemType{};
#if PLIVET_HOST_VERSION >= 27
    const GSErrCode err = ACAPI_Element_NeigIDToElemType(neig, elemType);
#else
    const GSErrCode err = ACAPI_Goodies_NeigIDToElemType(neig, elemType);
#endif
    // Only the typeID member is kept and the rest of the element type is dropped; API_ZombieElemID
    // stands in whenever the host reports an error.
    type = err == NoError ? elemType.typeID : API_ZombieElemID;
#else
    // Copied because the dispatcher takes non-const untyped pointers; typeId starts as
    // API_ZombieElemID, and the output keeps that value unless the host succeeds.
    API_NeigID neigId = neig;
    API_ElemTypeID typeId = API_ZombieElemID;
    const GSErrCode err = ACAPI_Goodies('NTOE', &neigId, &typeId);
    type = err == NoError ? typeId : API_ZombieElemID;
#endif
    return err;
}

// Each of these six passes its own fixed tool command to RunTool; an empty guid array is handed to
// the host as it is.
GSErrCode BringToFront(const GS::Array<API_Guid>& guids) { return RunTool(guids, 'OFR0'); }
GSErrCode BringForward(const GS::Array<API_Guid>& guids) { return RunTool(guids, 'OFR1'); }
GSErrCode SendToBack(const GS::Array<API_Guid>& guids) { return RunTool(guids, 'OBA0'); }
GSErrCode SendBackward(const GS::Array<API_Guid>& guids) { return RunTool(guids, 'OBA1'); }
GSErrCode Lock(const GS::Array<API_Guid>& guids) { return RunTool(guids, 'LOCK'); }
GSErrCode Unlock(const GS::Array<API_Guid>& guids) { return RunTool(guids, 'ULCK'); }

}  // namespace zarvo
