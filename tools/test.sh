#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite headless; then the fuzz targets of the content
# parsers (when clang is there), each for a bounded time, and the whole suite again built with the address and
# undefined-behaviour sanitizers, where any report fails the run.
#   tools/test.sh        all three (what CI runs)
#   tools/test.sh dev    the normal suite only
set -euo pipefail
cd "$(dirname "$0")/.."
stages=${1:-all}
bash tools/build.sh dev
export QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu
ctest --preset dev
if [ "$stages" = dev ]; then
    exit 0
fi

if command -v clang++ >/dev/null; then
    cmake --preset fuzz >/dev/null
    cmake --build --preset fuzz -- -j"$(nproc)"
    ctest --preset fuzz
else
    echo "clang++ not found: the fuzz targets are left out" >&2
fi

cmake --preset asan >/dev/null
cmake --build --preset asan -- -j"$(nproc)"
ctest --preset asan
