#!/usr/bin/env bash
# Runs one test on a real X server as a field engineer's laptop has it: Xvfb at 1366x768, 96 dpi,
# with the openbox window manager framing and placing the windows. The server takes a free display
# number of its own (-displayfd) and listens on its socket file only; the test talks to it through
# the xcb platform. Both are ended when the test ends. Meant to run inside netns-run.sh.
set -euo pipefail

for tool in Xvfb openbox; do
    command -v "$tool" >/dev/null || { echo "x11-run: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done

work="$(mktemp -d)"
cleanup() {
    [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null || true
    [ -n "${server:-}" ] && kill "$server" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1366x768x24 -dpi 96 -nolisten tcp \
    3>"$work/display" >"$work/xvfb.log" 2>&1 &
server=$!
number=""
read -r -t 20 number <"$work/display" || true
if [ -z "$number" ]; then
    echo "x11-run: Xvfb did not start" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$number"

# An empty configuration folder: openbox's own defaults, whatever the machine holds.
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
# The window manager is up once it has named itself on the root window.
for _ in $(seq 100); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
        break
    fi
    sleep 0.1
done

export QT_QPA_PLATFORM=xcb
"$@"
