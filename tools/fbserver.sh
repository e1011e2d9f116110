#!/usr/bin/env bash
# A private Firebird 3 server on 127.0.0.1 for the tests and benchmarks of content on a server. Everything it needs
# lives in one folder of the caller's: its own firebird.conf, its own security database, its lock files, its log.
# No system service is started, enabled or changed: the server program comes from Debian's firebird3.0-server
# package unpacked into a cache folder (never installed, so its service never exists), the engine and the tools
# from the packages tools/setup.sh installs.
#
#   tools/fbserver.sh fetch                      unpack the server program into the cache folder (tools/setup.sh
#                                                runs this); nothing to do when it is there already
#   tools/fbserver.sh start <folder> [<pid>]     start a server on a spare port; with <pid>, the server also stops
#                                                when that process has ended
#   tools/fbserver.sh stop <folder>              stop the server started in <folder>
#   tools/fbserver.sh binary                     print the server program's path
#
# start prints "port=<n>"; the folder then holds server.env (port, pid), sysdba.password (mode 0600: the SYSDBA
# password chosen at this start, never printed) and server.log. Databases the server may open must lie in the
# folder. Clients reach a database as 127.0.0.1/<port>:<folder>/<file>.
#
# Exit codes: 0 done, 1 failed, 2 usage, 3 no server program (run tools/setup.sh or "fbserver.sh fetch").
# Where the server program is looked for: $KOLVA_FIREBIRD_SERVER, the cache folder, /usr/sbin/firebird.
set -euo pipefail

package=firebird3.0-server
if [ "$(id -u)" -eq 0 ]; then
    cache_default=/var/cache/kolva/$package
else
    cache_default=${XDG_CACHE_HOME:-$HOME/.cache}/kolva/$package
fi
cache=${KOLVA_FIREBIRD_SERVER_CACHE:-$cache_default}

die() {
    echo "fbserver: $*" >&2
    exit 1
}

usage() {
    sed -n '8,13p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

# The installed engine's root: character sets and messages are copied from it.
engine_root() {
    local candidate
    for candidate in /usr/lib/*/firebird/3.0 /usr/lib/firebird/3.0 /opt/firebird; do
        if [ -f "$candidate/intl/libfbintl.so" ] && [ -f "$candidate/firebird.msg" ]; then
            echo "$candidate"
            return 0
        fi
    done
    return 1
}

server_binary() {
    local candidate
    for candidate in "${KOLVA_FIREBIRD_SERVER:-}" "$cache/root/usr/sbin/firebird" /usr/sbin/firebird; do
        if [ -n "$candidate" ] && [ -x "$candidate" ]; then
            echo "$candidate"
            return 0
        fi
    done
    return 1
}

fetch() {
    # The server program must match the engine it loads, so the same version as the installed engine core.
    local version
    version=$(dpkg-query -W -f='${Version}' firebird3.0-server-core 2>/dev/null) ||
        die "firebird3.0-server-core is not installed (run tools/setup.sh as root)"
    if [ -x "$cache/root/usr/sbin/firebird" ] && [ "$(cat "$cache/version" 2>/dev/null)" = "$version" ]; then
        return 0
    fi
    local work
    work=$(mktemp -d)
    trap 'rm -rf "$work"' RETURN
    # apt-get checks the package against the signed archive index before it keeps it.
    if ! (cd "$work" && apt-get download -qq "$package=$version" >/dev/null 2>&1); then
        if [ "$(id -u)" -eq 0 ]; then
            apt-get update -qq
        fi
        (cd "$work" && apt-get download -qq "$package=$version") ||
            die "cannot download $package $version (an older engine core? then upgrade firebird3.0-server-core)"
    fi
    mkdir -p "$cache"
    rm -rf "$cache/root"
    dpkg-deb -x "$work"/"${package}"_*.deb "$cache/root"
    echo "$version" >"$cache/version"
    echo "fbserver: $package $version unpacked into $cache"
}

listening() {
    local hex
    hex=$(printf '%04X' "$1")
    awk -v port=":$hex" 'substr($2, length($2) - 4) == port && $4 == "0A" { found = 1 } END { exit !found }' \
        /proc/net/tcp 2>/dev/null
}

spare_port() {
    local port
    for _ in $(seq 50); do
        port=$((20000 + (RANDOM * 32768 + RANDOM) % 40000))
        if ! listening "$port"; then
            echo "$port"
            return 0
        fi
    done
    return 1
}

alive() {
    [ -n "${1:-}" ] && kill -0 "$1" 2>/dev/null
}

# The pid recorded in the folder, when that process is still the server started there.
running_pid() {
    local folder=$1 pid
    pid=$(sed -n 's/^pid=//p' "$folder/server.env" 2>/dev/null) || return 1
    alive "$pid" || return 1
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "FIREBIRD=$folder" || return 1
    echo "$pid"
}

write_config() {
    local folder=$1 port=$2
    cat >"$folder/firebird.conf" <<EOF
# Written by tools/fbserver.sh for a private server; only what differs from the defaults.
ServerMode = Super
RemoteBindAddress = 127.0.0.1
RemoteServicePort = $port
SecurityDatabase = $folder/security3.fdb
AuthServer = Srp
DatabaseAccess = Restrict $folder
UdfAccess = None
ExternalFileAccess = None
TempDirectories = $folder/tmp
EOF
}

start() {
    local folder=$1 watched=${2:-}
    [ -n "$folder" ] || usage
    mkdir -p "$folder"
    folder=$(cd "$folder" && pwd -P)
    case $folder in
    *[[:space:]]* | *[\;\'\"]*) die "the folder's path must hold no blanks, quotes or semicolons: $folder" ;;
    esac
    if running_pid "$folder" >/dev/null; then
        die "a server is already running in $folder"
    fi
    local binary root
    if ! binary=$(server_binary); then
        echo "fbserver: no Firebird server program (run tools/setup.sh, or tools/fbserver.sh fetch)" >&2
        exit 3
    fi
    root=$(engine_root) || die "no Firebird 3 engine installed (run tools/setup.sh as root)"
    command -v isql-fb >/dev/null || die "isql-fb is missing (run tools/setup.sh as root)"
    if [ -n "$watched" ] && ! alive "$watched"; then
        die "process $watched is not running"
    fi

    chmod 700 "$folder"
    mkdir -p "$folder/intl" "$folder/lock" "$folder/tmp"
    cp "$root/intl/libfbintl.so" "$root/intl/fbintl.conf" "$folder/intl/"
    ln -sfn "$root/firebird.msg" "$folder/firebird.msg"
    rm -f "$folder/server.env" "$folder/security3.fdb"

    # Letters and digits only: the password goes into SQL below as a quoted literal.
    local password
    password=$(head -c 48 /dev/urandom | base64 -w0 | tr -dc 'A-Za-z0-9')
    password=${password:0:24}
    (
        umask 077
        printf '%s\n' "$password" >"$folder/sysdba.password"
    )
    chmod 600 "$folder/sysdba.password"

    export FIREBIRD=$folder FIREBIRD_LOCK=$folder/lock
    write_config "$folder" 0
    # The security database, made with the embedded engine; the password reaches it on standard input only.
    local created=0 report
    isql-fb -q >"$folder/setup.log" 2>&1 <<EOF || created=$?
set bail on;
create database '$folder/security3.fdb' user 'SYSDBA';
create user SYSDBA password '$password' using plugin Srp;
commit;
EOF
    # What isql said, without the password should it quote a statement.
    report=$(sed "s/$password/(password)/g" "$folder/setup.log")
    rm -f "$folder/setup.log"
    [ "$created" -eq 0 ] || die "cannot create the security database: $report"

    local port pid
    for _ in 1 2 3 4 5; do
        port=$(spare_port) || die "no spare port found"
        write_config "$folder" "$port"
        "$binary" </dev/null >"$folder/server.log" 2>&1 &
        pid=$!
        for _ in $(seq 200); do
            if listening "$port" || ! alive "$pid"; then
                break
            fi
            sleep 0.05
        done
        if alive "$pid" && listening "$port"; then
            printf 'port=%s\npid=%s\n' "$port" "$pid" >"$folder/server.env"
            if [ -n "$watched" ]; then
                # Stops the server when the process it serves has gone without stopping it (a crashed test).
                (
                    while alive "$watched" && alive "$pid"; do sleep 1; done
                    kill -TERM "$pid" 2>/dev/null || true
                ) </dev/null >/dev/null 2>&1 &
                disown
            fi
            disown "$pid"
            echo "port=$port"
            return 0
        fi
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    die "the server did not start: $(tail -n 20 "$folder/server.log" 2>/dev/null)"
}

stop() {
    local folder=$1 pid
    [ -n "$folder" ] || usage
    [ -d "$folder" ] || return 0
    folder=$(cd "$folder" && pwd -P)
    if pid=$(running_pid "$folder"); then
        kill -TERM "$pid"
        for _ in $(seq 200); do
            alive "$pid" || break
            sleep 0.05
        done
        if alive "$pid"; then
            kill -KILL "$pid" 2>/dev/null || true
        fi
    fi
    rm -f "$folder/server.env"
}

case "${1:-}" in
fetch) fetch ;;
start) start "${2:-}" "${3:-}" ;;
stop) stop "${2:-}" ;;
binary) server_binary || exit 3 ;;
*) usage ;;
esac
