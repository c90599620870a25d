#!/bin/sh
# Two runs of one level on the runner, each on a fresh data folder holding files/test.bin:
# level_run: level 1 (the one-shot level) played to its end popup; the host log holds
#   "Level_Started" from the level's set-up, then "Level_Completed_1" and "Level_Completed_2" of
#   the puzzle mode's level 1.
# out_of_moves_video: a level of one move runs out of moves; a rewarded video from the out-of-moves
#   popup is asked for once and its reward reaches the level, which goes on with 3 more moves.
# Arguments: the program, the asset folder, the level-set tool, this folder, the check's name.
set -u
program=$1 assets=$2 levelset=$3 scripts=$4 check=$5
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
fail() { echo "$check: $*" >&2; exit 1; }
level=one_shot_level.json
[ "$check" = out_of_moves_video ] && level=out_of_moves_level.json
mkdir -p "$d/data/files" && "$levelset" build "$scripts/$level" -o "$d/data/files/test.bin" || fail "no level set"
cd "$d" || exit 1
case "$check" in
level_run)
    "$program" --headless --assets "$assets" --data-dir "$d/data" --host-log calls.jsonl --level 1 \
        --script "$scripts/level_run.txt" 2> err || fail "the run ended with $?"
    events=$(grep '"method":"firebaseEvent"' calls.jsonl | grep -o '"args":\["[A-Za-z_0-9]*"' | cut -d'"' -f4 | tr '\n' ' ')
    case "$events" in
        *"Level_Started "*"Level_Completed_1 Level_Completed_2 "*) ;;
        *) fail "events in order: $events" ;;
    esac
    # The events' parameters are JSON text inside the log's JSON: quotes and tabs come escaped.
    for name in Level_Completed_1 Level_Completed_2; do
        line=$(grep "\"args\":\[\"$name\"" calls.jsonl)
        for field in 'game_mode\\":\\t\\"Puzzle\\"' 'i_level\\":\\t1[,\\]' 'i_max_level\\":' \
            'app_info_version\\":\\t\\"0.1.0\\"' 'i_tester\\":\\tfalse'; do
            printf '%s\n' "$line" | grep -q "$field" || fail "$name lacks $field: $line"
        done
    done
    test -s end.png || fail "no screenshot of the end popup"
    ;;
out_of_moves_video)
    "$program" --headless --assets "$assets" --data-dir "$d/data" --store "$scripts/consent_given.json" \
        --host "$scripts/video_at_once.json" --host-log calls.jsonl --level 1 \
        --script "$scripts/out_of_moves_video.txt" 2> err || fail "the run ended with $?"
    grep -q 'level 1 ended: lost, reason 2' err || fail "the level did not run out of moves"
    shows=$(grep '"method":"Show"' calls.jsonl | grep -c '"args":\["out_of_moves"\]')
    [ "$shows" -eq 1 ] || fail "$shows out-of-moves videos asked for"
    grep -q 'level 1 goes on: 3 moves' err || fail "the video's moves did not reach the level"
    test -s moves_back.png || fail "no screenshot"
    ;;
*) fail "no such check" ;;
esac
