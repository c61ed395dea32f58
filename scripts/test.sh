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
# One test process per core the build may run on (nproc counts the cores of
# the process's CPU affinity, as taskset or a CI runner sets it): more would
# only share the cores, and the long tests' timeouts assume no more.
ctest --preset "$preset" -j "$(nproc)"
