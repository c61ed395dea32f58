#!/usr/bin/env bash
# Builds everything and runs every test (no display needed).
#   scripts/test.sh          the normal build, in build/
#   scripts/test.sh asan     the same suite built with the address and
#                            undefined-behaviour sanitizers, in build-asan/
#                            (the runs through whole AREAs and the whole
#                            game stay in the normal pass)
#   scripts/test.sh tsan     the screen drawn in bands (its tests and a
#                            whole-stage run) under the thread sanitizer,
#                            in build-tsan/
set -eu
preset="${1:-default}"
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/deps.sh"
cd "$here"
cmake --preset "$preset"
cmake --build --preset "$preset"
if [ "$preset" = default ]; then
  ctest --preset "$preset"
else
  # A sanitized test process is large and slow to start: one per core runs
  # the pass sooner than the preset's eight sharing the cores.
  ctest --preset "$preset" -j "$(nproc)"
fi
