#!/usr/bin/env bash
# Runs each fuzz target for a bounded time, seeded with the system's zone
# files (not posix/ or right/) and the test fixtures: the zone-file and the
# slim-file targets with the zone files, the rule target with their rules;
# any crash, leak, sanitizer report or time-out fails.
#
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
# The slim-file target starts from the same zone files, in a corpus of its own.
cp -r "$work/zones" "$work/slim-zones"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for target in zone_file_fuzzer posix_rule_fuzzer slim_zone_file_fuzzer; do
  corpus=$work/zones
  [ "$target" = posix_rule_fuzzer ] && corpus=$work/rules
  [ "$target" = slim_zone_file_fuzzer ] && corpus=$work/slim-zones
  echo "== $target: $(ls "$corpus" | wc -l) seeds, ${seconds}s"
  status=0
  (cd "$work" && "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=65536 -print_final_stats=1 "$corpus") > "$work/$target.log" 2>&1 || status=$?
  grep -E "^(Done|stat::number_of_executed_units|stat::peak_rss|INFO: seed corpus|#[0-9]+ +(INITED|DONE))" \
      "$work/$target.log" || true
  echo "corpus after the run: $(ls "$corpus" | wc -l) inputs"
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$work/$target.log"
    echo "$target failed with status $status"
    exit 1
  fi
done
