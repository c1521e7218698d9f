/*
 * Maps the project's 3D points onto a flat page and draws rulers and captions into an SvgPicture.
 * A View either looks down on the plan or faces a vertical plane given by an origin, a horizontal
 * axis and a base height, and it turns points and polygon loops into page rings. The look
 * namespace holds the SVG attribute strings that group the drawn shapes. The rulers and the
 * caption are placed from the picture's bounds, so they are drawn after the shapes they frame.
 */
#include "scenario/pictures/Drawing.hpp"

#include <algorithm>
#include <cmath>

namespace scenario::pictures {

View View::Plan() { return View(); }

View View::Face(API_Coord origin, API_Coord axis, double base)
{
    View v;
    v.face = true;
    v.origin = origin;
    v.axis = axis;
    v.base = base;
    return v;
}

Point View::operator()(const API_Coord3D& p) const
{
    // In plan, y is negated because SVG's y axis grows downward, which puts the project's north at
    // the top of the page.
    if (!face)
        return {p.x, -p.y};
    // The distance along the face is the offset from the origin projected onto the axis. With
    // origin (0,0), axis (1,0) and base 0, the point (2,5,3) gives along = 2 and the page point
    // (-2,-3).
    const double along = (p.x - origin.x) * axis.x + (p.y - origin.y) * axis.y;
    return {-along, -(p.z - base)};
}

std::vector<Ring> View::Rings(const std::vector<std::vector<API_Coord3D>>& rings) const
{
    std::vector<Ring> result;
    for (const auto& ring : rings) {
        Ring r;
        for (const API_Coord3D& p : ring)
            r.push_back((*this)(p));
        result.push_back(std::move(r));
    }
    return result;
}

// The loops of all the polygons are flattened into one list, so outlines and holes come out as
// separate rings.
std::vector<Ring> View::Rings(const std::vector<Polygon3>& polygons) const
{
    std::vector<Ring> result;
    for (const Polygon3& polygon : polygons)
        for (Ring& ring : Rings(polygon.loops))
            result.push_back(std::move(ring));
    return result;
}

namespace look {
// The evenodd fill rule makes inner rings show as holes, while the tile looks are translucent so
// the elements beneath stay visible.
const char* const kSlab = R"(fill="#efe9dc" stroke="#9a8f7a" stroke-width="0.02" fill-rule="evenodd")";
const char* const kWall =
    R"(fill="#c8c8c8" stroke="#202020" stroke-width="0.02" stroke-linejoin="round" fill-rule="evenodd")";
const char* const kWindow = R"(fill="#bfe0ff" stroke="#1f5f99" stroke-width="0.015")";
const char* const kDoor = R"(fill="#f0d49c" stroke="#8a5a00" stroke-width="0.015")";
const char* const kOpening = R"(fill="#ffffff" stroke="#555555" stroke-width="0.015")";
const char* const kFace =
    R"(fill="#d9d9d9" stroke="#202020" stroke-width="0.02" stroke-linejoin="round" fill-rule="evenodd")";
const char* const kWallTileInPlan =
    R"(fill="none" stroke="#d2452b" stroke-width="0.05" stroke-linejoin="round" stroke-opacity="0.85")";
const char* const kWallTile =
    R"(fill="#d2452b" fill-opacity="0.2" stroke="#d2452b" stroke-width="0.03" stroke-linejoin="round" fill-rule="evenodd")";
const char* const kSlabTile =
    R"(fill="#1f9e89" fill-opacity="0.2" stroke="#1f9e89" stroke-width="0.03" stroke-linejoin="round" fill-rule="evenodd")";
const char* const kClick = R"(fill="#e00000" stroke="#ffffff" stroke-width="0.015")";
const char* const kClickLabel = R"(font-family="DejaVu Sans, sans-serif" fill="#e00000")";
const char* const kSideLabel = R"(font-family="DejaVu Sans, sans-serif" fill="#333333")";
const char* const kName = R"(font-family="DejaVu Sans, sans-serif" fill="#000000")";
const char* const kWallTileName = R"(font-family="DejaVu Sans, sans-serif" fill="#8c2a16")";
const char* const kSlabTileName = R"(font-family="DejaVu Sans, sans-serif" fill="#0f5e51")";
const char* const kCaption = R"(font-family="DejaVu Sans, sans-serif" fill="#000000")";
}  // namespace look

namespace {

// Sizes and gaps are in picture units, which match project units because the views do not scale.
const char* const kRulerLine = R"(stroke="#666666" stroke-width="0.01")";
const char* const kRulerLabel =
    R"(font-family="DejaVu Sans, sans-serif" fill="#666666")";
constexpr double kRulerGap = 0.3;
constexpr double kTick = 0.1;
constexpr double kRulerTextSize = 0.15;

double Step(double extent)
{
    // The step grows tenfold until at most 60 ticks fit: an extent of 250 gives 10, and 45 gives
    // 1.
    double step = 1;
    while (extent / step > 60)
        step *= 10;
    return step;
}

// The multiples of `step` between the project coordinates a and b.
std::vector<double> Ticks(double a, double b, double step)
{
    std::vector<double> ticks;
    // The ticks work with either order of a and b. For a = -0.5, b = 2.3 and step 1, they are 0, 1
    // and 2.
    for (double k = std::ceil(std::min(a, b) / step); k * step <= std::max(a, b); ++k)
        ticks.push_back(k * step);
    return ticks;
}

}  // namespace

void DrawRulers(SvgPicture& picture, const View& view)
{
    SvgPicture::Box box;
    if (!picture.Bounds(box))
        return;
    const double extent = std::max(box.maxX - box.minX, box.maxY - box.minY);
    // An infinite extent would keep Step's loop from ending, so such a picture gets no rulers.
    if (!std::isfinite(extent))
        return;
    const double step = Step(extent);
    // The bottom ruler sits below the shapes, since a larger page y is lower, and the left ruler
    // sits to their left.
    const double bottom = box.maxY + kRulerGap;
    const double left = box.minX - kRulerGap;
    // The views' turns are their own inverses: a coordinate's page position
    // is the view's Across or Up of it.
    const std::vector<double> across = Ticks(view.Across(box.minX), view.Across(box.maxX), step);
    const std::vector<double> up = Ticks(view.Up(box.minY), view.Up(box.maxY), step);
    picture.BeginGroup(kRulerLine);
    picture.Line({box.minX, bottom}, {box.maxX, bottom});
    for (double value : across)
        picture.Line({view.Across(value), bottom}, {view.Across(value), bottom + kTick});
    picture.Line({left, box.minY}, {left, box.maxY});
    for (double value : up)
        picture.Line({left - kTick, view.Up(value)}, {left, view.Up(value)});
    picture.EndGroup();
    picture.BeginGroup(kRulerLabel);
    for (double value : across)
        picture.Text({view.Across(value), bottom + kTick + kRulerTextSize}, SvgNumber(value), kRulerTextSize,
                     SvgPicture::Anchor::Middle);
    for (double value : up)
        picture.Text({left - kTick - 0.05, view.Up(value) + 0.35 * kRulerTextSize}, SvgNumber(value),
                     kRulerTextSize, SvgPicture::Anchor::End);
    picture.EndGroup();
}

void DrawCaption(SvgPicture& picture, const std::string& what, const std::string& reading)
{
    SvgPicture::Box box;
    picture.Bounds(box);
    picture.BeginGroup(look::kCaption);
    // The reading line goes just above the top of the drawing, and the `what` line goes above it,
    // clear of the reading's text height.
    picture.Text({box.minX, box.minY - 0.15}, reading, look::kReadingSize, SvgPicture::Anchor::Start);
    picture.Text({box.minX, box.minY - 0.25 - look::kReadingSize}, what, look::kCaptionSize,
                 SvgPicture::Anchor::Start);
    picture.EndGroup();
}

}  // namespace scenario::pictures
