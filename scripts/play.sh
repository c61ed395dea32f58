#!/usr/bin/env bash
# Builds KELVARIN and starts it. The game runs in a game folder (data/,
# data_noenc/, Option/, ScreenShots/); by default the one the build generates
# with placeholder data. Give another folder to play on other data:
#   scripts/play.sh /path/to/game-folder
set -eu
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/deps.sh"
cd "$here"
cmake --preset default >/dev/null
cmake --build --preset default --target kelvarin game_data
folder="${1:-$here/build/game}"
cd "$folder"
exec "$here/build/kelvarin"
