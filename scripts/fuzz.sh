#!/usr/bin/env bash
# Builds the protocol fuzz target with clang, libFuzzer, ASan and UBSan in its own build folder and runs
# it for a bounded time, seeded with the committed corpus. Usage: scripts/fuzz.sh [seconds] [build-dir]
# (default 60 s, build-fuzz). New inputs go to .fuzz-out/corpus, crashes to .fuzz-out/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
dir="${2:-$root/build-fuzz}"
out="$root/.fuzz-out"

"$root/scripts/setup.sh"
export CCACHE_BASEDIR="$root"
if [ ! -f "$dir/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORV_FUZZ=ON
fi
cmake --build "$dir" --target fuzz_protocol --parallel "${TORV_JOBS:-$(nproc)}"

mkdir -p "$out/corpus"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
"$dir/fuzz/fuzz_protocol" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$out/" "$out/corpus" "$root/tests/protocol/corpus"
