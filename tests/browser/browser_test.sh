#!/usr/bin/env bash
# The panel in a real browser: scripts/serve --demo on a free port, Debian's
# Chromium driven by panel.mjs (playwright-core from package-lock.json, no
# browser download), an image on another site that aims at an action link,
# and nothing of serve, the browser or the other site left afterwards.
#
#   bash tests/browser/browser_test.sh path/to/build/sonavel     (from the repository root)
#
# Screenshots are kept in browser-shots/ of the build directory.
set -uo pipefail

if [[ $# -ne 1 || ! -x $1 ]]; then
    echo "usage: $0 path/to/build/sonavel" >&2
    exit 2
fi
build_dir=$(cd "$(dirname "$1")" && pwd -P)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd -P)
repo=$(cd "$here/../.." && pwd -P)

# shellcheck source=../lib/checks.sh
source "$repo/tests/lib/checks.sh"

require_tools curl python3 node npm chromium lighttpd pulseaudio pactl pacat
chromium=$(command -v chromium)
if [[ ! -f $build_dir/CMakeCache.txt ]]; then
    fail "$build_dir is no CMake build directory"
    finish
fi

# playwright-core only: it drives the browser it is given and downloads none.
if [[ ! -f $here/node_modules/playwright-core/package.json ]]; then
    if ! (cd "$here" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 timeout 180 \
        npm ci --no-audit --no-fund --loglevel=error </dev/null >&2); then
        fail "npm ci in $here failed"
        finish
    fi
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/sonavel-browser-test.XXXXXX")
# Screenshots are build artifacts: kept, and replaced by the next run.
shots=$build_dir/browser-shots
rm -rf "$shots" && mkdir -p "$shots"
# Every process of the browser inherits this in its environment.
mark=$(basename "$tmp")
serve_pid="" site_pid="" node_pid=""

# Stops node and kills whatever is left of its browser, by pid: what it
# recorded, what runs below it now, and what carries the browser's mark.
stop_browser() {
    {
        [[ -f $tmp/browser.procs ]] && cat "$tmp/browser.procs"
        descendants "$node_pid" "$mark"
    } >"$tmp/browser.all"
    stop_process "$node_pid"
    node_pid=
    local pid start comm
    while read -r pid start comm; do
        [[ -n $(still_running <(echo "$pid $start $comm")) ]] && kill -KILL "$pid" 2>/dev/null
    done <"$tmp/browser.all"
    wait_gone "$tmp/browser.all"
}
cleanup() {
    stop_browser
    stop_process "$serve_pid"
    stop_process "$site_pid"
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# shellcheck source=../lib/processes.sh
source "$repo/tests/lib/processes.sh"

# start_site DIR ADDRESS: serves DIR over HTTP on a free port of ADDRESS and waits (bounded)
# until it answers; sets started_pid and started_port.
start_site() {
    local i
    started_port=$(free_port "$2")
    python3 -m http.server --bind "$2" --directory "$1" "$started_port" \
        </dev/null >"$1.log" 2>&1 &
    started_pid=$!
    for ((i = 0; i < 100; i++)); do
        get -o /dev/null "http://$2:$started_port/" 2>/dev/null && break
        sleep 0.1
    done
}

# run_browser_script SCRIPT WHAT PREFIX SECONDS [VAR=VALUE...]: runs SCRIPT of this folder
# with node, in the environment given, for SECONDS at most; counts its "ok" and "not ok"
# lines as checks (PREFIX before a failure), and checks that it ran to its end and left no
# process of its browser. Its output and its processes' record are $tmp/WHAT.*.
run_browser_script() {
    local script=$1 what=$2 prefix=$3 seconds=$4 status line left
    shift 4
    env "$@" SONAVEL_PROCS="$tmp/$what.procs" SONAVEL_MARK="$mark" SONAVEL_CHROMIUM="$chromium" \
        SONAVEL_SHOTS="$shots" SONAVEL_DEMO_HOME="$demo_home" \
        timeout -k 10 "$seconds" node "$here/$script" </dev/null >"$tmp/$what.out" 2>"$tmp/$what.err" &
    node_pid=$!
    wait "$node_pid"
    status=$?
    node_pid=
    while IFS= read -r line; do
        case $line in
        "ok "*) pass ;;
        "not ok "*) fail "$prefix${line#not ok }" ;;
        *) printf '    %s\n' "$line" ;;
        esac
    done <"$tmp/$what.out"
    check "the $what script ran to its end (exit $status)" test "$status" -eq 0
    if [[ $status -ne 0 ]]; then
        sed 's/^/    /' "$tmp/$what.err" | tail -n 20
    fi
    check "the $what script recorded its processes" test -s "$tmp/$what.procs"
    if [[ -s $tmp/$what.procs ]]; then
        wait_gone "$tmp/$what.procs"
        left=$(still_running "$tmp/$what.procs")
        check "no process of the $what script's browser is left: $left" test -z "$left"
    fi
}

# ---------------------------------------------------------------- serve, and another site

port=$(free_port 127.0.0.1)
panel=http://127.0.0.1:$port/sonavel/sonavel
out=$tmp/serve.out
# Job control: serve gets a process group of its own, as in a terminal.
set -m
"$repo/scripts/serve" --demo --port "$port" --dir "$tmp/stage" --build-dir "$build_dir" \
    </dev/null >"$out" 2>&1 &
serve_pid=$!
set +m
up=no
for ((i = 0; i < 600; i++)); do
    kill -0 "$serve_pid" 2>/dev/null || break
    grep -q 'Sonavel is at' "$out" && get -o /dev/null "$panel" 2>/dev/null && up=yes && break
    sleep 0.2
done
if [[ $up != yes ]]; then
    fail "serve did not come up; its output:"
    sed 's/^/    /' "$out"
    finish
fi
demo_home=$(sed -n 's/.*demo sound server running: HOME=\([^ ]*\).*/\1/p' "$out" | head -n 1)
check "serve names the demo sound server's HOME" test -n "$demo_home" -a -d "$demo_home"

# Another site: another loopback address, so that the browser deems it
# cross-site (another port of 127.0.0.1 would be the same site).
mkdir "$tmp/site"
start_site "$tmp/site" 127.0.0.2
site_pid=$started_pid
site_port=$started_port
site=http://127.0.0.2:$site_port/
check "the other site answers at $site" get -o /dev/null "$site"

# ---------------------------------------------------------------- the browser

echo "screenshots: $shots"
run_browser_script panel.mjs browser "" 200 \
    SONAVEL_PANEL="$panel" SONAVEL_SITE_DIR="$tmp/site" SONAVEL_SITE_URL="$site"

# ---------------------------------------------------------------- senders over plain HTTP

# shellcheck source=senders.sh
source "$here/senders.sh"
check_senders

# ---------------------------------------------------------------- stop everything

stop_process "$site_pid"
site_pid=
check "the other site is stopped" bash -c "! (exec 3<>/dev/tcp/127.0.0.2/$site_port) 2>/dev/null"

descendants "$serve_pid" >"$tmp/serve.procs"
check "lighttpd, pulseaudio and two pacat run under serve" \
    test "$(awk '$3 == "lighttpd" || $3 == "pulseaudio"' "$tmp/serve.procs" | wc -l)" -eq 2 -a \
    "$(awk '$3 == "pacat"' "$tmp/serve.procs" | wc -l)" -eq 2
kill -INT -- "-$serve_pid"
for ((i = 0; i < 300; i++)); do
    kill -0 "$serve_pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$serve_pid" 2>/dev/null; then
    fail "serve still runs 30 s after SIGINT"
else
    wait "$serve_pid"
    status=$?
    serve_pid=
    check "serve exits 0 after SIGINT (got $status)" test "$status" -eq 0
    left=$(still_running "$tmp/serve.procs")
    check "no process of serve is left: $left" test -z "$left"
    check "nothing answers on the panel's port" bash -c "! (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null"
fi

finish
