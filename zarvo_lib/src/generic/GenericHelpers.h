// Helpers over the host's 3D model access, project offset, sights, pens, user
// data, polygons, drawing primitives, neig ids, drawing order, locking,
// parameter scripts and element search. Each keeps one signature for every
// supported host version and returns the host's error code unchanged.
#pragma once

#include "ACAPI_Attributes.h"
#include "ACAPI_Elements.h"
#include "ACAPI_ModelAccess.h"
#include "APIdefs_Elements.h"
#include "GSRoot.hpp"

namespace zarvo {

// First and last body index of an element's 3D model.
GSErrCode Get3DInfo(const API_Elem_Head& head, API_ElemInfo3D& info);
GSErrCode Get3DNum(API_3DTypeID type, int* count);
GSErrCode Get3DComponent(API_Component3D& component);
// The offset of the project's coordinates, metres.
GSErrCode Get3DOffset(API_Coord& offset);

// A sight from CreateSight is the caller's, to be freed with DeleteSight.
GSErrCode CreateSight(void** newSight);
GSErrCode DeleteSight(void* sight);
GSErrCode SelectSight(void* sight, void** oldSight);
GSErrCode GetCurrentWindowSight(void** sight);
GSErrCode Switch3DSight(API_3DSightID sightId);

// The colour of a pen; `rgb` is written on success only.
GSErrCode GetPenRGB(short penIndex, API_RGBColor* rgb);

// userData.dataHdl comes back as a new handle the caller frees.
GSErrCode GetUserData(const API_Elem_Head& head, API_UserData& userData, unsigned int mask);
GSErrCode SetUserData(const API_Elem_Head& head, const API_UserData& userData);
GSErrCode DeleteUserData(API_Elem_Head& head);

// Triangles of a memo's polygon as a new handle the caller frees.
GSErrCode TriangulatePoly(API_ElementMemo* memo, API_Coord*** triangles);
GSErrCode DrawingPrimitive_ShapePrims(const API_Elem_Head& head,
                                      int (*callback)(const API_PrimElement*, const void*, const void*, const void*));

// The element type of a selection item kind: on failure `type` is 0 (no
// element type) and the host's error is returned.
GSErrCode NeigToElemID(const API_NeigID& neig, API_ElemTypeID& type);

// Drawing order and locking of the listed elements.
GSErrCode BringToFront(const GS::Array<API_Guid>& guids);
GSErrCode BringForward(const GS::Array<API_Guid>& guids);
GSErrCode SendToBack(const GS::Array<API_Guid>& guids);
GSErrCode SendBackward(const GS::Array<API_Guid>& guids);
GSErrCode Lock(const GS::Array<API_Guid>& guids);
GSErrCode Unlock(const GS::Array<API_Guid>& guids);

// Runs the parameter script of a placed library-part element with the host flags.
GSErrCode RunParameterScript(API_Elem_Head& head, unsigned int flags);
// The element of the searched type at the searched position.
GSErrCode SearchElementByCoord(const API_ElemSearchPars& pars, API_Guid& guid);

}  // namespace zarvo
