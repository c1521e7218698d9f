#include "geometry/3d/PolyClipper.h"

#include "geometry/3d/ClipperAdapter.h"

#include <cmath>

namespace {

constexpr double kScale = 1000000.0;

bool Finite(const ZV_ClipLoop& loop)
{
    for (const ZV_Vertex3D& v : loop)
        if (!std::isfinite(v.x) || !std::isfinite(v.z))
            return false;
    return true;
}

// trunc(v * 1e6); values past the int64 range are pinned to it, so that the
// engine's range check (far inside int64) rejects them instead of a cast
// with undefined behaviour.
std::int64_t ToGrid(double v)
{
    const double scaled = std::trunc(v * kScale);
    if (scaled >= 9.2e18)
        return INT64_MAX;
    if (scaled <= -9.2e18)
        return INT64_MIN + 1;
    return std::int64_t(scaled);
}

}  // namespace

ZV_PolyClipper::ZV_PolyClipper(const ZV_ClipPolygons& subjectsIn) : subjects(subjectsIn) {}

void ZV_PolyClipper::Add(const ZV_ClipPolygons& polys)
{
    if (&polys != &clips)
        clips = polys;
}

void ZV_PolyClipper::Replace(const ZV_ClipPolygons& polys)
{
    if (&polys != &subjects)
        subjects = polys;
}

bool ZV_PolyClipper::CheckLoopWindingOrder(const ZV_ClipLoop& loop) const
{
    if (loop.size() < 2 || !Finite(loop))
        return false;
    // 128 bits: 64-bit products already overflow for coordinates past about
    // 1.5 km. Only coordinates the engine refuses anyway can overflow these;
    // their sign then comes from long double.
    __int128 sum = 0;
    long double rough = 0;
    bool exact = true;
    for (size_t i = 0; i + 1 < loop.size(); ++i) {
        const __int128 x0 = ToGrid(loop[i].x), z0 = ToGrid(loop[i].z);
        const __int128 x1 = ToGrid(loop[i + 1].x), z1 = ToGrid(loop[i + 1].z);
        __int128 term = 0;
        if (__builtin_mul_overflow(z0 + z1, x1 - x0, &term) || __builtin_add_overflow(sum, term, &sum))
            exact = false;
        rough += static_cast<long double>(z0 + z1) * static_cast<long double>(x1 - x0);
    }
    return exact ? sum > 0 : rough > 0;
}

void ZV_PolyClipper::InsertIntoPath(ZV_IntPath& path, const ZV_ClipLoop& loop, bool hole) const
{
    const size_t n = loop.size();
    if (n < 2 || !Finite(loop))
        return;
    const bool clockwise = CheckLoopWindingOrder(loop);
    if (clockwise != hole) {
        for (size_t i = 0; i + 1 < n; ++i)
            path.push_back(ZV_IntPoint{ToGrid(loop[i].x), ToGrid(loop[i].z)});
    } else {
        for (size_t i = n - 1; i >= 1; --i)
            path.push_back(ZV_IntPoint{ToGrid(loop[i].x), ToGrid(loop[i].z)});
    }
}

ZV_IntPaths ZV_PolyClipper::GetPathFromVector(const ZV_ClipPolygon& polygon) const
{
    ZV_IntPaths paths;
    // Without its outer loop a polygon's holes would fill as areas of their own.
    const bool outerUsable = !polygon.empty() && Finite(polygon[0]);
    for (size_t i = 0; i < polygon.size(); ++i) {
        paths.emplace_back();
        if (outerUsable)
            InsertIntoPath(paths.back(), polygon[i], i > 0);
    }
    return paths;
}

ZV_ClipPolygons ZV_PolyClipper::Union()
{
    std::vector<ZV_IntPaths> subjectPaths;
    for (const ZV_ClipPolygon& p : subjects)
        subjectPaths.push_back(GetPathFromVector(p));
    for (const ZV_ClipPolygon& p : clips)
        subjectPaths.push_back(GetPathFromVector(p));
    ZV_ClipPolygons result;
    failed = !zarvo_clipper::Run(zarvo_clipper::Operation::Union, subjectPaths, {}, result);
    clips.clear();
    return result;
}

ZV_ClipPolygons ZV_PolyClipper::Substract()
{
    std::vector<ZV_IntPaths> subjectPaths, clipPaths;
    for (const ZV_ClipPolygon& p : subjects)
        subjectPaths.push_back(GetPathFromVector(p));
    for (const ZV_ClipPolygon& p : clips)
        clipPaths.push_back(GetPathFromVector(p));
    ZV_ClipPolygons result;
    failed = !zarvo_clipper::Run(zarvo_clipper::Operation::Difference, subjectPaths, clipPaths, result);
    clips.clear();
    return result;
}

void NudgePoints() {}
