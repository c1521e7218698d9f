// Locations the host hands out: counted as live host objects until deleted.
#pragma once

#include "IO.hpp"

namespace sim::io {

// A new copy of the location for the caller to delete; counted until it is.
IO::Location* HandOut(const IO::Location& location);
// Called by every location's destructor; uncounts one that was handed out.
void Released(const IO::Location* location);

}  // namespace sim::io
