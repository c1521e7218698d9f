#!/usr/bin/env bash
# Installs a build into a temporary prefix and plays examples/room.json with
# the installed host and the installed add-on, from outside the build tree:
# once as the host finds its add-on itself, once named with --addon. Each
# output must equal examples/room.expected up to the add-on's folder (written
# there as <build>/addon). The installed programs must load the installed
# libraries, and the package archive must hold what the install holds.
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

play() {  # name, extra plivet_host arguments...
    local name=$1; shift
    (cd "$work" && env -u LD_LIBRARY_PATH "$host" "$@" "$scenario") >"$work/$name.out" 2>"$work/$name.err" ||
        { cat "$work/$name.err" >&2; fail "$name: plivet_host failed"; }
    local out
    out=$(sed -n '/^action /,$p' "$work/$name.out")
    printf '%s\n' "${out//"$addon_dir"/<build>/addon}" >"$work/$name.compared"
    diff -u "$root/examples/room.expected" "$work/$name.compared" >&2 ||
        fail "$name: the installed host's output differs from examples/room.expected (above)"
    echo "installed host ($name add-on): room.json as expected"
}
play default
play addon --addon "$addon"

# The package (what the build's `package` target makes): the same files as the install.
(cd "$build" && cpack -B "$work/package") >"$work/package.log" 2>&1 || { cat "$work/package.log" >&2; fail "cpack failed"; }
mapfile -t archives < <(find "$work/package" -maxdepth 1 -name '*.tar.gz')
[ ${#archives[@]} -eq 1 ] || fail "expected one .tar.gz from cpack, found ${#archives[@]}"
mkdir "$work/unpacked"
tar -xzf "${archives[0]}" -C "$work/unpacked"
diff <(cd "$prefix" && find . -not -type d | sort) <(cd "$work/unpacked"/* && find . -not -type d | sort) >&2 ||
    fail "the package ${archives[0]##*/} does not hold what the install holds (above)"
echo "package ${archives[0]##*/}: the installed files"
