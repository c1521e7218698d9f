// Fuzzes reading a tile outline from a slab's polygon memo: coordinate, ring
// end and arc handles of any size (also sizes that are no whole number of
// records) and any contents, then the outline's own operations and writing
// it into a tile's coordinate parameter. A crash, a sanitizer report or host
// memory left behind ends the run.
#include "TPolygon/TPolygon.h"

#include "BM.hpp"
#include "sim/Elements.hpp"
#include "sim/Memory.hpp"
#include "sim/Sim.hpp"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

double Number(FuzzedDataProvider& in)
{
    switch (in.ConsumeIntegralInRange<int>(0, 7)) {
        case 0: {
            const std::uint64_t bits = in.ConsumeIntegral<std::uint64_t>();
            double value;
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
        case 1:
            return in.ConsumeFloatingPointInRange<double>(-1e3, 1e3);
        default:
            return in.ConsumeIntegralInRange<int>(-8, 8) * 0.5;
    }
}

// A host handle of `count` records, sometimes a few bytes short or long.
template <typename Record, typename Fill>
Record** Handle(FuzzedDataProvider& in, std::size_t count, Fill fill)
{
    Int32 bytes = Int32(count * sizeof(Record));
    if (in.ConsumeIntegralInRange<int>(0, 7) == 0)
        bytes = std::max<Int32>(0, bytes + in.ConsumeIntegralInRange<Int32>(-int(sizeof(Record)), 7));
    auto** handle = reinterpret_cast<Record**>(BMAllocateHandle(bytes, ALLCLEAR, 0));
    if (handle == nullptr)
        return nullptr;
    for (std::size_t i = 0; i < std::size_t(bytes) / sizeof(Record); ++i)
        fill((*handle)[i]);
    return handle;
}

Int32 Index(FuzzedDataProvider& in, std::size_t size)
{
    if (in.ConsumeIntegralInRange<int>(0, 15) == 0)
        return in.ConsumeIntegral<Int32>();
    return in.ConsumeIntegralInRange<Int32>(-1, Int32(size) + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    sim::Reset();
    const std::size_t liveBefore = sim::Memory::Live();
    FuzzedDataProvider in(data, size);

    API_ElementMemo memo;
    std::memset(&memo, 0, sizeof memo);
    const std::size_t coords = in.ConsumeIntegralInRange<std::size_t>(0, 40);
    const std::size_t ends = in.ConsumeIntegralInRange<std::size_t>(0, 6);
    const std::size_t arcs = in.ConsumeIntegralInRange<std::size_t>(0, 6);
    if (in.ConsumeIntegralInRange<int>(0, 15) != 0)
        memo.coords = Handle<API_Coord>(in, coords, [&](API_Coord& c) { c = {Number(in), Number(in)}; });
    if (in.ConsumeIntegralInRange<int>(0, 15) != 0) {
        // Mostly increasing ring ends, as a slab's memo has them.
        Int32 last = 0;
        memo.pends = Handle<Int32>(in, ends, [&](Int32& e) {
            e = in.ConsumeBool() ? (last += in.ConsumeIntegralInRange<Int32>(1, 8)) : Index(in, coords);
        });
        if (memo.pends != nullptr && BMGetHandleSize(reinterpret_cast<GSHandle>(memo.pends)) >= Int32(sizeof(Int32)))
            (*memo.pends)[0] = in.ConsumeBool() ? 0 : Index(in, coords);
    }
    if (in.ConsumeBool())
        memo.parcs = Handle<API_PolyArc>(in, arcs, [&](API_PolyArc& a) {
            a = {Index(in, coords), Index(in, coords), Number(in)};
        });

    TPolygon outline;
    outline.arcResolution = in.ConsumeIntegralInRange<UInt16>(0, 200);
    if (outline.LoadDataFromSlabMemo(&memo) == NoError) {
        outline.GetBoundingBox();
        outline.Rotate(Number(in));
        outline.MoveByXY(Number(in), Number(in));
        outline.GetMinVertex(outline.contour, Number(in));
        outline.ModifyHole(in.ConsumeIntegralInRange<int>(-1, 3), in.ConsumeIntegralInRange<int>(-1, 8),
                           {Number(in), Number(in)});
        // The tile's coordinate parameter, beside another parameter.
        API_ElementMemo tile;
        std::memset(&tile, 0, sizeof tile);
        tile.params = sim::ParamsToHandle(
            {sim::ArrayParam("zp_coords", 1, 3, {0, 0, 0}), sim::RealParam("zp_height", 1)});
        outline.SaveDataToCserepMemo(&tile);
        sim::DisposeParamsHandle(tile.params);
    }

    BMKillHandle(reinterpret_cast<GSHandle*>(&memo.coords));
    BMKillHandle(reinterpret_cast<GSHandle*>(&memo.pends));
    BMKillHandle(reinterpret_cast<GSHandle*>(&memo.parcs));
    if (sim::Memory::Live() != liveBefore)
        std::abort();
    return 0;
}
