# shellcheck shell=bash
# Process and port helpers for the shell tests that start servers; source it.

# stop_process and process_running, shared with the scripts.
# shellcheck source=../../scripts/lib/processes.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/processes.sh"

# free_port [ADDRESS]: a TCP port that is free on ADDRESS (default 127.0.0.1).
free_port() {
    python3 -c 'import socket, sys; s = socket.socket(); s.bind((sys.argv[1], 0)); print(s.getsockname()[1])' "${1:-127.0.0.1}"
}

# "pid starttime comm" for PID and every process below it, and with MARK
# also for the processes whose environment has SONAVEL_MARK=MARK and those
# below them. The start time tells a process from a later one that got the
# same pid.
descendants() {
    ps -e -o pid=,ppid= | python3 -c '
import sys
root, mark = sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else ""
kids, todo = {}, [root] if root else []
for line in sys.stdin:
    pid, ppid = line.split()
    kids.setdefault(ppid, []).append(pid)
    if mark:
        try:
            if ("\0SONAVEL_MARK=%s\0" % mark).encode() in b"\0" + open("/proc/%s/environ" % pid, "rb").read():
                todo.append(pid)
        except OSError:
            pass
seen = set()
while todo:
    p = todo.pop()
    if p in seen:
        continue
    seen.add(p)
    todo += kids.get(p, [])
for p in seen:
    try:
        stat = open("/proc/%s/stat" % p).read()
    except OSError:
        continue
    fields = stat[stat.rindex(")") + 2:].split()
    comm = stat[stat.index("(") + 1:stat.rindex(")")]
    if fields[0] != "Z":
        print(p, fields[19], comm)
' "$@"
}
# Prints the recorded processes that still run (zombies do not).
still_running() {
    local pid start comm line rest now
    while read -r pid start comm; do
        line=$(cat "/proc/$pid/stat" 2>/dev/null) || continue
        rest=${line##*) }
        read -r -a fields <<<"$rest"
        now=${fields[19]}
        [[ ${fields[0]} != Z && $now == "$start" ]] && printf '%s(%s) ' "$comm" "$pid"
    done <"$1"
}
# wait_gone FILE: waits (bounded) until none of the recorded processes runs.
wait_gone() {
    local i
    for ((i = 0; i < 100; i++)); do
        [[ -z $(still_running "$1") ]] && return 0
        sleep 0.1
    done
}

get() { curl -sS --max-time 20 "$@"; }
