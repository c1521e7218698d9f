#!/usr/bin/env bash
# Installs a build into a temporary prefix and plays examples/room.json with
# the installed host and the installed add-on, from outside the build tree:
# once as the host finds its add-on itself, once named with --addon. Each
# output must equal examples/room.expected up to the add-on's folder (written
# there as <build>/addon). The installed programs must load the installed
# libraries, every relative link of the installed documents must find its
# file, and the package archive must hold what the install holds. Then
# scripts/run.sh plays with the installed host (PLIVET_HOST, no build) from
# another folder: the paths given are taken from there. A copy of it in a tree
# without a build answers --help and refuses an option without its value
# before building.
#
#   bash scripts/check-install.sh <build folder>
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$(cd "${1:?usage: check-install.sh <build folder>}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

fail() { echo "check-install: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
host=$prefix/bin/plivet_host
[ -x "$host" ] || fail "no bin/plivet_host in the install"
mapfile -t addons < <(find "$prefix" -name Plivet.so)
[ ${#addons[@]} -eq 1 ] || fail "expected one Plivet.so in the install, found ${#addons[@]}"
addon=${addons[0]}
addon_dir=$(dirname "$addon")
[ -d "$addon_dir/zarvo_Plivet/textures" ] || fail "no zarvo_Plivet/textures beside $addon"
scenario=$prefix/share/plivet/examples/room.json
[ -f "$scenario" ] || fail "no share/plivet/examples/room.json in the install"

# The installed programs load the installed simulated host, not the build's.
for file in "$host" "$addon"; do
    ldd "$file" | grep -F libsimhost.so | grep -qF "$prefix/" ||
        fail "$file does not load the installed libsimhost.so: $(ldd "$file" | grep -F libsimhost.so)"
done

# The output from the first action on, the add-on's folder written as the expected files have it.
compare() {  # output file, expected file, what ran
    local out
    out=$(sed -n '/^action /,$p' "$1")
    printf '%s\n' "${out//"$addon_dir"/<build>/addon}" >"$1.compared"
    diff -u "$2" "$1.compared" >&2 || fail "$3: the output differs from ${2#"$root/"} (above)"
}

play() {  # name, extra plivet_host arguments...
    local name=$1; shift
    (cd "$work" && env -u LD_LIBRARY_PATH "$host" "$@" "$scenario") >"$work/$name.out" 2>"$work/$name.err" ||
        { cat "$work/$name.err" >&2; fail "$name: plivet_host failed"; }
    compare "$work/$name.out" "$root/examples/room.expected" "the installed host ($name add-on)"
    echo "installed host ($name add-on): room.json as expected"
}
play default
play addon --addon "$addon"

# Every relative link of the installed documents, outside code, finds its file.
links=0
while IFS= read -r -d '' doc; do
    while IFS= read -r target; do
        target=${target%%#*} target=${target%% *}
        case $target in "" | *://* | mailto:*) continue ;; esac
        [ -e "$(dirname "$doc")/$target" ] ||
            fail "${doc#"$prefix/"}: the link $target finds nothing in the install"
        links=$((links + 1))
    done < <(awk '/^[[:space:]]*```/ { code = !code; next } !code' "$doc" | sed 's/`[^`]*`//g' |
             grep -oE '\]\([^)]+\)' | sed -E 's/^\]\(//; s/\)$//')
done < <(find "$prefix" -name '*.md' -print0)
echo "installed documents: $links relative links, each finds its file"

# scripts/run.sh from another folder: a scenario and --svg named relative to
# it, the room found without one, and --svg without its folder refused.
elsewhere=$work/elsewhere
mkdir "$elsewhere"
cp "$root/examples/startup.json" "$elsewhere/mine.json"
run_sh() {  # name, run.sh arguments...
    local name=$1; shift
    (cd "$elsewhere" && env -u LD_LIBRARY_PATH PLIVET_HOST="$host" bash "$root/scripts/run.sh" "$@") \
        >"$work/$name.out" 2>"$work/$name.err"
}
run_sh mine mine.json --svg pictures || { cat "$work/mine.err" >&2; fail "run.sh mine.json --svg pictures failed"; }
compare "$work/mine.out" "$root/examples/startup.expected" "run.sh mine.json"
ls "$elsewhere"/pictures/*.svg >/dev/null 2>&1 || fail "run.sh --svg pictures drew nothing into the folder it was run in"
run_sh room || { cat "$work/room.err" >&2; fail "run.sh without a scenario failed"; }
compare "$work/room.out" "$root/examples/room.expected" "run.sh without a scenario"
if run_sh nofolder --svg || [ -s "$work/nofolder.out" ] ||
    ! grep -qx 'run.sh: --svg needs a folder for the pictures' "$work/nofolder.err"; then
    cat "$work/nofolder.err" >&2
    fail "run.sh --svg did not stop saying it needs a folder"
fi
echo "run.sh from another folder: its paths taken from there, the room found, --svg without a folder refused"

# run.sh refuses an option without its value and answers --help before any
# build. Here it runs as a copy in a tree of its own, whose install-deps.sh (the
# build's first step) only marks that a build began: in one tree nothing is
# built, in the other build/release/plivet_host is the installed host.
for tree in unbuilt built; do
    mkdir -p "$work/$tree/scripts"
    cp "$root/scripts/run.sh" "$work/$tree/scripts/"
    echo 'touch "$(dirname "$0")/../build-began"; exit 1' >"$work/$tree/scripts/install-deps.sh"
done
mkdir -p "$work/built/build/release"
ln -s "$host" "$work/built/build/release/plivet_host"
tree_run() {  # tree, PLIVET_HOST (empty: none), name, run.sh arguments...
    local tree=$1 plivet_host=$2 name=$3; shift 3
    rm -f "$work/$tree/build-began"
    (cd "$elsewhere" && env -u LD_LIBRARY_PATH PLIVET_HOST="$plivet_host" bash "$work/$tree/scripts/run.sh" "$@") \
        </dev/null >"$work/$name.out" 2>"$work/$name.err"
}
# Each option of run.sh or plivet_host that needs a value, given last: without
# the check it took the room run.sh adds as its value.
while IFS='|' read -r args message; do
    if tree_run unbuilt "" novalue $args || [ -s "$work/novalue.out" ] || [ -e "$work/unbuilt/build-began" ] ||
        ! grep -qxF "run.sh: $message" "$work/novalue.err"; then
        cat "$work/novalue.err" >&2
        fail "run.sh $args did not stop before the build saying: $message"
    fi
done <<'EOF'
--fail-each-call --jobs|--jobs needs a value
--fail-each-call --sample|--sample needs a value
--fail-each-call --error|--error needs a value
mine.json --fail-call|--fail-call needs a value
--addon|--addon needs an add-on file
EOF
# --help or -h where an option may stand: run.sh's usage, then plivet_host's
# own --help (PLIVET_HOST's, or the build's), or without a plivet_host the line
# saying when there will be one.
env -u LD_LIBRARY_PATH "$host" --help >"$work/host.help"
echo "plivet_host's options are listed here after the first run has built it." >"$work/none.help"
while read -r tree plivet_host ending args; do
    [ "$plivet_host" = installed ] && plivet_host=$host || plivet_host=
    if ! tree_run "$tree" "$plivet_host" help $args || [ -s "$work/help.err" ] || [ -e "$work/$tree/build-began" ] ||
        ! head -1 "$work/help.out" | grep -q '^usage: bash scripts/run.sh ' ||
        ! tail -n "$(wc -l <"$work/$ending.help")" "$work/help.out" | cmp -s - "$work/$ending.help"; then
        cat "$work/help.out" "$work/help.err" >&2
        fail "run.sh $args in the $tree tree${plivet_host:+ with PLIVET_HOST}: not its usage, then $ending.help, without a build (above)"
    fi
done <<'EOF'
unbuilt  none       none  --help
unbuilt  none       none  mine.json -h
unbuilt  installed  host  --help
built    none       host  --json -h
EOF
echo "run.sh before any build: an option without its value refused, --help answered"

# The package (what the build's `package` target makes): the same files as the install.
(cd "$build" && cpack -B "$work/package") >"$work/package.log" 2>&1 || { cat "$work/package.log" >&2; fail "cpack failed"; }
mapfile -t archives < <(find "$work/package" -maxdepth 1 -name '*.tar.gz')
[ ${#archives[@]} -eq 1 ] || fail "expected one .tar.gz from cpack, found ${#archives[@]}"
mkdir "$work/unpacked"
tar -xzf "${archives[0]}" -C "$work/unpacked"
diff <(cd "$prefix" && find . -not -type d | sort) <(cd "$work/unpacked"/* && find . -not -type d | sort) >&2 ||
    fail "the package ${archives[0]##*/} does not hold what the install holds (above)"
echo "package ${archives[0]##*/}: the installed files"
