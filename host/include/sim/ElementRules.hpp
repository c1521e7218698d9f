// Controls of the simulated host's element functions that other host areas and
// tests set: which library parts exist, what a parameter script does, the tool
// defaults, and what the element functions kept of the add-on's calls.
#pragma once

#include "sim/Elements.hpp"

#include <cstddef>
#include <functional>
#include <vector>

namespace sim::Elements {

// Decides whether an Object may be placed with a library-part index. The
// library registry sets it; without one any index from 1 is accepted.
// Survives sim::Reset(): it is the host's own rule, not a test's setting.
// Returns the validator it replaces, so a test can put it back.
std::function<bool(Int32)> SetLibPartValidator(std::function<bool(Int32 libInd)> validator);
bool IsLoadedLibPart(Int32 libInd);

// What the parameter script of a library part does to a placed element's
// parameters when it runs; no script leaves them as they are. Cleared by Reset.
void SetParameterScript(Int32 libInd, std::function<void(StoredParams&)> script);
// Runs of the parameter script per element, and the flags of the last run.
std::size_t ParameterScriptRuns(const API_Guid& guid);
UInt32 LastParameterScriptFlags(const API_Guid& guid);

// The default element and parameters of a tool; the Object tool's variation 0
// and 'SYMB' are the same tool. Null for a type the host does not know.
StoredElement* ToolDefaults(API_ElemTypeID type, API_ElemVariationID variation = APIVarId_Generic);

// The user data stored on an element (empty when it has none).
std::vector<char> UserDataBytes(const API_Guid& guid);
bool HasUserData(const API_Guid& guid);

}  // namespace sim::Elements
