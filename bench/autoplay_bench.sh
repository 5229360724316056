#!/usr/bin/env bash
# The whole road autoplayed, measured: the frame-time tables at 768 x 1024 and 1536 x 2048 headless
# (SDL's software renderer, every frame drawn, no waiting) with their peak memory and the player's own
# account of it (screen, pictures, copies, targets, heap at its peak frame), the cold start (exec to the
# exit of a one-frame run, its exit included), the real-time factor of --fast, the peak memory of --autoplay STYLES
# --repeat 20 in one process with the memory after every round, and where a display exists style 1's
# autoplay in a window in real time, as the player runs it by default, next to the same autoplay
# headless (reference runs: headless paced as a window, no sound device, SDL's renderer forced to
# OpenGL and to software). At the end every target next to its figure.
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

echo "== cold start, headless 768x1024: exec to the exit of a one-frame run (--frames 1), 7 runs"
for run in 1 2 3 4 5 6 7; do
  start=$(date +%s%N)
  "$player" --headless --frames 1 --size 768x1024 --assets "$assets" --data-dir "$work/data-cold" >/dev/null 2>&1
  echo $(( ($(date +%s%N) - start) / 1000000 ))
done | sort -n >"$work/cold"
cold=$(sed -n 4p "$work/cold")
echo "runs (ms): $(tr '\n' ' ' <"$work/cold")-> median $cold ms"
# Where one such start goes: the loader and constructors before main, then each step to the first frame.
"$player" --headless --frames 1 --stats --size 768x1024 --assets "$assets" --data-dir "$work/data-cold" 2>&1 |
  grep -E "start-up: " | sed 's/^.*start-up: /one run with --stats: /'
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

window_cpu="" headless1_cpu="" paced_cpu=""
if [ "${WINDOW:-1}" != 0 ]; then
  run_window() {
    if [ -n "${DISPLAY:-}" ]; then "$@"; elif command -v xvfb-run >/dev/null; then xvfb-run -a -s "-screen 0 1600x2100x24" "$@"; else return 1; fi
  }
  # The window's autoplay headless: the same frames, so that the window's CPU a frame is compared with
  # the headless CPU of the same scenes.
  echo "== headless, software renderer, 768x1024, --autoplay 1 (the window runs' frames)"
  timed "$work/time-headless-1" "$player" --headless --autoplay 1 --size 768x1024 --stats --assets "$assets" \
        --data-dir "$work/data-headless-1" >"$work/stats-headless-1" 2>"$work/log-headless-1"
  grep -E "^(scene|all scenes) " "$work/stats-headless-1"
  played "$work/log-headless-1"
  headless1_cpu=$(cpu_per_frame "$work/time-headless-1" "$work/stats-headless-1")
  echo "cpu $headless1_cpu ms a frame"
  echo
  # The same frames headless, each waiting for its time as in a window (--paced): the window's CPU
  # beyond it is the window's own (present, events, sound), the rest of its gap over the headless run
  # the same drawing done after a sleep.
  timed "$work/time-headless-paced" "$player" --headless --paced --autoplay 1 --size 768x1024 --stats \
        --assets "$assets" --data-dir "$work/data-headless-paced" >"$work/stats-headless-paced" \
        2>"$work/log-headless-paced"
  paced_cpu=$(cpu_per_frame "$work/time-headless-paced" "$work/stats-headless-paced")
  # window_run NAME [VAR=VALUE...]: the window's autoplay in real time as the player runs it, with the
  # variables set for it alone.
  window_run() {
    local name=$1
    shift
    (
      for assignment in "$@"; do export "${assignment?}"; done
      run_window /usr/bin/time -f "peak resident %M kB"$'\n'"cpu %U %S" -o "$work/time-window-$name" \
          "$player" --autoplay 1 --size 768x1024 --stats --assets "$assets" --data-dir "$work/data-window-$name" \
          >"$work/stats-window-$name" 2>"$work/log-window-$name"
    ) || echo "(no display)"
  }
  # The player's own choice of renderer (the log says which and why), with its sound: OpenAL Soft's
  # mixing is CPU that the headless run, on the null sound backend, does not spend.
  window_run default
  echo "== window, the player's default renderer, 768x1024, --autoplay 1 (real time)"
  cat "$work/stats-window-default"
  played "$work/log-window-default"
  grep -E "renderer: .*\(" "$work/log-window-default" | sed 's/^.*solvane: //'
  grep -E "AudioEngine: sounds play" "$work/log-window-default" | sed 's/^.*AudioEngine: //'
  window_cpu=$(cpu_per_frame "$work/time-window-default" "$work/stats-window-default")
  echo "cpu $window_cpu ms a frame"
  echo
  # For reference: the same run without a sound device (the sound's share is the difference), and with
  # SDL's renderer forced to OpenGL (on llvmpipe here) or to software.
  window_run no-sound ALSOFT_DRIVERS=none
  window_run opengl SDL_RENDER_DRIVER=opengl
  window_run software SDL_RENDER_DRIVER=software
  echo "== window 768x1024, --autoplay 1, reference runs (real time)"
  printf '%-44s %12s %10s %10s %12s\n' "run" "median ms" "p99 ms" ">16.7ms" "cpu a frame"
  printf '%-44s %12s %10s %10s %9s ms\n' "headless, paced as a window (--paced)" \
    "$(total "$work/stats-headless-paced" "all scenes" 4)" "$(total "$work/stats-headless-paced" "all scenes" 5)" \
    "$(total "$work/stats-headless-paced" "all scenes" 7)" "$paced_cpu"
  for name in default no-sound opengl software; do
    case $name in
      default) what="the player's default" ;;
      no-sound) what="the default, no sound device (null backend)" ;;
      *) what="SDL_RENDER_DRIVER=$name" ;;
    esac
    printf '%-44s %12s %10s %10s %9s ms\n' "$what" "$(total "$work/stats-window-$name" "all scenes" 4)" \
      "$(total "$work/stats-window-$name" "all scenes" 5)" "$(total "$work/stats-window-$name" "all scenes" 7)" \
      "$(cpu_per_frame "$work/time-window-$name" "$work/stats-window-$name")"
  done
  echo
fi

# This machine's own cost of real time, apart from the game: a plain frame in plain C (a 3 MB copy and a
# 1 MB blend) back to back and paced at 60 Hz. A paced frame finds its memory out of the caches; any
# memory-bound frame shown in real time pays about this ratio before a window adds anything.
plain_ratio=""
if [ "${WINDOW:-1}" != 0 ]; then
  [ -x "$build/bench/pacing_bench" ] || cmake --build "$build" -j6 --target pacing_bench >/dev/null
  "$build/bench/pacing_bench" --benchmark_filter=BM_PlainFrame >"$work/pacing" 2>/dev/null
  plain_cpu() { awk -v arg="$1" 'index($1, "BM_PlainFrame/" arg "/") == 1 && $1 ~ /_median$/ { printf "%.2f", $4 / 1e6 }' "$work/pacing"; }
  plain_back=$(plain_cpu 0) plain_paced=$(plain_cpu 1)
  echo "== a plain frame (3 MB copied, 1 MB blended, plain C), CPU a frame, median of 3 runs of 600"
  echo "back to back ${plain_back} ms, paced at 60 Hz ${plain_paced} ms"
  plain_ratio=$(awk -v b="$plain_back" -v p="$plain_paced" 'BEGIN { if (b > 0) printf "%.2f x (%s / %s ms)", p / b, p, b }')
  echo
fi

s768="$work/stats-768x1024" s1536="$work/stats-1536x2048"
echo "== targets"
printf '%-58s %-14s %s\n' "figure" "target" "measured"
printf '%-58s %-14s %s\n' "768x1024 frames over 16.7 ms, all scenes" "0" "$(total "$s768" "all scenes" 7)"
printf '%-58s %-14s %s\n' "768x1024 frames over 16.7 ms, scene entries (first 3)" "0" \
  "$(total "$s768" "scene entries" 7) (worst $(total "$s768" "scene entries" 6) ms)"
printf '%-58s %-14s %s\n' "1536x2048 p99 frame" "< 16.7 ms" "$(total "$s1536" "all scenes" 5) ms"
printf '%-58s %-14s %s\n' "1536x2048 worst frame" "< 33 ms" "$(total "$s1536" "all scenes" 6) ms"
printf '%-58s %-14s %s\n' "1536x2048 peak resident, --autoplay $styles" "80 MB" "$(peak_mb "$work/time-1536x2048") MB"
printf '%-58s %-14s %s\n' "cold start, headless 768x1024 (median of 7)" "40 ms" "$cold ms"
if [ -n "$window_cpu" ] && [ -n "$headless1_cpu" ]; then
  printf '%-58s %-14s %s\n' "window 768x1024 CPU a frame (player's default) / headless" "1.5 x" \
    "$(awk -v w="$window_cpu" -v h="$headless1_cpu" 'BEGIN { if (h > 0) printf "%.2f x (%s / %s ms, --autoplay 1)", w / h, w, h }')"
  printf '%-58s %-14s %s\n' "  the gap: drawing after a sleep (--paced) + window's own" "" \
    "$(awk -v w="$window_cpu" -v h="$headless1_cpu" -v p="$paced_cpu" 'BEGIN { if (p > 0) printf "%.2f + %.2f ms", p - h, w - p }')"
  printf '%-58s %-14s %s\n' "  the window / the same frames headless --paced" "" \
    "$(awk -v w="$window_cpu" -v p="$paced_cpu" 'BEGIN { if (p > 0) printf "%.2f x (%s / %s ms)", w / p, w, p }')"
  printf '%-58s %-14s %s\n' "  this machine's plain frame, paced / back to back" "" "${plain_ratio:-(not run)}"
else
  printf '%-58s %-14s %s\n' "window 768x1024 CPU a frame / headless" "1.5 x" "(not run)"
fi
