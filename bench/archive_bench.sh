#!/usr/bin/env bash
# The pack read from its zip against the pack read from its directory, paired run by run with
# farm-bench (A: the zip as an Android host names it, ZIP!/assets/; B: the directory): the cold start to
# the first title frame, the whole --fast autoplay, and the resident memory (peak; and anonymous against
# file-backed, sampled during a long --fast run).
# Usage: bench/archive_bench.sh   (BUILD=build dir, default build/release; RUNS=15; STYLES=all)
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD:-$root/build/release}"
player="$build/app/solvane"
dir="$build/assets"
zip="$build/solvane-assets.zip"
runs="${RUNS:-15}"
styles="${STYLES:-all}"
work="$(mktemp -d /tmp/solvane-archive-bench-XXXXXX)"
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
if [ ! -x "$player" ] || [ ! -f "$zip" ]; then
  cmake --preset release -S "$root" >/dev/null && cmake --build "$build" -j6 --target solvane_player assets >/dev/null
fi
ls -l "$zip" | awk '{print "zip: " $5 " bytes"}'
unzip -l "$zip" 2>/dev/null | tail -1 | awk '{print "zip: " $2 " entries"}'

paired() { # $1: what; the rest: the player's arguments after --assets PLACE
  local what=$1
  shift
  echo "== $what (A: zip, B: directory)"
  farm-bench -n "$runs" --timeout 900 --vs "$player --assets $dir --data-dir $work/b $*" -- \
    "$player" --assets "$zip!/assets/" --data-dir "$work/a" "$@" 2>&1 | grep -E "wall s|peak MiB|A/B (cpu|wall)|exit"
  echo
}

paired "cold start to the first title frame" --headless --frames 1
paired "--fast --autoplay $styles" --headless --fast --autoplay "$styles" --size 768x1024

echo "== resident memory during --fast --autoplay $styles --repeat 20, sampled each second (kB)"
for place in "$dir" "$zip!/assets/"; do
  label=directory
  [ "$place" = "$dir" ] || label=zip
  "$player" --assets "$place" --data-dir "$work/m" --headless --fast --autoplay "$styles" --repeat 20 \
    --size 768x1024 >/dev/null 2>&1 &
  pid=$!
  for _ in 1 2 3; do
    sleep 1
    [ -r /proc/$pid/status ] || break
    awk -v p="$label" '/^(VmHWM|RssAnon|RssFile):/{s=s" "$1" "$2} END{print p ":" s}' /proc/$pid/status
  done
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
done
