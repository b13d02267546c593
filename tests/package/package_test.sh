#!/usr/bin/env bash
# The Debian package: built with cpack, its metadata and file list, lintian;
# then unpacked into a temporary root, whose sonavel-serve serves a private
# PulseAudio server, twice (the second start keeps the edited settings), and
# whose user unit is checked by systemd-analyze and its ExecStart run the way
# the user's systemd would run it.
#
#   bash tests/package/package_test.sh path/to/build/sonavel     (from the repository root)
set -uo pipefail

if [[ $# -ne 1 || ! -x $1 ]]; then
    echo "usage: $0 path/to/build/sonavel" >&2
    exit 2
fi
build_dir=$(cd "$(dirname "$1")" && pwd -P)
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd -P)

# shellcheck source=../lib/checks.sh
source "$repo/tests/lib/checks.sh"
# shellcheck source=../lib/processes.sh
source "$repo/tests/lib/processes.sh"

require_tools cpack dpkg-deb lintian systemd-analyze curl python3 lighttpd pulseaudio pacmd pactl pacat
if [[ ! -f $build_dir/CPackConfig.cmake ]]; then
    fail "$build_dir has no CPackConfig.cmake"
    finish
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/sonavel-package-test.XXXXXX")
serve_pid=
session_pids=()
# shellcheck source=scripts/demo-sound-server
source "$repo/scripts/demo-sound-server"

stop_everything() {
    stop_process "$serve_pid" TERM 200
    serve_pid=
    local pid
    for pid in "${session_pids[@]}"; do stop_process "$pid" TERM 200; done
    session_pids=()
    demo_stop
    declare -F pw_stop >/dev/null && pw_stop
}
trap 'stop_everything; rm -rf "$tmp"' EXIT
trap 'exit 1' INT TERM HUP

# ---------------------------------------------------------------- the package

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
arch=$(dpkg --print-architecture)
deb=$tmp/pkg/sonavel_${version}_$arch.deb
if ! cpack -G DEB -B "$tmp/pkg" --config "$build_dir/CPackConfig.cmake" >"$tmp/cpack.log" 2>&1 || [[ ! -f $deb ]]; then
    fail "cpack made no $(basename "$deb"); its output:"
    sed 's/^/    /' "$tmp/cpack.log"
    finish
fi

field() { dpkg-deb -f "$deb" "$1"; }
while read -r name want; do
    got=$(field "$name")
    check "control field $name is $want (got $got)" test "$got" == "$want"
done <<EOF
Package sonavel
Version $version
Architecture $arch
Section sound
Priority optional
EOF
check "the maintainer is a name and an address (got $(field Maintainer))" \
    grep -qE '^[^<]+ <[^@ ]+@[^> ]+>$' <<<"$(field Maintainer)"
check "the description has a summary and a long text" \
    test -n "$(field Description | head -n 1)" -a "$(field Description | wc -l)" -gt 3
# lighttpd and pacmd by name; the C library as dpkg-shlibdeps found it (the panel carries
# its C++ runtime inside).
depends=$(field Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//')
wanted=(lighttpd pulseaudio-utils libc6)
# The pacmd stand-in, built where libpulse is, brings libpulse and the C++ runtime in.
[[ -x $build_dir/standin/pacmd ]] && wanted+=(libpulse0 libstdc++6)
for package in "${wanted[@]}"; do
    check "the package depends on $package (Depends: $(field Depends))" grep -qx "$package" <<<"$depends"
done

# Every file by type, mode and owner; a stray or a missing one shows here.
dpkg-deb -c "$deb" | awk '{ line = $1 " " $2 " " $6; for (i = 7; i <= NF; i++) line = line " " $i; print line }' |
    sed 's| \./| /|' | sort >"$tmp/contents"
sort >"$tmp/contents.want" <<'EOF'
drwxr-xr-x root/root /usr/
drwxr-xr-x root/root /usr/bin/
lrwxrwxrwx root/root /usr/bin/sonavel-serve -> ../share/sonavel/sonavel-serve
drwxr-xr-x root/root /usr/lib/
drwxr-xr-x root/root /usr/lib/sonavel/
-rwxr-xr-x root/root /usr/lib/sonavel/sonavel
drwxr-xr-x root/root /usr/lib/systemd/
drwxr-xr-x root/root /usr/lib/systemd/user/
-rw-r--r-- root/root /usr/lib/systemd/user/sonavel.service
drwxr-xr-x root/root /usr/share/
drwxr-xr-x root/root /usr/share/doc/
drwxr-xr-x root/root /usr/share/doc/sonavel/
-rw-r--r-- root/root /usr/share/doc/sonavel/README.md
-rw-r--r-- root/root /usr/share/doc/sonavel/changelog.gz
-rw-r--r-- root/root /usr/share/doc/sonavel/copyright
-rw-r--r-- root/root /usr/share/doc/sonavel/deployment.md
drwxr-xr-x root/root /usr/share/man/
drwxr-xr-x root/root /usr/share/man/man1/
-rw-r--r-- root/root /usr/share/man/man1/sonavel-serve.1.gz
drwxr-xr-x root/root /usr/share/sonavel/
-rwxr-xr-x root/root /usr/share/sonavel/demo-sound-server
drwxr-xr-x root/root /usr/share/sonavel/lib/
-rw-r--r-- root/root /usr/share/sonavel/lib/packages.sh
-rw-r--r-- root/root /usr/share/sonavel/lib/processes.sh
-rwxr-xr-x root/root /usr/share/sonavel/link-app-icons
-rwxr-xr-x root/root /usr/share/sonavel/sonavel-serve
drwxr-xr-x root/root /usr/share/sonavel/static/
-rw-r--r-- root/root /usr/share/sonavel/static/favicon.png
-rw-r--r-- root/root /usr/share/sonavel/static/muted.png
-rw-r--r-- root/root /usr/share/sonavel/static/noicon.png
-rw-r--r-- root/root /usr/share/sonavel/static/sndcard.png
-rw-r--r-- root/root /usr/share/sonavel/static/sonavel.cfg.sample
-rw-r--r-- root/root /usr/share/sonavel/static/style.css
-rw-r--r-- root/root /usr/share/sonavel/static/unmuted.png
-rw-r--r-- root/root /usr/share/sonavel/static/vol.png
EOF
# The pacmd stand-in is built where libpulse is.
if [[ -x $build_dir/standin/pacmd ]]; then
    printf '%s\n' "drwxr-xr-x root/root /usr/lib/sonavel/standin/" \
        "-rwxr-xr-x root/root /usr/lib/sonavel/standin/pacmd" >>"$tmp/contents.want"
    sort -o "$tmp/contents.want" "$tmp/contents.want"
fi
if ! diff -u "$tmp/contents.want" "$tmp/contents" >"$tmp/contents.diff"; then
    fail "the package's files differ from the list (- wanted, + found):"
    tail -n +3 "$tmp/contents.diff" | grep '^[-+]' | sed 's/^/    /'
else
    pass
fi

# Lintian: errors fail the test; warnings and infos are shown.
lintian --fail-on error --display-info "$deb" >"$tmp/lintian.out" 2>"$tmp/lintian.err"
status=$?
grep -v '^N:' "$tmp/lintian.out" | sed 's/^/lintian: /'
check "lintian finds no error (status $status)" test "$status" -eq 0 -a -z "$(grep '^E:' "$tmp/lintian.out")"

root=$tmp/root
dpkg-deb -x "$deb" "$root"
# The sanitizer build keeps the shared runtime, which the sanitizers hook into.
if ! grep -q '^SONAVEL_SANITIZE:BOOL=ON' "$build_dir/CMakeCache.txt"; then
    check "the panel links no shared C++ runtime" \
        bash -c "! readelf -d '$root/usr/lib/sonavel/sonavel' | grep -E 'NEEDED.*(libstdc\+\+|libgcc_s)'"
fi
check "the changelog's version is the package's" \
    grep -q "^sonavel ($version) " <<<"$(gzip -dc "$root/usr/share/doc/sonavel/changelog.gz")"
# Whatever runs below must change no file of the package.
manifest() { (cd "$root" && find . -printf '%p %y %m %s %T@ %l\n' | sort && find . -type f -exec md5sum {} + | sort); }
manifest >"$tmp/manifest.before"

# ---------------------------------------------------------------- the installed command

base=
out=
# start_installed NAME ENV...: runs the unpacked sonavel-serve in a clean
# environment of ENV and options SERVE_OPTIONS, and waits for the panel to answer.
serve_options=()
start_installed() {
    local name=$1 i
    shift
    out=$tmp/$name.out
    (cd "$tmp" && exec env -i "$@" "$root/usr/bin/sonavel-serve" "${serve_options[@]}") </dev/null >"$out" 2>&1 &
    serve_pid=$!
    for ((i = 0; i < 300; i++)); do
        kill -0 "$serve_pid" 2>/dev/null || break
        grep -q 'Sonavel is at' "$out" && get -o /dev/null "$base/sonavel/sonavel" 2>/dev/null && return 0
        sleep 0.2
    done
    fail "$name: the installed sonavel-serve did not come up; its output:"
    sed 's/^/    /' "$out"
    stop_process "$serve_pid" TERM 200
    serve_pid=
    return 1
}
# stop_installed NAME: SIGTERM to sonavel-serve alone, as the unit's KillMode
# has it; it must exit 0 and leave no process behind.
stop_installed() {
    local name=$1 status left
    descendants "$serve_pid" >"$tmp/$name.procs"
    kill -TERM "$serve_pid"
    for ((i = 0; i < 300; i++)); do
        kill -0 "$serve_pid" 2>/dev/null || break
        sleep 0.1
    done
    wait "$serve_pid"
    status=$?
    serve_pid=
    check "$name: sonavel-serve exits 0 after SIGTERM (got $status)" test "$status" -eq 0
    wait_gone "$tmp/$name.procs"
    left=$(still_running "$tmp/$name.procs")
    check "$name: no process of sonavel-serve is left: $left" test -z "$left"
}

if ! demo_start "$tmp/sound"; then
    fail "the private PulseAudio server did not start"
    finish
fi
user_home=$demo_dir/home
state=$user_home/.local/state/sonavel
user_env=(HOME="$user_home" PATH=/usr/local/bin:/usr/bin:/bin LANG=C)

port=$(free_port 127.0.0.1)
base=http://127.0.0.1:$port
serve_options=(--no-demo --port "$port")
if start_installed first "${user_env[@]}"; then
    check "first: it controls the user's server, with no demo server" \
        grep -q "controlling the PulseAudio server of user .* (HomeDir = $user_home)" "$out"
    page=$(get "$base/sonavel/sonavel")
    for app in "Demo Radio" "Demo Game"; do
        check "first: the panel lists the test server's stream $app" grep -qF ">$app<" <<<"$page"
    done
    check "first: the style sheet is served" \
        test "$(get -o /dev/null -w '%{http_code}' "$base/sonavel/style.css")" == 200
    for f in sonavel.cfg lighttpd.conf serve.lock; do
        check "first: $f is not served" \
            test "$(get -o /dev/null -w '%{http_code}' "$base/sonavel/$f")" == 403
    done
    check "first: the settings file is in $state, with HomeDir = $user_home" \
        grep -qx "HomeDir = $user_home" "$state/sonavel.cfg"
    check "first: the executable there is a file of its own, not a link" \
        test -f "$state/sonavel" -a ! -L "$state/sonavel"
    check "first: the lighttpd configuration is written there" grep -q "alias.url" "$state/lighttpd.conf"
    stop_installed first
fi

# The user edits the settings; and an older package's executable is left
# there, to be replaced.
sed -i 's/^Debug = 0$/Debug = 1/; s|^HomeDir = .*|HomeDir = /elsewhere|' "$state/sonavel.cfg"
printf '# a note of my own\n' >>"$state/sonavel.cfg"
rm -f "$state/sonavel"
printf '#!/bin/sh\necho old\n' >"$state/sonavel"
chmod 755 "$state/sonavel"
port=$(free_port 127.0.0.1)
base=http://127.0.0.1:$port
serve_options=(--no-demo --port "$port")
if start_installed second "${user_env[@]}"; then
    cfg=$(cat "$state/sonavel.cfg")
    check "second: the edited Debug line is kept" grep -qx "Debug = 1" <<<"$cfg"
    check "second: the note is kept" grep -qx "# a note of my own" <<<"$cfg"
    check "second: HomeDir is set back to $user_home, once" \
        test "$(grep -ci '^ *homedir *=' <<<"$cfg")" -eq 1 -a "$(grep -i '^ *homedir *=' <<<"$cfg")" == "HomeDir = $user_home"
    page=$(get "$base/sonavel/sonavel")
    check "second: the installed executable replaced the old one" cmp -s "$root/usr/lib/sonavel/sonavel" "$state/sonavel"
    check "second: the panel runs with the edited settings (its debug echo precedes the page)" \
        grep -q '^<!--' <<<"${page%%<!DOCTYPE*}"
    check "second: the panel lists the test server's streams" grep -qF ">Demo Radio<" <<<"$page"
    stop_installed second
fi
demo_stop

# ---------------------------------------------------------------- the user unit

unit=$root/usr/lib/systemd/user/sonavel.service
# The unit as installed names /usr/bin/sonavel-serve; here that lives in the root.
mkdir -p "$tmp/unit" "$tmp/analyze-runtime"
chmod 700 "$tmp/analyze-runtime"
sed -E "s|^(Exec[A-Za-z]*=[-@:+!]*)/usr/|\1$root/usr/|" "$unit" >"$tmp/unit/sonavel.service"
# It also looks up the manual page that Documentation= names.
verify=$(MANPATH=$root/usr/share/man XDG_RUNTIME_DIR=$tmp/analyze-runtime systemd-analyze --user verify "$tmp/unit/sonavel.service" 2>&1)
status=$?
check "systemd-analyze verify accepts the unit without a word (status $status): $verify" \
    test "$status" -eq 0 -a -z "$verify"

# A user session's sound server: found through XDG_RUNTIME_DIR, as systemd
# gives it to the user's units, and through nothing in HOME. Run as root, the
# test plays an ordinary user's part as nobody, who may not hard-link the
# package's files and owns nothing outside the session's directories.
session=$tmp/session
mkdir -p "$session/home/.config/pulse" "$session/home/.config/sonavel"
mkdir -m 700 "$session/run"
printf 'autospawn = no\n' >"$session/home/.config/pulse/client.conf"
as_user=()
user=$(id -un)
if [[ $EUID -eq 0 ]]; then
    as_user=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups --)
    user=nobody
    chmod 711 "$tmp"
    chown -R nobody: "$session"
fi
session_env=(HOME="$session/home" XDG_RUNTIME_DIR="$session/run" PATH=/usr/local/bin:/usr/bin:/bin LANG=C)
# An array, not a function: "${session_run[@]}" prog & makes $! prog's own pid.
session_run=("${as_user[@]}" env -i "${session_env[@]}")
cat >"$session/session.pa" <<'EOF'
load-module module-native-protocol-unix
load-module module-cli-protocol-unix
load-module module-null-sink sink_name=session_speakers sink_properties="device.description='Session Speakers' alsa.card_name='Session Speakers'"
EOF
session_up() { "${session_run[@]}" pacmd list-sink-inputs 2>/dev/null | grep -q 'index:'; }
"${session_run[@]}" setsid pulseaudio -n --file="$session/session.pa" --daemonize=no \
    --exit-idle-time=-1 --realtime=no --high-priority=no --log-target=stderr \
    </dev/null >"$session/pulseaudio.log" 2>&1 &
session_pids+=($!)
for ((i = 0; i < 100; i++)); do
    "${session_run[@]}" pacmd stat >/dev/null 2>&1 && break
    sleep 0.1
done
"${session_run[@]}" setsid pacat --playback --raw --device=session_speakers \
    --property=application.name="Session Player" /dev/zero </dev/null >/dev/null 2>&1 &
session_pids+=($!)
for ((i = 0; i < 100; i++)); do
    session_up && break
    sleep 0.1
done
check "the session's sound server plays a stream" session_up

# ExecStart as systemd runs it: its words, the manager's environment of a
# user (HOME, USER, LOGNAME, SHELL, XDG_RUNTIME_DIR and a PATH without sbin),
# the unit's Environment= lines, the home as working directory. The port comes
# from the user's settings file, as the unit names none.
read -r -a exec_start <<<"$(sed -n 's/^ExecStart=//p' "$tmp/unit/sonavel.service")"
mapfile -t unit_env < <(sed -n 's/^Environment=//p' "$unit")
# unit_start NAME HOME RUNTIME_DIR USER [PREFIX...]: PREFIX runs it as that user.
unit_start() {
    local name=$1 home=$2 runtime=$3 who=$4
    shift 4
    out=$tmp/$name.out
    (cd "$home" && exec "$@" env -i HOME="$home" XDG_RUNTIME_DIR="$runtime" PATH=/usr/local/bin:/usr/bin:/bin \
        LANG=C USER="$who" LOGNAME="$who" SHELL=/bin/sh "${unit_env[@]}" "${exec_start[@]}") \
        </dev/null >"$out" 2>&1 &
    serve_pid=$!
}
# unit_serves NAME HOME: a port in HOME's settings file, and whether the
# started command answers on it (bounded); tells why not.
unit_port() {
    port=$(free_port 127.0.0.1)
    base=http://127.0.0.1:$port
    printf '# the panel of this session\nPort = %s\n' "$port" >"$1/.config/sonavel/serve.cfg"
}
unit_serves() {
    local name=$1 i
    for ((i = 0; i < 300; i++)); do
        kill -0 "$serve_pid" 2>/dev/null || break
        grep -q 'Sonavel is at' "$out" && get -o /dev/null "$base/sonavel/sonavel" 2>/dev/null && return 0
        sleep 0.2
    done
    fail "$name: ExecStart did not serve the panel on the settings file's port $port; its output:"
    sed 's/^/    /' "$out"
    stop_process "$serve_pid" TERM 200
    serve_pid=
    return 1
}

unit_port "$session/home"
unit_start unit "$session/home" "$session/run" "$user" "${as_user[@]}"
if unit_serves unit; then
    check "unit: the panel lists the session's stream" grep -qF ">Session Player<" <<<"$(get "$base/sonavel/sonavel")"
    check "unit: the panel lists the session's device" \
        grep -qF ">Session Speakers" <<<"$(get "$base/sonavel/sonavel?TAB002000")"
    check "unit: its directory is the user's \$XDG_STATE_HOME/sonavel" \
        test -f "$session/home/.local/state/sonavel/sonavel.cfg"
    check "unit: the executable there is a copy, or a hard link where the user may make one" \
        cmp -s "$root/usr/lib/sonavel/sonavel" "$session/home/.local/state/sonavel/sonavel"
    stop_installed unit
fi

# With the pacmd stand-in, the same command line serves a PipeWire session,
# whose PulseAudio-protocol server pacmd itself cannot reach.
if [[ -x $root/usr/lib/sonavel/standin/pacmd ]]; then
    # shellcheck source=../lib/pipewire_session.sh
    source "$repo/tests/lib/pipewire_session.sh"
    if pw_start "$tmp/pipewire" && pw_null_sink pw_speakers "PipeWire Speakers" "PipeWire Speakers"; then
        pw_stream pw_speakers "PipeWire Player"
        pw_wait_for bash -c '"$@" pactl list sink-inputs | grep -q "PipeWire Player"' _ "${pw_env[@]}"
        mkdir -p "$pw_dir/home/.config/sonavel"
        unit_port "$pw_dir/home"
        unit_start pipewire "$pw_dir/home" "$pw_dir/run" "$(id -un)"
        if unit_serves pipewire; then
            check "pipewire: the panel lists the session's stream through the stand-in" \
                grep -qF ">PipeWire Player<" <<<"$(get "$base/sonavel/sonavel")"
            stop_installed pipewire
        fi
    else
        fail "pipewire: the private PipeWire session did not start"
    fi
    pw_stop
fi

# With no sound server the unit's command fails, for systemd to restart it,
# rather than serving a demo server in place of the user's own.
for pid in "${session_pids[@]}"; do stop_process "$pid" TERM 200; done
session_pids=()
unit_start no-server "$session/home" "$session/run" "$user" "${as_user[@]}"
for ((i = 0; i < 300; i++)); do
    kill -0 "$serve_pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$serve_pid" 2>/dev/null; then
    fail "no server: the unit's command still runs after 30 s; its output:"
    sed 's/^/    /' "$out"
    stop_process "$serve_pid" TERM 200
else
    wait "$serve_pid"
    status=$?
    check "no server: the unit's command fails (status $status), starting no demo server" \
        test "$status" -ne 0 -a -z "$(grep 'demo sound server running' "$out")"
fi
serve_pid=

manifest >"$tmp/manifest.after"
check "no file of the unpacked package changed" cmp -s "$tmp/manifest.before" "$tmp/manifest.after"

finish
