// The simulated host's memory manager. Every handle and pointer it gives out is
// counted (see sim/Memory.hpp), so tests can prove that nothing leaks.
#pragma once

#include "GSTypes.hpp"

constexpr GSFlags ALLCLEAR = 2;  // zero-fill new memory

// A handle is a stable pointer to a master pointer; reallocation moves the data.
// Null when the memory runs out.
GSHandle BMAllocateHandle(Int32 nBytes, GSFlags flags, Int32 reqSize);
// Frees *handle and nulls it; null pointers and null handles are accepted.
GSErrCode BMKillHandle(GSHandle* handle);
Int32 BMGetHandleSize(GSConstHandle handle);
// Resizes keeping the old content; new bytes are zero-filled. Returns the same
// handle (its data has moved), or null when the handle is unknown or the memory
// runs out; the handle is then left as it was.
GSHandle BMReallocHandle(GSHandle handle, Int32 newSize, GSFlags flags, Int32 action);

GSPtr BMAllocatePtr(Int32 nBytes, GSFlags flags, Int32 reqSize);
GSErrCode BMKillPtr(GSPtr* ptr);
Int32 BMGetPtrSize(GSConstPtr ptr);
