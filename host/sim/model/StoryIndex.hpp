// The walls of a story and the openings of its walls, found once per model
// generation of the story instead of by a pass over the whole project for
// every wall laid out or modelled.
#pragma once

#include "APIdefs_Elements.h"

#include <vector>

namespace sim::model {

// The story's live walls, in creation order.
std::vector<API_Guid> StoryWalls(short story);

// The live windows, doors and openings of the wall, in creation order;
// `story` is the wall's.
std::vector<API_Guid> WallOpenings(short story, const API_Guid& wall);

}  // namespace sim::model
