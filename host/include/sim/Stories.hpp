// Test control of the simulated host's stories.
#pragma once

#include "ACAPI_Story.h"

#include <vector>

namespace sim::Stories {

// Replaces the stories: numbers from `firstStory` up, one per level (metres, from
// the lowest up). A new project has one story, number 0 at level 0. False, and
// nothing changed, for stories that break the rules of sim/Validity.hpp.
bool Define(short firstStory, const std::vector<double>& levels);
std::vector<API_StoryType> All();
// The level (metres) of one of the project's stories, read without a copy of
// the list; false when the project has no story of that number.
bool Level(short story, double& level);
short Active();
// Moves one of the project's stories to a new level (metres); false, and
// nothing changed, when the project has no story of that number or the
// stories would break the rules of sim/Validity.hpp.
bool SetLevel(short story, double level);

}  // namespace sim::Stories
