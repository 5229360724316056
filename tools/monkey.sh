#!/usr/bin/env bash
# The monkey on the release build: SEED (default 1), EVENTS (default 1000000), further player flags
# after them (e.g. --scene selection, --size 768x1024). A fresh data directory per run.
#   tools/monkey.sh [SEED] [EVENTS] [FLAG...]
# Prints the events per second and the one-line summary; the exit code is 0 when every check held.
set -euo pipefail
cd "$(dirname "$0")/.."
seed=${1:-1}
events=${2:-1000000}
shift $(($# > 2 ? 2 : $#))
. tools/deps.sh
solvane_install_deps
cmake --preset release >/dev/null
cmake --build --preset release -j 8 >/dev/null
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    build/release/app/solvane --monkey "$seed" --events "$events" --data-dir "$data" "$@" 2>/dev/null
