// The host meter of the benchmarks that split the add-on's time from the
// host's: the benchmark executable defines a host function (METERED below)
// that times and counts the call and hands it on to the host's own
// definition, the next one, in the simulated host's library. Including this
// header meters the debug log (DBPrintf); each benchmark lists the other
// functions it meters.
//
// Only the outermost host call is timed: a host function that calls another
// one through its exported name reaches the meter again, and that time is
// already inside the outer call's. Every call is counted, at any depth, so
// that the count can be checked against the host's journal: a journalled
// call the meter missed would count as the add-on's time.
#pragma once

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include "ACAPI_Report.h"

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace hostmeter {

using Clock = std::chrono::steady_clock;

struct Totals {
    std::size_t calls = 0;  // every metered call
    std::size_t outer = 0;  // those made from outside the host
    Clock::duration time{};
};

inline Totals& T()
{
    static Totals totals;
    return totals;
}

inline int& Depth()
{
    static int depth = 0;
    return depth;
}

// The host's definition of the function `ours` stands in for.
inline void* Next(void* ours)
{
    Dl_info info{};
    void* next = nullptr;
    if (dladdr(ours, &info) != 0 && info.dli_sname != nullptr)
        next = dlsym(RTLD_NEXT, info.dli_sname);
    if (next == nullptr || next == ours) {
        std::fprintf(stderr, "host meter: no host function behind %p (%s)\n", ours,
                     info.dli_sname != nullptr ? info.dli_sname : "unnamed");
        std::abort();
    }
    return next;
}

class Timed {
public:
    Timed() : outermost(Depth()++ == 0)
    {
        if (outermost)
            start = Clock::now();
    }
    ~Timed()
    {
        --Depth();
        ++T().calls;
        if (outermost) {
            T().time += Clock::now() - start;
            ++T().outer;
        }
    }
    Timed(const Timed&) = delete;
    Timed& operator=(const Timed&) = delete;

private:
    bool outermost;
    Clock::time_point start{};
};

// What metering costs per outermost call, split as the meter sees it: the
// part inside the measured interval (counted as host time) and the rest
// (counted as the caller's). Both are taken off their sides.
struct Cost {
    double inside = 0;
    double outside = 0;
};

inline Cost Calibrate()
{
    constexpr int kCalls = 200000;
    T() = {};
    const auto t0 = Clock::now();
    for (int i = 0; i < kCalls; ++i) {
        Timed timed;
        benchmark::ClobberMemory();
    }
    const double whole = std::chrono::duration<double>(Clock::now() - t0).count() / kCalls;
    Cost cost;
    cost.inside = std::chrono::duration<double>(T().time).count() / kCalls;
    cost.outside = std::max(0.0, whole - cost.inside);
    T() = {};
    return cost;
}

}  // namespace hostmeter

// The host's definitions are looked up when the program starts, so that a
// first call costs what any call costs.
#define METERED(Ret, Name, Params, Args)                                                                 \
    namespace hostmeter::next {                                                                          \
    Ret(*const Name) Params = reinterpret_cast<Ret(*) Params>(hostmeter::Next(reinterpret_cast<void*>(&::Name))); \
    }                                                                                                    \
    Ret Name Params                                                                                      \
    {                                                                                                    \
        hostmeter::Timed timed;                                                                          \
        return hostmeter::next::Name Args;                                                               \
    }

namespace hostmeter::next {
const auto DBPrintf = reinterpret_cast<void (*)(const char*, ...)>(hostmeter::Next(reinterpret_cast<void*>(&::DBPrintf)));
}  // namespace hostmeter::next

// The add-on passes its text through "%s": handed on as it is, so that the host
// formats it once, as it does unmetered. Any other format is put together here
// first; that formatting counts as the host's.
void DBPrintf(const char* format, ...)
{
    const auto next = hostmeter::next::DBPrintf;
    hostmeter::Timed timed;
    va_list args;
    va_start(args, format);
    if (std::strcmp(format, "%s") == 0) {
        const char* text = va_arg(args, const char*);
        va_end(args);
        next("%s", text);
        return;
    }
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    std::string text(n > 0 ? std::size_t(n) : 0u, '\0');
    if (n > 0)
        std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    va_end(args);
    next("%s", text.c_str());
}
