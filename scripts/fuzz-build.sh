#!/usr/bin/env bash
# Configures (once) the fuzz build, with clang, libFuzzer, ASan and UBSan, and builds fuzz targets in
# it. Usage: scripts/fuzz-build.sh <build-dir> <target...> (targets by their short names: protocol,
# pages, ...). scripts/fuzz.sh builds its targets with it; the test suite builds the cheapest target
# that links a plugin with it (tst_fuzzbuild), so that a clang build which no longer configures or
# links fails there, not first in a fuzz run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
[ $# -ge 2 ] || { echo "usage: $0 <build-dir> <target...>" >&2; exit 2; }
dir=$1
shift
export CCACHE_BASEDIR="$root"
if [ ! -f "$dir/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORV_FUZZ=ON
fi
cmake --build "$dir" --parallel "${TORV_JOBS:-$(nproc)}" --target "${@/#/fuzz_}"
