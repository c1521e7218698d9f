// How long the update check holds up loading the library when the endpoint
// cannot answer: a system name lookup that stalls, a server that accepts the
// connection and never replies, and a port where nothing listens. The check's
// time-out is 1 second; it must return within 1.2 s in every case.
//
// Each iteration is one check (wall-clock time); `max_s` is the slowest one.
#include "Updater.h"

#include "support/stalled_resolver.h"
#include "support/update_http_server.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// The checks reach only 127.0.0.1 and the stalled name: no proxy may take them.
const bool kNoProxy = [] {
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        ::unsetenv(name);
    ::setenv("no_proxy", "*", 1);
    return true;
}();

// The check's one line on the standard error stream, kept off the report.
class QuietStderr {
public:
    QuietStderr() : saved(::dup(2))
    {
        std::fflush(stderr);
        if (std::freopen("/dev/null", "w", stderr) == nullptr)
            return;
    }
    ~QuietStderr()
    {
        std::fflush(stderr);
        ::dup2(saved, 2);
        ::close(saved);
    }

private:
    int saved;
};

void RunChecks(benchmark::State& state, const std::string& url)
{
    zarvo::Updater updater;
    updater.Setup(url, "...", 3, 9, 1);
    double slowest = 0;
    for (auto _ : state) {
        QuietStderr quiet;
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(updater.CheckUpdate());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        slowest = std::max(slowest, seconds);
        state.PauseTiming();
        testsupport::ReleaseStalledLookups();
        state.ResumeTiming();
    }
    state.counters["max_s"] = slowest;
}

void BM_StalledNameLookup(benchmark::State& state)
{
    RunChecks(state, std::string("https://update") + testsupport::kStalledSuffix + "/zarvo_update/zarvo_update.php");
}

void BM_SilentServer(benchmark::State& state)
{
    testsupport::UpdateHttpServer server(testsupport::SilentReply(), 64);
    RunChecks(state, server.Url("/zarvo_update/zarvo_update.php?id=plivet"));
}

void BM_NothingListening(benchmark::State& state) { RunChecks(state, "http://127.0.0.1:9/zarvo_update/zarvo_update.php"); }

BENCHMARK(BM_StalledNameLookup)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SilentServer)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NothingListening)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
