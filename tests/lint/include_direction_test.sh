#!/usr/bin/env bash
# Every include of the panel's sources points down: main, request, page, sound, text.
# The pacmd stand-in sits beside them and uses the text room alone.
set -uo pipefail
cd "$(dirname "$0")/../../src" || exit 1

# The rooms each room may include, itself among them.
declare -A allowed=(
    [text]="text"
    [sound]="sound text"
    [page]="page sound text"
    [request]="request page sound text"
    # The pacmd stand-in, a program of its own, uses only the text room.
    [standin]="standin text"
)
status=0
for room in "${!allowed[@]}"; do
    while IFS= read -r hit; do
        file=${hit%%:*}
        included=${hit#*#include \"}
        included_room=${included%%/*}
        if [[ " ${allowed[$room]} " != *" $included_room "* ]]; then
            printf 'FAIL: %s includes %s\n' "$file" "${included%\"}"
            status=1
        fi
    done < <(grep -H '^#include "' "$room"/*.h "$room"/*.cpp)
done
# Below the driver, only the request room's driver includes the page.
while IFS= read -r file; do
    [[ $file == request/request_driver.cpp ]] || {
        printf 'FAIL: %s includes the page; only the driver may\n' "$file"
        status=1
    }
done < <(grep -l '^#include "page/' request/*.h request/*.cpp)
[[ $status -eq 0 ]] && echo "every include points down"
exit "$status"
