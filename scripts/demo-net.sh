#!/usr/bin/env bash
# Runs a command beside the simulated device on a network of their own:
#   scripts/demo-net.sh BIN-DIR [COMMAND [ARGS...]]     (default command: BIN-DIR/torv)
#
# Two private network namespaces joined by one veth pair on 198.51.100.0/24 and nothing else: the
# command runs in the first with 198.51.100.1 (and loopback), the simulated device (BIN-DIR/torv-sim)
# in the second with 198.51.100.2, hearing beacons and broadcasts as a device on a real network does
# and calling back from its own address. Nothing in either namespace reaches a real interface. The
# device also opens a pseudo-terminal for the serial link; its path is printed and handed to the
# command as TORV_DEMO_SERIAL (the device's address as TORV_DEMO_DEVICE). The device's own log goes
# to TORV_DEMO_SIM_LOG (default: demo-sim.log beside BIN-DIR). Extra device options can be given in
# TORV_DEMO_SIM_ARGS, its serial speed in TORV_DEMO_BAUD (default 9600). The device stops when the command ends; the command's exit code is returned.
set -euo pipefail

if [ -z "${TORV_DEMO_NAMESPACE:-}" ]; then
    [ $# -ge 1 ] || { echo "usage: $0 BIN-DIR [COMMAND [ARGS...]]" >&2; exit 2; }
    unshare_args=(-n)
    [ "$(id -u)" -eq 0 ] || unshare_args=(-r -n)
    TORV_DEMO_NAMESPACE=tool exec unshare "${unshare_args[@]}" -- "$0" "$@"
fi

bin="$(cd "$1" && pwd)"
shift
[ $# -ge 1 ] || set -- "$bin/torv"

# Only ever inside the namespace made above: loopback and nothing else is there yet.
if ip -o link show | grep -v ': lo:' | grep -q .; then
    echo "demo-net.sh: the network namespace is not private, nothing set up" >&2
    exit 1
fi

readonly tool_ip=198.51.100.1 device_ip=198.51.100.2 tool_if=torvdemo0 device_if=torvdemo1
baud="${TORV_DEMO_BAUD:-9600}"
sim_log="${TORV_DEMO_SIM_LOG:-$(dirname "$bin")/demo-sim.log}"
work="$(mktemp -d)"
sim=""
cleanup() {
    [ -z "$sim" ] || kill "$sim" 2>/dev/null || true
    [ -z "$sim" ] || wait "$sim" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

ip link set lo up
ip link add "$tool_if" type veth peer name "$device_if"

# The device's namespace: it waits for its end of the pair, sets it up and becomes the device.
# shellcheck disable=SC2016
unshare -n -- bash -c '
    for _ in $(seq 100); do ip link show "$1" >/dev/null 2>&1 && break; sleep 0.05; done
    ip link set lo up
    ip addr add "$2/24" dev "$1"
    ip link set "$1" up
    shift 3
    exec "$@"
' bash "$device_if" "$device_ip" - \
    "$bin/torv-sim" --address "$device_ip" --listen-any --serial pty --baud "$baud" ${TORV_DEMO_SIM_ARGS:-} \
    >"$work/sim.out" 2>"$sim_log" &
sim=$!
# The pair's end moves once the device's process has its own namespace (it may not have it yet).
own_ns="$(readlink /proc/self/ns/net)"
for _ in $(seq 100); do
    sim_ns="$(readlink "/proc/$sim/ns/net" 2>/dev/null || true)"
    [ -n "$sim_ns" ] && [ "$sim_ns" != "$own_ns" ] && break
    sleep 0.02
done
if [ -z "$sim_ns" ] || [ "$sim_ns" = "$own_ns" ]; then
    echo "demo-net.sh: the device's network namespace did not come up" >&2
    exit 1
fi
ip link set "$device_if" netns "$sim"
ip addr add "$tool_ip/24" dev "$tool_if"
ip link set "$tool_if" up

serial=""
for _ in $(seq 200); do
    serial="$(sed -n 's/^serial: //p' "$work/sim.out")"
    [ -n "$serial" ] && break
    kill -0 "$sim" 2>/dev/null || break
    sleep 0.05
done
if [ -z "$serial" ]; then
    echo "demo-net.sh: the simulated device did not start (its log: $sim_log)" >&2
    cat "$sim_log" >&2 || true
    exit 1
fi

echo "Simulated device SIM-R1 (CPU 1) on a network of its own:"
echo "  Ethernet: address $device_ip, CPU 1 (Find lists it too); this side is $tool_ip"
echo "  Serial:   port $serial, $baud baud, CPU 1"
echo "  Its log:  $sim_log"
export TORV_DEMO_DEVICE="$device_ip" TORV_DEMO_SERIAL="$serial" TORV_DEMO_BAUD="$baud"
status=0
"$@" || status=$?
exit "$status"
