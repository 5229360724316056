#!/usr/bin/env bash
# Installs what is missing, builds the release preset with its asset pack and starts the game in a
# window. Without a display it plays a few seconds headless and writes a screenshot.
# Extra arguments go to the player (see README.md), e.g. ./play.sh --size 768x1024 --lang fr
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
solvane_install_deps
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset release
cmake --build --preset release -j "$jobs"
player=build/release/app/solvane
assets=build/release/assets
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$player" --assets "$assets" "$@"
fi
mkdir -p out
"$player" --assets "$assets" --headless --frames 300 --screenshot out/screenshot.png "$@"
echo "No display found: the game ran headless for 5 seconds; its last frame is out/screenshot.png"
