#!/usr/bin/env bash
# Sets up, builds and runs a whole test on the host's simulated device.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset default >/dev/null
# The build talks on standard error, so the run alone is on standard output.
cmake --build --preset default -j "$(nproc)" --target selftest-host >&2
exec build/default/host/selftest-host run "$@"
