#!/usr/bin/env bash
# scripts/serve as a newcomer uses it: start it with a demo sound server, use
# the panel over HTTP, stop it with a signal, and find nothing of it left.
#
#   bash tests/serve/serve_test.sh path/to/build/sonavel     (from the repository root)
set -uo pipefail

if [[ $# -ne 1 || ! -x $1 ]]; then
    echo "usage: $0 path/to/build/sonavel" >&2
    exit 2
fi
build_dir=$(cd "$(dirname "$1")" && pwd -P)
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd -P)

# shellcheck source=../lib/checks.sh
source "$repo/tests/lib/checks.sh"

require_tools curl python3 lighttpd pulseaudio pacmd pactl pacat
if [[ ! -f $build_dir/CMakeCache.txt ]]; then
    fail "$build_dir is no CMake build directory"
    finish
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/sonavel-serve-test.XXXXXX")
serve_pid=
# Stops a serve that a check found misbehaving, so that it leaves nothing either.
kill_serve() {
    [[ -n $serve_pid ]] || return 0
    stop_process "$serve_pid" TERM 200
    serve_pid=
}
trap 'kill_serve; rm -rf "$tmp"' EXIT
trap 'exit 1' INT TERM HUP

# shellcheck source=../lib/processes.sh
source "$repo/tests/lib/processes.sh"
base=

# start_serve NAME JOBCONTROL: starts scripts/serve --demo on a free port and
# waits (bounded) for the panel to answer. With job control serve gets a
# process group of its own, as in a terminal; without, bash starts it with
# SIGINT ignored, as any script's background job is.
start_serve() {
    local name=$1 jobs=$2 i
    port=$(free_port 127.0.0.1)
    base=http://127.0.0.1:$port
    out=$tmp/$name.out
    [[ $jobs == yes ]] && set -m
    "$repo/scripts/serve" --demo --port "$port" --dir "$tmp/stage-$name" --build-dir "$build_dir" \
        </dev/null >"$out" 2>&1 &
    serve_pid=$!
    set +m
    for ((i = 0; i < 600; i++)); do
        kill -0 "$serve_pid" 2>/dev/null || break
        grep -q 'Sonavel is at' "$out" && get -o /dev/null "$base/sonavel/sonavel" 2>/dev/null && return 0
        sleep 0.2
    done
    fail "$name: serve did not come up; its output:"
    sed 's/^/    /' "$out"
    kill_serve
    return 1
}

# stop_serve NAME SIGNAL TARGET: sends SIGNAL to serve's pid or its process
# group, then checks that serve exits and leaves no process, port or file.
stop_serve() {
    local name=$1 sig=$2 target=$3 i status demo_home left
    demo_home=$(sed -n 's/.*demo sound server running: HOME=\([^ ]*\).*/\1/p' "$out" | head -n 1)
    descendants "$serve_pid" >"$tmp/$name.procs"
    check "$name: lighttpd, pulseaudio and two pacat run under serve" \
        test "$(awk '$3 == "lighttpd" || $3 == "pulseaudio"' "$tmp/$name.procs" | wc -l)" -eq 2 -a \
        "$(awk '$3 == "pacat"' "$tmp/$name.procs" | wc -l)" -eq 2
    if [[ $target == group ]]; then kill "-$sig" -- "-$serve_pid"; else kill "-$sig" "$serve_pid"; fi
    for ((i = 0; i < 300; i++)); do
        kill -0 "$serve_pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$serve_pid" 2>/dev/null; then
        fail "$name: serve still runs 30 s after SIG$sig"
        kill_serve
        return
    fi
    wait "$serve_pid"
    status=$?
    serve_pid=
    check "$name: serve exits 0 after SIG$sig (got $status)" test "$status" -eq 0
    left=$(still_running "$tmp/$name.procs")
    check "$name: no process of serve is left after SIG$sig: $left" test -z "$left"
    check "$name: nothing answers on the port after SIG$sig" \
        bash -c "! (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null"
    check "$name: the demo's temporary directory is gone" test -n "$demo_home" -a ! -e "$demo_home"
}

# The row of the page's table that holds TEXT, then the first link in it that
# matches PATTERN (a regular expression).
link_in_row() {
    python3 -c '
import re, sys
page, text, pattern = sys.stdin.read(), sys.argv[1], sys.argv[2]
for row in re.findall(r"<tr>.*?</tr>", page, re.S):
    if text in row:
        m = re.search(r"href=\"([^\"]*" + pattern + r")\"", row)
        print(m.group(1) if m else "")
        break
' "$1" "$2"
}

# ---------------------------------------------------------------- a full session
if start_serve session yes; then
    check "serve prints the panel's URL" grep -q "http://127.0.0.1:$port/sonavel/sonavel" "$out"
    demo_home=$(sed -n 's/.*demo sound server running: HOME=\([^ ]*\).*/\1/p' "$out" | head -n 1)
    pa() { env -i HOME="$demo_home" PATH=/usr/bin:/bin pactl "$@"; }

    sinks=$(get "$base/sonavel/sonavel?TAB002000")
    for card in "Demo Speakers" "Demo Headphones"; do
        check "the sinks view lists the card $card" grep -qF ">$card" <<<"$sinks"
    done
    streams=$(get "$base/sonavel/sonavel")
    for app in "Demo Radio" "Demo Game"; do
        check "the streams view lists the application $app" grep -qF ">$app<" <<<"$streams"
    done
    check "the root URL leads to the panel" grep -qF ">Demo Radio<" <<<"$(get -L "$base/")"

    # Every file the pages name, as the browser resolves it against the page's URL.
    files=$(cat <<<"$sinks$streams" | grep -oE '(src|href)="[^"?/]+\.(png|css)"' |
        sed -E 's/^[a-z]+="//; s/"$//' | sort -u)
    check "the pages name style.css and some images" \
        bash -c "grep -qx style.css <<<'$files' && grep -q '\.png$' <<<'$files'"
    for f in $files; do
        case $f in *.css) want=text/css ;; *) want=image/png ;; esac
        got=$(get -o /dev/null -w '%{http_code} %{content_type}' "$base/sonavel/$f")
        check "$f is served: 200 $want (got $got)" test "${got%%;*}" == "200 $want"
    done
    check "the settings file is not served" \
        test "$(get -o /dev/null -w '%{http_code}' "$base/sonavel/sonavel.cfg")" == 403

    # Follow the page's own mute link for Demo Speakers.
    mute=$(link_in_row "Demo Speakers" '\?SMT[0-9]{3}001' <<<"$sinks")
    check "the sinks view links to muting Demo Speakers" test -n "$mute"
    if [[ -n $mute ]]; then
        # Over plain HTTP to a host name a browser sends no Sec-Fetch-Site, only a Referer:
        # lighttpd passes it on with the Host, and only the panel's own origin counts.
        get -o /dev/null "$base$mute"
        check "a mute link without Sec-Fetch-Site or Referer leaves Demo Speakers unmuted" \
            grep -q 'Mute: no' <<<"$(pa get-sink-mute demo_speakers)"
        get -o /dev/null -e "${base%:*}:1/sonavel/sonavel?TAB002000" "$base$mute"
        check "a mute link with a Referer of another port leaves Demo Speakers unmuted" \
            grep -q 'Mute: no' <<<"$(pa get-sink-mute demo_speakers)"
        after=$(get -e "$base/sonavel/sonavel?TAB002000" "$base$mute")
        unmute=$(link_in_row "Demo Speakers" '\?SMT[0-9]{3}000' <<<"$after")
        check "after following $mute the page offers to unmute Demo Speakers" test -n "$unmute"
        check "the sound server has Demo Speakers muted" \
            grep -q 'Mute: yes' <<<"$(pa get-sink-mute demo_speakers)"
        # A page elsewhere embedding the unmute link: lighttpd passes the
        # browser's Sec-Fetch-Site header on, and the panel runs nothing.
        get -o /dev/null -H 'Sec-Fetch-Site: cross-site' "$base$unmute"
        check "a cross-site unmute link leaves Demo Speakers muted" \
            grep -q 'Mute: yes' <<<"$(pa get-sink-mute demo_speakers)"
        get -o /dev/null -H 'Sec-Fetch-Site: same-origin' "$base$unmute"
        check "the same link from the panel itself unmutes it" \
            grep -q 'Mute: no' <<<"$(pa get-sink-mute demo_speakers)"
    fi
    stop_serve session INT group
fi

# ---------------------------------------------------------------- other ways to stop it
# kill -INT from a script whose background jobs ignore SIGINT, and SIGTERM.
for way in "script-int INT" "term TERM"; do
    read -r name sig <<<"$way"
    start_serve "$name" no && stop_serve "$name" "$sig" pid
done

finish
