#!/usr/bin/env bash
# Builds the add-on and the simulated host, then runs the add-on's main job in
# the simulated host: load the plug-in, start it up, run a scenario (a project
# and the user's actions, examples/room.json unless one is given) and print
# what the host saw. With --svg <dir> it also draws the project at the end of
# the run into <dir> and says so.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
echo "configuring build/release..." >&2
# No network here: the update check goes to a closed loopback port.
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLIVET_BUILD_TESTS=OFF -DPLIVET_BUILD_BENCH=OFF \
    -DPLIVET_UPDATE_HOST=http://127.0.0.1:9 >/dev/null
echo "building the add-on and the simulated host (log: build/release/build.log)..." >&2

# Ninja's "[done/total] what" lines become progress on stderr: one line kept
# up to date on a terminal, else a line every 15 seconds.
progress() {
    local line last=$SECONDS shown=""
    while IFS= read -r line; do
        printf '%s\n' "$line" >>build/release/build.log
        [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]] || continue
        shown="${BASH_REMATCH[1]} of ${BASH_REMATCH[2]} steps"
        if [ -t 2 ]; then
            printf '\r  %s, %d s ' "$shown" $((SECONDS - started)) >&2
        elif ((SECONDS - last >= 15)); then
            printf '  %s, %d s\n' "$shown" $((SECONDS - started)) >&2
            last=$SECONDS
        fi
    done
    if [ -t 2 ] && [ -n "$shown" ]; then printf '\n' >&2; fi
}
started=$SECONDS
: >build/release/build.log
if ! cmake --build build/release -j "$(nproc)" --target plivet_host Plivet 2>&1 | progress; then
    tail -40 build/release/build.log >&2
    exit 1
fi
echo "  built in $((SECONDS - started)) s" >&2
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
