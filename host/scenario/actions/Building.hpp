// A generated building: a grid of rooms on one or more stories, every room
// edge a wall of its own, each outer wall with a window and each inner wall
// with a door. Nothing random: the same plan gives the same elements, in the
// same order, under the same names.
//
// Plan (x east, y north; room (c, r) spans [c W, (c+1) W] x [r D, (r+1) D]):
//   - story s holds the walls of the grid on the project's s-th story from
//     the lowest, each `height` high, `thickness` thick and centred on its
//     grid line;
//   - walls along x: "s<s>.h<r>.<c>" on grid line y = r D (r = 0 .. rows),
//     room column c; walls along y: "s<s>.v<c>.<r>" on x = c W (c = 0 ..
//     columns), room row r; made in that order, story after story;
//   - each wall is drawn so that a room of the building lies on its left
//     (side 1): the grid lines run east and north, the top row's walls west
//     and the westmost column's walls south;
//   - an outer wall holds a window "<wall>.window" (1.25 wide, 1.25 high, sill
//     1), an inner wall a door "<wall>.door" (1 wide, 2.25 high), each centred
//     along the wall.
// A story of C x R rooms has R (C + 1) + C (R + 1) walls.
#pragma once

#include "APIdefs_Base.h"

#include <string>
#include <vector>

namespace scenario::building {

struct Plan {
    long columns = 1;  // rooms along x
    long rows = 1;     // rooms along y
    long stories = 1;
    double roomWidth = 4;  // along x
    double roomDepth = 4;  // along y
    double thickness = 0.25;
    double height = 3;
    std::string prefix;  // put before every name
};

// One wall of the plan, before it is built.
struct PlannedWall {
    std::string name;  // the window or door is named after it
    API_Coord from{};
    API_Coord to{};
    long story = 0;   // of the plan, from 0
    bool outer = false;  // holds a window; an inner wall holds a door
};

// Every wall of the plan in creation order.
std::vector<PlannedWall> Layout(const Plan& plan);
std::string OpeningName(const PlannedWall& wall);

struct Named {
    std::string name;
    API_Guid guid{};
};

struct Generated {
    std::vector<Named> walls;     // in creation order
    std::vector<Named> openings;  // each wall's window or door, in the walls' order
};

// Walls per story and in all.
std::size_t WallsPerStory(long columns, long rows);
std::size_t WallCount(const Plan& plan);

// The room limits a plan must keep, so that the door and window fit.
constexpr double kMinRoom = 2;
constexpr double kMaxRoom = 100;

// Builds the layout into the simulated host's project (no undo step, no
// notification) on the given story numbers, one per story of the plan.
Generated Build(const Plan& plan, const std::vector<PlannedWall>& layout, const std::vector<short>& stories);

}  // namespace scenario::building
