#!/usr/bin/env bash
# Installs a build into a temporary prefix and plays examples/room.json with
# the installed host and the installed add-on, from outside the build tree:
# once as the host finds its add-on itself, once named with --addon. Each
# output must equal examples/room.expected up to the add-on's folder (written
# there as <build>/addon). The installed programs must load the installed
# libraries, every relative link of the installed documents must find its
# file, and the package archive must hold what the install holds. Then
# scripts/run.sh plays with the installed host (PLIVET_HOST, no build) from
# another folder: the paths given are taken from there.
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

# The package (what the build's `package` target makes): the same files as the install.
(cd "$build" && cpack -B "$work/package") >"$work/package.log" 2>&1 || { cat "$work/package.log" >&2; fail "cpack failed"; }
mapfile -t archives < <(find "$work/package" -maxdepth 1 -name '*.tar.gz')
[ ${#archives[@]} -eq 1 ] || fail "expected one .tar.gz from cpack, found ${#archives[@]}"
mkdir "$work/unpacked"
tar -xzf "${archives[0]}" -C "$work/unpacked"
diff <(cd "$prefix" && find . -not -type d | sort) <(cd "$work/unpacked"/* && find . -not -type d | sort) >&2 ||
    fail "the package ${archives[0]##*/} does not hold what the install holds (above)"
echo "package ${archives[0]##*/}: the installed files"
