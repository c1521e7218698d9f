// Test view of the simulated host's element links.
#pragma once

#include "APIdefs_Base.h"

#include <vector>

namespace sim::Linking {

struct Link {
    API_Guid from;
    API_Guid to;
    UInt32 flags;
};

// Every link, in the order they were made.
std::vector<Link> All();
// Changes whenever a link is made, changed or removed (also by undo).
UInt64 Version();
// Makes a link as the project had it, without the checks of the API (fixtures).
void Add(const API_Guid& from, const API_Guid& to, UInt32 flags);

}  // namespace sim::Linking
