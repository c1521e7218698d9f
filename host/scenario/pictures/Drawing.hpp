// What the plans and elevations share: how a picture sees the project, the
// look of each kind of thing, rulers and captions.
#pragma once

#include "APIdefs_Base.h"
#include "scenario/pictures/HostFaces.hpp"
#include "scenario/pictures/Svg.hpp"

#include <string>
#include <vector>

namespace scenario::pictures {

// A point of the project (metres) on the page.
class View {
public:
    // Seen from above: x to the right, y up.
    static View Plan();
    // A wall face seen from in front of it: `axis` (a unit vector in plan) is
    // the face's x, which grows to the viewer's left from `origin`; z up from
    // `base`. The page's x is minus the face's x.
    static View Face(API_Coord origin, API_Coord axis, double base);

    Point operator()(const API_Coord3D& p) const;
    Point operator()(const API_Coord& p) const { return (*this)({p.x, p.y, 0}); }
    std::vector<Ring> Rings(const std::vector<std::vector<API_Coord3D>>& rings) const;
    std::vector<Ring> Rings(const std::vector<Polygon3>& polygons) const;
    // The project's coordinate (x or y in plan, the face's x or z) that a
    // page coordinate shows; for ruler labels.
    double Across(double pageX) const { return face ? -pageX : pageX; }
    double Up(double pageY) const { return -pageY; }

private:
    bool face = false;
    API_Coord origin{};
    API_Coord axis{1, 0};
    double base = 0;
};

// Presentation attributes of each kind of thing (lengths in metres).
namespace look {
extern const char* const kSlab;
extern const char* const kWall;
extern const char* const kWindow;
extern const char* const kDoor;
extern const char* const kOpening;
extern const char* const kFace;
extern const char* const kWallTileInPlan;
extern const char* const kWallTile;  // on a face
extern const char* const kSlabTile;
extern const char* const kClick;
extern const char* const kClickLabel;
extern const char* const kSideLabel;
extern const char* const kName;
extern const char* const kWallTileName;
extern const char* const kSlabTileName;
extern const char* const kCaption;
constexpr double kSideLabelSize = 0.2;
constexpr double kTileNameSize = 0.2;
constexpr double kCaptionSize = 0.25;
constexpr double kReadingSize = 0.15;
}  // namespace look

// Ticks along the bottom and the left of what is drawn so far, every metre
// (every 10 or 100 in a large picture), labelled with the project's
// coordinates the view shows there.
void DrawRulers(SvgPicture& picture, const View& view);
// A caption above everything drawn so far: what the picture shows, and a
// smaller line on how to read it.
void DrawCaption(SvgPicture& picture, const std::string& what, const std::string& reading);

}  // namespace scenario::pictures
