#!/usr/bin/env bash
# The pacmd stand-in, with the panel run as a web server runs it, against the
# real PulseAudio daemon and against a private headless PipeWire session: the
# same pages as the real pacmd, every action through the panel's own links,
# read back from a new process right after the click; how it finds a server
# and what it does without one; and scripts/serve on a PipeWire-only machine.
#
#   bash tests/standin/standin_test.sh path/to/build/sonavel path/to/build/standin/pacmd
set -uo pipefail

if [[ $# -ne 2 || ! -x $1 || ! -x $2 ]]; then
    echo "usage: $0 path/to/sonavel path/to/standin/pacmd" >&2
    exit 2
fi
binary=$(cd "$(dirname "$1")" && pwd -P)/$(basename "$1")
standin_binary=$(cd "$(dirname "$2")" && pwd -P)/$(basename "$2")
build_dir=$(dirname "$binary")
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd -P)

# shellcheck source=../lib/checks.sh
source "$repo/tests/lib/checks.sh"
# shellcheck source=../lib/processes.sh
source "$repo/tests/lib/processes.sh"
# shellcheck source=../lib/pipewire_session.sh
source "$repo/tests/lib/pipewire_session.sh"
# shellcheck source=../../scripts/demo-sound-server
source "$repo/scripts/demo-sound-server"

require_tools pulseaudio pacmd pactl pacat pipewire pipewire-pulse wireplumber dbus-daemon python3 \
    curl lighttpd

tmp=$(mktemp -d "${TMPDIR:-/tmp}/sonavel-standin.XXXXXX")
stream_pids=()
stop_all() {
    local pid
    for pid in "${stream_pids[@]}"; do
        kill -TERM "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    stream_pids=()
    demo_stop
    pw_stop
}
trap 'stop_all; rm -rf "$tmp"' EXIT
trap 'exit 1' INT TERM HUP

mkdir "$tmp/panel" "$tmp/standin" "$tmp/empty-home"
cp "$binary" "$tmp/panel/sonavel"
# A directory that holds the stand-in alone, first on the panel's PATH.
cp "$standin_binary" "$tmp/standin/pacmd"
standin=$tmp/standin/pacmd

# The server under test: srv_env runs pactl against it; cgi_extra is what the
# web server passes the panel beside PATH; the settings name its HomeDir.
srv_env=()
cgi_extra=()
set_home_dir() { printf '# test settings\nHomeDir = %s\nDebug = 0\n' "$1" >"$tmp/panel/sonavel.cfg"; }

# one_request PATH-DIR QUERY: a request as a click on the panel's own page; the page goes to
# $page; a run that exits non-zero or writes no CGI header is recorded (a web server would
# answer 500).
page=
bad_runs=()
one_request() {
    local status
    page=$(cd "$tmp/panel" && env -i QUERY_STRING="$2" SCRIPT_NAME=/sonavel/sonavel \
        HTTP_SEC_FETCH_SITE=same-origin PATH="$1/usr/bin:/bin" "${cgi_extra[@]}" ./sonavel \
        2>>"$tmp/panel-stderr")
    status=$?
    [[ $status -eq 0 ]] || bad_runs+=("'$2' exited $status")
    [[ $page == Content-type:* ]] || bad_runs+=("'$2' wrote no CGI header")
}
via_standin() { one_request "$tmp/standin:" "$1"; }
via_pacmd() { one_request "" "$1"; }
page_has() { grep -qF -- "$1" <<<"$page"; }

pad() {
    local p=000000$2
    printf '%s' "${p: -$1}"
}
# The queries of the panel's links, as the pages write them.
index_query() {
    local q
    q="$1$(pad 3 "$2")$3"
    (($2 > 999)) && q+="&id=$2"
    printf '%s' "$q"
}
select_query() {
    local q
    q="CFG$(pad 6 "$1")"
    (($1 > 999999)) && q+="&id=$1"
    printf '%s' "$q"
}
move_query() {
    local q
    q="MOV$(pad 3 "$1")$(pad 3 "$2")"
    (($1 > 999)) && q+="&id=$1"
    (($2 > 999)) && q+="&to=$2"
    printf '%s' "$q"
}
# click QUERY: follows the link with this query, which the current page must hold.
click() {
    if page_has "href=\"/sonavel/sonavel?$1\""; then
        via_standin "$1"
    else
        fail "$label: the page has no link ?$1"
    fi
}

pa() { "${srv_env[@]}" pactl "$@"; }
# field KIND WHERE EXPR [ARG]: EXPR (Python, over the object o) for the first
# sink or sink input that WHERE picks (ARG is there as arg), from pactl's JSON listing.
field() {
    pa -f json list "$1" | python3 -c '
import json, sys
arg = sys.argv[3] if len(sys.argv) > 3 else ""
for o in json.load(sys.stdin):
    if eval(sys.argv[1]):
        r = eval(sys.argv[2])
        print(str(r).lower() if isinstance(r, bool) else r)
        break
' "$2" "$3" "${4:-}"
}
sink_index() { field sinks "o['name'] == arg" "o['index']" "$1"; }
input_index() { field sink-inputs "o['properties'].get('application.name') == arg" "o['index']" "$1"; }
sink_mute() { field sinks "o['index'] == $1" "o['mute']"; }
sink_volumes() { field sinks "o['index'] == $1" "' '.join(str(c['value']) for c in o['volume'].values())"; }
input_mute() { field sink-inputs "o['index'] == $1" "o['mute']"; }
input_volumes() { field sink-inputs "o['index'] == $1" "' '.join(str(c['value']) for c in o['volume'].values())"; }
input_sink() { field sink-inputs "o['index'] == $1" "o['sink']"; }
input_count() { pa -f json list sink-inputs | python3 -c 'import json, sys; print(len(json.load(sys.stdin)))'; }

expect() {
    local name=$1 want=$2 got
    shift 2
    got=$("$@")
    if [[ $got == "$want" ]]; then pass; else fail "$label: $name: want '$want', got '$got'"; fi
}

# start_stream SINK APP: an endless silent stream; waits until the server lists it.
start_stream() {
    "${srv_env[@]}" setsid pacat --playback --raw --device="$1" --property=application.name="$2" \
        /dev/zero </dev/null >>"$tmp/streams.log" 2>&1 &
    stream_pids+=("$!")
    local i
    for ((i = 0; i < 100; i++)); do
        [[ -n $(input_index "$2") ]] && return 0
        sleep 0.05
    done
    return 1
}

# Every action through the links of served pages. Stream S plays to sink A
# (named A_NAME, with a card name); sink B (B_NAME) has only a description, DESC.
actions_through_links() {
    local s=$1 a=$2 a_name=$3 b=$4 b_name=$5 desc=$6 q i to lost=0 missing=0

    via_standin ""
    click "$(index_query MUT "$s" 001)"
    expect "the mute link mutes stream $s" true input_mute "$s"
    click "$(index_query MUT "$s" 000)"
    expect "the unmute link unmutes stream $s" false input_mute "$s"
    click "$(index_query VOL "$s" 040)"
    expect "step 40 sets stream $s's volume" "26214 26214" input_volumes "$s"
    # The loudest channel becomes the value; the balance stays.
    pa set-sink-input-volume "$s" 30000 60000
    via_standin ""
    click "$(index_query VOL "$s" 040)"
    expect "step 40 keeps stream $s's balance" "13107 26214" input_volumes "$s"

    via_standin TAB002000
    check "$label: the sinks view names the device without a card name by its description" \
        page_has ">$desc</a>"
    click "$(index_query SMT "$a" 001)"
    expect "the mute link mutes sink $a" true sink_mute "$a"
    click "$(index_query SMT "$a" 000)"
    expect "the unmute link unmutes sink $a" false sink_mute "$a"
    click "$(index_query SVL "$a" 100)"
    expect "step 100 sets sink $a's volume" "65535 65535" sink_volumes "$a"
    click "$(index_query SDS "$b" 000)"
    expect "the default link makes $b_name the default" "$b_name" pa get-default-sink
    check "$label: the sinks view marks the nameless device as the default" page_has "$desc (default)"
    click "$(index_query SDS "$a" 000)"
    expect "the default link makes $a_name the default" "$a_name" pa get-default-sink

    via_standin ""
    click "$(select_query "$s")"
    check "$label: the stream's output list names the device without a card name" \
        page_has "class=\"OutSinkItem\">$desc</a>"
    # The move, over and over: each one read back by a new process at once.
    for ((i = 0; i < 50; i++)); do
        to=$a
        ((i % 2 == 0)) && to=$b
        q=$(move_query "$s" "$to")
        if ! page_has "href=\"/sonavel/sonavel?$q\""; then
            missing=$((missing + 1))
            via_standin "$(select_query "$s")"
            continue
        fi
        via_standin "$q"
        [[ $(input_sink "$s") == "$to" ]] || lost=$((lost + 1))
        # The page after the move lists the stream's devices again only when expanded.
        via_standin "$(select_query "$s")"
    done
    check "$label: 50 moves through the links, $lost lost, $missing links missing" \
        test "$lost$missing" = 00
}

label=setup
set_home_dir "$tmp/empty-home"

# ---------------------------------------------------------------- PulseAudio

label="PulseAudio"
if ! demo_start "$tmp/pa"; then
    fail "the private PulseAudio daemon did not start"
    finish
fi
srv_env=("${demo_env[@]}")
set_home_dir "$demo_dir/home"
pa load-module module-null-sink sink_name=desk "sink_properties=\"device.description='Nameless Desk'\"" >/dev/null
start_stream demo_speakers 'Say "Hi" & <Bye>' || fail "$label: the test stream did not start"
speakers=$(sink_index demo_speakers)
desk=$(sink_index desk)
player=$(input_index 'Say "Hi" & <Bye>')

# The same pages through the stand-in as through pacmd itself.
for query in "" "$(select_query "$player")" TAB002000; do
    via_pacmd "$query"
    real=$page
    via_standin "$query"
    if [[ $page == "$real" ]]; then
        pass
    else
        fail "$label: the page for '$query' through the stand-in differs from pacmd's:"
        diff <(printf '%s\n' "$real") <(printf '%s\n' "$page") | head -20
    fi
done
check "$label: the pages compared hold the test stream" page_has "Nameless Desk"

actions_through_links "$player" "$speakers" demo_speakers "$desk" desk "Nameless Desk"
stop_all

# ---------------------------------------------------------------- PipeWire

label="PipeWire"
if ! pw_start "$tmp/pw"; then
    fail "the private PipeWire session did not start"
    finish
fi
srv_env=("${pw_env[@]}")
cgi_extra=("XDG_RUNTIME_DIR=$pw_dir/run")
set_home_dir "$pw_dir/home"
if ! pw_null_sink speakers "Demo Speakers" "Demo Speakers" || ! pw_null_sink desk "Nameless Desk"; then
    fail "$label: the null sinks were not made"
fi
# Stream indexes are object serials, and a null sink made and removed takes
# about eight: the test stream's index goes past 999 and its links carry "&id=".
for ((i = 0; i < 130; i++)); do
    m=$(pa load-module module-null-sink sink_name="burn$i") && pa unload-module "$m"
done
start_stream speakers "Player" || fail "$label: the test stream did not start"
speakers=$(sink_index speakers)
desk=$(sink_index desk)
player=$(input_index Player)
if [[ -z $player || $player -le 999 ]]; then
    fail "$label: test setup: the stream's index is '$player', not above 999"
    pw_report
    finish
fi
actions_through_links "$player" "$speakers" speakers "$desk" desk "Nameless Desk"

# A name that holds line ends forges no row of its own.
start_stream desk $'Forged\n    index: 0\n\tsink: 0 <x>' || fail "$label: the forging stream did not start"
via_standin ""
check "$label: one row per stream, whatever their names" \
    test "$(grep -c 'class="tdApp"' <<<"$page")" -eq "$(input_count)"
check "$label: the line ends of a name show as blanks" page_has "Forged     index: 0 "

# How it finds the server: XDG_RUNTIME_DIR (above), PULSE_SERVER, HOME's runtime link.
cgi_extra=("PULSE_SERVER=unix:$pw_dir/run/pulse/native")
set_home_dir "$tmp/empty-home"
via_standin ""
check "$label: found through PULSE_SERVER" page_has ">Player<"
cgi_extra=()
mkdir "$tmp/link-home"
# libpulse names the link after the machine id as it computes it, and makes it
# itself when it looks for a server; it is then pointed at the session's.
env -i HOME="$tmp/link-home" PATH=/usr/bin:/bin "$standin" stat >/dev/null 2>&1
link=$(find "$tmp/link-home/.config/pulse" -maxdepth 1 -name '*-runtime' -type l 2>/dev/null | head -n 1)
if [[ -n $link ]]; then
    target=$(readlink "$link")
    [[ $target == /tmp/pulse-* ]] && rmdir "$target" 2>/dev/null
    ln -sfn "$pw_dir/run/pulse" "$link"
    set_home_dir "$tmp/link-home"
    via_standin ""
    check "$label: found through HOME's runtime link alone" page_has ">Player<"
else
    fail "$label: libpulse made no runtime link under $tmp/link-home"
fi

# A command line that is not one of the panel's: usage, status 2, nothing done.
label="stand-in"
for args in "set-sink-mute $speakers 2" "set-sink-mute $speakers" "set-sink-mute -$speakers 1" \
    "list-sinks now" "help"; do
    # shellcheck disable=SC2086 # the words are the arguments
    "${srv_env[@]}" "$standin" $args >"$tmp/out" 2>"$tmp/err"
    status=$?
    check "$label: '$args' exits 2 ($status), prints nothing and one usage line" \
        test "$status" -eq 2 -a ! -s "$tmp/out" -a "$(wc -l <"$tmp/err")" -eq 1
done
expect "a refused command changes nothing" false sink_mute "$speakers"
"${srv_env[@]}" "$standin" set-sink-mute 4000000 1 >"$tmp/out" 2>"$tmp/err"
check "$label: an index the server does not hold exits 1 with one line on standard error" \
    test $? -eq 1 -a ! -s "$tmp/out" -a "$(wc -l <"$tmp/err")" -eq 1
"${srv_env[@]}" "$standin" set-default-sink 0 >/dev/null 2>&1
check "$label: pipewire-pulse's sink 0 (its default) is no sink of its own" test $? -eq 1

# ---------------------------------------------------------------- serve on a PipeWire-only machine

label="serve"
port=$(free_port 127.0.0.1)
"${pw_env[@]}" SONAVEL_MARK="standin-serve-$$" setsid "$repo/scripts/serve" --port "$port" \
    --dir "$tmp/stage" --build-dir "$build_dir" </dev/null >"$tmp/serve.log" 2>&1 &
serve_pid=$!
for ((i = 0; i < 300; i++)); do
    get -o /dev/null "http://127.0.0.1:$port/sonavel/sonavel" 2>/dev/null && break
    kill -0 "$serve_pid" 2>/dev/null || break
    sleep 0.1
done
served=$(get "http://127.0.0.1:$port/sonavel/sonavel" 2>/dev/null)
check "$label: says it serves through the stand-in" grep -q "through the pacmd stand-in" "$tmp/serve.log"
check "$label: serves the session's real streams" grep -qF ">Player<" <<<"$served"
status=$(get -o /dev/null -w '%{http_code}' "http://127.0.0.1:$port/sonavel/standin/pacmd" 2>/dev/null)
check "$label: does not serve the stand-in as a file (status $status)" test "$status" = 403
descendants "$serve_pid" "standin-serve-$$" >"$tmp/serve-procs"
kill -INT "$serve_pid" 2>/dev/null
wait "$serve_pid" 2>/dev/null
wait_gone "$tmp/serve-procs"
check "$label: Ctrl-C leaves none of its processes: $(still_running "$tmp/serve-procs")" \
    test -z "$(still_running "$tmp/serve-procs")"
[[ $failed -eq 0 ]] || sed 's/^/    serve: /' "$tmp/serve.log"
stop_all

# ---------------------------------------------------------------- no server, a stalled server

label="no server"
# With autospawn allowed by the client configuration, libpulse would start a
# PulseAudio daemon for the caller; it never does so for root, so the run is
# made as an ordinary user when the test runs as root.
mark="standin-none-$$"
as_user=()
mkdir "$tmp/fresh-home"
if [[ $EUID -eq 0 ]] && command -v setpriv >/dev/null; then
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    chmod 755 "$tmp"
    chown nobody "$tmp/fresh-home"
fi
printf 'autospawn = yes\n' >"$tmp/autospawn.conf"
chmod 644 "$tmp/autospawn.conf"
"${as_user[@]}" env -i HOME="$tmp/fresh-home" PATH=/usr/bin:/bin PULSE_CLIENTCONFIG="$tmp/autospawn.conf" \
    SONAVEL_MARK="$mark" "$standin" list-sinks >"$tmp/out" 2>"$tmp/err"
status=$?
check "$label: exit 1 ($status), nothing on standard output, one line on standard error" \
    test "$status" -eq 1 -a ! -s "$tmp/out" -a "$(wc -l <"$tmp/err")" -eq 1
sleep 0.2
started=$(descendants "" "$mark")
check "$label: nothing started: $started" test -z "$started"
# Whatever started anyway is this test's to stop.
while read -r pid _; do stop_process "$pid"; done <<<"$started"

label="stalled server"
python3 - "$tmp/stalled" <<'EOF' &
import socket, sys, time
s = socket.socket(socket.AF_UNIX)
s.bind(sys.argv[1])
s.listen(8)
s.settimeout(0.2)
held, end = [], time.time() + 30
while time.time() < end:
    try:
        held.append(s.accept())  # accepted, never answered
    except socket.timeout:
        pass
EOF
stall_pid=$!
for ((i = 0; i < 50; i++)); do
    [[ -S $tmp/stalled ]] && break
    sleep 0.05
done
env -i HOME="$tmp/empty-home" PATH=/usr/bin:/bin PULSE_SERVER="unix:$tmp/stalled" \
    timeout 30 "$standin" list-sinks >"$tmp/out" 2>"$tmp/err"
status=$?
check "$label: the run ends by itself with exit 1 ($status), nothing on standard output" \
    test "$status" -eq 1 -a ! -s "$tmp/out"
kill "$stall_pid" 2>/dev/null
wait "$stall_pid" 2>/dev/null

if [[ ${#bad_runs[@]} -eq 0 ]]; then
    pass
else
    fail "panel runs: ${bad_runs[*]}"
fi
finish
