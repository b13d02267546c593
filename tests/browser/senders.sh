# shellcheck shell=bash
# The sender checks of browser_test.sh: senders.mjs in a Chromium of its own that reaches the
# panel as http://panel.test:PORT and pages of other origins as other.test or on another
# port, all mapped to loopback. Sourced by browser_test.sh; uses its port, tmp, cleanup,
# start_site and run_browser_script.
# shellcheck disable=SC2154 # those variables are browser_test.sh's

senders_site_pid=

# check_senders: starts the other origins' server, runs senders.mjs, and stops both.
check_senders() {
    local other_port elsewhere
    mkdir -p "$tmp/senders-site"
    start_site "$tmp/senders-site" 127.0.0.1
    senders_site_pid=$started_pid
    other_port=$started_port
    trap 'stop_process "$senders_site_pid"; cleanup' EXIT
    elsewhere=$(printf '[%s,%s]' \
        "{\"dir\":\"$tmp/senders-site\",\"url\":\"http://panel.test:$other_port/\",\"what\":\"another port of the panel's host name\"}" \
        "{\"dir\":\"$tmp/senders-site\",\"url\":\"http://other.test:$other_port/\",\"what\":\"another host and port\"}")
    run_browser_script senders.mjs sender "senders: " 120 \
        SONAVEL_PANEL="http://panel.test:$port/sonavel/sonavel" SONAVEL_ELSEWHERE="$elsewhere" \
        SONAVEL_RESOLVER_RULES="MAP panel.test 127.0.0.1, MAP other.test 127.0.0.1"
    stop_process "$senders_site_pid"
    senders_site_pid=
    trap cleanup EXIT
}
