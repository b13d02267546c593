# shellcheck shell=bash
# A private, headless PipeWire session with its PulseAudio-protocol server, for
# one test; source it. Everything lives under one directory: its own runtime
# directory, HOME and D-Bus session bus. The processes are this shell's own
# children, each in a session of its own, and are stopped by their PIDs.
#
#   pw_start DIR     start dbus-daemon, pipewire, pipewire-pulse, wireplumber
#   pw_stop          stop them (safe to call twice)
#   "${pw_env[@]}" pactl info    a command in the session's environment

# shellcheck source=../../scripts/lib/processes.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/processes.sh"

pw_dir=
pw_env=()
pw_pids=()
pw_names=()

pw_log() { printf 'pipewire-session: %s\n' "$*" >&2; }

# One process of the session, started in its own session with a clean environment.
pw_spawn() {
    local name=$1
    shift
    "${pw_env[@]}" setsid "$@" </dev/null >"$pw_dir/$name.log" 2>&1 &
    pw_pids+=("$!")
    pw_names+=("$name")
}

# Polls COMMAND... for about 10 s; gives up early when a process of the session died.
pw_wait_for() {
    local i pid
    for ((i = 0; i < 200; i++)); do
        "$@" >/dev/null 2>&1 && return 0
        for pid in "${pw_pids[@]}"; do
            process_running "$pid" || return 1
        done
        sleep 0.05
    done
    return 1
}

pw_has_default_sink() { [[ -n $("${pw_env[@]}" pactl get-default-sink 2>/dev/null) ]]; }

pw_start() {
    local tool
    for tool in dbus-daemon pipewire pipewire-pulse wireplumber pactl setsid; do
        if ! command -v "$tool" >/dev/null; then
            pw_log "$tool is missing"
            return 1
        fi
    done
    mkdir -p "$1" && pw_dir=$(cd "$1" && pwd -P) || return 1
    mkdir -m 700 "$pw_dir/run" && mkdir -m 755 "$pw_dir/home" || return 1
    pw_env=(env -i HOME="$pw_dir/home" XDG_RUNTIME_DIR="$pw_dir/run" PATH=/usr/local/bin:/usr/bin:/bin
        LANG=C DBUS_SESSION_BUS_ADDRESS="unix:path=$pw_dir/run/bus")
    pw_pids=()
    pw_names=()
    pw_spawn dbus dbus-daemon --session --nofork --address="unix:path=$pw_dir/run/bus"
    pw_spawn pipewire pipewire
    pw_spawn pipewire-pulse pipewire-pulse
    if ! pw_wait_for "${pw_env[@]}" pactl info; then
        pw_log "pipewire-pulse did not answer; logs in $pw_dir"
        pw_stop
        return 1
    fi
    # Without WirePlumber no stream is linked and no default is chosen.
    pw_spawn wireplumber wireplumber
    if ! pw_wait_for "${pw_env[@]}" pactl info; then
        pw_log "the session died; logs in $pw_dir"
        pw_stop
        return 1
    fi
}

# pw_null_sink NAME DESCRIPTION [CARD_NAME]: a null sink; with CARD_NAME also
# alsa.card_name and alsa.long_card_name. Waits until WirePlumber has picked a default.
pw_null_sink() {
    local props="device.description=\"$2\""
    [[ -n ${3:-} ]] && props+=" alsa.card_name=\"$3\" alsa.long_card_name=\"$3 (a null output)\""
    "${pw_env[@]}" pactl load-module module-null-sink sink_name="$1" "sink_properties='$props'" >/dev/null &&
        pw_wait_for pw_has_default_sink
}

# pw_stream SINK APP: an endless silent stream of application APP to SINK.
pw_stream() {
    "${pw_env[@]}" setsid pacat --playback --raw --device="$1" --property=application.name="$2" \
        /dev/zero </dev/null >>"$pw_dir/streams.log" 2>&1 &
    pw_pids+=("$!")
    pw_names+=("pacat")
}

# Tells which of the session's processes have ended, with the end of each log.
pw_report() {
    local pid f
    for pid in "${pw_pids[@]}"; do
        kill -0 "$pid" 2>/dev/null || pw_log "process $pid has ended"
    done
    for f in "$pw_dir"/*.log; do
        pw_log "$(basename "$f"):"
        tail -n 5 "$f" | sed 's/^/    /' >&2
    done
}

# Stops the streams and servers in the reverse order of their start.
pw_stop() {
    local i
    for ((i = ${#pw_pids[@]} - 1; i >= 0; i--)); do
        stop_process "${pw_pids[i]}" TERM 50 || pw_log "process ${pw_pids[i]} ignored SIGTERM; killed it"
    done
    pw_pids=()
    pw_names=()
}
