#!/usr/bin/env bash
# Sets up, builds and starts the tool.
#   scripts/run.sh            the tool alone
#   scripts/run.sh --demo     the tool and the simulated device (torv-sim), each in a private network
#                             namespace of its own, joined by a veth pair on 198.51.100.0/24 and
#                             nothing else (scripts/demo-net.sh): the tool is 198.51.100.1, the device
#                             198.51.100.2, and neither reaches a real interface. Find lists the
#                             device, Connect over Ethernet to 198.51.100.2 (CPU 1), or over serial to
#                             the pseudo-terminal printed at the start. The demo keeps settings of
#                             its own (build/demo-config.ini) and starts in the locale's language,
#                             in English where the system names none (the C locale); the device
#                             stays while a tool window is open, across restarts. The window reaches
#                             the X display through its socket file (a TCP display such as ssh
#                             forwarding does not reach into the namespace).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# The tool is a window: without a display to show it on it could only abort. A platform chosen
# by hand (QT_QPA_PLATFORM, e.g. offscreen or vnc) needs none.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "run.sh: the tool needs a graphical session, and neither DISPLAY nor WAYLAND_DISPLAY is set." >&2
    echo "run.sh: start it from a terminal of the desktop (scripts/test.sh needs no display)." >&2
    exit 1
fi
"$root/scripts/setup.sh"
if [ ! -f "$root/build/build.ninja" ]; then
    echo "run.sh: the first build: the tool, the simulated device, torv-passwd, the manual and the template"
    echo "run.sh: workbooks (about eight minutes on two cores)."
fi
# Only what it runs: the tool, its password helper, the simulated device, the manual with its
# pictures and the device's template workbooks (target torv_run); scripts/test.sh builds the tests.
TORV_TARGETS=torv_run "$root/scripts/build.sh" "$root/build"

if [ "${1:-}" = "--demo" ]; then
    shift
    exec "$root/scripts/demo-net.sh" "$root/build/bin" "$root/build/bin/torv" "$@"
fi
exec "$root/build/bin/torv" "$@"
