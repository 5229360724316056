#!/usr/bin/env bash
# Runs the libFuzzer targets of the fuzz preset (clang, ASan + UBSan), each for SECONDS (default 600),
# at most JOBS at a time (default 4), optionally only the NAMEs given (plist settings texture natives archive).
#   tools/fuzz.sh [SECONDS] [JOBS] [NAME...]
# Each target starts from its seed corpus in fuzz/corpus/<name> and grows a working corpus in
# build/fuzz/corpus/<name>; a crashing input lands in build/fuzz/artifacts/<name>/ and the log of the
# run in build/fuzz/logs/<name>.log. Copy an input that found a fault into fuzz/corpus/<name>/ once it
# is fixed: ./test.sh replays every file there.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
jobs=${2:-4}
shift $(($# > 2 ? 2 : $#))
names=("$@")
[ ${#names[@]} -eq 0 ] && names=(plist settings texture natives archive)

. tools/deps.sh
SOLVANE_PACKAGES+=("${SOLVANE_FUZZ_PACKAGES[@]}")
solvane_install_deps
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j 8 >/dev/null

out=build/fuzz
# The natives target plays the game: it wants the pictures and sounds of a generated pack.
pack=${SOLVANE_ASSETS:-$PWD/build/dev/assets}
[ -d "$pack" ] || pack=$PWD/build/release/assets
export SOLVANE_ASSETS=$pack SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}

run_one() {
    local name=$1 rc=0
    mkdir -p "$out/corpus/$name" "$out/artifacts/$name" "$out/logs"
    # Fork mode goes on after a fault, so one run reports every fault it meets, not just the first.
    "$out/fuzz/fuzz_$name" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
        -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
        -artifact_prefix="$out/artifacts/$name/" -print_final_stats=1 \
        "$out/corpus/$name" "fuzz/corpus/$name" >"$out/logs/$name.log" 2>&1 || rc=$?
    local last
    last=$(grep -E '^#[0-9]+' "$out/logs/$name.log" | tail -1 | cut -c1-60)
    echo "$name: exit $rc, $(ls "$out/artifacts/$name" | wc -l) faulty inputs; last: $last"
}

pids=()
for name in "${names[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
    run_one "$name" &
    pids+=($!)
done
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
exit $status
