#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program on the demo content (embedded database engine).
# Without a display it starts a virtual one (Xvfb on :99) and says so.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh dev
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    export DISPLAY=:99
    if ! xdpyinfo -display "$DISPLAY" >/dev/null 2>&1; then
        Xvfb "$DISPLAY" -screen 0 1280x860x24 >/dev/null 2>&1 &
        sleep 1
    fi
    echo "No display: the program runs on the virtual display $DISPLAY (e.g. 'import -display $DISPLAY -window root shot.png')."
fi
# The web engine's sandbox refuses to run as root.
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
exec build/dev/run/kolva "$@"
