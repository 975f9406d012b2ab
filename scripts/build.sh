#!/usr/bin/env bash
# Configures (once) and builds incrementally. Usage: scripts/build.sh [build-dir] [extra cmake args...]
# TORV_JOBS limits the parallel jobs (default: all cores). TORV_TARGETS names the targets to build,
# separated by spaces (default: everything, the tests and benchmarks included; scripts/run.sh builds
# torv_run). Ninja shows its progress as "[done/steps]".
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="${1:-$root/build}"
shift || true
export CCACHE_BASEDIR="$root"
read -r -a targets <<<"${TORV_TARGETS:-}"
if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    # The first build says how long it is: the commands of ninja's graph for what it builds, one
    # step each (a dry run would stop at the check of the globbed folders).
    steps=$(ninja -C "$dir" -t commands ${targets[@]:+"${targets[@]}"} | wc -l)
    echo "build: a first build of $steps steps in $dir; ninja counts them off as \"[done/steps]\"."
fi
cmake --build "$dir" --parallel "${TORV_JOBS:-$(nproc)}" ${targets[@]:+--target "${targets[@]}"}
