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
# to TORV_DEMO_SIM_LOG (default: demo-sim.log beside BIN-DIR), the command's console to
# TORV_DEMO_TOOL_LOG (default: demo-tool.log beside it; "-" leaves it on the terminal), so that the
# terminal keeps this script's own messages. Extra device options can be given in
# TORV_DEMO_SIM_ARGS, its serial speed in TORV_DEMO_BAUD (default 9600).
#
# The tool keeps its settings in a file of the demo's own (TORV_CONFIG, by default demo-config.ini
# beside BIN-DIR; TORV_DEMO_CONFIG names another), apart from the plain run's config.ini. Each demo
# starts in the language of the locale, whatever a run before stored, and in English where the
# locale names none (C or POSIX).
#
# The device runs as long as a tool window is open: the command, and the copies of the tool that
# a restart (a change of language or font) starts in its place. A tool already running, outside
# the demo or in another one, or another demo writing the same logs, ends it before anything starts
# (no device, nothing written): the demo already running goes on as before. The exit code is the
# command's.
set -euo pipefail

# The tool's single-instance name (its local server, a socket under TMPDIR); one copy of the tool
# runs at a time, per user.
readonly instance_key='Trosk#DUNX'
# Whether a process of this network namespace serves that name (/proc/net/unix lists the sockets
# of the namespace that reads it); with an argument, in that folder only. Qt binds a server that
# only its user may reach in a fresh folder beside the name (<folder>/.XXXXXX/s) and then moves
# it onto the name, so the list shows where it was bound: such a socket counts while the name
# beside its folder is a socket. A second argument names the table to read (default: this
# namespace's).
tool_listening() {
    local path folder
    while read -r path; do
        folder="${path%/*}"
        folder="${folder%/*}"
        if [ "${path##*/}" = "$instance_key" ]; then
            folder="${path%/*}"
        elif [ "${path##*/}" != s ]; then
            continue
        fi
        [ -z "${1:-}" ] || [ "$folder" = "${1%/}" ] || continue
        [ -S "$folder/$instance_key" ] && return 0
    done < <(awk '$4 == "00010000" && $NF ~ /^\// { print $NF }' "${2:-/proc/net/unix}" 2>/dev/null)
    return 1
}

# Whether a tool serves the name in that folder from any network namespace this user can look
# into: a demo's tool lives in a namespace of its own, which /proc/net/unix here does not show, but
# the table of any of its processes does.
tool_listening_anywhere() {
    local proc ns
    local -A seen=()
    for proc in /proc/[0-9]*; do
        ns="$(readlink "$proc/ns/net" 2>/dev/null)" || continue
        [ -z "${seen[$ns]:-}" ] || continue
        seen[$ns]=1
        tool_listening "$1" "$proc/net/unix" && return 0
    done
    return 1
}

if [ -z "${TORV_DEMO_NAMESPACE:-}" ]; then
    [ $# -ge 1 ] || { echo "usage: $0 BIN-DIR [COMMAND [ARGS...]]" >&2; exit 2; }
    [ -d "$1" ] || { echo "demo-net.sh: no such folder: $1" >&2; exit 2; }
    # The logs as the namespace below writes them.
    logs="$(cd "$(dirname "$1")" && pwd)"
    export TORV_DEMO_SIM_LOG="${TORV_DEMO_SIM_LOG:-$logs/demo-sim.log}"
    export TORV_DEMO_TOOL_LOG="${TORV_DEMO_TOOL_LOG:-$logs/demo-tool.log}"
    # A demo holds a lock on the folders of its logs while it runs (the descriptors stay with this
    # script, its children get none): a second one writing there would empty the first's logs under
    # it, and its tool would find the first's window and give up. Taking the lock neither makes nor
    # changes a file.
    refuse_running_demo() {
        echo "demo-net.sh: a demo is already running (its logs are in $1); its TORV window stays as it is." >&2
        echo "demo-net.sh: Close that window first, then start the demo again." >&2
        exit 1
    }
    for logs in "$(dirname "$TORV_DEMO_SIM_LOG")" "$(dirname "$TORV_DEMO_TOOL_LOG")"; do
        [ -d "$logs" ] || { echo "demo-net.sh: no such folder for the demo's logs: $logs" >&2; exit 2; }
    done
    sim_logs="$(dirname "$TORV_DEMO_SIM_LOG")"
    { exec 8<"$sim_logs" && flock -n 8; } 2>/dev/null || refuse_running_demo "$sim_logs"
    if [ "$TORV_DEMO_TOOL_LOG" != "-" ] && ! [ "$(dirname "$TORV_DEMO_TOOL_LOG")" -ef "$sim_logs" ]; then
        tool_logs="$(dirname "$TORV_DEMO_TOOL_LOG")"
        { exec 9<"$tool_logs" && flock -n 9; } 2>/dev/null || refuse_running_demo "$tool_logs"
    fi
    # A tool already open, outside or in another demo's network, would take the demo's place: the
    # new copy would find it and give up, and the open one cannot reach the device.
    if tool_listening_anywhere "${TMPDIR:-/tmp}"; then
        echo "demo-net.sh: a TORV window is already open (outside the demo or in another demo's network);" >&2
        echo "demo-net.sh: it cannot reach this simulated device. Close it first, then start the demo again." >&2
        exit 1
    fi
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
tool_log="${TORV_DEMO_TOOL_LOG:-$(dirname "$bin")/demo-tool.log}"
config="${TORV_DEMO_CONFIG:-$(dirname "$bin")/demo-config.ini}"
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
    >"$work/sim.out" 2>"$sim_log" 8>&- 9>&- &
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

# The demo's own settings; the language a demo before switched to goes, so that the locale's rule
# below holds at every start (the tool stores what it settles on).
if [ -f "$config" ]; then
    sed -i '/^Language=/d' "$config"
fi
export TORV_CONFIG="$config"
messages="${LC_ALL:-${LC_MESSAGES:-${LANG:-}}}"
case "$messages" in
    "" | C | C.* | POSIX | POSIX.*) set -- env -u LC_ALL LC_MESSAGES=en_US.UTF-8 "LANG=${LANG:-${LC_ALL:-C.UTF-8}}" "$@" ;;
esac

echo "Simulated device SIM-R1 (CPU 1) on a network of its own:"
echo "  Ethernet: address $device_ip, CPU 1 (Find lists it too); this side is $tool_ip"
echo "  Serial:   port $serial, $baud baud, CPU 1"
echo "  Its log:  $sim_log"
[ "$tool_log" = "-" ] || echo "  The tool's console: $tool_log"
echo "The device runs while a tool window is open (also across the tool's restarts)."
export TORV_DEMO_DEVICE="$device_ip" TORV_DEMO_SERIAL="$serial" TORV_DEMO_BAUD="$baud"
status=0
if [ "$tool_log" = "-" ]; then
    "$@" 8>&- 9>&- || status=$?
else
    : >"$tool_log"
    "$@" >>"$tool_log" 2>&1 8>&- 9>&- || status=$?
    if [ "$status" -ne 0 ]; then
        echo "demo-net.sh: the tool ended with exit code $status; its console is in $tool_log" >&2
    fi
    if grep -q "Another instance is already running." "$tool_log"; then
        echo "demo-net.sh: a TORV window is already open (in another demo or network) and took the demo's place;" >&2
        echo "demo-net.sh: it cannot reach this simulated device. Close it first, then start the demo again." >&2
        exit 1
    fi
fi

# Processes of this namespace other than this script and its own children: a copy of the tool
# that a restart started (it is nobody's child here) or one still coming up.
others_here() {
    local proc key value _
    for proc in /proc/[0-9]*; do
        [ "${proc#/proc/}" != "$$" ] && [ "$proc/ns/net" -ef "/proc/$$/ns/net" ] || continue
        while read -r key value _; do
            [ "$key" = "PPid:" ] && break
        done 2>/dev/null <"$proc/status" || continue
        [ "$value" = "$$" ] || return 0
    done
    return 1
}

# A restart leaves a gap between the old copy giving up the name and the new one taking it: wait
# for the new one while it is coming up, then for as long as it runs.
while :; do
    for _ in $(seq 150); do
        tool_listening && break
        others_here || break
        sleep 0.2
    done
    tool_listening || break
    echo "The tool restarted; the simulated device stays until its window is closed."
    while tool_listening; do sleep 1; done
done
exit "$status"
