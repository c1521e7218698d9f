// What the pictures show, read once from the simulated host's project as it
// stands: its stories, and on each the walls, openings, slabs and tiles, in
// the order the project made them, with the clicks of the tile commands.
#pragma once

#include "APIdefs_Elements.h"

#include <functional>
#include <string>
#include <vector>

namespace scenario::pictures {

// One click of a tile command, on the plan of the story it was meant for.
struct Click {
    API_Coord at{};
    short story = 0;
    int number = 0;    // in the run, from 1
    std::string note;  // what it was for, shown with it
};

struct SceneWall {
    API_Guid guid{};
    std::string name;
    API_WallType record{};
};

struct SceneOpening {
    API_Guid guid{};
    std::string name;
    API_ElemTypeID type = API_WindowID;
    API_OpeningBase base{};
};

struct SceneSlab {
    API_Guid guid{};
    std::string name;
    short story = 0;
};

// A tile: an object linked from a live wall (link flag 2 for side A, 3 for
// side B) or slab (4).
struct SceneTile {
    API_Guid guid{};
    std::string name;
    API_Guid host{};
    UInt32 flag = 0;
    short story = 0;
    // Its outline rings placed in the project (metres, z absolute); empty
    // when its outline cannot be read.
    std::vector<std::vector<API_Coord3D>> rings;
};

struct SceneStory {
    short index = 0;
    std::string name;
    double level = 0;
    // Indexes into the scene's lists.
    std::vector<std::size_t> walls, openings, slabs, tiles, clicks;
};

struct Scene {
    std::vector<SceneStory> stories;  // from the lowest up
    std::vector<SceneWall> walls;
    std::vector<SceneOpening> openings;  // those of the scene's walls
    std::vector<SceneSlab> slabs;
    std::vector<SceneTile> tiles;
    std::vector<Click> clicks;

    // The story's level, 0 for a story the project does not have.
    double Level(short story) const;
};

using NameOf = std::function<std::string(const API_Guid&)>;
using StoryNameOf = std::function<std::string(short)>;

// Reads the project. Elements on a story the project does not have are left
// out, and so are clicks.
Scene ReadScene(const NameOf& nameOf, const StoryNameOf& storyName, std::vector<Click> clicks);

}  // namespace scenario::pictures
