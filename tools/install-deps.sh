#!/usr/bin/env bash
# Installs the Debian packages Tethermoon needs that are not installed yet.
#   install-deps.sh play   what building and playing need
#   install-deps.sh test   that, plus what the tests, benchmarks and packaging need
set -euo pipefail

# xfonts-base: the X server's core fonts, without which SDL cannot draw the help box.
# The test set brings the display servers and the sound server players have: a real
# Xorg (dummy video driver), Weston and Mutter with Xwayland, and PipeWire.
play=(cmake g++ make pkg-config freeglut3-dev libgl-dev libglx-dev libx11-dev
      libsdl2-dev libsdl2-mixer-dev libgl1-mesa-dri xfonts-base)
test=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool x11-utils x11-apps
      imagemagick clang desktop-file-utils appstream dpkg-dev file lintian
      xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils libxtst-dev
      weston xwayland mutter dbus pipewire pipewire-pulse wireplumber pulseaudio-utils)

case "${1:-play}" in
  play) wanted=("${play[@]}") ;;
  test) wanted=("${play[@]}" "${test[@]}") ;;
  *) echo "usage: $0 play|test" >&2; exit 2 ;;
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
