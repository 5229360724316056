#!/usr/bin/env bash
# A broken pack: copies of the asset pack with pictures, sounds, particle files and fonts replaced by
# garbage or cut short, each played by the monkey. Every run must end with every check held (no crash,
# nothing stuck) and with at most one warning or error line naming each broken file.
# With --autoplay: every picture of the pack's picture-sizes.tsv (the buttons, tools, cards and patches
# a child touches among them) missing or garbage, one at a time, each copy played by the autoplay
# through every style: it must play the whole game to its finish.
#   tools/broken-pack.sh [--autoplay] [--player EXE] [--pack DIR] [--events N] [--sample N] [--seed S]
#                        [--only NAME,NAME...] [--work DIR]
# Without --sample: one file at a time over the whole pack, then (monkey only) all of them broken
# together. With --sample N: all together, then N single files picked with the seed (the ctest's run);
# with --only: those files, one at a time.
set -euo pipefail
cd "$(dirname "$0")/.."
player="" pack="" events=2000 sample=0 seed=1 work="" autoplay=0 only=""
while [ $# -gt 0 ]; do
    case $1 in
    --autoplay) autoplay=1; shift ;;
    --only) only=$2; shift 2 ;;
    --player) player=$2; shift 2 ;;
    --pack) pack=$2; shift 2 ;;
    --events) events=$2; shift 2 ;;
    --sample) sample=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    *) echo "broken-pack: unknown argument $1" >&2; exit 2 ;;
    esac
done
if [ -z "$player" ]; then
    . tools/deps.sh
    solvane_install_deps
    cmake --preset release >/dev/null
    cmake --build --preset release -j 8 >/dev/null
    player=build/release/app/solvane
    pack=${pack:-build/release/assets}
fi
[ -n "$pack" ] || { echo "broken-pack: --pack DIR is needed with --player" >&2; exit 2; }
[ -n "$work" ] || work=$(mktemp -d)
mkdir -p "$work"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SOLVANE_MONKEY_LOG_FROM=0

if [ $autoplay -eq 1 ]; then
    [ -f "$pack/picture-sizes.tsv" ] || { echo "broken-pack: no picture-sizes.tsv in $pack" >&2; exit 2; }
    mapfile -t files < <(cut -f1 "$pack/picture-sizes.tsv" | sort)
else
    mapfile -t files < <(cd "$pack" && ls | grep -E '\.(png|mp3|plist|ttf)$' | sort)
fi
[ ${#files[@]} -gt 0 ] || { echo "broken-pack: no pictures, sounds, particle files or fonts in $pack" >&2; exit 2; }

# Replaces a file of the copy: even positions by 300 bytes of garbage, odd ones by their first half
# (with --autoplay: removed).
break_file() {
    local f=$1 k=$2
    if [ $autoplay -eq 1 ] && [ $((k % 2)) -eq 1 ]; then
        rm -f "$f"
    elif [ $((k % 2)) -eq 0 ]; then
        head -c 300 /dev/urandom >"$f"
    else
        local size
        size=$(stat -c %s "$f")
        head -c $((size / 2)) "$f" >"$f.cut" && mv "$f.cut" "$f"
    fi
}

failed=0
# One run over a copy with the named files broken.
run() {
    local label=$1
    shift
    local copy=$work/pack data=$work/data
    rm -rf "$copy" "$data"
    cp -r "$pack" "$copy"
    mkdir -p "$data"
    local k=$((position))
    for f in "$@"; do break_file "$copy/$f" $k; k=$((k + 1)); done
    local rc=0
    if [ $autoplay -eq 1 ]; then
        "$player" --autoplay all --headless --fast --seed "$seed" --assets "$copy" --data-dir "$data" \
            >"$work/out.txt" 2>"$work/log.txt" || rc=$?
        grep -q "autoplay: the whole game played" "$work/log.txt" || [ $rc -ne 0 ] || rc=1
    else
        "$player" --monkey "$seed" --events "$events" --assets "$copy" --data-dir "$data" \
            >"$work/out.txt" 2>"$work/log.txt" || rc=$?
    fi
    local bad=""
    for f in "$@"; do
        local lines
        lines=$(grep -E '^[WE]/' "$work/log.txt" | grep -cF -e "\"$f\"" -e "'$f'" || true)
        [ "$lines" -le 1 ] || bad="$bad $f ($lines lines)"
    done
    if [ $rc -ne 0 ] || [ -n "$bad" ]; then
        failed=$((failed + 1))
        echo "broken-pack: $label: exit $rc${bad:+, more than one log line for:$bad}"
        grep '^monkey' "$work/out.txt" || grep -E '^E/solvane: autoplay' "$work/log.txt" || tail -5 "$work/log.txt"
        cp "$work/log.txt" "$work/failed-$failed.log"
    fi
}

position=0
# Every picture gone at once leaves nothing an autoplay could follow; that run is the monkey's.
[ $autoplay -eq 1 ] || [ -n "$only" ] || run "all ${#files[@]} files broken together" "${files[@]}"
if [ -n "$only" ]; then
    IFS=, read -r -a picked <<<"$only"
elif [ "$sample" -gt 0 ]; then
    mapfile -t picked < <(printf '%s\n' "${files[@]}" | shuf -n "$sample" --random-source=<(yes "$seed"))
else
    picked=("${files[@]}")
fi
runs=0
for f in "${picked[@]}"; do
    run "$f $([ $autoplay -eq 1 ] && [ $((position % 2)) -eq 1 ] && echo missing || echo broken)" "$f"
    position=$((position + 1))
    runs=$((runs + 1))
done
if [ $autoplay -eq 1 ]; then
    echo "broken-pack: $runs autoplay runs with one picture missing or broken, $failed failed"
else
    echo "broken-pack: $((runs + 1)) runs of $events events, $failed failed"
fi
[ $failed -eq 0 ]
