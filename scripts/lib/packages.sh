# shellcheck shell=bash
# Installing the Debian packages a script needs; source it.

# install_packages WHO PACKAGE...: installs the packages with apt-get when run
# as root, or tells how and fails. WHO starts every message. --no-remove:
# apt-get must never take a package away to make room (on a desktop whose
# sound server is PipeWire's PulseAudio emulation, installing the PulseAudio
# daemon would otherwise remove that emulation).
install_packages() {
    local who=$1
    shift
    [[ $# -eq 0 ]] && return 0
    if [[ $EUID -ne 0 ]] || ! command -v apt-get >/dev/null; then
        printf '%s: missing packages: %s. Install them with:\n' "$who" "$*" >&2
        printf '    sudo apt-get install -y --no-remove %s\n' "$*" >&2
        return 1
    fi
    printf '%s: installing %s\n' "$who" "$*" >&2
    local apt=(apt-get -q -y -o DPkg::Lock::Timeout=300)
    export DEBIAN_FRONTEND=noninteractive
    "${apt[@]}" install --no-install-recommends --no-remove "$@" </dev/null && return 0
    # A machine that never fetched the package lists (or has stale ones) knows no
    # packages yet.
    "${apt[@]}" update </dev/null &&
        "${apt[@]}" install --no-install-recommends --no-remove "$@" </dev/null && return 0
    printf '%s: could not install %s (if apt-get would have to remove packages for them, that is why: it was told not to)\n' "$who" "$*" >&2
    return 1
}

# require_commands WHO COMMAND=PACKAGE...: installs the packages of the
# commands that are missing, as install_packages does.
require_commands() {
    local who=$1 pair missing=()
    shift
    for pair in "$@"; do
        command -v "${pair%%=*}" >/dev/null || missing+=("${pair#*=}")
    done
    [[ ${#missing[@]} -eq 0 ]] && return 0
    # Several commands may come from one package.
    mapfile -t missing < <(printf '%s\n' "${missing[@]}" | sort -u)
    install_packages "$who" "${missing[@]}"
}
