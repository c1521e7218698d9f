// Test view of the element observers an add-on attached. They are kept in the
// element store, so undo restores them with the elements.
#pragma once

#include "APIdefs_Base.h"

#include <vector>

namespace sim::Observers {

bool IsObserved(const API_Guid& guid);
// The live elements that carry an observer, in creation order.
std::vector<API_Guid> All();
// Puts an observer on an element as the project had it, without the checks
// of the API (fixtures). Unknown GUIDs are ignored.
void Attach(const API_Guid& guid);

}  // namespace sim::Observers
