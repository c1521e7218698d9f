// Groups, suspended groups, tool commands and connected elements of the host.
#pragma once

#include "ACAPI_Grouping.h"
#include "APIdefs_Elements.h"
#include "GSRoot.hpp"

namespace zarvo::Grouping {

GSErrCode GetGroup(const API_Guid& elem, API_Guid& group);
GSErrCode GetGroupedElems(const API_Guid& group, GS::Array<API_Guid>& elems);
// The elements of one type connected to an element (for a wall: its windows or doors).
GSErrCode GetConnectedElements(const API_Guid& guid, const API_ElemTypeID& type, GS::Array<API_Guid>& connected,
                               unsigned int filterBits, const API_ElemVariationID& variation,
                               const API_Guid& renovationFilter);
// Runs one tool command ('UGRP', 'LOCK', ...) on the elements.
GSErrCode GroupingTool(const GS::Array<API_Guid>& elems, API_ToolCmdID command, void* pars);
GSErrCode GetMainGroupGuid(const API_Guid* elem, API_Guid* mainGroup);
// Sets the suspend-groups state. Hosts up to 26 only toggle it, so it is read
// first and toggled only when it differs.
GSErrCode Suspend(bool on);
GSErrCode IsSuspended(bool& on);

}  // namespace zarvo::Grouping
