#!/usr/bin/env bash
# The committed CJK fonts are what tools/fonts/cjk_subset.sh makes from the catalogues: a
# catalogue edited without making them again would draw a new character as nothing.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
"$root/tools/fonts/cjk_subset.sh" "$out"
status=0
for made in "$out"/*.otf; do
  name="$(basename "$made")"
  if ! cmp -s "$made" "$root/assets/fonts/$name"; then
    echo "assets/fonts/$name differs from what tools/fonts/cjk_subset.sh makes now; run it and commit the fonts" >&2
    status=1
  fi
done
exit $status
