#!/bin/sh
# A coin store purchase that brings no coins, from the map's coin bar (the 50-coin pack, as
# desktop/scripts/buy-coin-pack.txt buys it): the host answers "failed" (the purchase status popup in
# its failure form), "cancelled" (no popup, the store stays open), or the run is offline (no purchase
# starts; the store closes and "Purchase Error" opens). Each time "coins" stays at the default 30.
# Arguments: the program, the asset folder, the source folder, the case (failed, cancelled, offline).
set -u
program=$1 assets=$2 source=$3 result=$4
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
fail() { echo "store $result: $*" >&2; exit 1; }
case $result in
failed | cancelled) answer="--host $source/desktop/hosts/buy-$result.json" buys=1 ;;
offline) answer=--offline buys=0 ;;
*) fail "unknown case" ;;
esac
cd "$d" || exit 1
# shellcheck disable=SC2086 # $answer is one option or an option and its file
"$program" --headless --assets "$assets" --data-dir "$d/data" --store "$source/desktop/presets/five-levels-won.json" \
    --clock 2026-03-03T12:00:00Z $answer --host-log calls.jsonl --script "$source/desktop/scripts/buy-coin-pack.txt" \
    --store-out after.json 2> err || fail "the run ended with $?"
[ "$(grep -c '"method":"Buy"' calls.jsonl)" -eq "$buys" ] || fail "not $buys purchase(s) asked of the host"
[ "$buys" -eq 0 ] || grep -q '"method":"Buy".*"args":\[55\]' calls.jsonl || fail "the 50-coin pack was not bought"
grep -Eq '"coins":[[:space:]]*30[,}[:space:]]' after.json || fail "the coins changed"
status=$(grep -c 'BasePopUp::Create, popup: purchase_status.json' calls.jsonl)
error=$(grep -c 'BasePopUp::Create, popup: error_popup.json' calls.jsonl)
closed=$(grep -c 'BasePopUp::Closed, popup: coins_shop_fs.json' calls.jsonl)
case $result in
failed) [ "$status" -eq 1 ] && [ "$error" -eq 0 ] || fail "not one purchase status popup" ;;
cancelled) [ "$status" -eq 0 ] && [ "$error" -eq 0 ] && [ "$closed" -eq 0 ] || fail "a popup opened or the store closed" ;;
offline) [ "$status" -eq 0 ] && [ "$error" -eq 1 ] && [ "$closed" -eq 1 ] || fail "not the store closed and one error popup" ;;
esac
test -s bought.png && test -s balance.png || fail "screenshots missing"
