#!/usr/bin/env bash
# The whole failure sweep: every example scenario and every scenario test is
# run once per host call the add-on makes in it, with that call failing, under
# AddressSanitizer and UndefinedBehaviorSanitizer (host 29 unless
# PLIVET_HOST_VERSION says otherwise). What a run must end with, and how one
# run is replayed: host/scenario/README.md.
#
#   bash scripts/failure-sweep.sh                   # every scenario, every call
#   bash scripts/failure-sweep.sh examples/room.json --sample 200
#
# Arguments: scenario files (default: all of them), then options for
# plivet_host --fail-each-call (--sample <n>, --error <name>). JOBS sets the
# runs at a time (default: the number of cores). Exit status 0 when every run
# of every scenario was clean.
set -euo pipefail
# Scenario files given are taken from the folder the script is run in.
here=$PWD
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
version=${PLIVET_HOST_VERSION:-29}
build=build/sweep-$version
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" -DPLIVET_SANITIZE=ON \
    -DPLIVET_HOST_VERSION="$version" -DPLIVET_BUILD_TESTS=OFF -DPLIVET_BUILD_BENCH=OFF \
    -DPLIVET_UPDATE_HOST=http://127.0.0.1:9 >/dev/null
cmake --build "$build" -j "$(nproc)" --target plivet_host Plivet

scenarios=()
while [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; do
    case $1 in /*) scenarios+=("$1") ;; *) scenarios+=("$here/$1") ;; esac
    shift
done
[ ${#scenarios[@]} -gt 0 ] || scenarios=(examples/*.json tests/scenario/refit/*.json)

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
start=$(date +%s)
for scenario in "${scenarios[@]}"; do
    "$build/plivet_host" --fail-each-call --jobs "${JOBS:-$(nproc)}" "$@" "$scenario" || status=1
done
echo "=== failure sweep of ${#scenarios[@]} scenarios: $([ $status = 0 ] && echo clean || echo NOT CLEAN)," \
    "$(( $(date +%s) - start )) s"
exit $status
