#!/usr/bin/env bash
# Completes brimvault's command line with its bash completion and checks what it offers against
# the binary itself: after "--" every flag of --help and no other; after a flag that takes a
# value, folders for a DIR, files for a FILE, the parser's own modes for a mode (as the parser
# lists them when it refuses one), and nothing for a number, a size or a range.
# Arguments: BRIMVAULT COMPLETION_FILE
set -euo pipefail
exe=$1 completion=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cd "$work"
mkdir folder
touch file.txt
# shellcheck source=/dev/null
source "$completion"

# What completing the last of the words offers, sorted, one a line.
offered() {
    COMP_WORDS=(brimvault "$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _brimvault
    [ ${#COMPREPLY[@]} -eq 0 ] || printf '%s\n' "${COMPREPLY[@]}" | sort
}

help=$("$exe" --help)
flags=$(grep -oE '^  --[a-z-]+' <<< "$help" | tr -d ' ' | sort)
[ -n "$flags" ] || fail "no flags in brimvault --help"
[ "$(offered --)" = "$flags" ] || fail "after '--' the completion offers [$(offered -- | xargs)], --help lists [$(xargs <<< "$flags")]"

checked=0
while read -r flag value; do
    case $value in
        DIR) expected=folder ;;
        FILE*) expected=$(printf 'file.txt\nfolder') ;;
        MODE | P | SIZE)
            expected=$({ "$exe" "$flag" no-such-mode --help 2>&1 >/dev/null || true; } | sed -n 's/.*is not one of //p' | tr -d ' ' | tr ',' '\n' | sort)
            [ -n "$expected" ] || fail "$flag: the binary did not list its modes when refusing one"
            ;;
        # The languages, as --help lists them: "the game's language: en, es, ... (default:".
        CODE) expected=$(grep -E "^  $flag CODE " <<< "$help" | sed -n 's/.*language: \([^(]*\).*/\1/p' | tr -d ' ' | tr ',' '\n' | sort) ;;
        *) expected= ;;
    esac
    got=$(offered "$flag" "")
    [ "$got" = "$expected" ] || fail "after $flag ($value) the completion offers [$(xargs <<< "$got")], not [$(xargs <<< "$expected")]"
    checked=$((checked + 1))
done < <(sed -nE 's/^  (--[a-z-]+) ([^ ]+) .*/\1 \2/p' <<< "$help")
[ "$checked" -gt 0 ] || fail "no flag with a value in brimvault --help"
echo "completion: $(wc -l <<< "$flags") flags and the values of $checked agree with the binary"
