#!/usr/bin/env bash
# The panel against a real, private PulseAudio daemon: every action link must
# change the daemon's state as pactl reports it, and every view must show what
# the daemon holds. The panel runs as a web server runs a CGI program: a clean
# environment with QUERY_STRING, SCRIPT_NAME and PATH only.
#
#   bash tests/real_daemon/real_daemon_test.sh path/to/build/sonavel
set -uo pipefail

if [[ $# -ne 1 || ! -x $1 ]]; then
    echo "usage: $0 path/to/sonavel" >&2
    exit 2
fi
binary=$(cd "$(dirname "$1")" && pwd -P)/$(basename "$1")
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd -P)

# shellcheck source=../lib/checks.sh
source "$repo/tests/lib/checks.sh"

require_tools pulseaudio pacmd pactl pacat python3

tmp=$(mktemp -d "${TMPDIR:-/tmp}/sonavel-real-daemon.XXXXXX")
extra_stream_pid=
# shellcheck source=../../scripts/demo-sound-server
source "$repo/scripts/demo-sound-server"
stop_everything() {
    if [[ -n $extra_stream_pid ]]; then
        stop_process "$extra_stream_pid"
        extra_stream_pid=
    fi
    demo_stop
}
trap 'stop_everything; rm -rf "$tmp"' EXIT
trap 'exit 1' INT TERM HUP

if ! demo_start "$tmp/sound"; then
    fail "the private PulseAudio daemon did not start"
    finish
fi

pa() { "${demo_env[@]}" pactl "$@"; }

# field KIND WHERE EXPR: EXPR (Python, over the object o) for the first sink
# or sink input that WHERE (Python, over o) picks, from pactl's JSON listing.
field() {
    pa -f json list "$1" | python3 -c '
import json, sys
for o in json.load(sys.stdin):
    if eval(sys.argv[1]):
        r = eval(sys.argv[2])
        print(str(r).lower() if isinstance(r, bool) else r)
        break
' "$2" "$3"
}
sink_index() { field sinks "o['name'] == '$1'" "o['index']"; }
input_index() { field sink-inputs "o['properties'].get('application.name') == '$1'" "o['index']"; }
sink_mute() { field sinks "o['index'] == $1" "o['mute']"; }
sink_volumes() { field sinks "o['index'] == $1" "' '.join(str(c['value']) for c in o['volume'].values())"; }
input_mute() { field sink-inputs "o['index'] == $1" "o['mute']"; }
input_volumes() { field sink-inputs "o['index'] == $1" "' '.join(str(c['value']) for c in o['volume'].values())"; }
input_sink() { field sink-inputs "o['index'] == $1" "o['sink']"; }
pad3() { printf '%03d' "$1"; }

# Indices above 9 show whether the panel reads all three digits of a link:
# burn some indices first, then add a card and a stream of the test's own.
for ((i = 0; i < 10; i++)); do
    m=$(pa load-module module-null-sink sink_name="burn$i") && pa unload-module "$m"
    m=$(pa load-module module-loopback source=demo_speakers.monitor sink=demo_headphones) &&
        pa unload-module "$m"
done
# The module's argument string quotes the property list itself.
pa load-module module-null-sink sink_name=test_studio \
    "sink_properties=\"device.description='Studio' alsa.card_name='Studio & Stage' alsa.long_card_name='Studio & Stage <test card>'\"" >/dev/null
"${demo_env[@]}" pacat --playback --raw --device=test_studio --property=application.name="Test Player" \
    /dev/zero </dev/null >"$tmp/test-player.log" 2>&1 &
extra_stream_pid=$!
for ((i = 0; i < 50; i++)); do
    [[ -n $(input_index "Test Player") ]] && break
    sleep 0.2
done

speakers=$(sink_index demo_speakers)
headphones=$(sink_index demo_headphones)
studio=$(sink_index test_studio)
player=$(input_index "Test Player")
radio=$(input_index "Demo Radio")
if [[ -z $studio || -z $player || -z $radio || $studio -lt 10 || $player -lt 10 ]]; then
    fail "test setup: sinks $speakers $headphones $studio, streams $radio $player"
    finish
fi

mkdir "$tmp/panel"
cp "$binary" "$tmp/panel/sonavel"
printf '# test settings\nHomeDir = %s\nDebug = 0\n' "$demo_dir/home" >"$tmp/panel/sonavel.cfg"
cgi_path=$(dirname "$(command -v pacmd)"):/usr/bin:/bin

# panel QUERY [VAR=VALUE...]: one request, sent as a click on the panel's own page (the
# variables given may replace that); the page goes to $page. A CGI
# program that exits non-zero, or writes no header, makes the web server
# answer 500: every run is checked for both, and counted once at the end.
page=
runs=0
bad_runs=()
panel() {
    local query=$1 status
    shift
    page=$(cd "$tmp/panel" && env -i QUERY_STRING="$query" SCRIPT_NAME=/sonavel/sonavel \
        PATH="$cgi_path" HTTP_SEC_FETCH_SITE=same-origin "$@" ./sonavel 2>"$tmp/stderr")
    status=$?
    runs=$((runs + 1))
    [[ $status -eq 0 ]] || bad_runs+=("'$query' $* exited $status")
    grep -qi '^Content-type: text/html' <<<"$page" || bad_runs+=("'$query' $* wrote no CGI header")
}
page_has() { grep -qF -- "$1" <<<"$page"; }
page_lacks() { ! grep -qF -- "$1" <<<"$page"; }
# A step that waits for nothing: pacmd has returned before the panel reads the listings.
expect() {
    local name=$1 want=$2 got
    shift 2
    got=$("$@")
    if [[ $got == "$want" ]]; then pass; else fail "$name: want '$want', got '$got'"; fi
}

# ---- sink actions: SMT / SVL / SDS
for s in "$speakers" "$studio"; do
    panel "SMT$(pad3 "$s")001"
    expect "SMT$(pad3 "$s")001 mutes sink $s" true sink_mute "$s"
    check "after muting sink $s the page offers to unmute it" page_has "?SMT$(pad3 "$s")000"
    panel "SMT$(pad3 "$s")000"
    expect "SMT$(pad3 "$s")000 unmutes sink $s" false sink_mute "$s"
    check "after unmuting sink $s the page offers to mute it" page_has "?SMT$(pad3 "$s")001"
done
# toolVolume: percent * 65535 / 100, rounded down; past 150 % it is 150 %.
for case in "$speakers 050 32767" "$studio 025 16383" "$studio 999 98302" "$studio 3d4 98302" \
    "$headphones 100 65535" "$headphones 000 0"; do
    read -r s pct want <<<"$case"
    panel "SVL$(pad3 "$s")$pct"
    expect "SVL$(pad3 "$s")$pct sets sink $s's volume" "$want $want" sink_volumes "$s"
done
check "the page shows the volume just set" page_has "(Vol: 0%)"
pa set-sink-volume "$headphones" 65536

panel "SDS$(pad3 "$studio")000"
expect "SDS$(pad3 "$studio")000 makes test_studio the default sink" test_studio pa get-default-sink
panel "SDS$(pad3 "$headphones")000"
expect "SDS$(pad3 "$headphones")000 makes demo_headphones the default sink" demo_headphones pa get-default-sink

# ---- view 2: the sinks by card name, "(default)" on the default one only
panel TAB002000
check "view 2 names the card Demo Speakers" page_has ">Demo Speakers<"
check "view 2 marks the default card" page_has "Demo Headphones (default)"
check "view 2 escapes a card name from the daemon" page_has "Studio &amp; Stage"
check "view 2 marks one default only" test "$(grep -o '(default)' <<<"$page" | wc -l)" -eq 1
check "view 2 offers SDS for a card that is not the default" page_has "?SDS$(pad3 "$studio")000"

# ---- sink input actions: MUT / VOL / MOV
for s in "$radio" "$player"; do
    panel "MUT$(pad3 "$s")001"
    expect "MUT$(pad3 "$s")001 mutes stream $s" true input_mute "$s"
    check "after muting stream $s the page offers to unmute it" page_has "?MUT$(pad3 "$s")000"
    panel "MUT$(pad3 "$s")000"
    expect "MUT$(pad3 "$s")000 unmutes stream $s" false input_mute "$s"
done
for case in "$radio 050 32767" "$player 033 21626"; do
    read -r s pct want <<<"$case"
    panel "VOL$(pad3 "$s")$pct"
    expect "VOL$(pad3 "$s")$pct sets stream $s's volume" "$want $want" input_volumes "$s"
done
for to in "$speakers" "$studio" "$headphones"; do
    panel "MOV$(pad3 "$player")$(pad3 "$to")"
    expect "MOV$(pad3 "$player")$(pad3 "$to") moves stream $player to sink $to" "$to" input_sink "$player"
done

# ---- view 1 (no query): the streams by application name
panel ""
for app in "Demo Radio" "Demo Game" "Test Player"; do
    check "view 1 lists the stream of $app" page_has ">$app<"
done
check "view 1 offers to mute a stream" page_has "?MUT$(pad3 "$radio")001"

# ---- view 3: the daemon's statistics
panel TAB003000
check "view 3 shows pacmd stat's default sink line" page_has "Default sink name: demo_headphones"
check "view 3 shows pacmd stat's memory lines" page_has "Memory blocks currently allocated:"

# ---- a link a browser marks as cross-site runs no command; the view still shows
panel "SMT$(pad3 "$speakers")001" HTTP_SEC_FETCH_SITE=cross-site
expect "a cross-site SMT leaves the sink unmuted" false sink_mute "$speakers"
check "a cross-site SMT still shows the sinks" page_has ">Demo Speakers<"
panel "SMT$(pad3 "$speakers")001" HTTP_SEC_FETCH_SITE=same-origin
expect "a same-origin SMT mutes the sink" true sink_mute "$speakers"

# ---- odd requests and a daemon that is gone: still exit status 0
for query in "SMT999001" "MOV$(pad3 "$player")999" "VOL999050" "SVL" "ZZZ000000" "TAB009000" \
    "smt$(pad3 "$speakers")000" "SMT$(pad3 "$speakers")001&id=99999999999999999999"; do
    panel "$query"
done
stop_everything
panel TAB002000
panel ""
panel TAB003000
panel "SMT000001"

if [[ ${#bad_runs[@]} -eq 0 ]]; then
    pass
else
    fail "of $runs runs of the panel: ${bad_runs[*]}"
fi
finish
