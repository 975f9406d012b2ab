#!/usr/bin/env bash
# Builds the link tests with AddressSanitizer and LeakSanitizer and runs them, each in a network
# namespace of its own. The connection-manager test adds and removes a thousand real links; any
# heap block, thread or descriptor they leave behind fails the run.
# Usage: scripts/leakcheck.sh [build-dir]   (default: build-asan; TORV_JOBS limits the jobs)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="${1:-$root/build-asan}"
tests=(tst_connectionmanager tst_tcpconnection tst_serialconnection tst_tcpserver tst_udpbroadcaster)

export CCACHE_BASEDIR="$root"
if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTORV_SANITIZE=ON
fi
cmake --build "$dir" --parallel "${TORV_JOBS:-$(nproc)}" --target "${tests[@]}"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:exitcode=23"
export LSAN_OPTIONS="report_objects=1:suppressions=$root/scripts/lsan-qt.supp"
status=0
for t in "${tests[@]}"; do
    echo "== $t"
    if ! "$root/tests/netns-run.sh" "$dir/tests/$t" -silent; then
        echo "!! $t failed or leaked"
        status=1
    fi
done
exit $status
