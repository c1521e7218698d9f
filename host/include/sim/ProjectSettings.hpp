// Project settings of the simulated host: the model view options' library-global objects.
#pragma once

#include "APIdefs_Elements.h"
#include "sim/Elements.hpp"

#include <optional>
#include <vector>

namespace sim::ProjectSettings {

struct GlobalObject {
    API_Guid guid;
    StoredParams params;
};

// Adds (or replaces) a library-global object of the view options.
void SetGlobalObject(const API_Guid& guid, StoredParams params);
// Its parameters, or null when there is none.
const StoredParams* GlobalObjectParams(const API_Guid& guid);
std::vector<GlobalObject> GlobalObjects();

// The preference type the last preferences query named: empty before any query,
// -1 when the query passed no type (older hosts' working units).
std::optional<Int32> LastPreferencesType();

}  // namespace sim::ProjectSettings
