#!/usr/bin/env bash
# Builds the add-on and the simulated host, then runs the add-on's main job in
# the simulated host: load the plug-in, start it up, run its commands on a small
# project and print what the host saw.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# No network here: the update check goes to a closed loopback port.
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLIVET_BUILD_TESTS=OFF -DPLIVET_BUILD_BENCH=OFF \
    -DPLIVET_UPDATE_HOST=http://127.0.0.1:9 >/dev/null
cmake --build build/release -j "$(nproc)" --target plivet_host Plivet
exec build/release/plivet_host "$@"
