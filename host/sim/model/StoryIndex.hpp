// The walls of each story and the openings of each wall, with a grid of the
// walls' plan boxes, kept up to date element by element as the project
// changes: finding a story's walls, a wall's openings or the walls near one
// costs what is found, not a pass over the whole project or story.
#pragma once

#include "APIdefs_Elements.h"

#include <vector>

namespace sim::model {

// A plan box around everything a wall's untrimmed band may cover, from its
// record alone: its reference line's box grown by its thickness, offset and
// the lean of slanted sides over its height. Curved and odd walls get an
// endless box. Walls whose boxes do not overlap cannot meet.
struct Reach {
    double x0, y0, x1, y1;
    bool Overlaps(const Reach& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
};
Reach ReachOf(const API_WallType& wall);

// The story's live walls, in creation order.
std::vector<API_Guid> StoryWalls(short story);

// The story's live walls reached from the focus wall in `rings` steps of
// overlapping boxes (the focus itself included), in creation order; empty
// when the focus is not a live wall of the story. `closed`, when given, tells
// whether no further step would reach another wall: then the list holds
// every wall reached in any number of steps.
std::vector<API_Guid> WallsNear(short story, const API_Guid& focus, int rings, bool* closed = nullptr);

// The live windows, doors and openings of the wall, in creation order;
// `story` is the wall's.
std::vector<API_Guid> WallOpenings(short story, const API_Guid& wall);

}  // namespace sim::model
