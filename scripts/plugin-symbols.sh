#!/usr/bin/env bash
# The program's plugins link none of its libraries: what they call of them stays undefined in them and
# comes from the executable that loads them, so that each of our classes, its meta-object and each
# singleton exist once in the process.
#   scripts/plugin-symbols.sh imports <plugin> <file>
#       Writes the linker options (--undefined=<symbol>, one a line) for each symbol the plugin leaves
#       undefined and none of its own libraries defines: what an executable that loads it links in and
#       exports. Rewrites <file> only when it changes, so that the executables relink only then.
#   scripts/plugin-symbols.sh check <program> <plugin...>
#       Fails when a plugin defines a symbol that the program defines too (a second copy of our code
#       beside the program's), or leaves one undefined that neither its own libraries nor the program
#       define (it would not load); it prints them.
set -euo pipefail

# The symbols <plugin> takes from whatever loads it, one a line. Our symbols carry no version; those
# of Qt, the C and C++ libraries do, and the libraries without versions (QCustomPlot, libxlsxwriter)
# are among the plugin's own.
imports() {
    local plugin=$1 libraries
    mapfile -t libraries < <(ldd "$plugin" | awk '$2 == "=>" && $3 ~ /^\// { print $3 }')
    nm -D --undefined-only "$plugin" | awk '$1 == "U" && $2 !~ /@/ { print $2 }' | sort -u \
        | comm -23 - <(nm -D --defined-only "${libraries[@]}" | awk 'NF == 3 { sub(/@.*/, "", $3); print $3 }' | sort -u)
}

# Functions and objects of one's own (not the weak copies of inline and template code that every
# module carries, nor the linker's own markers), one a line.
strong() {
    nm -D --defined-only "$1" | awk '$2 ~ /^[TDBR]$/ && $3 !~ /^(_init|_fini|__bss_start|_edata|_end)$/ { print $3 }' \
        | sort -u
}

case "${1:-}" in
imports)
    [ $# -eq 3 ] || { echo "usage: $0 imports <plugin> <file>" >&2; exit 2; }
    options=$(imports "$2" | sed 's/^/--undefined=/')
    if [ ! -f "$3" ] || [ "$(cat "$3")" != "$options" ]; then
        mkdir -p "$(dirname "$3")"
        printf '%s\n' "$options" | sed '/^$/d' >"$3"
    fi
    ;;
check)
    [ $# -ge 3 ] || { echo "usage: $0 check <program> <plugin...>" >&2; exit 2; }
    program=$2
    shift 2
    own=$(strong "$program")
    defined=$(nm -D --defined-only "$program" | awk '{ print $NF }' | sort -u)
    status=0
    for plugin in "$@"; do
        both=$(comm -12 <(strong "$plugin") <(echo "$own"))
        taken=$(imports "$plugin")
        missing=$(comm -23 <(echo "$taken") <(echo "$defined") | sed '/^$/d')
        if [ -n "$both" ]; then
            echo "$(basename "$plugin"): $(echo "$both" | wc -l) symbols defined also in $(basename "$program"):"
            echo "$both" | c++filt | sed -n 's/^/  /; 1,40p'
            status=1
        fi
        if [ -n "$missing" ]; then
            echo "$(basename "$plugin"): $(echo "$missing" | wc -l) symbols neither its libraries nor $(basename "$program") define:"
            echo "$missing" | c++filt | sed -n 's/^/  /; 1,40p'
            status=1
        fi
        [ -n "$both$missing" ] || echo "$(basename "$plugin"): takes $(echo "$taken" | sed '/^$/d' | wc -l) symbols from $(basename "$program"), defines none of its symbols"
    done
    exit $status
    ;;
*)
    echo "usage: $0 imports <plugin> <file> | check <program> <plugin...>" >&2
    exit 2
    ;;
esac
