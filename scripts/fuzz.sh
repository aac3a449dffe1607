#!/usr/bin/env bash
# Runs every fuzz target at once for SECONDS each (default 600), from its seeds and what
# earlier runs found. Logs and anything that crashed land in build/fuzz/fuzz/.
#     scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
scripts/setup.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
out=build/fuzz/fuzz
mkdir -p "$out/logs"
pids=()
for target in fuzz_level_table fuzz_templates fuzz_scripts fuzz_store fuzz_pictures fuzz_catalogue; do
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$out/$target" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$out/artifacts/$target-" \
    "$out/corpus/$target" "$out/seeds/$target" > "$out/logs/$target.log" 2>&1 &
  pids+=("$!")
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
for target in fuzz_level_table fuzz_templates fuzz_scripts fuzz_store fuzz_pictures fuzz_catalogue; do
  printf '%-18s %s\n' "$target" "$(grep -E 'stat::number_of_executed_units|^==.*ERROR|^SUMMARY' "$out/logs/$target.log" | tr '\n' ' ')"
done
exit "$status"
