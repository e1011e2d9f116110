#!/usr/bin/env bash
# Installs what is missing, then configures and builds the program, its demo content and its tests.
#   tools/build.sh [preset]     (default preset: dev; the build lands in build/<preset>)
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-dev}
bash tools/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -- -j"$(nproc)"
