#!/usr/bin/env bash
# Lays every picture of an asset pack out on labelled contact sheets for review.
# Usage: tools/contact-sheet.sh [PACKDIR] [OUTDIR] [contact_sheet options: --columns N --cell PX --filter TEXT]
# Builds the contact_sheet tool in BUILD (default build/dev, else an existing build/*) if needed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD:-}"
if [ -z "$build" ]; then
  for b in "$root/build/dev" "$root"/build/*; do
    if [ -f "$b/CMakeCache.txt" ]; then build="$b"; break; fi
  done
fi
if [ -z "$build" ]; then
  build="$root/build/dev"
  cmake --preset dev -S "$root" >/dev/null
fi
pack="${1:-$build/assets}"
out="${2:-$build/contact-sheets}"
shift $(( $# > 2 ? 2 : $# ))
cmake --build "$build" --target contact_sheet >/dev/null
"$build/tools/art/contact_sheet" "$pack" "$out" "$@"
