#!/usr/bin/env bash
# Installs the Debian packages Tethermoon needs that are not installed yet.
#   install-deps.sh play    what building and playing need
#   install-deps.sh check   that, plus what building and running the unit and GL tests need
#   install-deps.sh test    all of that, plus what every test, the benchmarks and packaging need
set -euo pipefail

# xfonts-base: the X server's core fonts, without which SDL cannot draw the help box.
play=(cmake g++ make pkg-config freeglut3-dev libgl-dev libglx-dev libx11-dev
      libsdl2-dev libsdl2-mixer-dev libgl1-mesa-dri xfonts-base)
# The unit and GL tests (make check): GoogleTest, XTest for the keys and the pointer the
# tests send, and the virtual X server they run under (xvfb-run needs xauth).
check=(libgtest-dev libgmock-dev libxtst-dev xvfb xauth)
# The rest of the test set: the end-to-end tests' window and picture tools (xprop, and
# ImageMagick for Weston's screenshots and the pictures kept of a failure), xdotool and
# xwd for tools/screenshots.sh, the benchmarks, the fuzzers' clang, packaging and its
# checks, and the display servers and the sound server players have: a real Xorg (dummy
# video driver), Weston and Mutter with Xwayland, and PipeWire.
test=(libbenchmark-dev x11-utils x11-apps xdotool imagemagick clang desktop-file-utils appstream
      dpkg-dev file lintian xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils
      weston xwayland mutter dbus pipewire pipewire-pulse wireplumber pulseaudio-utils)

case "${1:-play}" in
  play) wanted=("${play[@]}") ;;
  check) wanted=("${play[@]}" "${check[@]}") ;;
  test) wanted=("${play[@]}" "${check[@]}" "${test[@]}") ;;
  *) echo "usage: $0 play|check|test" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
# A package list that was never fetched (a fresh container) or cannot name a package needs an update.
if ! "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"; then
  "${sudo[@]}" apt-get update
  "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
