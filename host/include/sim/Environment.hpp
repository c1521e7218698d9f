// Test control of the simulated host's environment.
#pragma once

#include "ACAPI_Environment.h"

#include <string>
#include <vector>

namespace sim::Environment {

// The active tool as the tool box shows it.
API_ToolBoxItem ActiveTool();

// Where a special folder lies (an absolute path). Unset folders lie under /tmp/plivet-sim/.
void SetSpecialFolder(API_SpecFolderID id, const std::string& path);

// The add-on's saved preferences (not part of the project).
void SetAddOnPreferences(Int32 version, const std::vector<char>& data, unsigned short platformSign);

}  // namespace sim::Environment
