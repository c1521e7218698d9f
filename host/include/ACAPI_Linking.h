// Element links: directed links between two elements, each with 32-bit flags,
// stored in the project.
#pragma once

#include "APIdefs_Base.h"
#include "GSRoot.hpp"

// Link: both elements must be live and differ (APIERR_BADID, APIERR_BADPARS);
// at most one link per ordered pair: a second gives APIERR_LINKEXIST and the first
// keeps its flags. Unlink of a missing link gives APIERR_LINKNOTEXIST. Both need
// an undoable command or a notification.
// Links outlive the deletion of either element: GetLinks and GetLinkFlags answer
// for a deleted element too. GetLinks clears the array and gives the targets in
// the order the links were made (APIERR_BADID for a GUID the project never had).
// GetLinkFlags of a missing link gives APIERR_LINKNOTEXIST and leaves *linkFlags as it was.
#if PLIVET_HOST_VERSION >= 27
GSErrCode ACAPI_ElementLink_Link(const API_Guid& guidLinkFrom, const API_Guid& guidLinkTo, GSFlags linkFlags);
GSErrCode ACAPI_ElementLink_Unlink(const API_Guid& guidLinkFrom, const API_Guid& guidLinkTo);
GSErrCode ACAPI_ElementLink_GetLinks(const API_Guid& guidLinkFrom, GS::Array<API_Guid>* guidsLinkTo);
GSErrCode ACAPI_ElementLink_GetLinkFlags(const API_Guid& guidLinkFrom, const API_Guid& guidLinkTo,
                                         GSFlags* linkFlags);
#else
GSErrCode ACAPI_Element_Link(const API_Guid& guidLinkFrom, const API_Guid& guidLinkTo, GSFlags linkFlags);
GSErrCode ACAPI_Element_Unlink(const API_Guid& guidLinkFrom, const API_Guid& guidLinkTo);
GSErrCode ACAPI_Element_GetLinks(const API_Guid& guidLinkFrom, GS::Array<API_Guid>* guidsLinkTo);
GSErrCode ACAPI_Element_GetLinkFlags(const API_Guid& guidLinkFrom, const API_Guid& guidLinkTo, GSFlags* linkFlags);
// The flags of the solid-operation link from the target to the operator. This
// host keeps no solid-operation links: always APIERR_LINKNOTEXIST, output untouched.
GSErrCode ACAPI_Element_SolidLink_GetFlags(const API_Guid& guidTarget, const API_Guid& guidOperator,
                                           GSFlags* linkFlags);
#endif
