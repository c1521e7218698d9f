// Deleting attributes of the project.
#pragma once

#include "ACAPI_Attributes.h"

namespace zarvo {

GSErrCode Attribute_Delete(const API_Attr_Head& head);

// Deletes the attributes of the header's type whose indexes the block holds. The
// block is host memory from BMAllocatePtr: its size in bytes / 4 indexes (none
// when it is shorter than 4 bytes or not host memory).
#if PLIVET_HOST_VERSION >= 27
GSErrCode Attribute_DeleteMore(const API_Attr_Head& head, API_AttributeIndex* indexes);
#else
GSErrCode Attribute_DeleteMore(const API_Attr_Head& head, int* indexes);
#endif

}  // namespace zarvo
