#!/bin/sh
# The QA console driven end to end, on a fresh data folder, with a script built from the build's
# activation sequences (the CMake cache settings, handed in as arguments).
#   map: from the five-levels-won preset on a Tuesday outside both event windows: PLAY, the daily
#        bonus popup closed, the gear,
#        the eight presses, X; the console from its button: levels +10 (stars on 1-9), coins +100,
#        the network off and the consent region in the ads tab, the country typed in the CMS tab,
#        Escape, then the features tab's fireballs +10.
#   level: the key sequence on the map, level 1: moves +10, then a forced win with three stars.
# Arguments: the program, the asset folder, the preset folder, map|level, the presses (a ";" list),
# the keys (a ";" list).
set -u
program=$1 assets=$2 presets=$3 mode=$4 presses=$5 keys=$6
d=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$d"' EXIT
fail() { echo "qa console ($mode): $* (in $d)" >&2; exit 1; }
cd "$d" || exit 1

# Frame pixels at 720 x 1280 (the console at its 0.9 fit): the settings popup's sound and music
# switches, its X, the QA button; the console's tabs, and its rows' controls by row and column.
tap() { echo "$1 down $2 $3"; echo "$(($1 + 4)) up $2 $3"; }
qa_button() { tap "$1" 98 678; }
tab() { case $2 in play) x=92 ;; ads) x=198 ;; cms) x=304 ;; features) x=517 ;; esac; tap "$1" $x 131; }
# Row R (0 at the top) of the gameplay or features tab; column 0-2 a step control, 3 the set control.
row() { y=$((239 + $2 * 97)); case $3 in 0) x=227 ;; 1) x=319 ;; 2) x=410 ;; 3) x=605 ;; esac; tap "$1" $x $y; }
# One line per entry of the press sequence, 20 frames apart from frame $1.
press_sequence() {
    f=$1
    for p in $(echo "$presses" | tr ';' ' '); do
        case $p in 0) tap $f 280 380 ;; 1) tap $f 280 280 ;; *) fail "press $p" ;; esac
        f=$((f + 20))
    done
}
key_sequence() {
    f=$1
    for k in $(echo "$keys" | tr ';' ' '); do
        case $k in 15) echo "$f menu" ;; 6) echo "$f back" ;; *) fail "key $k has no script command" ;; esac
        f=$((f + 10))
    done
}
qa_lines() { grep -c '^\[qa\] info: ' err; }

if [ "$mode" = map ]; then
    {
        tap 520 360 687          # PLAY: the map, which opens the daily bonus (level 6 is reached)
        tap 800 650 220          # the daily bonus popup's X
        tap 900 77 1205          # the gear
        press_sequence 1000
        tap 1200 652 168         # X
        echo "1300 screenshot button.png"
        qa_button 1320
        echo "1400 screenshot gameplay.png"
        row 1420 0 1 && row 1440 0 3                    # levels +10, "level_btn"
        echo "1600 screenshot stars.png"
        qa_button 1700 && row 1780 1 2 && row 1800 1 3  # coins +100, "coins_btn"
        qa_button 1900 && tab 1980 ads
        tap 2000 360 550                                # "ad_mob_placement7": the network off
        tap 2020 360 757                                # "ad_mob_placement1": the consent region
        echo "2040 screenshot ads.png"
        tab 2060 cms && tap 2080 356 242                # the country box
        echo "2100 type FR"
        echo "2110 enter"
        echo "2130 back"                                # Escape closes the console
        echo "2430 screenshot offline.png"              # the map's check runs every 5 s
        qa_button 2450 && tab 2530 features && row 2550 3 2 && row 2570 3 3  # fireballs +10
        echo "2700 quit"
    } > s.txt
    "$program" --headless --assets "$assets" --data-dir "$d/data" --store "$presets/five-levels-won.json" \
        --clock 2026-03-03T12:00:00Z --host-log calls.jsonl --script s.txt --store-out after.json 2> err ||
        fail "the run ended with $?"
    for f in button gameplay stars ads offline; do test -s $f.png || fail "no $f.png"; done
    grep -q '^\[qa\] info: levels 1 to 9 passed with one star$' err || fail "no levels line"
    grep -q 'level_8_1_[0-9]*/"' after.json || fail "level 9 has no one-star record"
    grep -q '"coins":	130,' after.json || fail "coins: $(grep -o '"coins":[^,]*' after.json)"
    grep -q '^\[qa\] info: coins +100 (Cheats)$' err || fail "no coins line"
    grep -q '^\[qa\] info: network off$' err || fail "no network line"
    grep -q '"method":"setLocationToEEA"' calls.jsonl || fail "the host was not told the region"
    grep -q '"user_country":	"FR"' after.json || fail "country: $(grep -o '"user_country":[^,]*' after.json)"
    grep -q '"2_boost":	"{\\n\\t\\"count\\":\\t10\\n}"' after.json || fail "fireballs: $(grep -o '"2_boost":[^,]*' after.json)"
    # One line per applied change: levels, coins, network, region, country, fireballs.
    [ "$(qa_lines)" -eq 6 ] || fail "$(qa_lines) qa lines"
    # The activation itself writes nothing, neither to the engine log nor to the host's logger.
    ! grep -q 'setCheatsON\|activation' err || fail "the activation was logged"
    exit 0
fi

{
    tap 520 360 687              # PLAY: level 1
    echo "800 back"
    tap 860 210 850              # QUIT: the map
    key_sequence 1000
    tap 1100 312 887             # level 1's button
    tap 1200 360 910             # Play
    qa_button 1500
    row 1580 3 1 && row 1600 3 3 # moves +10, "moves_btn"
    echo "1606 screenshot moves.png"           # the next frame: the HUD shows 10
    echo "1640 screenshot moves_closed.png"
    qa_button 1700
    row 1780 5 2 && row 1800 5 3 # three stars, "win_btn"
    echo "2400 quit"
} > s.txt
"$program" --headless --assets "$assets" --data-dir "$d/data" --host-log calls.jsonl --script s.txt \
    --store-out after.json 2> err || fail "the run ended with $?"
test -s moves.png && test -s moves_closed.png || fail "no moves screenshots"
grep -q '^\[qa\] info: moves set to 10$' err || fail "no moves line"
[ "$(grep -c 'level 1 ended: won' err)" -eq 1 ] || fail "level 1 won $(grep -c 'level 1 ended: won' err) times"
grep -q 'level_0_3_[0-9]*/"' after.json || fail "no three-star record of level 1"
exit 0
