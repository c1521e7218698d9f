// The host's attribute index: a plain integer up to host 26, a class from 27.
#pragma once

#include "APIdefs_Elements.h"

namespace zarvo {

#if PLIVET_HOST_VERSION >= 27
int GetAttributeIndex(const API_AttributeIndex& index);
API_AttributeIndex CreateAttributeIndex(int value);
#else
int GetAttributeIndex(const int& index);
int CreateAttributeIndex(int value);
#endif

}  // namespace zarvo
