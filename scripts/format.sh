#!/usr/bin/env bash
# Formats our C++ sources (the tracked .cpp and .h files) with the repository's .clang-format.
# Usage: scripts/format.sh           reformats them in place
#        scripts/format.sh --check   changes nothing: names each file that differs and fails if one does
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

command -v clang-format >/dev/null || { echo "format: clang-format is missing (scripts/setup.sh installs it)" >&2; exit 1; }

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    list() { git ls-files -z -- '*.cpp' '*.h'; }
else
    list() { find src sim tests bench manual resources \( -name '*.cpp' -o -name '*.h' \) -print0; }
fi

# A .clang-format that cannot be read would let every file pass.
clang-format --style=file --dump-config </dev/null >/dev/null

jobs="${TORV_JOBS:-$(nproc)}"
case "${1:-}" in
    "")
        list | xargs -0 -r -n 20 -P "$jobs" clang-format -i --style=file
        ;;
    --check)
        # Each difference is reported as "<file>:<line>:<column>: error: code should be clang-formatted".
        differ=$(list | xargs -0 -r -n 20 -P "$jobs" sh -c \
            'clang-format --dry-run -Werror --style=file "$@" 2>&1 >/dev/null | sed -nE "s/^([^:]+):[0-9]+:[0-9]+: error: .*/\\1/p"' sh \
            | sort -u)
        if [ -n "$differ" ]; then
            echo "format: $(echo "$differ" | wc -l) files differ from .clang-format (scripts/format.sh reformats them):" >&2
            echo "$differ" | sed 's/^/  /' >&2
            exit 1
        fi
        ;;
    *)
        echo "usage: scripts/format.sh [--check]" >&2
        exit 2
        ;;
esac
