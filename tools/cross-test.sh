#!/usr/bin/env bash
# The library, the player and the tests built for 64-bit or 32-bit ARM Linux with Debian's cross
# compilers, and the tests that need no display run under qemu-user; then the state hash of the whole
# game played by the autoplay, here and on the target, and of the x86-64 recording replayed there.
#
#   tools/cross-test.sh arm64|armhf
#
# Installs what is missing (as root, else sudo): the native packages of tools/deps.sh, the target
# architecture, crossbuild-essential-<arch>, qemu-user-static and the <arch> -dev packages (the list is
# tools/deps.sh's). The asset pack is the same on every processor: the native release build makes it
# and the player the hashes are compared with. SOLVANE_JOBS sets the build's and ctest's parallelism.
# The exit code is the result.
set -euo pipefail
cd "$(dirname "$0")/.."

arch=${1:-}
case $arch in
arm64) preset=cross-arm64 qemu=qemu-aarch64-static ;;
armhf) preset=cross-armhf qemu=qemu-arm-static ;;
*)
  echo "usage: tools/cross-test.sh arm64|armhf" >&2
  exit 2
  ;;
esac
jobs=${SOLVANE_JOBS:-$(nproc 2>/dev/null || echo 2)}

. tools/deps.sh
solvane_install_deps

# ---- The target's packages ----

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
# Another apt may hold the lock: wait for it rather than fail.
apt() { DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=900 "$@"; }

wanted=(crossbuild-essential-"$arch" qemu-user-static $(solvane_cross_packages "$arch"))
missing=()
for p in "${wanted[@]}"; do installed "$p" || missing+=("$p"); done
if [ ${#missing[@]} -gt 0 ]; then
  echo "cross-test: installing ${missing[*]}"
  if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
    $sudo dpkg --add-architecture "$arch"
  fi
  apt update
  # The target's libraries must have the very versions of the build machine's (multiarch): apt may
  # bring the build machine's up to the same point release; it removes nothing.
  apt install -y --no-install-recommends "${missing[@]}"
fi

# ---- The native pack and player ----

cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target assets solvane_player
native=build/release/app/solvane

# ---- The cross build and its tests ----

cmake --preset "$preset"
cmake --build --preset "$preset" -j "$jobs"
ctest_rc=0
# The armhf test preset leaves out the frame-by-frame comparison of the GLES device with the software
# device: there the software device's frames equal x86-64's bit for bit, but the GLES frames that
# Mesa's llvmpipe for armhf draws under qemu-arm lie a pixel or a texel apart from the ones it draws on
# x86-64 and arm64 from the same code, so the comparison says nothing about our code there.
if [ "$arch" = armhf ]; then
  echo "cross-test: left out on armhf: SameFrames.EveryListedMomentLooksTheSameOnBothDevices (llvmpipe under qemu-arm)"
fi
ctest --preset "$preset" -j "$jobs" || ctest_rc=$?

# ---- One state hash on every processor ----

work=build/$preset/cross-hash
rm -rf "$work"
mkdir -p "$work"
emulated=("$qemu" build/"$preset"/app/solvane)
play=(--autoplay all --headless --fast --size 768x1024 --assets build/release/assets)
hash_of() { sed -n 's/.*state hash \([0-9a-f]*\).*/\1/p' "$1" | tail -n 1; }

# A run that fails leaves no hash, which the comparison below reports; its log tells why.
run() {
  local log=$1
  shift
  "$@" 2>"$log" >/dev/null || echo "cross-test: exit $? from $* (log: $log)" >&2
}
run "$work/x86-64.log" "$native" "${play[@]}" --data-dir "$work/x86-64" --record "$work/x86-64.rec" \
  --state-text "$work/x86-64.state"
run "$work/$arch.log" "${emulated[@]}" "${play[@]}" --data-dir "$work/$arch" --record "$work/$arch.rec" \
  --state-text "$work/$arch.state"
run "$work/$arch-replay.log" "${emulated[@]}" --replay "$work/x86-64.rec" --headless --fast \
  --assets build/release/assets --data-dir "$work/$arch-replay" --state-text "$work/$arch-replay.state"

h_native=$(hash_of "$work/x86-64.log")
h_target=$(hash_of "$work/$arch.log")
h_replay=$(hash_of "$work/$arch-replay.log")
echo "state hash of --autoplay all --fast on x86-64:              ${h_native:-none}"
echo "state hash of --autoplay all --fast on $arch (qemu):         ${h_target:-none}"
echo "state hash of the x86-64 recording replayed on $arch (qemu): ${h_replay:-none}"
hash_rc=0
if [ -z "$h_native" ] || [ "$h_native" != "$h_target" ] || [ "$h_native" != "$h_replay" ]; then
  echo "cross-test: the state hashes differ; the texts they are taken over:" >&2
  diff "$work/x86-64.state" "$work/$arch.state" | head -n 20 >&2 || true
  diff "$work/x86-64.state" "$work/$arch-replay.state" | head -n 20 >&2 || true
  hash_rc=1
fi

# Stricter than the hash at the end: the autoplay's finger follows what is on screen, so the same
# recording event for event means the same places all along the road.
if ! cmp -s "$work/x86-64.rec" "$work/$arch.rec"; then
  echo "cross-test: the autoplay touched differently on $arch; first differences:" >&2
  diff "$work/x86-64.rec" "$work/$arch.rec" | head -n 10 >&2 || true
  hash_rc=1
else
  echo "the autoplay's recordings on x86-64 and $arch: equal ($(wc -l <"$work/x86-64.rec") lines)"
fi

if [ $ctest_rc -ne 0 ] || [ $hash_rc -ne 0 ]; then
  echo "cross-test $arch: FAILED (ctest exit $ctest_rc, state hashes $([ $hash_rc -eq 0 ] && echo equal || echo differ))"
  exit 1
fi
echo "cross-test $arch: passed (ctest, three equal state hashes, equal recordings)"
