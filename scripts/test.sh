#!/usr/bin/env bash
# Sets up, checks the formatting, builds with warnings as errors and runs every test headless inside a
# private network namespace, so that no datagram of ours can leave the machine. Fails on a file that
# differs from .clang-format or an include that breaks a floor of the house (scripts/house.sh; both
# reported after running the tests), a compiler warning in our code or a test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TORV_BUILD_DIR:-$root/build}"
"$root/scripts/setup.sh"

formatted=0
"$root/scripts/format.sh" --check || formatted=$?
housed=0
"$root/scripts/house.sh" || housed=$?

# A build folder made before warnings became errors is switched over once.
if [ -f "$build/CMakeCache.txt" ] && ! grep -qx 'TORV_WERROR:BOOL=ON' "$build/CMakeCache.txt"; then
    cmake -S "$root" -B "$build" -DTORV_WERROR=ON >/dev/null
fi
"$root/scripts/build.sh" "$build" -DTORV_WERROR=ON

. "$root/scripts/test-env.sh"

unshare -n -- bash -c '
    set -e
    ip link set lo up
    cd "$1"
    ctest --output-on-failure --timeout 600 -j "$(nproc)"
' bash "$build"

if [ "$formatted" -ne 0 ]; then
    echo "test: the tests passed, but files differ from .clang-format (see above; scripts/format.sh)" >&2
fi
if [ "$housed" -ne 0 ]; then
    echo "test: the tests passed, but an include breaks a floor of the house (see above; scripts/house.sh)" >&2
fi
[ "$formatted" -eq 0 ] && [ "$housed" -eq 0 ]
