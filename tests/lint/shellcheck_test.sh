#!/usr/bin/env bash
# Runs shellcheck over every shell script of the repository, with the committed .shellcheckrc.
set -euo pipefail
cd "$(dirname "$0")/../.."

command -v shellcheck >/dev/null || {
    echo "shellcheck is missing (scripts/test installs it)" >&2
    exit 1
}

# Every file whose name ends in .sh or whose first line starts a shell.
is_shell_script() {
    local first
    [[ $1 == *.sh ]] && return 0
    IFS= read -r first <"$1" 2>/dev/null || return 1
    [[ $first =~ ^#!.*[/\ ](ba|da)?sh([[:space:]]|$) ]]
}

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files --cached --others --exclude-standard | sort -u)
else
    mapfile -t files < <(find . \( -name .git -o -name node_modules -o -name 'build*' -o -name stage \) -prune \
        -o -type f -print | sed 's|^\./||')
fi
scripts=()
for f in "${files[@]}"; do
    [[ -f $f ]] && is_shell_script "$f" && scripts+=("$f")
done
printf 'shellcheck: %s\n' "${scripts[*]}"
shellcheck "${scripts[@]}"
