#!/usr/bin/env bash
# Builds the add-on and the simulated host, then runs the add-on's main job in
# the simulated host: load the plug-in, start it up, run a scenario (a project
# and the user's actions, examples/room.json unless one is given) and print
# what the host saw.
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
previous=
for arg in "$@"; do
    case $arg in -*) ;; *) [ "$previous" = --addon ] || scenario_given=true ;; esac
    previous=$arg
done
$scenario_given || set -- "$@" examples/room.json
exec build/release/plivet_host "$@"
