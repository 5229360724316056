# Sourced by the benchmark scripts: the build, the player and the pack they measure, a scratch folder
# removed at exit (named after $1), and the release player built when it is missing.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD:-$root/build/release}"
player="$build/app/solvane"
assets="$build/assets"
styles="${STYLES:-all}"
work="$(mktemp -d "/tmp/solvane-$1-XXXXXX")"
trap 'rm -rf "$work"' EXIT
if [ ! -x "$player" ]; then
  cmake --preset release -S "$root" >/dev/null && cmake --build "$build" -j6 --target solvane_player assets >/dev/null
fi
