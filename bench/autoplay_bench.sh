#!/usr/bin/env bash
# The whole road autoplayed, measured: the frame-time tables at 768 x 1024 and 1536 x 2048 headless
# (SDL's software renderer, every frame drawn, no waiting), the same in a window with SDL's OpenGL and
# software renderers where a display exists (real time), the real-time factor of --fast, and the peak
# memory of --autoplay STYLES --repeat 20 in one process with the memory after every round.
# Usage: bench/autoplay_bench.sh   (BUILD=build dir, default build/release; STYLES=all or 1,3;
#        REPEAT=20; WINDOW=0 skips the window runs)
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD:-$root/build/release}"
player="$build/app/solvane"
assets="$build/assets"
styles="${STYLES:-all}"
repeat="${REPEAT:-20}"
work="$(mktemp -d /tmp/solvane-autoplay-bench-XXXXXX)"
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
if [ ! -x "$player" ]; then
  cmake --preset release -S "$root" >/dev/null && cmake --build "$build" -j8 --target solvane_player assets >/dev/null
fi

# The player's own summary line of an autoplay run.
played() { grep -E "autoplay: (the whole game played|stopped after)" "$1" | sed 's/^.*autoplay: //'; }

for size in 768x1024 1536x2048; do
  echo "== headless, software renderer, $size, --autoplay $styles"
  "$player" --headless --autoplay "$styles" --size "$size" --stats --assets "$assets" \
            --data-dir "$work/data-$size" 2>"$work/log-$size"
  played "$work/log-$size"
  echo
done

echo "== --fast, --autoplay $styles"
"$player" --headless --fast --autoplay "$styles" --size 768x1024 --assets "$assets" --data-dir "$work/data-fast" \
          2>"$work/log-fast" >/dev/null
played "$work/log-fast"
grep -E "session: " "$work/log-fast" | sed 's/^.*session: //'
echo

echo "== memory, --autoplay $styles --repeat $repeat in one process (fast: no picture is decoded)"
/usr/bin/time -f "peak resident %M kB" "$player" --headless --fast --autoplay "$styles" --repeat "$repeat" \
    --size 768x1024 --assets "$assets" --data-dir "$work/data-memory" 2>"$work/log-memory" >/dev/null
played "$work/log-memory"
grep -E "autoplay: round [0-9]+ played" "$work/log-memory" | sed 's/^.*autoplay: //' | sed -n '1p;2p;$p'
grep "peak resident" "$work/log-memory"
awk '/autoplay: round [0-9]+ played/ { for (i = 1; i <= NF; ++i) if ($i == "resident") r[++n] = $(i + 1) }
     END { if (n >= 2) printf "resident after round 2: %.1f MB, after round %d: %.1f MB (%+.1f MB)\n", r[2], n, r[n], r[n] - r[2] }' \
    "$work/log-memory"
echo

echo "== memory, --autoplay $styles --repeat 2 headless, every frame drawn"
/usr/bin/time -f "peak resident %M kB" "$player" --headless --autoplay "$styles" --repeat 2 --size 768x1024 \
    --assets "$assets" --data-dir "$work/data-memory-drawn" 2>"$work/log-memory-drawn" >/dev/null
played "$work/log-memory-drawn"
grep -E "autoplay: round [0-9]+ played" "$work/log-memory-drawn" | sed 's/^.*autoplay: //'
grep "peak resident" "$work/log-memory-drawn"
echo

if [ "${WINDOW:-1}" != 0 ]; then
  run_window() {
    if [ -n "${DISPLAY:-}" ]; then "$@"; elif command -v xvfb-run >/dev/null; then xvfb-run -a -s "-screen 0 1600x2100x24" "$@"; else return 1; fi
  }
  for driver in opengl software; do
    echo "== window, SDL renderer $driver, 768x1024, --autoplay 1 (real time)"
    SDL_RENDER_DRIVER=$driver run_window "$player" --autoplay 1 --size 768x1024 --stats --assets "$assets" \
        --data-dir "$work/data-window-$driver" 2>"$work/log-window-$driver" || echo "(no display)"
    played "$work/log-window-$driver"
    echo
  done
fi
