#!/bin/bash
# scripts/link-app-icons against a small fake theme and pixmaps directory,
# with stand-in converters that record how they were called.
# Exits 0 when every check passes; prints "N passed, N failed".

set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
script=$root/scripts/link-app-icons

# shellcheck source=../lib/checks.sh
source "$(dirname "$0")/../lib/checks.sh"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# --- fixture ---------------------------------------------------------------

hi=$tmp/hicolor
px=$tmp/pixmaps
mkdir -p "$hi/48x48/apps" "$hi/scalable/apps" "$px" "$tmp/bin"
for f in Firefox.png vlc.png Org.Example.Player.png "bad name.png" muted.png; do
  echo "hicolor $f" >"$hi/48x48/apps/$f"
done
for f in inkscape.svg vlc.svg; do echo "svg $f" >"$hi/scalable/apps/$f"; done
for f in vlc.png mpv.png mpv.xpm xterm.xpm gimp.svg -rf.png noicon.png keep.png \
  other.png "$(printf 'caf\303\251.png')" "$(printf 'evil\n.png')"; do
  echo "pixmap $f" >"$px/$f"
done

# Stand-ins: write "<tool> <arguments>" into the output they are asked for.
cat >"$tmp/bin/rsvg" <<'EOF'
#!/bin/sh
out=
prev=
for a in "$@"; do [ "$prev" = -o ] && out=$a; prev=$a; done
echo "rsvg $*" >"$out"
cat "$a" >>"$out"
EOF
cat >"$tmp/bin/magick" <<'EOF'
#!/bin/sh
for a in "$@"; do out=$a; done
echo "magick $*" >"${out#png:}"
EOF
# Fails half-way, leaving a partial output behind.
cat >"$tmp/bin/broken" <<'EOF'
#!/bin/sh
for a in "$@"; do case $a in *.tmp.*) echo partial >"${a#png:}" ;; esac; done
exit 1
EOF
chmod +x "$tmp/bin/"*

# run DIR [VAR=value...]: the script with the fake roots and converters.
run() {
  local dir=$1
  shift
  env SONAVEL_HICOLOR_DIR="$hi" SONAVEL_PIXMAPS_DIR="$px" \
    SONAVEL_RSVG_CONVERT="$tmp/bin/rsvg" SONAVEL_IMAGE_CONVERT="$tmp/bin/magick" \
    "$@" sh "$script" "$dir" >"$tmp/out" 2>"$tmp/err"
  status=$?
}

links_of() {  # name -> target for every entry of DIR, sorted
  (cd "$1" && for f in * app-icons/*; do
    [ -e "$f" ] || [ -L "$f" ] || continue
    [ -d "$f" ] && ! [ -L "$f" ] && continue
    printf '%s -> %s\n' "$f" "$(readlink "$f" || echo "[file: $(cat "$f")]")"
  done)
}

# --- a first run into a panel directory as installed -------------------------

panel=$tmp/panel
mkdir "$panel"
echo "panel's own" >"$panel/noicon.png"
echo "user's file" >"$panel/keep.png"
ln -s /elsewhere/other.png "$panel/other.png"
ln -s /elsewhere/stray.png "$panel/stray.png"   # no icon of that name

run "$panel"
check "exits 0" [ "$status" -eq 0 ]
check "prints a one-line summary" [ "$(wc -l <"$tmp/out")" -eq 1 ]
check "summary counts the icons linked" grep -q " 7 icons linked" "$tmp/out"

# name | expected link target ("-" for none), in order of precedence
while IFS='|' read -r name want; do
  got=$(readlink "$panel/$name" 2>/dev/null || echo -)
  check "$name links to $want (got $got)" [ "$got" = "$want" ]
done <<EOF
firefox.png|$hi/48x48/apps/Firefox.png
org.example.player.png|$hi/48x48/apps/Org.Example.Player.png
vlc.png|$hi/48x48/apps/vlc.png
inkscape.png|app-icons/inkscape.png
mpv.png|$px/mpv.png
gimp.png|app-icons/gimp.png
xterm.png|app-icons/xterm.png
other.png|/elsewhere/other.png
muted.png|-
bad name.png|-
-rf.png|-
EOF

check "the SVG is rendered at 48x48 from its source" \
  grep -q "^rsvg .*-w 48 -h 48 .* $hi/scalable/apps/inkscape.svg$" "$panel/app-icons/inkscape.png"
check "the XPM went through the image converter" grep -q "^magick $px/xterm.xpm png:" "$panel/app-icons/xterm.png"
check "no temporary file is left" [ -z "$(find "$panel" -name '*.tmp*')" ]
check "the panel's own image is untouched" [ "$(cat "$panel/noicon.png")" = "panel's own" ]
check "a user's file is untouched" [ "$(cat "$panel/keep.png")" = "user's file" ]
check "the panel's names are never created" [ ! -e "$panel/muted.png" ]
check "unsafe names are not linked in any form" [ -z "$(find "$panel" -mindepth 1 -maxdepth 1 \
  ! -name app-icons ! -regex '.*/[a-z0-9][a-z0-9._+-]*\.png')" ]
check "links resolve to the icon" [ "$(cat "$panel/firefox.png")" = "hicolor Firefox.png" ]

# --- a second run changes nothing --------------------------------------------

before=$(links_of "$panel")
first_summary=$(cat "$tmp/out")
run "$panel"
check "a second run exits 0" [ "$status" -eq 0 ]
check "a second run leaves the directory as it was" [ "$(links_of "$panel")" = "$before" ]
check "a second run reports the same" [ "$(cat "$tmp/out")" = "$first_summary" ]

# --- the installed icons change ------------------------------------------------

rm "$hi/48x48/apps/Firefox.png" "$hi/scalable/apps/inkscape.svg"
echo "hicolor mpv.png" >"$hi/48x48/apps/mpv.png"
echo "pixmap gimp.svg, version 2" >"$px/gimp.svg"
touch -d "@$(($(date +%s) + 120))" "$px/gimp.svg"
run "$panel"
check "the link of an uninstalled icon is removed" [ ! -e "$panel/firefox.png" ]
check "the link of an uninstalled icon leaves no dangling link" [ ! -L "$panel/firefox.png" ]
check "the render of an uninstalled icon is removed" [ ! -e "$panel/app-icons/inkscape.png" ]
check "the link to that render is removed" [ ! -L "$panel/inkscape.png" ]
check "a better source takes over a link" [ "$(readlink "$panel/mpv.png")" = "$hi/48x48/apps/mpv.png" ]
check "a changed SVG is rendered again" grep -qx "pixmap gimp.svg, version 2" "$panel/app-icons/gimp.png"
check "a foreign link survives the clean-up" [ "$(readlink "$panel/stray.png")" = /elsewhere/stray.png ]
check "summary counts the removed links" grep -q " 2 stale links removed" "$tmp/out"

# --- without converters, or with one that fails ---------------------------------

bare=$tmp/bare
mkdir "$bare"
run "$bare" SONAVEL_RSVG_CONVERT= SONAVEL_IMAGE_CONVERT=
check "no converters: still exits 0" [ "$status" -eq 0 ]
check "no converters: SVG icons are skipped" [ ! -e "$bare/gimp.png" ]
check "no converters: XPM icons are skipped" [ ! -e "$bare/xterm.png" ]
check "no converters: PNG icons are still linked" [ -L "$bare/vlc.png" ]
check "no converters: a note names the missing tool" grep -q "rsvg-convert" "$tmp/err"
check "no converters: no render directory is left" [ ! -e "$bare/app-icons" ]

broken=$tmp/broken
mkdir "$broken"
run "$broken" SONAVEL_RSVG_CONVERT="$tmp/bin/broken" SONAVEL_IMAGE_CONVERT="$tmp/bin/broken"
check "failing converter: exits 0" [ "$status" -eq 0 ]
check "failing converter: the icon is skipped" [ ! -e "$broken/gimp.png" ]
check "failing converter: no link to a render that failed" [ ! -L "$broken/gimp.png" ]
check "failing converter: no partial file" [ -z "$(find "$broken" -name '*.tmp*')" ]

# --- wrong use ---------------------------------------------------------------------

sh "$script" >/dev/null 2>&1
check "no directory given: fails" [ $? -ne 0 ]
sh "$script" "$tmp/missing" >/dev/null 2>&1
check "a missing directory: fails" [ $? -ne 0 ]

finish
