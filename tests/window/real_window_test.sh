#!/usr/bin/env bash
# The game played in a real window from outside, as a player plays it: an X
# server of its own (Xvfb), the game in a 640x480 window on it, keys and the
# mouse through xdotool. It walks from the title into stage 1 with RETURN,
# then checks that
#   - a 10 ms click is taken and hands the aim to the mouse,
#   - the aim cursor follows the mouse, moved in one go and in small steps,
#     and stays where the mouse put it,
#   - 10 ms taps of ESC open and close the pause (the pointer freed while
#     paused, confined again after), and a 10 ms tap of SPACE is taken.
# It reads the game's state from the file the window probe writes at every
# frame (window_probe.cpp).
#
#   real_window_test.sh PROBE GAME_FOLDER
#
# Exits 77 (skipped) where no X server can be started: Xvfb and xdotool come
# from the Debian packages xvfb and xdotool, which scripts/deps.sh installs
# when run as root.
set -u

probe="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
game_folder="$(cd "$2" && pwd)"

skip() {
  echo "SKIPPED: $*" >&2
  exit 77
}

command -v Xvfb > /dev/null || skip "no Xvfb here (Debian package xvfb)"
command -v xdotool > /dev/null || skip "no xdotool here (Debian package xdotool)"
[ -x "$probe" ] || { echo "FAILED: no window probe at $probe" >&2; exit 1; }
[ -d "$game_folder/data" ] || { echo "FAILED: no game data in $game_folder" >&2; exit 1; }

work="$(mktemp -d)"
state="$work/state"
x_pid=""
game_pid=""

stop_game() {
  if [ -n "$game_pid" ]; then
    kill "$game_pid" 2> /dev/null
    wait "$game_pid" 2> /dev/null
  fi
  game_pid=""
}

cleanup() {
  stop_game
  if [ -n "$x_pid" ]; then
    kill "$x_pid" 2> /dev/null
    wait "$x_pid" 2> /dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*" >&2
  if [ -f "$state" ]; then
    echo "The game's last state:" >&2
    sed 's/^/  /' "$state" >&2
  fi
  exit 1
}

# One value of the game's last state ("" before the first frame).
value() {
  [ -f "$state" ] && awk -v name="$1" '$1 == name { print $2 }' "$state"
}

# Waits until the shell condition holds, checking every 20 ms; false after
# the given seconds.
wait_until() {
  local seconds="$1"
  shift
  local deadline=$((SECONDS + seconds))
  while ! eval "$@"; do
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.02
  done
}

# ---- an X server ------------------------------------------------------------

# Xvfb picks a free display number itself and writes it out once it takes
# clients; a busy machine may need a second try.
start_x() {
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3> "$work/display" 2> "$work/xvfb.log" &
  x_pid=$!
  if wait_until 15 '[ -s "$work/display" ] || ! kill -0 "$x_pid" 2> /dev/null' &&
    [ -s "$work/display" ]; then
    export DISPLAY=":$(head -n 1 "$work/display")"
    xdotool getmouselocation > /dev/null 2>&1 && return 0
  fi
  kill "$x_pid" 2> /dev/null
  wait "$x_pid" 2> /dev/null
  x_pid=""
  return 1
}

for try in 1 2 3; do
  start_x && break
done
[ -n "$x_pid" ] || skip "no X server could be started here: $(tail -n 3 "$work/xvfb.log" 2> /dev/null)"

# ---- the game in a window ---------------------------------------------------

# A game folder of its own: the generated data, and fresh player files that
# ask for a 640x480 window (the screen setting 1: 4:3, low resolution,
# windowed) at the default mouse sensitivity 5, where a window pixel is a
# picture pixel.
mkdir -p "$work/game/Option/sav" "$work/game/ScreenShots"
for entry in "$game_folder"/*; do
  case "$(basename "$entry")" in
    Option | ScreenShots) ;;
    *) ln -s "$entry" "$work/game/$(basename "$entry")" ;;
  esac
done
echo 1 > "$work/game/Option/screen.dat"
echo 5 > "$work/game/Option/mouse.dat"

start_game() {
  rm -f "$state"
  (cd "$work/game" && SDL_AUDIODRIVER=dummy exec "$probe" "$state") > "$work/game.log" 2>&1 &
  game_pid=$!
  wait_until 30 '[ -f "$state" ] || ! kill -0 "$game_pid" 2> /dev/null' && [ -f "$state" ] ||
    return 1
  window="$(timeout 20 xdotool search --sync --onlyvisible --name '^KELVARIN$' | head -n 1)"
  [ -n "$window" ] || return 1
  # No window manager hands out the focus here: take it as a click would.
  timeout 10 xdotool windowfocus --sync "$window" || return 1
  xdotool mousemove --window "$window" 320 240
}

for try in 1 2 3; do
  start_game && break
  stop_game
done
[ -n "$game_pid" ] || fail "the game did not come up in a window: $(tail -n 5 "$work/game.log")"
echo "The game is up in a window after $SECONDS s."

# From the title into a stage as a new player would, until the mech is under
# control: RETURN through the title menu; the story before a stage
# fast-forwards while the left button is held (let go first, as the button
# that started the game must be).
walk_on() {
  if [ "$(value stage)" -ge 1 ] && [ "$(value confined)" = 0 ]; then
    xdotool mouseup 1 sleep 0.05 mousedown 1 sleep 0.3 mouseup 1
  else
    xdotool key Return sleep 0.25
  fi
  false
}
wait_until 120 '[ "$(value playing)" = 1 ] || walk_on' ||
  fail "no stage was reached with RETURN"
echo "Stage $(value stage) is played after $SECONDS s."
[ "$(value confined)" = 1 ] || fail "the pointer is not confined while the stage runs"

# A 10 ms click hands the aim to the mouse, and is taken (it also fires).
tap_button() {
  xdotool mousedown 1 sleep 0.01 mouseup 1
}
clicks="$(value mouse_left_presses)"
tap_button
wait_until 5 '[ "$(value mouse_left_presses)" = $((clicks + 1)) ]' ||
  fail "a 10 ms click was not taken"
wait_until 5 '[ "$(value pad_aim)" = 0 ]' || fail "a click did not hand the aim to the mouse"

# The aim cursor follows the mouse: moved in one go, toward the middle of
# the play view so the cursor's bounds (4-636, 4-396) stay out of the way.
sleep 0.3
x0="$(value cursor_x)"
y0="$(value cursor_y)"
dx=150
dy=60
[ "$x0" -gt 320 ] && dx=-150
[ "$y0" -gt 200 ] && dy=-60
xdotool mousemove_relative -- "$dx" "$dy"
wait_until 5 '[ "$(value cursor_x)" = $((x0 + dx)) ] && [ "$(value cursor_y)" = $((y0 + dy)) ]' ||
  fail "the aim cursor did not follow the mouse from $x0,$y0 by $dx,$dy"
sleep 0.5
[ "$(value cursor_x)" = $((x0 + dx)) ] && [ "$(value cursor_y)" = $((y0 + dy)) ] ||
  fail "the aim cursor did not stay where the mouse put it ($((x0 + dx)),$((y0 + dy)))"

# And in twelve small steps over many frames, every one of them counted.
x1=$((x0 + dx))
y1=$((y0 + dy))
step=5
[ "$x1" -gt 320 ] && step=-5
steps=()
for i in $(seq 12); do
  steps+=(mousemove_relative -- "$step" 0 sleep 0.02)
done
xdotool "${steps[@]}"
wait_until 5 '[ "$(value cursor_x)" = $((x1 + 12 * step)) ]' ||
  fail "twelve small moves of $step did not carry the aim cursor from $x1 to $((x1 + 12 * step))"
[ "$(value cursor_y)" = "$y1" ] || fail "small moves across moved the aim cursor down or up"

# 10 ms taps of ESC open and close the pause; paused, the pointer is free.
tap_key() {
  xdotool keydown "$1" sleep 0.01 keyup "$1"
}
for round in 1 2 3; do
  presses="$(value escape_presses)"
  tap_key Escape
  wait_until 5 '[ "$(value paused)" = 1 ]' || fail "tap $round of ESC did not pause"
  [ "$(value confined)" = 0 ] || fail "the pointer stays confined while paused"
  tap_key Escape
  wait_until 5 '[ "$(value paused)" = 0 ]' || fail "tap $round of ESC did not end the pause"
  [ "$(value confined)" = 1 ] || fail "the pointer is not confined again after the pause"
  [ "$(value escape_presses)" = $((presses + 2)) ] ||
    fail "two taps of ESC read as $(($(value escape_presses) - presses)) presses"
done

# A 10 ms tap of SPACE (jump) is taken.
jumps="$(value space_presses)"
tap_key space
wait_until 5 '[ "$(value space_presses)" = $((jumps + 1)) ]' || fail "a 10 ms tap of SPACE was not taken"

kill -0 "$game_pid" 2> /dev/null || fail "the game ended on its own: $(tail -n 5 "$work/game.log")"
echo "In a real window the aim cursor followed the mouse and every 10 ms tap was taken."
exit 0
