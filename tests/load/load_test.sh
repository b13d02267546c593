#!/usr/bin/env bash
# Load on loopback: wrk against lighttpd running the installed panel (scripts/serve --demo, a
# private PulseAudio daemon), page views and volume clicks mixed. No socket error, no answer
# but 200, every answer a whole page; afterwards the daemon still answers and the volume is
# the one last set.
#
#   bash tests/load/load_test.sh path/to/build/sonavel           short form: 8 connections, 5 s
#   bash tests/load/load_test.sh --long path/to/build/sonavel    16 connections, 20 s; then
#        page views alone on the panel and on a shell-script CGI that runs the same two
#        listings and writes a saved page, for a comparison of requests per second
set -uo pipefail

connections=8
seconds=5
long=0
if [[ ${1:-} == --long ]]; then
    connections=16
    seconds=20
    long=1
    shift
fi
if [[ $# -ne 1 || ! -x $1 ]]; then
    echo "usage: $0 [--long] path/to/build/sonavel" >&2
    exit 2
fi
build_dir=$(cd "$(dirname "$1")" && pwd -P)
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd -P)

# shellcheck source=../lib/checks.sh
source "$repo/tests/lib/checks.sh"
# shellcheck source=../lib/processes.sh
source "$repo/tests/lib/processes.sh"
# shellcheck source=../../scripts/lib/processes.sh
source "$repo/scripts/lib/processes.sh"

require_tools wrk curl lighttpd pulseaudio pacmd

tmp=$(mktemp -d "${TMPDIR:-/tmp}/sonavel-load.XXXXXX")
serve_pid=
trap 'stop_process "$serve_pid" TERM 200; rm -rf "$tmp"' EXIT
trap 'exit 1' INT TERM HUP

port=$(free_port 127.0.0.1)
origin=http://127.0.0.1:$port
panel=$origin/sonavel/sonavel
stage=$tmp/stage
"$repo/scripts/serve" --demo --port "$port" --dir "$stage" --build-dir "$build_dir" \
    </dev/null >"$tmp/serve.out" 2>&1 &
serve_pid=$!
for ((i = 0; i < 600; i++)); do
    process_running "$serve_pid" || break
    grep -q 'Sonavel is at' "$tmp/serve.out" && get -o /dev/null "$panel" 2>/dev/null && break
    sleep 0.2
done
home=$(sed -n 's/.*demo sound server running: HOME=\([^ ]*\).*/\1/p' "$tmp/serve.out" | head -n 1)
if [[ -z $home ]] || ! get -o /dev/null "$panel"; then
    fail "serve did not come up; its output:"
    sed 's/^/    /' "$tmp/serve.out"
    finish
fi
demo_pacmd() { HOME=$home pacmd "$@"; }
demo_pacmd_quiet() { demo_pacmd "$@" >/dev/null 2>&1; }
sink=$(demo_pacmd list-sinks | sed -n 's/^ *\(\* \)\{0,1\}index: \([0-9]*\).*/\2/p' | head -n 1)
stream=$(demo_pacmd list-sink-inputs | sed -n 's/^ *index: \([0-9]*\).*/\1/p' | head -n 1)
check "the demo server lists a sink" [ -n "$sink" ]
check "the demo server lists a stream" [ -n "$stream" ]
sink_volume() {
    demo_pacmd list-sinks | awk -v want="$sink" '
        /index:/ { here = ($NF == want) }
        here && /^[ \t]*volume:/ { for (i = 1; i <= NF; i++) if ($i ~ /%$/) { print $i; exit } }'
}

# load NAME [views]: the mix (or the page views alone) for the configured time; its summary
# line lands in $tmp/NAME.
load() {
    wrk -t "$((connections < 4 ? connections : 4))" -c "$connections" -d "${seconds}s" \
        --timeout 10s -s "$repo/tests/load/mix.lua" "$panel" -- "$sink" "$stream" "$origin" \
        "${2:-}" >"$tmp/$1.wrk" 2>&1
    grep '^sonavel-load ' "$tmp/$1.wrk" >"$tmp/$1"
}
field() { sed -n "s/.* $2=\([^ ]*\).*/\1/p" "$tmp/$1"; }
# report NAME: the checks of one load run.
report() {
    local name=$1 key
    if [[ ! -s $tmp/$name ]]; then
        fail "$name: wrk gave no summary:"
        sed 's/^/    /' "$tmp/$name.wrk"
        return
    fi
    printf '%s: %s\n' "$name" "$(sed 's/^sonavel-load //' "$tmp/$name")"
    check "$name: requests were answered" [ "$(field "$name" answers)" -gt 0 ]
    for key in connect read write timeout; do
        check "$name: no socket errors ($key)" [ "$(field "$name" "$key")" -eq 0 ]
    done
    check "$name: no answer but 200" [ "$(field "$name" non2xx)" -eq 0 ]
    check "$name: every answer is a whole page" [ "$(field "$name" incomplete)" -eq 0 ]
}

load panel
report panel
check "the daemon still answers" demo_pacmd_quiet stat
after=$(sink_volume)
case $after in
20% | 40% | 60% | 80%) pass ;;
*) fail "after the load the sink is at one of the clicked volumes (got ${after:-nothing})" ;;
esac
get -o /dev/null -H 'Sec-Fetch-Site: same-origin' -e "$origin/sonavel/sonavel?TAB002000" \
    "$panel?SVL$(printf '%03d' "$((sink % 1000))")037"
check "a click after the load sets the volume (got $(sink_volume))" [ "$(sink_volume)" = 37% ]

if [[ $long -eq 1 ]]; then
    # Page views alone, the panel and then a shell script in its place: the same two
    # listings, a saved page, the same server and configuration.
    load views views
    report views
    get -o "$tmp/saved.html" "$panel?TAB001000"
    mv "$stage/sonavel" "$tmp/sonavel.panel"
    cat >"$stage/sonavel" <<SCRIPT
#!/bin/sh
HOME='$home'
export HOME
printf 'Content-type: text/html; charset=utf-8\n\n'
pacmd list-sinks >/dev/null
pacmd list-sink-inputs >/dev/null
exec cat '$tmp/saved.html'
SCRIPT
    chmod +x "$stage/sonavel"
    load script views
    report script
    mv "$tmp/sonavel.panel" "$stage/sonavel"
    ratio=$(awk -v a="$(field views rps)" -v b="$(field script rps)" \
        'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }')
    printf 'page views per second at %d connections: panel %s, shell-script CGI %s, ratio %s\n' \
        "$connections" "$(field views rps)" "$(field script rps)" "$ratio"
fi

finish
