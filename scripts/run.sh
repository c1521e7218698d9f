#!/usr/bin/env bash
# Builds the add-on and the simulated host, then runs the add-on's main job in
# the simulated host: load the plug-in, start it up, run a scenario (a project
# and the user's actions, examples/room.json unless one is given) and print
# what the host saw. With --svg <dir> it also draws the project at the end of
# the run into <dir> and says so. Any other argument goes to plivet_host.
#
# It may be run from any folder: the build goes into <repository>/build/release,
# and the paths given (the scenario, --svg, --addon) are taken from the folder
# it is run in, as any program's are.
#
# PLIVET_HOST=<plivet_host> plays with that program instead and builds nothing
# (another build's, or an installed one).
#
# --help (or -h) says this and lists plivet_host's options, building nothing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/release

fail() { echo "run.sh: $*" >&2; exit 1; }

# Ninja's "[done/total] what" lines become progress on stderr: one line kept
# up to date on a terminal, else a line every 15 seconds.
progress() {
    local line last=$SECONDS shown=""
    while IFS= read -r line; do
        printf '%s\n' "$line" >>"$build/build.log"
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

# plivet_host's options come from plivet_host itself, so that the two cannot
# drift apart; a fresh clone has none to ask yet.
usage() {
    cat <<EOF
usage: bash scripts/run.sh [<scenario file>] [--svg <dir>] [<plivet_host argument>...]

Builds the add-on and the simulated host, plivet_host, into $build
(some 3 minutes the first time, later only what changed), then plays a scenario
in it: the add-on loaded and started up, the user's actions played, what the
host saw printed.

  <scenario file>   the scenario to play (without one: the room, examples/room.json)
  --svg <dir>       also draw the project at the end of the run into <dir>, then list the pictures
  --addon <file>    goes to plivet_host: the add-on to load instead of the one built
  -h, --help        this help; nothing is built

The paths given (the scenario, --svg, --addon) are taken from the folder run.sh
is run in. An option of run.sh or plivet_host without its value is refused
before the build. Any other argument goes to plivet_host.

PLIVET_HOST=<plivet_host> plays with that program instead and builds nothing.
EOF
    local host=${PLIVET_HOST:-$build/plivet_host}
    if [ -n "${PLIVET_HOST:-}" ] || [ -x "$host" ]; then
        printf '\nplivet_host (%s):\n\n' "$host"
        exec "$host" --help
    fi
    printf "\nplivet_host's options are listed here after the first run has built it.\n"
    exit 0
}

build_release() {
    bash "$root/scripts/install-deps.sh"
    echo "configuring build/release..." >&2
    # No network here: the update check goes to a closed loopback port.
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLIVET_BUILD_TESTS=OFF \
        -DPLIVET_BUILD_BENCH=OFF -DPLIVET_UPDATE_HOST=http://127.0.0.1:9 >/dev/null
    echo "building the add-on and the simulated host (log: $build/build.log)..." >&2
    started=$SECONDS
    : >"$build/build.log"
    if ! cmake --build "$build" -j "$(nproc)" --target plivet_host Plivet 2>&1 | progress; then
        tail -40 "$build/build.log" >&2
        exit 1
    fi
    echo "  built in $((SECONDS - started)) s" >&2
}

# The arguments, checked before the build: a value left out would take the
# next argument, or the room added below, in its place. Another option is no
# value; a negative number is (plivet_host reads them alike). The options that
# take a value are plivet_host's (host/scenario/main.cpp). --help is answered
# where plivet_host would answer it.
scenario_given=false
pictures=
previous=
for arg in "$@" ""; do
    case $previous in
        --svg | --addon | --fail-call | --sample | --jobs | --error)
            case $arg in
                -[!0-9]* | "")
                    case $previous in
                        --svg) fail "--svg needs a folder for the pictures" ;;
                        --addon) fail "--addon needs an add-on file" ;;
                        *) fail "$previous needs a value" ;;
                    esac ;;
            esac
            [ "$previous" = --svg ] && pictures=$arg ;;
        *) case $arg in -h | --help) usage ;; -[!0-9]* | "") ;; *) scenario_given=true ;; esac ;;
    esac
    previous=$arg
done
# Without a scenario file: the room, four walls and their floor covered with tiles.
$scenario_given || set -- "$@" "$root/examples/room.json"

host=${PLIVET_HOST:-}
if [ -z "$host" ]; then
    build_release
    host=$build/plivet_host
fi
[ -n "$pictures" ] || exec "$host" "$@"
status=0
"$host" "$@" || status=$?
if [ -d "$pictures" ]; then
    echo "pictures of the project at the end of the run: $(cd "$pictures" && pwd)/" >&2
    (cd "$pictures" && ls -- *.svg 2>/dev/null | sed 's/^/  /') >&2
fi
exit $status
