/*
 * Converts integer paths to ClipperLib paths, runs one union or one difference, and turns the
 * resulting polygon tree back into loops of doubles divided by kScale.
 */
#include "geometry/3d/ClipperAdapter.h"

#include <clipper.hpp>

namespace zarvo_clipper {
namespace {

constexpr double kScale = 1000000.0;

ClipperLib::Path ToPath(const ZV_IntPath& path)
{
    ClipperLib::Path out;
    out.reserve(path.size());
    for (const ZV_IntPoint& p : path)
        out.emplace_back(p.X, p.Y);
    return out;
}

ZV_ClipLoop ToLoop(const ClipperLib::Path& path)
{
    ZV_ClipLoop loop;
    loop.reserve(path.size() + 1);
    for (const ClipperLib::IntPoint& p : path)
        loop.emplace_back(double(p.X) / kScale, 0.0, double(p.Y) / kScale);
    if (!loop.empty())
        loop.push_back(loop.front());
    return loop;
}

void AddAll(ClipperLib::Clipper& clipper, const std::vector<ZV_IntPaths>& polygons, ClipperLib::PolyType type)
{
    for (const ZV_IntPaths& paths : polygons)
        for (const ZV_IntPath& path : paths)
            clipper.AddPath(ToPath(path), type, true);  // degenerate paths are refused silently
}

}  // namespace

bool Run(Operation op, const std::vector<ZV_IntPaths>& subjects, const std::vector<ZV_IntPaths>& clips,
         ZV_ClipPolygons& result)
{
    // Cleared first so that the false return leaves an empty result.
    result.clear();
    ClipperLib::PolyTree tree;
    try {
        ClipperLib::Clipper clipper;
        AddAll(clipper, subjects, ClipperLib::ptSubject);
        AddAll(clipper, clips, ClipperLib::ptClip);
        clipper.Execute(op == Operation::Union ? ClipperLib::ctUnion : ClipperLib::ctDifference, tree,
                        ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    } catch (const ClipperLib::clipperException&) {
        return false;  // "Coordinate outside allowed range"
    }
    for (int i = 0; i < tree.ChildCount(); ++i) {
        const ClipperLib::PolyNode* outer = tree.Childs[size_t(i)];
        ZV_ClipPolygon polygon;
        polygon.push_back(ToLoop(outer->Contour));
        // Only the direct children of the outer contour are read as holes; contours nested inside
        // a hole are not visited.
        for (int h = 0; h < outer->ChildCount(); ++h)
            polygon.push_back(ToLoop(outer->Childs[size_t(h)]->Contour));
        result.push_back(std::move(polygon));
    }
    return true;
}

}  // namespace zarvo_clipper
