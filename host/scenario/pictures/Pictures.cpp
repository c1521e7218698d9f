/*
 * Draws every picture of a scene and passes each to a PictureSink, under a file name from one
 * FileNames. That keeps names unique across the plans and the elevations together. WritePictures
 * makes the directory and then hands a DirectorySink to DrawPictures. That sink writes each file
 * and keeps the first failure.
 */
#include "scenario/pictures/Pictures.hpp"

#include "scenario/pictures/FileNames.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

namespace scenario::pictures {
namespace {

// A tile with this flag goes on side A of its host. Every other flag goes to `others`, which
// serves both side B and slabs.
constexpr UInt32 kSideATile = 2;

class DirectorySink : public PictureSink {
public:
    explicit DirectorySink(std::string directory) : directory(std::move(directory)) {}

    void Take(const std::string& file, const std::string& svg) override
    {
        // After the first failure every later picture is skipped, so `error` names the first file
        // that could not be written.
        if (!error.empty())
            return;
        const std::string path = directory + "/" + file;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << svg;
        out.close();
        // The stream is checked after close, so a failure while flushing counts as well.
        if (!out)
            error = path + ": cannot write (" + std::strerror(errno) + ")";
    }

    std::string error;

private:
    std::string directory;
};

}  // namespace

void DrawPictures(const Scene& scene, PictureSink& sink)
{
    FileNames names;
    for (const SceneStory& story : scene.stories)
        sink.Take(names.Take("plan-" + story.name), DrawPlan(scene, story));

    // Each host's tiles, side A's first, in the project's order.
    std::map<API_Guid, std::vector<std::size_t>> sideA, others;
    for (std::size_t i = 0; i < scene.tiles.size(); ++i)
        (scene.tiles[i].flag == kSideATile ? sideA : others)[scene.tiles[i].host].push_back(i);
    // Returns a copy of the host's list, or an empty list for a host with no tiles.
    auto tilesOf = [](const std::map<API_Guid, std::vector<std::size_t>>& map, const API_Guid& host) {
        auto it = map.find(host);
        return it == map.end() ? std::vector<std::size_t>() : it->second;
    };
    for (const SceneWall& wall : scene.walls)
        for (bool a : {true, false}) {
            const std::vector<std::size_t> tiles = tilesOf(a ? sideA : others, wall.guid);
            // A wall side without tiles gets no picture. Each picture is named
            // "elevation-<wall>-A" or "-B".
            if (!tiles.empty())
                sink.Take(names.Take("elevation-" + wall.name + (a ? "-A" : "-B")), DrawWallSide(scene, wall, a, tiles));
        }
    for (const SceneSlab& slab : scene.slabs) {
        // A slab's tiles are those it links to with flag 4 (the scene takes no other).
        const std::vector<std::size_t> tiles = tilesOf(others, slab.guid);
        if (!tiles.empty())
            sink.Take(names.Take("elevation-" + slab.name), DrawSlabTop(scene, slab, tiles));
    }
}

bool WritePictures(const Scene& scene, const std::string& directory, std::string* error)
{
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    // Fails when the directories cannot be made, or when the path exists but is not a directory.
    if (ec || !std::filesystem::is_directory(directory, ec)) {
        *error = directory + ": cannot make the directory" + (ec ? " (" + ec.message() + ")" : std::string());
        return false;
    }
    DirectorySink sink(directory);
    DrawPictures(scene, sink);
    *error = sink.error;
    return sink.error.empty();
}

}  // namespace scenario::pictures
