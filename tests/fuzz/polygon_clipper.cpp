// Fuzzes the clipper's front end: polygons of any shape and size (empty
// polygons and loops, open or closed loops, either turn, holes outside their
// outline, non-finite and out-of-range coordinates) through union and
// difference, and the grid conversion and winding test on each loop. It also
// checks what the front end promises: a failed operation gives an empty
// result, and every loop of a result is closed.
#include "geometry/3d/PolyClipper.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Mostly points on a fine lattice (so that edges touch, overlap and cross),
// sometimes any double or a value near the engine's range limit.
double Coordinate(FuzzedDataProvider& in)
{
    switch (in.ConsumeIntegralInRange<int>(0, 15)) {
        case 0: {
            const std::uint64_t bits = in.ConsumeIntegral<std::uint64_t>();
            double value;
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
        case 1:
            return in.PickValueInArray({4.6e12, -4.6e12, 4.7e12, 9.3e12, 1e300, 1.5e3, 1e-7});
        case 2:
            return in.ConsumeFloatingPointInRange<double>(-100, 100);
        default:
            return in.ConsumeIntegralInRange<int>(-8, 8) * 0.25;
    }
}

ZV_ClipLoop Loop(FuzzedDataProvider& in)
{
    ZV_ClipLoop loop;
    const std::size_t n = in.ConsumeIntegralInRange<std::size_t>(0, 12);
    for (std::size_t i = 0; i < n; ++i)
        loop.emplace_back(Coordinate(in), in.ConsumeBool() ? 0.0 : Coordinate(in), Coordinate(in));
    // Mostly closed, as the front end expects; sometimes left open.
    if (!loop.empty() && in.ConsumeIntegralInRange<int>(0, 3) != 0)
        loop.push_back(loop.front());
    return loop;
}

ZV_ClipPolygons Polygons(FuzzedDataProvider& in)
{
    ZV_ClipPolygons polygons(in.ConsumeIntegralInRange<std::size_t>(0, 4));
    for (ZV_ClipPolygon& polygon : polygons) {
        polygon.resize(in.ConsumeIntegralInRange<std::size_t>(0, 3));
        for (ZV_ClipLoop& loop : polygon)
            loop = Loop(in);
    }
    return polygons;
}

void CheckResult(const ZV_PolyClipper& clipper, const ZV_ClipPolygons& result)
{
    if (clipper.Failed() && !result.empty())
        std::abort();
    for (const ZV_ClipPolygon& polygon : result)
        for (const ZV_ClipLoop& loop : polygon)
            if (loop.empty() || loop.front().x != loop.back().x || loop.front().z != loop.back().z)
                std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const ZV_ClipPolygons subjects = Polygons(in);
    const ZV_ClipPolygons clips = Polygons(in);

    ZV_PolyClipper clipper(subjects);
    for (const ZV_ClipPolygon& polygon : subjects) {
        clipper.GetPathFromVector(polygon);
        for (const ZV_ClipLoop& loop : polygon)
            clipper.CheckLoopWindingOrder(loop);
    }
    clipper.Add(clips);
    const ZV_ClipPolygons merged = clipper.Union();
    CheckResult(clipper, merged);

    clipper.Add(clips);
    const ZV_ClipPolygons cut = clipper.Substract();
    CheckResult(clipper, cut);

    // The face query's last step: a result clipped again.
    clipper.Replace(cut);
    CheckResult(clipper, clipper.Union());
    return 0;
}
