#!/usr/bin/env bash
# Runs one test in a network namespace of its own with only loopback up.
# Tests that need more (a veth pair on 198.51.100.0/24) set it up themselves inside it.
set -e
exec unshare -n -- bash -c 'ip link set lo up && exec "$@"' bash "$@"
