#!/usr/bin/env bash
# Builds the fuzz targets and runs each over its seed corpus for SECONDS (60 by default), all of
# them or those named after SECONDS. What a run adds to a corpus stays in build/fuzz/corpus/, an
# input that breaks a rule goes to build/fuzz/findings/<target>/, a target's output to
# build/fuzz/logs/. Exits 1 when any target found something.
#   bash tools/run-fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift $(($# > 0 ? 1 : 0))
bash tools/setup.sh fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for folder in fuzz/corpus/*/; do
    targets+=("$(basename "$folder")")
  done
fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=()
for target in "${targets[@]}"; do
  found=build/fuzz/corpus/$target
  findings=build/fuzz/findings/$target
  log=build/fuzz/logs/$target.log
  mkdir -p "$found" "$findings" "$(dirname "$log")"
  # One input may take 10 s at most; the first corpus folder takes what the run adds.
  if build/fuzz/fuzz/"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$findings/" "$found" "fuzz/corpus/$target" >"$log" 2>&1; then
    echo "fuzz $target: $(grep -o 'Done [0-9]* runs' "$log" | tail -1) in ${seconds} s, nothing found"
  else
    echo "fuzz $target: FOUND SOMETHING (inputs in $findings/, output in $log)"
    grep -a -m 5 -E 'fuzz rule broken|ERROR:|runtime error|SUMMARY' "$log" || tail -n 20 "$log"
    failed+=("$target")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz targets with findings: ${failed[*]}"
  exit 1
fi
