#!/usr/bin/env bash
# Makes sure the Debian packages the build needs are installed: installs the
# missing ones when run as root, else prints the exact line to run. The X
# server and xdotool serve only the real-window test, which skips without
# them: as root they are installed too, otherwise their absence is only noted.
set -eu
packages=(cmake ninja-build g++ lld pkg-config libsdl2-dev libsdl2-ttf-dev libpng-dev
          zlib1g-dev libvorbis-dev libogg-dev libgtest-dev fonts-dejavu-core)
window_test_packages=(xvfb xdotool)

missing_of() {
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      echo "$p"
    fi
  done
}
mapfile -t missing < <(missing_of "${packages[@]}")
mapfile -t missing_window < <(missing_of "${window_test_packages[@]}")

if [ "$(id -u)" -eq 0 ]; then
  wanted=("${missing[@]}" "${missing_window[@]}")
  [ ${#wanted[@]} -eq 0 ] && exit 0
  echo "Installing: ${wanted[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${wanted[@]}"
  exit 0
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Missing packages. Run this, then try again:" >&2
  echo "  sudo apt-get install -y ${missing[*]} ${missing_window[*]}" >&2
  exit 1
fi
if [ ${#missing_window[@]} -gt 0 ]; then
  echo "The real-window test will be skipped; to run it:" >&2
  echo "  sudo apt-get install -y ${missing_window[*]}" >&2
fi
exit 0
