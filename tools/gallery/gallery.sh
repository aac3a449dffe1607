#!/usr/bin/env bash
# Takes headless screenshots of every screen and state of the game at four
# screen sizes, and lays each size out on a contact sheet, plus one sheet of
# everything:
#
#     tools/gallery/gallery.sh [--lang CODE] [--reduced-motion] [--text-size SIZE] [OUTDIR [WxH...]]
#
# The game speaks English unless --lang names another of its languages (en, es,
# pt_BR, de, fr, ja, zh_CN, ko), whatever the system's locale: a sheet per
# language is a run per language, each into its own OUTDIR. --reduced-motion
# plays every run as a player who asked for it (into an OUTDIR of its own too).
# --text-size large shows every text at the player's large text size (normal by
# default).
# OUTDIR defaults to build/gallery; the sizes to 1080x1920, 1125x2436 (a tall
# notch screen), 1440x1920 (a wide one) and 480x800 (a small one).
#
# OUTDIR/<W>x<H>/NN-state.png    one picture per state and size
# OUTDIR/contact-<W>x<H>.png     every state of one size
# OUTDIR/contact-all.png         every state at every size
# OUTDIR/appstream/NAME.png      the AppStream screenshots (with 1080x1920 among the sizes)
#
# Builds the release preset first. Every run plays the real game from a fresh
# user folder with a fixed seed; later floors start from saved progress
# written into that folder, as a player who got that far would have it.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
lang=en
motion=()
text_size=normal
while [ $# -gt 0 ]; do
    case $1 in
        --lang | --text-size)
            [ $# -ge 2 ] || { echo "gallery: $1 needs a value" >&2; exit 2; }
            if [ "$1" = --lang ]; then lang=$2; else text_size=$2; fi
            shift 2
            ;;
        --reduced-motion) motion=(--reduced-motion); shift ;;
        *) break ;;
    esac
done
out=${1:-build/gallery}
sizes=(1080x1920 1125x2436 1440x1920 480x800)
[ $# -gt 1 ] && sizes=("${@:2}")

scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target brimvault bvcontactsheet >/dev/null
game=$root/build/release/brimvault
sheet=$root/build/release/tools/gallery/bvcontactsheet
font=$root/assets/fonts/DejaVuSans-Bold.ttf

mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$out/runs  # scripts, logs and user folders, kept for a look afterwards
rm -rf "$work"
mkdir -p "$work"

# Taps on the dice pan that stop $1 rolls, from $2 seconds on, one every 4
# seconds: a roll of three sixes is over in less, so every tap finds the dice
# tumbling, and none is left over to land on a popup's buttons (the home
# button lies over the pan).
stop_rolls() {
    local k
    for k in $(seq 0 $(($1 - 1))); do echo "$(($2 + 4 * k)).5 tap DicePan"; done
}

# run NAME SIZE SEED [KEY=VALUE...]: plays $work/NAME.script at SIZE; the
# saved keys, if any, are written before the run.
run() {
    local name=$1 size=$2 seed=$3
    shift 3
    local user=$work/user-$name-$size
    rm -rf "$user"
    if [ $# -gt 0 ]; then
        # A first short run makes the user folder and its store the game's way.
        "$game" --headless --screen "$size" --seconds 0.1 --data-dir "$user" --lang "$lang" --text-size "$text_size" >/dev/null 2>&1
        local kv sql=""
        for kv in "$@"; do sql+="INSERT OR REPLACE INTO prefs(key, value) VALUES ('${kv%%=*}', ${kv#*=});"; done
        sqlite3 "$user/data/brimvault.db" "$sql"
    fi
    (cd "$out/$size" && "$game" --headless --screen "$size" --seed "$seed" --data-dir "$user" --lang "$lang" \
        --text-size "$text_size" "${motion[@]}" \
        --script "$work/$name.script" --dump-state "$work/$name-$size.json" >"$work/$name-$size.log" 2>&1) ||
        { echo "gallery: the $name run at $size failed; its log:" >&2; tail -20 "$work/$name-$size.log" >&2; exit 1; }
}

# expect NAME SIZE COMPONENT.KEY OP NUMBER: the run's final state (its state dump) must show
# what its pictures are named after; a changed level table or game rule can change what a
# seed gives, and then the run needs another.
expect() {
    local dump=$work/$1-$2.json component=${3%%.*} key=${3#*.} value
    value=$(sed -n "/^  \"$component\": {/,/^  }/p" "$dump" | grep -m1 -o "\"$key\": -\?[0-9]*" |
        grep -o -- '-\?[0-9]*$' || true)
    if [ -z "$value" ] || ! [ "$value" "$4" "$5" ]; then
        echo "gallery: the $1 run at $2 ended with $3 = ${value:-nothing}, not $4 $5: its pictures would be wrong" >&2
        exit 1
    fi
}

# The boot scene, home, the shop, its rewarded video and the grant it brings,
# the leaderboard. The busy indicator keeps its second after the ad closes and
# the shop shows the gain once it has gone, so the shop closes later.
cat >"$work/menus.script" <<'SCRIPT'
0.5 screenshot 01-boot.png
2.5 screenshot 02-home.png
2.6 tap ShopBtn
3.6 screenshot 03-shop.png
3.7 tap DoubleDiceX3Btn
5.0 screenshot 04-ad-rewarded.png
9.0 screenshot 05-ad-rewarded-earned.png
9.5 tap AdClose
11.1 screenshot 06-shop-after-grant.png
11.6 tap ShopCloseBtn
12.6 tap RankBtn
13.6 screenshot 07-leaderboard.png
14.1 quit
SCRIPT

# Floor 1 for a new player: the hint over the tumbling die, three rolls that
# clear the floor, the interstitial after the next-floor button (its countdown
# ring, then its close button), and floor 2.
{
    echo "3 tap PlayBtn"
    echo "4.6 screenshot 08-play-idle.png"
    echo "5.3 screenshot 09-play-hint.png"
    stop_rolls 3 5
    echo "5.6 screenshot 10-play-roll-stopped.png"
    echo "6.6 screenshot 11-play-in-flight.png"
    echo "7.65 screenshot 12-play-hit.png"
    echo "8.3 screenshot 13-play-hits-rising.png"
    echo "17.25 screenshot 14-play-death.png"
    echo "19.6 screenshot 15-floor-cleared.png"
    echo "20.5 tap NextFloorBtn"
    echo "21.6 screenshot 16-ad-interstitial.png"
    echo "25 screenshot 17-ad-interstitial-close.png"
    echo "25.5 tap AdClose"
    echo "27.5 screenshot 18-floor-2.png"
    echo "28 quit"
} >"$work/floor1.script"

# Floor 70 with the plain die: its eighteen rolls fall short, the interstitial
# of the run's first chance covers the game-over popup, the continue is paid by
# a rewarded video, and its three rolls end in the second game over, with the
# continue gone. The busy indicator holds taps for a second after each ad.
{
    echo "3 tap PlayBtn"
    stop_rolls 18 5
    echo "81.5 tap AdClose"
    echo "82.5 screenshot 19-game-over.png"
    echo "83 tap ContinueAD"
    echo "89 tap AdClose"
    stop_rolls 3 90
    echo "104 screenshot 20-game-over-no-continue.png"
    echo "104.5 quit"
} >"$work/gameover.script"

# Floor 70, a boss, with gold dice: a volley of three dice in the air, and with
# this seed the sixth roll fells the dragon.
{
    echo "3 tap PlayBtn"
    echo "5.3 screenshot 21-floor-70-boss.png"
    stop_rolls 6 5
    echo "7.4 screenshot 22-gold-volley.png"
    echo "31.2 screenshot 23-floor-70-conquered.png"
    echo "32.5 screenshot 24-floor-70-conquered-stars.png"
    echo "33 quit"
} >"$work/floor70.script"

# The home screen of a player part way up, and of one who has conquered the tower.
cat >"$work/home.script" <<'SCRIPT'
2.5 screenshot home.png
2.6 quit
SCRIPT

# A few later floors, rolling; on the first, the dice tumble untouched long
# enough for the pan to nudge.
{
    echo "2.6 tap SettingsBtn"
    echo "3.4 screenshot settings-home.png"
    for k in 1 2 3 4 5 6; do echo "3.$((4 + k)) tap MusicDownBtn"; done
    echo "4.2 tap MotionRow"
    echo "4.4 tap TextSizeRow"
    echo "4.8 screenshot settings-changed.png"
    echo "5 tap SettingsCloseBtn"
    echo "5.5 tap PlayBtn"
    echo "8.5 tap SettingsBtn"
    echo "9.5 screenshot settings-over-play.png"
    echo "9.6 quit"
} >"$work/settings.script"

{
    echo "3 tap PlayBtn"
    echo "5.3 screenshot later.png"
    echo "10.2 screenshot nudge.png"
    echo "10.3 quit"
} >"$work/later.script"

# Played from the keyboard: the focus ring on the home screen, in the shop, on the play
# screen's dice kinds, on the floor-cleared popup (one roll fells the weakened monster) and on
# the interstitial's close button.
cat >"$work/focus.script" <<'SCRIPT'
2.5 key tab
2.6 screenshot focus-home.png
2.7 key tab
2.8 key enter
3.8 key right
3.9 screenshot focus-shop.png
4.0 key escape
4.1 key up
4.2 key enter
7.5 key up
7.6 screenshot focus-play.png
7.7 key down
7.8 set Monster.HP 10
7.9 key enter
14.5 screenshot focus-popup.png
15 key enter
19.5 screenshot focus-ad.png
19.6 quit
SCRIPT

for size in "${sizes[@]}"; do
    echo "gallery: $size" >&2
    mkdir -p "$out/$size"
    rm -f "$out/$size"/*.png
    run menus "$size" 3
    run floor1 "$size" 4
    expect floor1 "$size" GameManager.CurFloor -eq 2
    # Players this far up have long stopped dice without a hint.
    run gameover "$size" 6 Floor=70 DiceStops=3
    expect gameover "$size" Monster.HP -gt 0
    expect gameover "$size" GameLayer.RemainRollCount -eq 0
    run floor70 "$size" 6 Floor=70 TripleDice=60 CurDiceType=2 DiceStops=3
    expect floor70 "$size" Monster.HP -le 0
    run home "$size" 3 Floor=27 DiceStops=3
    mv "$out/$size/home.png" "$out/$size/25-home-floor-27.png"
    run home "$size" 3 Floor=70 Conquests=2 DiceStops=3
    mv "$out/$size/home.png" "$out/$size/26-home-conquered.png"
    n=27
    for floor in 12 27 45 58; do
        run later "$size" 11 Floor=$floor DoubleDice=5 CurDiceType=1 DiceStops=3
        mv "$out/$size/later.png" "$out/$size/$n-floor-$floor.png"
        n=$((n + 1))
        # One nudge is enough to show.
        if [ "$floor" = 12 ]; then
            mv "$out/$size/nudge.png" "$out/$size/$n-floor-12-nudge.png"
            n=$((n + 1))
        fi
        rm -f "$out/$size/nudge.png"
    done
    run focus "$size" 4
    expect focus "$size" GameManager.CurFloor -eq 2
    for shot in home shop play popup ad; do
        mv "$out/$size/focus-$shot.png" "$out/$size/$n-focus-$shot.png"
        n=$((n + 1))
    done
    run settings "$size" 3 DiceStops=3
    for shot in home changed over-play; do
        mv "$out/$size/settings-$shot.png" "$out/$size/$n-settings-$shot.png"
        n=$((n + 1))
    done
    "$sheet" --out "$out/contact-$size.png" --font "$font" --columns 8 --height 360 \
        --title "Brimvault at $size" "$out/$size"/*.png
done

# The AppStream screenshots: each one that the metainfo names, from the 1080 x 1920 shots,
# under the name it gives (NAME.png is NN-NAME.png here), for publishing at the address the
# build's BV_SCREENSHOT_URL gives.
if [[ " ${sizes[*]} " == *" 1080x1920 "* ]]; then
    names=$(sed -n 's|.*<image[^>]*>@BV_SCREENSHOT_URL@/\([a-z0-9-]*\)\.png</image>.*|\1|p' packaging/brimvault.metainfo.xml.in)
    [ -n "$names" ] || { echo "gallery: packaging/brimvault.metainfo.xml.in names no screenshots" >&2; exit 1; }
    rm -rf "$out/appstream"
    mkdir -p "$out/appstream"
    for name in $names; do
        shot=("$out/1080x1920"/[0-9][0-9]-"$name".png)
        [ -f "${shot[0]}" ] || { echo "gallery: the metainfo names $name.png, but no shot is NN-$name.png" >&2; exit 1; }
        cp "${shot[0]}" "$out/appstream/$name.png"
    done
fi

# Everything on one sheet: a row per size.
all=()
for size in "${sizes[@]}"; do all+=("$out/$size"/*.png); done
count=$(ls "$out/${sizes[0]}"/*.png | wc -l)
"$sheet" --out "$out/contact-all.png" --font "$font" --columns "$count" --height 240 --folder-labels \
    --title "Brimvault: every screen at ${sizes[*]}" "${all[@]}"
echo "gallery: $(ls "$out"/*x*/*.png | wc -l) screenshots and $(ls "$out"/contact-*.png | wc -l) contact sheets in $out" >&2
