#!/usr/bin/env bash
# A broken pack: copies of the asset pack with pictures, sounds, particle files and fonts replaced by
# garbage or cut short, each played by the monkey (--autoplay is not in the player yet; the monkey
# reaches every scene too). Every run must end with every check held (no crash, nothing stuck) and
# with at most one warning or error line naming each broken file.
#   tools/broken-pack.sh [--player EXE] [--pack DIR] [--events N] [--sample N] [--seed S] [--work DIR]
# Without --sample: one file at a time over the whole pack, then all of them broken together.
# With --sample N: all together, then N single files picked with the seed (the ctest's run).
set -euo pipefail
cd "$(dirname "$0")/.."
player="" pack="" events=2000 sample=0 seed=1 work=""
while [ $# -gt 0 ]; do
    case $1 in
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

mapfile -t files < <(cd "$pack" && ls | grep -E '\.(png|mp3|plist|ttf)$' | sort)
[ ${#files[@]} -gt 0 ] || { echo "broken-pack: no pictures, sounds, particle files or fonts in $pack" >&2; exit 2; }

# Replaces a file of the copy: even positions by 300 bytes of garbage, odd ones by their first half.
break_file() {
    local f=$1 k=$2
    if [ $((k % 2)) -eq 0 ]; then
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
    local k=0
    for f in "$@"; do break_file "$copy/$f" $k; k=$((k + 1)); done
    local rc=0
    "$player" --monkey "$seed" --events "$events" --assets "$copy" --data-dir "$data" \
        >"$work/out.txt" 2>"$work/log.txt" || rc=$?
    local bad=""
    for f in "$@"; do
        local lines
        lines=$(grep -E '^[WE]/' "$work/log.txt" | grep -cF -e "\"$f\"" -e "'$f'" || true)
        [ "$lines" -le 1 ] || bad="$bad $f ($lines lines)"
    done
    if [ $rc -ne 0 ] || [ -n "$bad" ]; then
        failed=$((failed + 1))
        echo "broken-pack: $label: exit $rc${bad:+, more than one log line for:$bad}"
        grep '^monkey' "$work/out.txt" || tail -5 "$work/log.txt"
        cp "$work/log.txt" "$work/failed-$failed.log"
    fi
}

run "all ${#files[@]} files broken together" "${files[@]}"
if [ "$sample" -gt 0 ]; then
    mapfile -t picked < <(printf '%s\n' "${files[@]}" | shuf -n "$sample" --random-source=<(yes "$seed"))
else
    picked=("${files[@]}")
fi
for f in "${picked[@]}"; do run "$f broken" "$f"; done
echo "broken-pack: $((${#picked[@]} + 1)) runs of $events events, $failed failed"
[ $failed -eq 0 ]
