// Test control of the simulated host's groups and suspend-groups state.
#pragma once

#include "APIdefs_Base.h"

#include <vector>

namespace sim::Grouping {

// Makes a group of the members (live elements, or groups that then nest in it)
// and returns its GUID; null GUID when a member is unknown or already grouped.
API_Guid MakeGroup(const std::vector<API_Guid>& members);
// The innermost group of the element; null GUID when it is in none.
API_Guid GroupOf(const API_Guid& elem);
bool IsGroup(const API_Guid& guid);

bool SuspendedGroups();
void SetSuspendedGroups(bool on);

}  // namespace sim::Grouping
