#!/usr/bin/env bash
# Makes the fonts that draw the Japanese, Chinese and Korean texts: Debian's Noto Sans CJK
# Bold (fonts-noto-cjk), cut down by fontTools' subsetter to the characters of each
# catalogue, the language's own name and printable ASCII (the figures the game writes into the texts), in that
# language's forms of the Han characters. Run it after editing ja.po, zh_CN.po or ko.po:
#
#     tools/fonts/cjk_subset.sh [OUTDIR]     (default: assets/fonts)
#
# The fonts are committed; tests/fonts/cjk_subset_test.sh makes them again and compares.
set -euo pipefail
cd "$(dirname "$0")/../.."
out="${1:-assets/fonts}"
collection=/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc
# Debian's python3-fonttools, whatever python3 comes first on the path.
python=/usr/bin/python3
[ -r "$collection" ] || { echo "cjk_subset: $collection missing (install fonts-noto-cjk)" >&2; exit 1; }
"$python" -c 'import fontTools.subset' 2>/dev/null || { echo "cjk_subset: no fontTools (install python3-fonttools)" >&2; exit 1; }
mkdir -p "$out"
# The collection's faces: 0 Japanese, 1 Korean, 2 simplified Chinese; and each language's own
# name, which the settings' language list draws in that language's font whatever is spoken.
for entry in ja:0:日本語 ko:1:한국어 zh_CN:2:简体中文; do
  code="${entry%%:*}" rest="${entry#*:}"
  face="${rest%%:*}" name="${rest#*:}"
  chars="$(mktemp)"
  "$python" - "assets/locale/$code.po" "$name" > "$chars" <<'PY'
import sys
text = open(sys.argv[1], encoding="utf-8").read() + sys.argv[2]
ascii = "".join(chr(c) for c in range(0x20, 0x7F))
print("".join(sorted(set(text + ascii) - {"\n", "\r", "\t"})))
PY
  "$python" -m fontTools.subset "$collection" --font-number="$face" --text-file="$chars" \
    --layout-features='*' --no-hinting --desubroutinize --output-file="$out/NotoSansCJK-Bold-$code.otf"
  rm -f "$chars"
done
