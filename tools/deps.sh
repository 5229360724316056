#!/usr/bin/env bash
# Installs the Debian packages the build, the asset pack, the tests and the player need, when missing.
# Sourced by play.sh and test.sh. Uses apt-get as root, else sudo, else names the packages and stops.
set -euo pipefail

SOLVANE_PACKAGES=(
  g++ cmake make pkg-config ca-certificates
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libopenal-dev libmpg123-dev
  libpugixml-dev zlib1g-dev libdeflate-dev libminizip-dev libcairo2-dev libpango1.0-dev libfribidi-dev libharfbuzz-dev
  espeak-ng sox libsox-fmt-mp3 lame
  fonts-noto-cjk fonts-noto-core fonts-dejavu-core fonts-lobster fonttools
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libgtest-dev libgmock-dev libbenchmark-dev
  openjdk-17-jdk-headless
  xvfb xdotool
)

# Only the fuzz preset (tools/fuzz.sh) needs clang and its libFuzzer runtime.
SOLVANE_FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev)

# Cross builds (tools/cross-test.sh) take every -dev package above for the target architecture, less
# the ones the cross presets do not use, plus what the target's tests load at run time: Mesa's EGL and
# drivers for the GL tests, and the target's JVM for the JVM test.
SOLVANE_CROSS_SKIP=(libbenchmark-dev)
SOLVANE_CROSS_EXTRA=(libegl-mesa0 libgl1-mesa-dri openjdk-17-jre-headless)

# The target packages of a cross build, each named for the architecture given (arm64, armhf).
solvane_cross_packages() {
  local arch=$1 p skip out=()
  for p in "${SOLVANE_PACKAGES[@]}" "${SOLVANE_CROSS_EXTRA[@]}"; do
    [[ $p == *-dev ]] || [[ " ${SOLVANE_CROSS_EXTRA[*]} " == *" $p "* ]] || continue
    for skip in "${SOLVANE_CROSS_SKIP[@]}"; do [ "$p" = "$skip" ] && continue 2; done
    out+=("$p:$arch")
  done
  echo "${out[@]}"
}

solvane_missing_packages() {
  local missing=()
  for p in "${SOLVANE_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  echo "${missing[@]:-}"
}

solvane_install_deps() {
  local missing
  missing=$(solvane_missing_packages)
  [ -z "$missing" ] && return 0
  echo "Installing Debian packages: $missing"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo="sudo"
    else
      echo "These Debian packages are missing and I am not root and there is no sudo:" >&2
      echo "  apt-get install $missing" >&2
      return 1
    fi
  fi
  $sudo apt-get update
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $missing
}
