#!/usr/bin/env bash
# Sets up, builds and runs every test: once normally, once under ASan and UBSan; then builds the
# fuzz targets and runs each for 10 seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
jobs=$(nproc)
for preset in default sanitize; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset"
done
bash tools/run-fuzz.sh 10
