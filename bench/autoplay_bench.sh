#!/usr/bin/env bash
# The whole road autoplayed, measured: the frame-time tables at 768 x 1024 and 1536 x 2048 headless
# (SDL's software renderer, every frame drawn, no waiting) with their peak memory and the player's own
# account of it (screen, pictures, copies, targets, heap at its peak frame), the cold start (exec
# to the end of the first frame), the same autoplay in a window with SDL's OpenGL and software
# renderers where a display exists (real time), the real-time factor of --fast, and the peak memory of
# --autoplay STYLES --repeat 20 in one process with the memory after every round. At the end every
# target next to its figure.
# Usage: bench/autoplay_bench.sh   (BUILD=build dir, default build/release; STYLES=all or 1,3;
#        REPEAT=20; WINDOW=0 skips the window runs)
set -uo pipefail
. "$(dirname "$0")/bench_common.sh" autoplay-bench
repeat="${REPEAT:-20}"
export SDL_AUDIODRIVER=dummy

# The player's own summary line of an autoplay run.
played() { grep -E "autoplay: (the whole game played|stopped after)" "$1" | sed 's/^.*autoplay: //'; }
# A column of a total row of the frame table ("all scenes" or "scene entries"): 3 frames, 4 median,
# 5 p99, 6 max, 7 over budget.
total() { awk -v row="$2" -v col="$3" 'index($0, row) == 1 { sub(row, ""); print $(col - 1) }' "$1"; }
# Peak resident memory in MB from /usr/bin/time's line.
peak_mb() { awk '/^peak resident/ { printf "%.1f", $3 / 1024 }' "$1"; }
# CPU milliseconds per frame from /usr/bin/time's line and the frame count of the run.
cpu_per_frame() {
  local frames
  frames=$(total "$2" "all scenes" 3)
  awk -v frames="${frames:-0}" '/^cpu / { if (frames > 0) printf "%.2f", ($2 + $3) * 1000 / frames }' "$1"
}
timed() { /usr/bin/time -f "peak resident %M kB"$'\n'"cpu %U %S" -o "$1" "${@:2}"; }

for size in 768x1024 1536x2048; do
  echo "== headless, software renderer, $size, --autoplay $styles"
  timed "$work/time-$size" "$player" --headless --autoplay "$styles" --size "$size" --stats --assets "$assets" \
            --data-dir "$work/data-$size" >"$work/stats-$size" 2>"$work/log-$size"
  cat "$work/stats-$size"
  played "$work/log-$size"
  grep -E "picture copies kept" "$work/log-$size" | head -1 | sed 's/^.*solvane: //'
  grep -E "state hash" "$work/log-$size" | sed 's/^.*solvane: //'
  echo "peak resident $(peak_mb "$work/time-$size") MB, cpu $(cpu_per_frame "$work/time-$size" "$work/stats-$size") ms a frame"
  # Where the memory was at the frame the player saw its highest resident memory.
  grep -E "memory: peak resident" "$work/log-$size" | sed 's/^.*memory: /at the frame of the /'
  echo
done

echo "== cold start, headless 768x1024: exec to the end of the first frame, 7 runs"
for run in 1 2 3 4 5 6 7; do
  start=$(date +%s%N)
  "$player" --headless --frames 1 --size 768x1024 --assets "$assets" --data-dir "$work/data-cold" >/dev/null 2>&1
  echo $(( ($(date +%s%N) - start) / 1000000 ))
done | sort -n >"$work/cold"
cold=$(sed -n 4p "$work/cold")
echo "runs (ms): $(tr '\n' ' ' <"$work/cold")-> median $cold ms"
echo

echo "== --fast, --autoplay $styles"
"$player" --headless --fast --autoplay "$styles" --size 768x1024 --assets "$assets" --data-dir "$work/data-fast" \
          2>"$work/log-fast" >/dev/null
played "$work/log-fast"
grep -E "session: " "$work/log-fast" | sed 's/^.*session: //'
grep -E "state hash" "$work/log-fast" | sed 's/^.*solvane: //'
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

window_cpu=""
if [ "${WINDOW:-1}" != 0 ]; then
  run_window() {
    if [ -n "${DISPLAY:-}" ]; then "$@"; elif command -v xvfb-run >/dev/null; then xvfb-run -a -s "-screen 0 1600x2100x24" "$@"; else return 1; fi
  }
  for driver in opengl software; do
    echo "== window, SDL renderer $driver, 768x1024, --autoplay 1 (real time)"
    SDL_RENDER_DRIVER=$driver run_window /usr/bin/time -f "peak resident %M kB"$'\n'"cpu %U %S" \
        -o "$work/time-window-$driver" "$player" --autoplay 1 --size 768x1024 --stats --assets "$assets" \
        --data-dir "$work/data-window-$driver" >"$work/stats-window-$driver" 2>"$work/log-window-$driver" ||
      echo "(no display)"
    cat "$work/stats-window-$driver"
    played "$work/log-window-$driver"
    echo "cpu $(cpu_per_frame "$work/time-window-$driver" "$work/stats-window-$driver") ms a frame"
    echo
  done
  window_cpu=$(cpu_per_frame "$work/time-window-opengl" "$work/stats-window-opengl")
fi

s768="$work/stats-768x1024" s1536="$work/stats-1536x2048"
headless_cpu=$(cpu_per_frame "$work/time-768x1024" "$s768")
echo "== targets"
printf '%-58s %-14s %s\n' "figure" "target" "measured"
printf '%-58s %-14s %s\n' "768x1024 frames over 16.7 ms, all scenes" "0" "$(total "$s768" "all scenes" 7)"
printf '%-58s %-14s %s\n' "768x1024 frames over 16.7 ms, scene entries (first 3)" "0" \
  "$(total "$s768" "scene entries" 7) (worst $(total "$s768" "scene entries" 6) ms)"
printf '%-58s %-14s %s\n' "1536x2048 p99 frame" "< 16.7 ms" "$(total "$s1536" "all scenes" 5) ms"
printf '%-58s %-14s %s\n' "1536x2048 worst frame" "< 33 ms" "$(total "$s1536" "all scenes" 6) ms"
printf '%-58s %-14s %s\n' "1536x2048 peak resident, --autoplay $styles" "80 MB" "$(peak_mb "$work/time-1536x2048") MB"
printf '%-58s %-14s %s\n' "cold start, headless 768x1024 (median of 7)" "40 ms" "$cold ms"
if [ -n "$window_cpu" ]; then
  printf '%-58s %-14s %s\n' "window 768x1024 CPU a frame (SDL opengl) / headless" "1.5 x" \
    "$(awk -v w="$window_cpu" -v h="$headless_cpu" 'BEGIN { if (h > 0) printf "%.1f x (%s / %s ms)", w / h, w, h }')"
else
  printf '%-58s %-14s %s\n' "window 768x1024 CPU a frame / headless" "1.5 x" "(not run)"
fi
