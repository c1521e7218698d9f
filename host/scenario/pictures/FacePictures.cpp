// Elevations: one side of a wall seen from in front of it, or the top of a
// slab seen from above; the face as the host models it (its polygons in that
// plane, holes where openings are) with each tile's outline over it.
#include "scenario/pictures/Drawing.hpp"
#include "scenario/pictures/HostFaces.hpp"
#include "scenario/pictures/Pictures.hpp"
#include "scenario/pictures/WallSides.hpp"

#include <algorithm>
#include <cmath>

namespace scenario::pictures {
namespace {

// Lengths of the picture, in metres, handed to Finish with the rest of what is drawn.
constexpr double kMargin = 0.3;

// Draws all the outlines in one group and then all the names in a second group, so every name lies
// over every outline; `onWall` picks the wall look or the slab look for both groups. An empty list
// draws nothing and opens no empty group.
void DrawTilesOnFace(SvgPicture& picture, const View& view, const Scene& scene, const std::vector<std::size_t>& tiles,
                     bool onWall)
{
    if (tiles.empty())
        return;
    picture.BeginGroup(onWall ? look::kWallTile : look::kSlabTile);
    for (std::size_t i : tiles)
        picture.Rings(view.Rings(scene.tiles[i].rings), "tile " + scene.tiles[i].name);
    picture.EndGroup();
    // Each name at the middle of its outline's top, where openings rarely reach.
    picture.BeginGroup(onWall ? look::kWallTileName : look::kSlabTileName);
    for (std::size_t i : tiles) {
        bool any = false;
        // A box around the tile as drawn on the page. `top` takes the smallest page y, because
        // page y grows downward (View::Up is minus page y).
        double left = 0, right = 0, top = 0;
        for (const Ring& ring : view.Rings(scene.tiles[i].rings))
            for (const Point& p : ring) {
                // A point that is not finite cannot move the box. A tile with no finite point at
                // all keeps `any` false and gets no name.
                if (!std::isfinite(p.x) || !std::isfinite(p.y))
                    continue;
                left = any ? std::min(left, p.x) : p.x;
                right = any ? std::max(right, p.x) : p.x;
                top = any ? std::min(top, p.y) : p.y;
                any = true;
            }
        // The text goes 1.5 times its size below the top edge, inside the tile. At size 0.2 that
        // is 0.3 m below the highest point.
        if (any)
            picture.Text({(left + right) / 2, top + 1.5 * look::kTileNameSize}, scene.tiles[i].name,
                         look::kTileNameSize, SvgPicture::Anchor::Middle);
    }
    picture.EndGroup();
}

void DrawFace(SvgPicture& picture, const View& view, const std::vector<Polygon3>& face, const std::string& title)
{
    picture.BeginGroup(look::kFace);
    picture.Rings(view.Rings(face), title);
    picture.EndGroup();
}

}  // namespace

// When WallSides::Of refuses the wall record, the picture holds only its caption. The face view
// starts at the wall's base height, which is the story's level plus the wall's bottom offset.
std::string DrawWallSide(const Scene& scene, const SceneWall& wall, bool sideA, const std::vector<std::size_t>& tiles)
{
    const std::string what = std::string("side ") + (sideA ? "A" : "B") + " of wall " + wall.name;
    SvgPicture picture("elevation of " + what);
    WallSides sides;
    if (WallSides::Of(wall.record, sides)) {
        const double base = scene.Level(wall.record.head.floorInd) + wall.record.bottomOffset;
        const View view = View::Face(sides.FaceOrigin(sideA), sides.FaceAxis(sideA), base);
        const API_Coord out = sides.Outward(sideA);
        // A wall with a non-zero angle counts as curved. Then FacingPolygons keeps every polygon
        // facing outward, not only those in one plane.
        const bool curved = std::fabs(wall.record.angle) > 1e-9;
        DrawFace(picture, view, FacingPolygons(ModelPolygons(wall.guid), {out.x, out.y, 0}, curved), what);
        DrawTilesOnFace(picture, view, scene, tiles, true);
        DrawRulers(picture, view);
    }
    DrawCaption(picture, what, "seen from in front; the face's x grows to the left, z up from the wall's base");
    return picture.Finish(kMargin);
}

// The slab's top is its model polygons facing +z that lie in the plane of the largest of them.
// They are drawn in plan coordinates.
std::string DrawSlabTop(const Scene& scene, const SceneSlab& slab, const std::vector<std::size_t>& tiles)
{
    const std::string what = "top of slab " + slab.name;
    SvgPicture picture("elevation of " + what);
    const View view = View::Plan();
    DrawFace(picture, view, FacingPolygons(ModelPolygons(slab.guid), {0, 0, 1}, false), what);
    DrawTilesOnFace(picture, view, scene, tiles, false);
    DrawRulers(picture, view);
    DrawCaption(picture, what, "seen from above, in the plan's x and y");
    return picture.Finish(kMargin);
}

}  // namespace scenario::pictures
