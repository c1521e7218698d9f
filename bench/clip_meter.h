// The clipping meter of the benchmarks: the executable defines the Clipper
// library's polygon-tree run (the one the add-on's clipper calls), which
// times the library's own run. A member function without virtual dispatch
// takes its object as its first argument, so the library's definition is
// called as a plain function.
//
// Include in one source of a benchmark executable only.
#pragma once

#include <clipper.hpp>
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace clipmeter {

struct Totals {
    std::size_t runs = 0;
    std::chrono::steady_clock::duration time{};
};

inline Totals& T()
{
    static Totals totals;
    return totals;
}

}  // namespace clipmeter

namespace clipmeter {

// The library's polygon-tree run, looked up when the program starts.
using Run = bool (*)(ClipperLib::Clipper*, ClipperLib::ClipType, ClipperLib::PolyTree&, ClipperLib::PolyFillType,
                     ClipperLib::PolyFillType);
inline const Run next = [] {
    void* found = dlsym(RTLD_NEXT, "_ZN10ClipperLib7Clipper7ExecuteENS_8ClipTypeERNS_8PolyTreeENS_12PolyFillTypeES4_");
    if (found == nullptr) {
        std::fprintf(stderr, "clip meter: the Clipper library's polygon-tree run is not found\n");
        std::abort();
    }
    return reinterpret_cast<Run>(found);
}();

}  // namespace clipmeter

bool ClipperLib::Clipper::Execute(ClipType clipType, PolyTree& polytree, PolyFillType subjFillType,
                                  PolyFillType clipFillType)
{
    const auto start = std::chrono::steady_clock::now();
    const bool done = clipmeter::next(this, clipType, polytree, subjFillType, clipFillType);
    clipmeter::T().time += std::chrono::steady_clock::now() - start;
    ++clipmeter::T().runs;
    return done;
}
