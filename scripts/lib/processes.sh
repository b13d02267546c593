# shellcheck shell=bash
# Stopping the processes a script started; source it.

# process_running PID: true while the process exists and is not a zombie (a
# zombie keeps its pid until it is reaped, and kill -0 still reaches it).
process_running() {
    local line rest
    [[ -n $1 ]] || return 1
    line=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    rest=${line##*) }
    [[ ${rest%% *} != Z ]]
}

# stop_process PID [SIGNAL [TENTHS]]: sends SIGNAL (default TERM), waits up to
# TENTHS tenths of a second (default 100) for the process to go, then sends
# SIGKILL, and reaps it when it is this shell's child. Returns 1 when it had
# to be killed, else 0 (also for an empty PID).
stop_process() {
    local pid=$1 signal=${2:-TERM} tenths=${3:-100} i killed=0
    [[ -n $pid ]] || return 0
    kill -"$signal" "$pid" 2>/dev/null
    for ((i = 0; i < tenths; i++)); do
        process_running "$pid" || break
        sleep 0.1
    done
    if process_running "$pid"; then
        kill -KILL "$pid" 2>/dev/null
        killed=1
    fi
    wait "$pid" 2>/dev/null
    return "$killed"
}
