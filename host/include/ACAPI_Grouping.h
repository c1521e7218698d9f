// Groups, the suspend-groups state, tool commands on elements and the
// elements connected to an element (a wall's windows and doors).
#pragma once

#include "APIdefs_Elements.h"
#include "GSRoot.hpp"

// A tool command: a four-character code run on a list of elements.
typedef Int32 API_ToolCmdID;

constexpr API_ToolCmdID APITool_BringToFront = 'OFR0';
constexpr API_ToolCmdID APITool_BringForward = 'OFR1';
constexpr API_ToolCmdID APITool_SendToBack = 'OBA0';
constexpr API_ToolCmdID APITool_SendBackward = 'OBA1';
constexpr API_ToolCmdID APITool_Lock = 'LOCK';
constexpr API_ToolCmdID APITool_Unlock = 'ULCK';
constexpr API_ToolCmdID APITool_Ungroup = 'UGRP';
// Flips the suspend-groups state; it ignores the element list.
constexpr API_ToolCmdID APITool_SuspendGroups = 'SUSP';

// Tool commands: 'LOCK'/'ULCK' set or clear the elements' locked flag, 'UGRP' takes
// exactly the listed elements out of their groups, 'SUSP' toggles suspended groups,
// the drawing-order codes are accepted and change nothing here. pars is unused (null).
// Unknown codes give APIERR_BADPARS; a GUID of no live element gives APIERR_BADID
// and changes nothing.
#if PLIVET_HOST_VERSION >= 27
GSErrCode ACAPI_Grouping_Tool(const GS::Array<API_Guid>& elemGuids, API_ToolCmdID typeID, void* pars);
#else
GSErrCode ACAPI_Element_Tool(const GS::Array<API_Guid>& elemGuids, API_ToolCmdID typeID, void* pars);
#endif

// The innermost group holding the element (APINULLGuid when it is in none).
// The group's members: every element in it or in a group nested in it, in the order they joined.
// The outermost group holding the element (APINULLGuid when it is in none).
#if PLIVET_HOST_VERSION >= 27
GSErrCode ACAPI_Grouping_GetGroup(const API_Guid& elemGuid, API_Guid* groupGuid);
GSErrCode ACAPI_Grouping_GetGroupedElems(const API_Guid& groupGuid, GS::Array<API_Guid>* elemGuids);
GSErrCode ACAPI_Grouping_GetMainGroupGuid(const API_Guid* elemGuid, API_Guid* mainGroupGuid);
#else
GSErrCode ACAPI_ElementGroup_GetGroup(const API_Guid& elemGuid, API_Guid* groupGuid);
GSErrCode ACAPI_ElementGroup_GetGroupedElems(const API_Guid& groupGuid, GS::Array<API_Guid>* elemGuids);
// ACAPI_Goodies('GMGR', const API_Guid* elemGuid, API_Guid* mainGroupGuid)
#endif

// Suspended groups: grouped elements can be picked and edited one by one.
#if PLIVET_HOST_VERSION >= 27
GSErrCode ACAPI_Grouping_ChangeSuspendGroup(bool suspendGroupOn);
GSErrCode ACAPI_View_IsSuspendGroupOn(bool* isSuspendGroupOn);
#else
// ACAPI_Environment('ISSG', bool* isSuspendGroupOn); changed only by the 'SUSP' tool command.
#endif

// The live elements of the given type connected to an element: for a wall and the
// window or door type, the windows or doors whose owner is that wall, in creation
// order. The array is cleared first. filterBits and the renovation filter are unused.
#if PLIVET_HOST_VERSION >= 27
GSErrCode ACAPI_Grouping_GetConnectedElements(const API_Guid& guid, const API_ElemType& connectedElemType,
                                              GS::Array<API_Guid>* connectedElements, UInt32 filterBits = 0,
                                              const API_Guid& renovationFilterGuid = APINULLGuid);
#elif PLIVET_HOST_VERSION == 26
GSErrCode ACAPI_Element_GetConnectedElements(const API_Guid& guid, const API_ElemType& connectedElemType,
                                             GS::Array<API_Guid>* connectedElements, UInt32 filterBits = 0,
                                             const API_Guid& renovationFilterGuid = APINULLGuid);
#else
GSErrCode ACAPI_Element_GetConnectedElements(const API_Guid& guid, API_ElemTypeID connectedElemTypeID,
                                             GS::Array<API_Guid>* connectedElements, UInt32 filterBits = 0,
                                             API_ElemVariationID variationID = APIVarId_Generic,
                                             const API_Guid& renovationFilterGuid = APINULLGuid);
#endif
