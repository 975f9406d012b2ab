#!/usr/bin/env bash
# Runs a command in a network namespace of its own, with loopback up and nothing else: the manual's
# pictures are taken against a simulated device on the protocol's fixed ports, which must meet no
# other program's. As root directly, otherwise inside a user namespace of its own.
set -euo pipefail
args=(-n)
[ "$(id -u)" -eq 0 ] || args=(-r -n)
exec unshare "${args[@]}" -- bash -c 'ip link set lo up && exec "$@"' bash "$@"
