#!/bin/bash
# The committed static/*.png must be what art/ draws, and the check must
# notice a stale, damaged or missing image.
# Exits 0 when every check passes; prints "N passed, N failed".

set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
make_images=$root/scripts/make-images

# shellcheck source=../lib/checks.sh
source "$(dirname "$0")/../lib/checks.sh"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

python3 "$make_images" --check >/dev/null 2>&1
check "static/*.png match their drawings (run scripts/make-images)" [ $? -eq 0 ]

mkdir "$tmp/fresh"
python3 "$make_images" --out "$tmp/fresh" >/dev/null
python3 "$make_images" --check --out "$tmp/fresh" >/dev/null
check "a fresh drawing passes the check" [ $? -eq 0 ]

# case | how to spoil a copy of the images
while IFS='|' read -r what spoil; do
  rm -rf "$tmp/spoilt" && cp -r "$tmp/fresh" "$tmp/spoilt"
  (cd "$tmp/spoilt" && eval "$spoil")
  python3 "$make_images" --check --out "$tmp/spoilt" >/dev/null 2>"$tmp/err"
  check "$what is reported" [ $? -ne 0 ]
  check "$what names one file" [ "$(grep -c '^stale: ' "$tmp/err")" -eq 1 ]
  check "$what names that file" grep -q '^stale: muted.png:' "$tmp/err"
done <<'EOF2'
a different image|cp unmuted.png muted.png
a damaged file|printf 'x' | dd of=muted.png bs=1 seek=40 conv=notrunc 2>/dev/null
a missing file|rm muted.png
EOF2

finish
