#!/usr/bin/env bash
# Installs, with apt, whatever this machine still lacks to build, run and test the program.
# Safe to run again: packages already present are skipped.
set -euo pipefail

packages=(
    # build
    cmake g++ ninja-build ccache pkg-config
    # fuzz targets of the content parsers (libFuzzer comes with clang's runtime libraries)
    clang libclang-rt-dev
    # Qt 6
    qt6-base-dev qt6-base-dev-tools qt6-webengine-dev qt6-multimedia-dev qt6-svg-dev
    # Qt Quick: the web views' scene, composed in software by the program
    qt6-declarative-dev
    libqt6sql6-ibase libqt6svg6 qt6-image-formats-plugins
    # the learner's own store and the search index: Qt SQL's SQLite driver (SQLite 3.40, FTS5 with trigrams)
    libqt6sql6-sqlite libsqlite3-dev
    # the PDFs of presentations and test results read back in the tests (Qt PDF), and by eye (pdftoppm, pdfinfo)
    qt6-pdf-dev poppler-utils
    # films: Qt Multimedia with its FFmpeg backend (the plug-in and the FFmpeg libraries come with these)
    libqt6multimedia6 libqt6multimediawidgets6
    # Firebird 3, embedded engine and client
    libfbclient2 firebird3.0-server-core firebird3.0-utils firebird-dev
    # crypto
    libsodium-dev
    # fonts for the pages: Liberation Sans/Serif/Mono stand in for Arial, Times New Roman and Courier New with the
    # same metrics; DejaVu is the default face for everything else (Polish letters in both)
    fonts-liberation2 fonts-liberation fonts-dejavu-core
    # Qt's own dialogs in Polish
    qt6-translations-l10n
    # packaging: the .deb (dpkg-shlibdeps, file) and the checks of the desktop entry and the metainfo
    dpkg-dev file desktop-file-utils appstream
    # headless display for running and screenshots
    xvfb xauth x11-utils
    # the benchmarks' paint probe reads the screen back (Xlib, and libXext's shared-memory copy)
    libx11-dev libxext-dev
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -ne 0 ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages: ${missing[*]}" >&2
        echo "Run this script as root (or install them with apt-get)." >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The Firebird server for content on a server (tests, benchmarks): Debian's firebird3.0-server installed with apt
# would start and enable a system service, so its program is only unpacked into a cache folder, from the package apt
# has checked against the archive's signed index (tools/fbserver.sh).
if ! bash "$(dirname "$0")/fbserver.sh" fetch; then
    if [ "$(id -u)" -eq 0 ]; then
        exit 1
    fi
    echo "No Firebird server program: the tests of content on a server will be skipped." >&2
fi
