#!/usr/bin/env bash
# Plays the real game under its own virtual X server and writes the README's pictures:
# docs/title.png, the title screen, and docs/stage.png, stage 6 in play with its rings,
# a few laser walls, one being drawn, and the time bar.
#   BUILD   the build folder (default build); the game is built there first if missing
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD:-build}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac

if [ "${1:-}" != "--inside" ]; then
  if [ ! -x "$build/tethermoon" ]; then
    [ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
    cmake --build "$build" -j "$(nproc)" --target tethermoon > /dev/null
  fi
  mkdir -p "$root/docs"
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash "$0" --inside
fi

cd "$root"
SDL_AUDIODRIVER=dummy "$build/tethermoon" -window > /dev/null 2>&1 &
game=$!
trap 'kill "$game" 2> /dev/null || true' EXIT

window=""
for _ in $(seq 150); do
  window="$(xdotool search --name '^Tethermoon$' 2> /dev/null | head -n 1 || true)"
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "screenshots: the game's window did not appear" >&2; exit 1; }
# Without a window manager the window opens a pixel off the screen's corner.
xdotool windowmove "$window" 0 0
sleep 1

# World units to screen pixels: one unit is the window's width, 1024 pixels.
at() { echo "$(awk "BEGIN { printf \"%d %d\", $1 * 1024, $2 * 1024 }")"; }
move() { xdotool mousemove $(at "$1" "$2"); }
shot() { xwd -root -silent | convert xwd:- -crop 1024x768+0+0 +repage "$1"; }
# A left-button drag through the points given as x y pairs, in world units.
drag() {
  move "$1" "$2"
  xdotool mousedown 1
  shift 2
  while [ $# -ge 2 ]; do
    sleep 0.05
    move "$1" "$2"
    shift 2
  done
}

# The title screen, the pointer's glow resting to the right of the button.
move 0.72 0.36
sleep 2
shot "$root/docs/title.png"

# Stage 6: five steps up from stage 1, then space.
move 0.5 0.2
sleep 0.2
xdotool key --delay 80 Left Left Left Left Left space
sleep 3
drag 0.22 0.50 0.36 0.56 0.52 0.60; xdotool mouseup 1
drag 0.80 0.12 0.84 0.30 0.86 0.52; xdotool mouseup 1
drag 0.12 0.14 0.20 0.24 0.30 0.32; xdotool mouseup 1
# A fourth wall caught while it is being drawn, in its flickering pale colour.
drag 0.58 0.66 0.66 0.62 0.72 0.58
sleep 0.3
shot "$root/docs/stage.png"
xdotool mouseup 1

xdotool key Escape
sleep 1
xdotool key Escape
wait "$game"
trap - EXIT
echo "screenshots: wrote docs/title.png and docs/stage.png"
