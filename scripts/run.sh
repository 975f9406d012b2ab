#!/usr/bin/env bash
# Sets up, builds and starts the tool.
#   scripts/run.sh            the tool alone
#   scripts/run.sh --demo     the tool and the simulated device (torv-sim on 127.0.0.2), both in a
#                             private network namespace with only loopback up: the tool's beacon
#                             and the device's connect-back never touch a real interface. Connect
#                             over Ethernet to 127.0.0.2 (CPU 1). The window reaches the X display
#                             through its socket file (a TCP display such as ssh forwarding does not
#                             reach into the namespace).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build"

if [ "${1:-}" = "--demo" ]; then
    shift
    unshare_args=(-n)
    [ "$(id -u)" -eq 0 ] || unshare_args=(-r -n)
    exec unshare "${unshare_args[@]}" -- bash -c '
        set -e
        ip link set lo up
        bin="$1"
        shift
        "$bin/torv-sim" --address 127.0.0.2 &
        sim=$!
        trap "kill $sim 2>/dev/null || true" EXIT
        "$bin/torv" "$@"
    ' bash "$root/build/bin" "$@"
fi
exec "$root/build/bin/torv" "$@"
