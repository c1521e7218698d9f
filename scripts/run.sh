#!/usr/bin/env bash
# Builds the add-on and the simulated host, then runs the add-on's main job in
# the simulated host: load the plug-in, start it up, run a scenario (a project
# and the user's actions, examples/room.json unless one is given) and print
# what the host saw. With --svg <dir> it also draws the project at the end of
# the run into <dir> and says so.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# No network here: the update check goes to a closed loopback port.
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLIVET_BUILD_TESTS=OFF -DPLIVET_BUILD_BENCH=OFF \
    -DPLIVET_UPDATE_HOST=http://127.0.0.1:9 >/dev/null
echo "building the add-on and the simulated host (log: build/release/build.log)..." >&2
if ! cmake --build build/release -j "$(nproc)" --target plivet_host Plivet >build/release/build.log 2>&1; then
    tail -40 build/release/build.log >&2
    exit 1
fi
# Without a scenario file: the room, four walls and their floor covered with tiles.
scenario_given=false
pictures=
previous=
for arg in "$@"; do
    case $previous in
        --addon) ;;
        --svg) pictures=$arg ;;
        *) case $arg in -*) ;; *) scenario_given=true ;; esac ;;
    esac
    previous=$arg
done
$scenario_given || set -- "$@" examples/room.json
[ -n "$pictures" ] || exec build/release/plivet_host "$@"
status=0
build/release/plivet_host "$@" || status=$?
if [ -d "$pictures" ]; then
    echo "pictures of the project at the end of the run: $(cd "$pictures" && pwd)/" >&2
    (cd "$pictures" && ls -- *.svg 2>/dev/null | sed 's/^/  /') >&2
fi
exit $status
