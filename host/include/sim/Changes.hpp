// Which elements changed since a moment, so that a watcher (the scenario
// printer) looks at those only instead of comparing the whole project.
#pragma once

#include "APIdefs_Base.h"
#include "GSTypes.hpp"

#include <vector>

namespace sim::Changes {

// A moment to ask about later.
UInt64 Mark();
// Appends the elements created, changed, deleted or brought back by undo or
// redo since `mark` (an element may appear more than once). False when the
// host no longer remembers that far back (after very many changes, or a
// reset): the watcher must then compare everything.
bool ElementsChangedSince(UInt64 mark, std::vector<API_Guid>& changed);

}  // namespace sim::Changes
