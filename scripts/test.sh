#!/usr/bin/env bash
# Builds every host version and runs the tests:
#  - the whole suite under AddressSanitizer and UndefinedBehaviorSanitizer for
#    host 29 (gcc) and host 23 (the oldest API generation; clang, so that both
#    compilers' warnings and sanitizers see every file);
#  - the room's pictures (plivet_host --svg): well-formed, drawn by an SVG
#    renderer and as reviewed (host 29);
#  - host 29 installed into a temporary prefix, the room played there with the
#    installed host and add-on, the installed documents' links followed, the
#    package's files compared with it, run.sh played from another folder, its
#    --help and its refusals answered before any build;
#  - a sample of the failure sweep on every example and re-fit scenario (host 29);
#  - the per-version tests (wrapper dispatch tables, start-up) for hosts 24 to 28;
#  - every benchmark built, the fuzz targets built and run briefly.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)

bash scripts/install-deps.sh

configure() {  # build/<preset of CMakePresets.json>, extra cmake args (later ones win)...
    local dir=$1; shift
    # The CI presets: no network here, so the update check goes to a closed
    # loopback port. Unoptimised with line tables: the sanitizers still see
    # everything and the build stays fast on a small machine. Each build here
    # starts from nothing, so precompiled headers and one source per test area
    # pay; the default build, without them, is the one that checks each file
    # includes what it uses (landing builds it).
    cmake --preset "${dir#build/}" "$@" >/dev/null
}

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Each stage's wall time, so that the split of a slow run is visible.
stage_name="" stage_start=0 stage_times=()
stage() {  # name of the next stage ("" for none): ends the running one
    local now
    now=$(date +%s)
    if [ -n "$stage_name" ]; then
        stage_times+=("$(printf '%5d s  %s' $((now - stage_start)) "$stage_name")")
        echo "--- ${stage_times[-1]}"
    fi
    stage_name=$1 stage_start=$now
}

start=$(date +%s)
for v in 29 23; do
    echo "=== host $v: full suite with sanitizers"
    stage "host $v: sanitized build"
    # No precompiled headers here: under the sanitizers a build from nothing
    # took longer with them (361 s against 277 s for host 23 on 2 cores, gcc).
    # Host 23 is built with clang: 230 s against gcc's 344 s on 2 cores.
    # Benchmarks are built for host 29 only. Both suites run each test area in
    # one process: a process per test case (the default build's CTest
    # entries; the per-version suites below have them) cost some 125 s more
    # per suite on 2 cores.
    configure "build/ci-$v"
    cmake --build "build/ci-$v" -j "$jobs"
    stage "host $v: sanitized tests"
    ctest --test-dir "build/ci-$v" --output-on-failure -j "$jobs"
    if [ $v = 29 ]; then
        stage "pictures of the room"
        bash scripts/check-pictures.sh build/ci-29/plivet_host
    fi
done

# --- install: the installed host plays the room with the installed add-on
stage "install and package (host 29)"
echo "=== install: host 29 into a temporary prefix, the room played there, the package"
bash scripts/check-install.sh build/ci-29

stage "failure sweep sample"

echo "=== failure sweep: a sample of each scenario's host calls failing (all of them: scripts/failure-sweep.sh)"
for scenario in examples/*.json tests/scenario/refit/*.json; do
    build/ci-29/plivet_host --fail-each-call --sample 12 --jobs "$jobs" "$scenario"
done

for v in 24 25 26 27 28; do
    echo "=== host $v: per-version tests"
    stage "host $v: per-version build and tests"
    # Built with clang, which compiles these unsanitized builds in about half
    # gcc's time. No debug information: nothing here is debugged, a failure is
    # rerun locally.
    configure "build/ci-$v"
    cmake --build "build/ci-$v" -j "$jobs"
    ctest --test-dir "build/ci-$v" --output-on-failure -j "$jobs"
done

if ls tests/fuzz/*.cpp >/dev/null 2>&1; then
    echo "=== fuzz targets (clang, bounded run)"
    stage "fuzz build"
    configure build/ci-fuzz
    # Only the targets: the plug-in and plivet_host are built (and tested) above.
    fuzz_targets=()
    for f in tests/fuzz/*.cpp; do fuzz_targets+=("fuzz_$(basename "$f" .cpp)"); done
    cmake --build build/ci-fuzz -j "$jobs" --target "${fuzz_targets[@]}"
    stage "fuzz runs"
    # A short smoke run of each target, one per core at a time (each run is
    # single-threaded); tests/fuzz/README.md says how to run them for hours.
    fuzz_run() {  # target: its log goes beside it, and its end is shown if the run fails
        echo "--- $1"
        local corpus=()
        if [ "$(basename "$1")" = fuzz_scenario_file ]; then
            # Seeded with the scenarios (new inputs go to a folder of their own),
            # so that its 10 seconds run actions rather than look for JSON.
            corpus=("$1.corpus" examples tests/scenario/refit)
            rm -rf "$1.corpus" && mkdir -p "$1.corpus"
        fi
        "$1" -max_total_time=10 -rss_limit_mb=2048 "${corpus[@]}" >/dev/null 2>"$1.log" ||
            { echo "--- $1 FAILED"; tail -50 "$1.log"; return 1; }
    }
    export -f fuzz_run
    printf 'build/ci-fuzz/%s\n' "${fuzz_targets[@]}" | xargs -P "$jobs" -I{} bash -c 'fuzz_run "$1"' _ {}
fi

stage ""
echo "=== stage times"
printf '%s\n' "${stage_times[@]}"
echo "=== all builds and tests passed in $(( $(date +%s) - start )) s"
