#!/usr/bin/env bash
# Starts the built program under Xvfb, waits, takes a screenshot of the whole screen and closes the program.
#   tools/screenshot.sh <build folder> <output.png> [seconds] [program arguments...]
# Needs xvfb and imagemagick (apt-get install xvfb imagemagick).
set -euo pipefail
build=${1:?build folder}; out=${2:?output png}; wait=${3:-8}; shift 3 || true
display=:97
Xvfb "$display" -screen 0 1280x860x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
sleep 1
export DISPLAY=$display QTWEBENGINE_DISABLE_SANDBOX=1 QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu
export XDG_RUNTIME_DIR=$(mktemp -d) && chmod 700 "$XDG_RUNTIME_DIR"
"$build/run/kolva" "$@" &
app=$!
sleep "$wait"
import -window root "$out"
kill "$app" 2>/dev/null || true; sleep 1; kill -9 "$app" 2>/dev/null || true
wait "$app" 2>/dev/null || true
rm -rf "$XDG_RUNTIME_DIR"
