/*
 * Converts between a plain int and the host's attribute index: an identity before host 27, and the
 * host's conversion from 27 on.
 */
#include "generic/AttributeIndex.h"

namespace zarvo {

#if PLIVET_HOST_VERSION >= 27
int GetAttributeIndex(const API_AttributeIndex& index) { return index.ToInt32_Deprecated(); }
API_AttributeIndex CreateAttributeIndex(int value) { return ACAPI_CreateAttributeIndex(value); }
#else
int GetAttributeIndex(const int& index) { return index; }
int CreateAttributeIndex(int value) { return value; }
#endif

}  // namespace zarvo
