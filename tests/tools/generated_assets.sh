#!/usr/bin/env bash
# Every picture and sound of the game is made by a tool: the art generators draw the pictures,
# bvpredraw draws the boot screen's into PNGs ahead and bvsynth renders the sounds, all into a
# scratch asset folder here, and that folder's pictures and sounds must be the committed ones
# byte for byte, with none missing on either side (a picture drawn by hand has no generator to
# bring it back).
# Arguments: SOURCE_DIR PYTHON BVSYNTH BVPREDRAW
set -euo pipefail
source=$1 python=$2 synth=$3 predraw=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

out=$work/assets
"$python" "$source/tools/art/ui_art.py" --out "$out" > /dev/null || fail "ui_art.py failed"
"$python" "$source/tools/art/world_art.py" --out "$out" > /dev/null || fail "world_art.py failed"
"$predraw" "$out" > /dev/null || fail "bvpredraw failed"
"$synth" "$out" > /dev/null || fail "bvsynth failed"

made() { (cd "$1" && find . -type f \( -name '*.svg' -o -name '*.png' -o -name '*.wav' -o -name '*.ogg' \) | sed 's|^\./||' | sort); }
made "$source/assets" > "$work/committed"
made "$out" > "$work/generated"
only_committed=$(comm -23 "$work/committed" "$work/generated")
[ -z "$only_committed" ] || fail "committed, but no generator makes them: $(xargs <<< "$only_committed")"
only_generated=$(comm -13 "$work/committed" "$work/generated")
[ -z "$only_generated" ] || fail "made by a generator, but not committed: $(xargs <<< "$only_generated")"
differing=()
while read -r f; do
  cmp -s "$source/assets/$f" "$out/$f" || differing+=("$f")
done < "$work/committed"
[ ${#differing[@]} -eq 0 ] || fail "not what the generators make (cmake --build --preset debug --target pictures sounds): ${differing[*]}"
echo "generated assets: all $(wc -l < "$work/committed") pictures and sounds are what the generators make"
