#!/usr/bin/env bash
# Runs the fuzz targets side by side for a bounded time, each held to 1 GiB,
# seeded with the fixtures and the system's zone files or their rules; any
# crash, leak, sanitizer report or time-out fails.
#   fuzz/run.sh BUILD_DIR [SECONDS]
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=${2:-60}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/zones" "$work/rules"
"$build/fuzz/write_seeds" "$work/zones" "$work/rules"
if [ -d /usr/share/zoneinfo ]; then
  n=0
  while IFS= read -r -d '' file; do
    if [ "$(head -c 4 "$file")" = "TZif" ]; then
      cp "$file" "$work/zones/system-$n"
      tail -n 1 "$file" > "$work/rules/system-$n"
      n=$((n + 1))
    fi
  done < <(find /usr/share/zoneinfo -path /usr/share/zoneinfo/posix -prune -o -path /usr/share/zoneinfo/right -prune -o -type f -print0)
fi
cp -r "$work/zones" "$work/slim-zones"  # the slim-file target's own corpus
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
declare -A corpus=([zone_file_fuzzer]=zones [posix_rule_fuzzer]=rules [slim_zone_file_fuzzer]=slim-zones) pid=()
for target in "${!corpus[@]}"; do
  (cd "$work" && exec "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 \
      -max_len=65536 -print_final_stats=1 "${corpus[$target]}") >"$work/$target.log" 2>&1 &
  pid[$target]=$!
done
for target in zone_file_fuzzer posix_rule_fuzzer slim_zone_file_fuzzer; do
  status=0
  wait "${pid[$target]}" || status=$?
  echo "== $target, ${seconds}s: $(ls "$work/${corpus[$target]}" | wc -l) inputs after the run"
  grep -E "^(Done|stat::number_of_executed_units|stat::peak_rss|INFO: seed corpus|#[0-9]+ +(INITED|DONE))" \
      "$work/$target.log" || true
  [ "$status" -eq 0 ] || { tail -n 60 "$work/$target.log"; echo "$target failed with status $status"; exit 1; }
done
