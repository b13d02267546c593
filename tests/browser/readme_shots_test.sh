#!/usr/bin/env bash
# scripts/screenshots takes the README's two pictures from a demo server of
# its own, stops that server again, and the README shows the committed ones.
#
#   bash tests/browser/readme_shots_test.sh path/to/build/sonavel     (from the repository root)
set -uo pipefail

if [[ $# -ne 1 || ! -x $1 ]]; then
    echo "usage: $0 path/to/build/sonavel" >&2
    exit 2
fi
build_dir=$(cd "$(dirname "$1")" && pwd -P)
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd -P)

# shellcheck source=../lib/checks.sh
source "$repo/tests/lib/checks.sh"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/sonavel-readme-shots.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

# png_size FILE: "WIDTH HEIGHT" of a PNG file, nothing for anything else.
png_size() {
    python3 - "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read(24)
if data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR":
    print(*struct.unpack(">II", data[16:24]))
PY
}

shown_in_readme() {
    grep -q "$1" "$repo/README.md" && git -C "$repo" ls-files --error-unmatch "$1" >/dev/null 2>&1
}

# Under this test's TMPDIR, whatever serve starts names it on its command line.
TMPDIR=$tmp "$repo/scripts/screenshots" --out "$tmp/out" --build-dir "$build_dir" >"$tmp/log" 2>&1
status=$?
check "scripts/screenshots exits 0 (got $status)" test "$status" -eq 0
[[ $status -eq 0 ]] || sed 's/^/    /' "$tmp/log" | tail -n 20
# name | width of the picture it must take
while IFS='|' read -r name width; do
    size=$(png_size "$tmp/out/$name" 2>/dev/null)
    check "it takes $name, $width px wide (got: ${size:-no PNG})" test "${size%% *}" = "$width"
    check "the README shows docs/images/$name, a committed file" shown_in_readme "docs/images/$name"
    check "docs/images/$name is a PNG of the same width" test "$(png_size "$repo/docs/images/$name" | cut -d' ' -f1)" = "$width"
done <<'EOF2'
desktop.png|1120
phone.png|780
EOF2

left=$(pgrep -f -- "$tmp/" 2>/dev/null | tr '\n' ' ')
check "nothing that serve started for it is left: $left" test -z "$left"

finish
