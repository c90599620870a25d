#!/bin/sh
# The whole flow on one fresh data folder holding files/test.bin (the one-shot level): a first run
# from the loading screen through the level and its end popup back to the map, then a second run
# that goes from the loading screen to the map. With "offline" only the first run, offline: the end
# popup still opens and the rate-us flow is never asked for.
# Arguments: the program, the asset folder, the level-set tool, this folder, online|offline.
set -u
program=$1 assets=$2 levelset=$3 scripts=$4 mode=$5
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
fail() { echo "whole flow: $*" >&2; exit 1; }
mkdir -p "$d/data/files" && "$levelset" build "$scripts/one_shot_level.json" -o "$d/data/files/test.bin" || fail "no level set"
cd "$d" || exit 1
offline=""
[ "$mode" = offline ] && offline="--offline"
"$program" --headless --assets "$assets" --data-dir "$d/data" --host-log run1.log $offline \
    --script "$scripts/flow_first_run.txt" 2> run1.err || fail "run 1 ended with $?"
# The popup queue's layers in order: loading 2, level 3, the end popup, then the map 1.
crumbs=$(grep -o 'PopUpManager::SetCurrentLayer [0-9]\|BasePopUp::OpenNoAnimate, popup: win_game.json' run1.log | tr '\n' '|')
case "$crumbs" in
    *"SetCurrentLayer 2|"*"SetCurrentLayer 3|"*"OpenNoAnimate, popup: win_game.json|"*"SetCurrentLayer 1|"*) ;;
    *) fail "run 1 breadcrumbs: $crumbs" ;;
esac
rate=$(grep -c '"method":"nativeRateUsInit"' run1.log)
if [ "$mode" = offline ]; then
    [ "$rate" -eq 0 ] || fail "offline, the rate-us flow was asked for"
else
    [ "$rate" -eq 1 ] || fail "the rate-us flow was asked for $rate times"
fi
test -s end.png && test -s map.png || fail "screenshots missing"
[ "$mode" = offline ] && exit 0
grep -q 'level_0_[0-9]*_[0-9]*/' "$d/data/UserDefault.sqlite" || fail "no stored result of level 1"
"$program" --headless --assets "$assets" --data-dir "$d/data" --host-log run2.log \
    --script "$scripts/flow_second_run.txt" 2> run2.err || fail "run 2 ended with $?"
crumbs=$(grep -o 'PopUpManager::SetCurrentLayer [0-9]' run2.log | tr '\n' '|')
case "$crumbs" in
    *"SetCurrentLayer 3|"*) fail "run 2 entered a level: $crumbs" ;;
    *"SetCurrentLayer 2|"*"SetCurrentLayer 1|"*) ;;
    *) fail "run 2 breadcrumbs: $crumbs" ;;
esac
