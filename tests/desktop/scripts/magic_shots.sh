#!/bin/sh
# The magic level won by its one shot: the score is raised to the first star (100) and each of the
# nine moves left is a magic shot of 300 (one short-shot sound each), the end is logged once, and
# the banner shows before the frame-800 screenshot and hides between the two screenshots.
# Arguments: the program, the asset folder, the level-set tool, this folder.
set -u
program=$1 assets=$2 levelset=$3 scripts=$4
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
fail() { echo "magic shots: $*" >&2; exit 1; }
mkdir -p "$d/data/files" && "$levelset" build "$scripts/magic_level.json" -o "$d/data/files/test.bin" || fail "no level set"
cd "$d" || exit 1
"$program" --headless --assets "$assets" --data-dir "$d/data" --level 1 --host-log calls.jsonl \
    --script "$scripts/magic_shots.txt" 2> err || fail "the run ended with $?"
[ "$(grep -c 'level 1 ended' err)" -eq 1 ] || fail "the end was not logged once"
grep -q 'level 1 ended: won, reason 0, score 2800' err || fail "$(grep 'level 1 ended' err)"
[ "$(grep -c 'sounds_ogg/short_shoot' calls.jsonl)" -eq 9 ] || fail "not nine magic shots"
awk '/magic-time banner shown/ { a = NR } /screenshot banner.png/ { b = NR }
     /magic-time banner hidden/ { c = NR } /screenshot after.png/ { e = NR }
     END { exit !(a && a < b && b < c && c < e) }' err || fail "the banner did not show and hide in turn"
test -s banner.png && test -s after.png || fail "screenshots missing"
