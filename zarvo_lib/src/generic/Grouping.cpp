/*
 * Keeps one signature per grouping call across host versions. From host 27, each wrapper goes to a
 * named grouping or view function. Below that it goes to the element-group, element, goodies or
 * environment functions. Errors come back as the host gives them.
 */
#include "generic/Grouping.h"

#include "ACAPI_Dispatchers.h"

namespace zarvo::Grouping {

GSErrCode GetGroup(const API_Guid& elem, API_Guid& group)
{
#if PLIVET_HOST_VERSION >= 27
    return ACAPI_Grouping_GetGroup(elem, &group);
#else
    return ACAPI_ElementGroup_GetGroup(elem, &group);
#endif
}

GSErrCode GetGroupedElems(const API_Guid& group, GS::Array<API_Guid>& elems)
{
#if PLIVET_HOST_VERSION >= 27
    return ACAPI_Grouping_GetGroupedElems(group, &elems);
#else
    return ACAPI_ElementGroup_GetGroupedElems(group, &elems);
#endif
}

GSErrCode GetConnectedElements(const API_Guid& guid, const API_ElemTypeID& type, GS::Array<API_Guid>& connected,
                               unsigned int filterBits, const API_ElemVariationID& variation,
                               const API_Guid& renovationFilter)
{
#if PLIVET_HOST_VERSION >= 26
    // From host 26 the connected-element call takes one API_ElemType, so type and variation are
    // packed by MakeElemType; before 26 they go as two arguments.
    API_ElemType elemType = MakeElemType(type, variation);
#endif
#if PLIVET_HOST_VERSION >= 27
    return ACAPI_Grouping_GetConnectedElements(guid, elemType, &connected, filterBits, renovationFilter);
#elif PLIVET_HOST_VERSION == 26
    return ACAPI_Element_GetConnectedElements(guid, elemType, &connected, filterBits, renovationFilter);
#else
    return ACAPI_Element_GetConnectedElements(guid, type, &connected, filterBits, variation, renovationFilter);
#endif
}

GSErrCode GroupingTool(const GS::Array<API_Guid>& elems, API_ToolCmdID command, void* pars)
{
#if PLIVET_HOST_VERSION >= 27
    return ACAPI_Grouping_Tool(elems, command, pars);
#else
    return ACAPI_Element_Tool(elems, command, pars);
#endif
}

GSErrCode GetMainGroupGuid(const API_Guid* elem, API_Guid* mainGroup)
{
#if PLIVET_HOST_VERSION >= 27
    return ACAPI_Grouping_GetMainGroupGuid(elem, mainGroup);
#else
    // The dispatcher takes non-const untyped pointers, so const is cast away from the element
    // GUID.
    return ACAPI_Goodies('GMGR', const_cast<API_Guid*>(elem), mainGroup);
#endif
}

GSErrCode Suspend(bool on)
{
#if PLIVET_HOST_VERSION >= 27
    return ACAPI_Grouping_ChangeSuspendGroup(on);
#else
    bool current = false;
    // Any non-zero error from reading the state is returned before anything is toggled.
    if (GSErrCode err = ACAPI_Environment('ISSG', &current))
        return err;
    // Already in the wanted state, so the toggle is skipped; for example, on = true with current =
    // true returns NoError and makes no tool call.
    if (current == on)
        return NoError;
    // The toggle command runs with an empty element list and no parameters.
    return ACAPI_Element_Tool(GS::Array<API_Guid>(), 'SUSP', nullptr);
#endif
}

GSErrCode IsSuspended(bool& on)
{
#if PLIVET_HOST_VERSION >= 27
    return ACAPI_View_IsSuspendGroupOn(&on);
#else
    return ACAPI_Environment('ISSG', &on);
#endif
}

}  // namespace zarvo::Grouping
