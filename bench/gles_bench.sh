#!/usr/bin/env bash
# The whole road autoplayed headless at 768 x 1024 on both render devices in one run: SDL's software
# renderer and the OpenGL ES 2.0 device on Mesa's llvmpipe through an EGL pbuffer, their frame-time
# tables side by side, then the GLES device's draw calls per frame by scene. llvmpipe is no phone GPU:
# its times say that the device works, not how fast a phone draws; the draw calls carry over.
# Usage: bench/gles_bench.sh   (BUILD=build dir, default build/release; STYLES=all or 1,3; SIZE=768x1024)
set -uo pipefail
. "$(dirname "$0")/bench_common.sh" gles-bench
size="${SIZE:-768x1024}"
export SDL_AUDIODRIVER=dummy

for renderer in software gles; do
  "$player" --headless --renderer "$renderer" --autoplay "$styles" --size "$size" --stats --assets "$assets" \
            --data-dir "$work/data-$renderer" >"$work/stats-$renderer" 2>"$work/log-$renderer"
  grep -E "autoplay: (the whole game played|stopped after)" "$work/log-$renderer" | sed "s/^.*autoplay: /$renderer: /"
done
echo
# The frame-time tables: everything before the draw-call table (the first empty line).
sed '/^$/q' "$work/stats-software" >"$work/times-software"
sed '/^$/q' "$work/stats-gles" >"$work/times-gles"
echo "== frame times, --autoplay $styles, $size: software renderer | GLES device on llvmpipe"
paste -d'|' <(awk '{printf "%-72s\n", $0}' "$work/times-software") "$work/times-gles"
echo
echo "== GLES draw calls per frame"
sed -n '/^$/,$p' "$work/stats-gles" | sed '1d'
