# shellcheck shell=bash
# Counting checks in the shell tests; source it. The closing line is "N passed, N failed".
passed=0
failed=0
pass() { passed=$((passed + 1)); }
fail() {
    failed=$((failed + 1))
    printf 'FAIL: %s\n' "$*"
}
# check NAME COMMAND...: passes when COMMAND succeeds.
check() {
    local name=$1
    shift
    if "$@"; then pass; else fail "$name"; fi
}
# Prints the counts and exits, non-zero when anything failed.
finish() {
    printf '%d passed, %d failed\n' "$passed" "$failed"
    [[ $failed -eq 0 ]]
    exit
}
# require_tools TOOL...: fails and finishes the test when a tool is not on PATH
# (with the system directories, where lighttpd lives).
require_tools() {
    local tool
    for tool in "$@"; do
        if ! PATH=$PATH:/usr/sbin:/sbin command -v "$tool" >/dev/null; then
            fail "$tool is not installed (scripts/test-packages.txt lists the packages)"
            finish
        fi
    done
}
