# shellcheck shell=bash
# The sender checks of browser_test.sh: senders.mjs in a Chromium of its own that reaches the
# panel as http://panel.test:PORT and pages of other origins as other.test or on another
# port, all mapped to loopback. Sourced by browser_test.sh; uses its port, tmp, here, mark,
# chromium, shots, demo_home and node_pid.
# shellcheck disable=SC2154 # those variables are browser_test.sh's

senders_site_pid=

# check_senders: starts the other origins' server, runs senders.mjs, and stops both.
check_senders() {
    local other_port status line i left elsewhere
    mkdir -p "$tmp/senders-site"
    other_port=$(free_port 127.0.0.1)
    python3 -m http.server --bind 127.0.0.1 --directory "$tmp/senders-site" "$other_port" \
        </dev/null >"$tmp/senders-site.log" 2>&1 &
    senders_site_pid=$!
    trap 'stop_process "$senders_site_pid"; cleanup' EXIT
    for ((i = 0; i < 100; i++)); do
        get -o /dev/null "http://127.0.0.1:$other_port/" 2>/dev/null && break
        sleep 0.1
    done
    elsewhere=$(printf '[%s,%s]' \
        "{\"dir\":\"$tmp/senders-site\",\"url\":\"http://panel.test:$other_port/\",\"what\":\"another port of the panel's host name\"}" \
        "{\"dir\":\"$tmp/senders-site\",\"url\":\"http://other.test:$other_port/\",\"what\":\"another host and port\"}")
    SONAVEL_PANEL=http://panel.test:$port/sonavel/sonavel SONAVEL_SHOTS=$shots \
        SONAVEL_DEMO_HOME=$demo_home SONAVEL_PROCS=$tmp/senders.procs SONAVEL_MARK=$mark \
        SONAVEL_CHROMIUM=$chromium SONAVEL_ELSEWHERE=$elsewhere \
        SONAVEL_RESOLVER_RULES="MAP panel.test 127.0.0.1, MAP other.test 127.0.0.1" \
        timeout -k 10 120 node "$here/senders.mjs" </dev/null >"$tmp/senders.out" 2>"$tmp/senders.err" &
    node_pid=$!
    wait "$node_pid"
    status=$?
    node_pid=
    while IFS= read -r line; do
        case $line in
        "ok "*) pass ;;
        "not ok "*) fail "senders: ${line#not ok }" ;;
        *) printf '    %s\n' "$line" ;;
        esac
    done <"$tmp/senders.out"
    check "the sender script ran to its end (exit $status)" test "$status" -eq 0
    if [[ $status -ne 0 ]]; then
        sed 's/^/    /' "$tmp/senders.err" | tail -n 20
    fi
    if [[ -s $tmp/senders.procs ]]; then
        wait_gone "$tmp/senders.procs"
        left=$(still_running "$tmp/senders.procs")
        check "no process of the sender script's browser is left: $left" test -z "$left"
    else
        fail "the sender script recorded no processes"
    fi
    stop_process "$senders_site_pid"
    senders_site_pid=
    trap cleanup EXIT
}
