#!/usr/bin/env bash
# Configures (once) and builds incrementally. Usage: scripts/build.sh [build-dir] [extra cmake args...]
# TORV_JOBS limits the parallel jobs (default: all cores).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="${1:-$root/build}"
shift || true
export CCACHE_BASEDIR="$root"
if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
fi
cmake --build "$dir" --parallel "${TORV_JOBS:-$(nproc)}"
