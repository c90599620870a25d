#!/bin/sh
# The undo on default level 1: a shot, then a tap on the undo button. Online, the rewarded video
# completes at once and the board and the 27 moves of before the shot come back; offline, the tap
# opens the error popup and asks for no video.
# Arguments: the program, the asset folder, this folder.
set -u
program=$1 assets=$2 scripts=$3
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
fail() { echo "undo: $*" >&2; exit 1; }
cd "$d" || exit 1
"$program" --headless --assets "$assets" --data-dir "$d/online" --level 1 --host "$scripts/video_at_once.json" \
    --host-log online.jsonl --script "$scripts/undo_shot.txt" 2> online.err || fail "the online run ended with $?"
grep -q '"method":"Show".*"undo_shoot_btn"' online.jsonl || fail "no rewarded video asked for"
[ "$(grep -c 'undo: the board of before the last shot is back, 27 moves' online.err)" -eq 1 ] ||
    fail "the board was not restored once"
test -s shot.png && test -s undone.png || fail "screenshots missing"
"$program" --headless --offline --assets "$assets" --data-dir "$d/offline" --level 1 --host-log offline.jsonl \
    --script "$scripts/undo_shot.txt" 2> offline.err || fail "the offline run ended with $?"
grep -q 'BasePopUp::Create, popup: error_popup.json' offline.jsonl || fail "offline, no error popup"
! grep -q '"method":"Show".*"undo_shoot_btn"' offline.jsonl || fail "offline, a video was asked for"
! grep -q 'undo: granted' offline.err || fail "offline, the undo was granted"
