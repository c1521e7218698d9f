// What the failure sweep checks of the project: a canonical dump to compare
// ("exactly as before") and the links between tiles and their host elements
// ("consistent").
#pragma once

#include "APIdefs_Base.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace scenario {

// Everything of the project that an add-on command can change and undo
// restores, one entry per thing, keyed by what it is:
//   - every element, deleted ones included: its record, parameters, polygon,
//     user data, observer, group and deleted and locked marks;
//   - every link with its flags, and the order the links were made in;
//   - the view options' library-global objects with their parameters;
//   - the loaded library folders and parts, the Object tool's defaults, the stories.
// Records and parameters are compared byte for byte (as hashes). The selection
// is left out: it is the user's, not the model's, and the commands change it
// without an undo step.
using ProjectDump = std::map<std::string, std::string>;
ProjectDump DumpProject();

using NameOf = std::function<std::string(const API_Guid&)>;

// One line per entry that differs ("element "south": record, parameters").
std::vector<std::string> Differences(const ProjectDump& before, const ProjectDump& after, const NameOf& nameOf);

// The project is consistent when every link joins two elements of the
// project, and every tile -- a live object element not among `notTiles` -- is
// linked to exactly one live host element, a wall (link flag 2 or 3) or a slab
// (4), which it links back to (flag 5); and links of those flags between live
// elements join a tile and its host only. One line per problem.
// The host keeps the links of a deleted element (its deletion notice reads
// them, undo brings them back), and the add-on removes only some of them, so a
// link may end at a deleted element; it may not end at one the project never
// had or has lost (an element taken back by a rolled-back command).
// A tile whose one host link and link back end at a deleted element gives
// "tile "x": its host "y" was deleted" (kDeletedHost marks the line).
// With `linksOnly`, only links to elements that are no element of the project.
std::vector<std::string> ConsistencyProblems(const std::set<API_Guid>& notTiles, const NameOf& nameOf,
                                             bool linksOnly = false);

extern const char* const kDeletedHost;

std::string GuidText(const API_Guid& guid);

}  // namespace scenario
