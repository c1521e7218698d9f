// Handles the host fills itself, for host functions that hand out a copy of
// their own data.
#pragma once

#include "GSTypes.hpp"

namespace sim::memory {

// A new handle of nBytes holding a copy of `data`, counted and failing as one
// of BMAllocateHandle does; not zero-filled first, since it is written over at once.
GSHandle NewHandleWith(const void* data, Int32 nBytes);

}  // namespace sim::memory
