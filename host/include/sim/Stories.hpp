// Test control of the simulated host's stories.
#pragma once

#include "ACAPI_Story.h"

#include <vector>

namespace sim::Stories {

// Replaces the stories: numbers from `firstStory` up, one per level (metres, from
// the lowest up). A new project has one story, number 0 at level 0.
void Define(short firstStory, const std::vector<double>& levels);
std::vector<API_StoryType> All();
short Active();

}  // namespace sim::Stories
