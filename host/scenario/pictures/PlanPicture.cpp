// The plan of one story: slabs, walls as the host outlines them, openings
// across their walls, each wall's sides A and B, the tiles where they lie,
// and the clicks of the tile commands, numbered in the order made.
#include "scenario/pictures/Drawing.hpp"
#include "scenario/pictures/HostFaces.hpp"
#include "scenario/pictures/Pictures.hpp"
#include "scenario/pictures/WallSides.hpp"
#include "sim/WallOutline.hpp"

#include <algorithm>
#include <cmath>
#include <map>

namespace scenario::pictures {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSideLabelGap = 0.18;  // from the face to the letter's middle
constexpr double kClickRadius = 0.07;
constexpr double kClickLabelSize = 0.18;
constexpr double kMargin = 0.3;

const char* OpeningKind(API_ElemTypeID type)
{
    return type == API_WindowID ? "window" : type == API_DoorID ? "door" : "opening";
}

// Text whose middle sits at `centre` when turned by `degrees` on the page.
void CentredText(SvgPicture& picture, Point centre, const std::string& text, double size, double degrees)
{
    const double a = degrees * kPi / 180;
    const double drop = 0.35 * size;  // from the middle of a line of capitals down to its baseline
    picture.Text({centre.x - drop * std::sin(a), centre.y + drop * std::cos(a)}, text, size,
                 SvgPicture::Anchor::Middle, degrees);
}

// Each slab is drawn as its top: its polygons facing +z in the plane of the largest of them.
void DrawSlabs(SvgPicture& picture, const View& view, const Scene& scene, const SceneStory& story)
{
    if (story.slabs.empty())
        return;
    picture.BeginGroup(look::kSlab);
    for (std::size_t i : story.slabs) {
        const SceneSlab& slab = scene.slabs[i];
        picture.Rings(view.Rings(FacingPolygons(ModelPolygons(slab.guid), {0, 0, 1}, false)), "slab " + slab.name);
    }
    picture.EndGroup();
}

// Flag 4 marks slab tiles, and `onWalls` takes every other flag. DrawPlan calls this twice, so
// slab tiles lie under the walls and wall tiles lie over the openings.
void DrawTiles(SvgPicture& picture, const View& view, const Scene& scene, const SceneStory& story, bool onWalls)
{
    std::vector<const SceneTile*> tiles;
    for (std::size_t i : story.tiles)
        if ((scene.tiles[i].flag != 4) == onWalls)
            tiles.push_back(&scene.tiles[i]);
    if (tiles.empty())
        return;
    picture.BeginGroup(onWalls ? look::kWallTileInPlan : look::kSlabTile);
    for (const SceneTile* tile : tiles)
        picture.Rings(view.Rings(tile->rings), "tile " + tile->name);
    picture.EndGroup();
}

void DrawWalls(SvgPicture& picture, const View& view, const Scene& scene, const SceneStory& story)
{
    if (story.walls.empty())
        return;
    picture.BeginGroup(look::kWall);
    for (std::size_t i : story.walls) {
        const SceneWall& wall = scene.walls[i];
        std::vector<Ring> rings;
        // Each ring of the host's wall outline is moved onto the page point by point.
        for (const auto& ring : sim::Model::WallOutline(wall.guid)) {
            rings.emplace_back();
            for (const API_Coord& c : ring)
                rings.back().push_back(view(c));
        }
        picture.Rings(rings, "wall " + wall.name);
    }
    picture.EndGroup();
}

void DrawOpenings(SvgPicture& picture, const View& view, const Scene& scene, const SceneStory& story,
                  const std::map<API_Guid, const SceneWall*>& walls)
{
    // There is one group per kind, in the order windows, doors, openings. Each group opens at its
    // first match, so a kind with none adds no empty group.
    for (API_ElemTypeID type : {API_WindowID, API_DoorID, API_OpeningID}) {
        bool open = false;
        for (std::size_t i : story.openings) {
            const SceneOpening& opening = scene.openings[i];
            WallSides sides;
            auto owner = walls.find(opening.base.owner);
            // An opening is skipped when its owner is not a wall of this story, or when
            // WallSides::Of refuses that wall.
            if (opening.type != type || owner == walls.end() || !WallSides::Of(owner->second->record, sides))
                continue;
            if (!open) {
                picture.BeginGroup(type == API_WindowID ? look::kWindow : type == API_DoorID ? look::kDoor
                                                                                               : look::kOpening);
                open = true;
            }
            // The four corners run from `position` to `position + width` along the wall and from
            // sides.lo to sides.hi across it.
            const double from = opening.base.position, to = from + opening.base.width;
            picture.Rings({{view(sides.At(from, sides.lo)), view(sides.At(to, sides.lo)),
                            view(sides.At(to, sides.hi)), view(sides.At(from, sides.hi))}},
                          std::string(OpeningKind(type)) + " " + opening.name);
        }
        if (open)
            picture.EndGroup();
    }
}

void DrawWallLabels(SvgPicture& picture, const View& view, const Scene& scene, const SceneStory& story)
{
    if (story.walls.empty())
        return;
    picture.BeginGroup(look::kSideLabel);
    for (std::size_t i : story.walls) {
        WallSides sides;
        if (!WallSides::Of(scene.walls[i].record, sides))
            continue;
        const double middle = sides.length / 2;
        // At the wall's middle, "A" sits the gap beyond sides.lo and "B" the gap beyond sides.hi.
        CentredText(picture, view(sides.At(middle, sides.lo - kSideLabelGap)), "A", look::kSideLabelSize, 0);
        CentredText(picture, view(sides.At(middle, sides.hi + kSideLabelGap)), "B", look::kSideLabelSize, 0);
    }
    picture.EndGroup();
    picture.BeginGroup(look::kName);
    for (std::size_t i : story.walls) {
        const SceneWall& wall = scene.walls[i];
        WallSides sides;
        if (!WallSides::Of(wall.record, sides))
            continue;
        // Along the wall, read from the left or from below.
        double degrees = std::atan2(-sides.u.y, sides.u.x) * 180 / kPi;
        if (degrees > 90 + 1e-9)
            degrees -= 180;
        else if (degrees <= -90 + 1e-9)
            degrees += 180;
        // The size is 0.6 of the wall's thickness, kept between 0.05 and 0.14. A 0.2 m wall gets
        // 0.12; a 0.3 m wall would get 0.18, cut to 0.14.
        const double size = std::clamp(0.6 * (sides.hi - sides.lo), 0.05, 0.14);
        CentredText(picture, view(sides.At(sides.length / 2, (sides.lo + sides.hi) / 2)), wall.name, size, degrees);
    }
    picture.EndGroup();
}

void DrawClicks(SvgPicture& picture, const View& view, const Scene& scene, const SceneStory& story)
{
    if (story.clicks.empty())
        return;
    picture.BeginGroup(look::kClick);
    for (std::size_t i : story.clicks)
        picture.Circle(view(scene.clicks[i].at), kClickRadius, scene.clicks[i].note);
    picture.EndGroup();
    picture.BeginGroup(look::kClickLabel);
    for (std::size_t i : story.clicks) {
        const Point at = view(scene.clicks[i].at);
        // The number starts 0.03 right of the circle's edge and one radius above its centre.
        picture.Text({at.x + kClickRadius + 0.03, at.y - kClickRadius}, std::to_string(scene.clicks[i].number), kClickLabelSize,
                     SvgPicture::Anchor::Start);
    }
    picture.EndGroup();
}

}  // namespace

// Later groups are painted over earlier ones: slabs and their tiles first, then walls, openings,
// wall tiles, labels and clicks. The rulers come last so they span everything drawn.
std::string DrawPlan(const Scene& scene, const SceneStory& story)
{
    const View view = View::Plan();
    const std::string title = "plan of story " + story.name + " (level " + SvgNumber(story.level) + ")";
    SvgPicture picture(title);
    // Only this story's walls are in the map, so an opening owned by another story's wall is left
    // out.
    std::map<API_Guid, const SceneWall*> walls;
    for (std::size_t i : story.walls)
        walls[scene.walls[i].guid] = &scene.walls[i];
    DrawSlabs(picture, view, scene, story);
    DrawTiles(picture, view, scene, story, false);
    DrawWalls(picture, view, scene, story);
    DrawOpenings(picture, view, scene, story, walls);
    DrawTiles(picture, view, scene, story, true);
    DrawWallLabels(picture, view, scene, story);
    DrawClicks(picture, view, scene, story);
    DrawRulers(picture, view);
    DrawCaption(picture, title, "seen from above; each wall's sides A and B, wall tiles red, slab tiles green, clicks numbered");
    return picture.Finish(kMargin);
}

}  // namespace scenario::pictures
