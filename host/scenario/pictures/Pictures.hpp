// Pictures of the project as it stands, for a person to look at: for every
// story a plan, and for every covered wall side and slab an elevation of its
// face with the tiles over it. SVG 1.1, one document per picture.
#pragma once

#include "scenario/pictures/Scene.hpp"

#include <string>

namespace scenario::pictures {

// Takes the pictures one by one.
class PictureSink {
public:
    virtual ~PictureSink() = default;
    // `file` is a name safe for a file system, unique in the set.
    virtual void Take(const std::string& file, const std::string& svg) = 0;
};

// Draws every picture of the scene: the plans story by story from the lowest,
// then the elevations in the order the project made the covered elements
// (side A before side B).
void DrawPictures(const Scene& scene, PictureSink& sink);

// Writes the pictures into the directory (made when missing; files of the
// same names are replaced, others left alone). False, with the reason in
// *error, when a file cannot be written.
bool WritePictures(const Scene& scene, const std::string& directory, std::string* error);

// The plan of one story and the elevations (scene order of walls and slabs).
std::string DrawPlan(const Scene& scene, const SceneStory& story);
std::string DrawWallSide(const Scene& scene, const SceneWall& wall, bool sideA, const std::vector<std::size_t>& tiles);
std::string DrawSlabTop(const Scene& scene, const SceneSlab& slab, const std::vector<std::size_t>& tiles);

}  // namespace scenario::pictures
