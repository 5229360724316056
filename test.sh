#!/usr/bin/env bash
# Installs what is missing, builds the dev preset (AddressSanitizer + UndefinedBehaviorSanitizer,
# warnings as errors), generates the asset pack and runs every test. The exit code is the result.
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
solvane_install_deps
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset dev
cmake --build --preset dev -j "$jobs"
ctest --preset dev -j "$jobs"
