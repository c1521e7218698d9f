/*
 * Forwards element-link requests to the host. From version 27 on it calls the ElementLink
 * functions, and before that the older Element ones.
 */
#include "generic/Linking.h"

namespace zarvo::Linking {

GSErrCode Link(const API_Guid& from, const API_Guid& to, unsigned int flags)
{
#if PLIVET_HOST_VERSION >= 27
    return ACAPI_ElementLink_Link(from, to, flags);
#else
    return ACAPI_Element_Link(from, to, flags);
#endif
}

GSErrCode Unlink(const API_Guid& from, const API_Guid& to)
{
#if PLIVET_HOST_VERSION >= 27
    return ACAPI_ElementLink_Unlink(from, to);
#else
    return ACAPI_Element_Unlink(from, to);
#endif
}

// The host fills `to` through its address.
GSErrCode GetLinks(const API_Guid& from, GS::Array<API_Guid>& to)
{
#if PLIVET_HOST_VERSION >= 27
    return ACAPI_ElementLink_GetLinks(from, &to);
#else
    return ACAPI_Element_GetLinks(from, &to);
#endif
}

GSErrCode GetLinkFlags(const API_Guid& from, const API_Guid& to, unsigned int* flags)
{
#if PLIVET_HOST_VERSION >= 27
    return ACAPI_ElementLink_GetLinkFlags(from, to, flags);
#else
    return ACAPI_Element_GetLinkFlags(from, to, flags);
#endif
}

GSErrCode GetSolidLinkFlags(const API_Guid& target, const API_Guid& op, unsigned int* flags)
{
#if PLIVET_HOST_VERSION >= 27
    // From 27 on the solid-operation query becomes the general link-flag call on the same pair,
    // with target in the first place.
    return ACAPI_ElementLink_GetLinkFlags(target, op, flags);
#else
    return ACAPI_Element_SolidLink_GetFlags(target, op, flags);
#endif
}

}  // namespace zarvo::Linking
