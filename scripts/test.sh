#!/usr/bin/env bash
# Builds everything and runs every test (no display needed).
set -eu
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/deps.sh"
cd "$here"
cmake --preset default
cmake --build --preset default
ctest --preset default
