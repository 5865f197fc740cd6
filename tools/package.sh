#!/usr/bin/env bash
# Builds the Debian package of the game from a build folder of its own, with the
# layout Debian gives games (the program in /usr/games, the data in
# /usr/share/games/tethermoon): only the game is built, never its tests.
#   package.sh SOURCE_DIR BUILD_DIR [JOBS]    the package: BUILD_DIR/tethermoon_*.deb
set -euo pipefail
source_dir="$1"
build="$2"
jobs="${3:-2}"

cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTETHERMOON_GAMES_LAYOUT=ON -DTETHERMOON_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr
cmake --build "$build" -j "$jobs" --target tethermoon
rm -f "$build"/tethermoon_*.deb
cd "$build" && cpack -G DEB
