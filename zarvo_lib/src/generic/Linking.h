// Element links: directed links between two elements with 32-bit flags, kept by
// the host in the project.
#pragma once

#include "ACAPI_Linking.h"

namespace zarvo::Linking {

// Links `from` to `to` with the flags.
GSErrCode Link(const API_Guid& from, const API_Guid& to, unsigned int flags);
GSErrCode Unlink(const API_Guid& from, const API_Guid& to);
// The elements that `from` is linked to.
GSErrCode GetLinks(const API_Guid& from, GS::Array<API_Guid>& to);
// The flags of the link from `from` to `to`; *flags is left alone on failure.
GSErrCode GetLinkFlags(const API_Guid& from, const API_Guid& to, unsigned int* flags);
// Hosts up to 26: the flags of the solid-operation link; later hosts: as GetLinkFlags.
GSErrCode GetSolidLinkFlags(const API_Guid& target, const API_Guid& op, unsigned int* flags);

}  // namespace zarvo::Linking
