#!/usr/bin/env bash
# Draws the room (examples/room.json) with plivet_host --svg and checks every
# picture: well-formed XML (xmllint), drawn by a real SVG renderer
# (rsvg-convert to PNG; it fails on a picture a viewer cannot draw), and the
# same text as the pictures in examples/room-pictures/, which were reviewed by
# eye against the room's derivation in examples/README.md.
#
#   bash scripts/check-pictures.sh [<plivet_host>]        (default build/dev/plivet_host)
#
# KEEP=<dir> keeps the pictures and their PNG renderings there for a look.
set -euo pipefail
# The program and KEEP are taken from the folder the script is run in.
here=$PWD
absolute() { case $1 in /*) printf '%s' "$1" ;; *) printf '%s' "$here/$1" ;; esac; }
host=$(absolute "${1:-}")
[ -n "${1:-}" ] || host=
[ -z "${KEEP:-}" ] || KEEP=$(absolute "$KEEP")
cd "$(dirname "$0")/.."
host=${host:-build/dev/plivet_host}
expected=examples/room-pictures
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! "$host" --svg "$work/svg" examples/room.json >"$work/out.txt" 2>"$work/err.txt"; then
    cat "$work/err.txt" >&2
    exit 1
fi
if ! diff <(cd "$expected" && ls) <(cd "$work/svg" && ls) >"$work/names.diff"; then
    echo "pictures: the files differ from $expected/ (< expected, > drawn):" >&2
    cat "$work/names.diff" >&2
    exit 1
fi
count=0
for picture in "$work"/svg/*.svg; do
    name=$(basename "$picture")
    xmllint --noout "$picture"
    rsvg-convert --format png --output "$work/svg/${name%.svg}.png" "$picture"
    if ! diff -u "$expected/$name" "$picture"; then
        echo "pictures: $name differs from $expected/$name (review the new one by eye before taking it)" >&2
        exit 1
    fi
    count=$((count + 1))
done
if [ -n "${KEEP:-}" ]; then
    mkdir -p "$KEEP"
    cp "$work"/svg/* "$KEEP"/
fi
echo "pictures: $count of the room, well-formed, drawn by rsvg-convert and as reviewed"
