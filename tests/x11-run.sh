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

# Servers starting side by side (parallel tests) share the compiled keymap cache, and one of them
# now and then fails to read its keymap and ends or hangs. So servers start one at a time (the lock
# is held until this one answers), never reset (a server resets as its last client leaves, the
# check below included, and compiles its keymap again then), and a failed start is tried again.
mkfifo "$work/display"
exec 9>"${TMPDIR:-/tmp}/torv-x11-run.lock"
flock -w 120 9 || echo "x11-run: another server's start holds the lock; starting anyway" >&2
number=""
for attempt in 1 2 3; do
    Xvfb -displayfd 3 -screen 0 1366x768x24 -dpi 96 -nolisten tcp -noreset \
        3>"$work/display" 9>&- >"$work/xvfb.log" 2>&1 &
    server=$!
    read -r -t 20 number <"$work/display" || true
    # Up means it answers: a server that failed its keymap may have named its display already, and
    # one that hangs on it takes a client's connection without ever answering (hence the timeouts).
    if [ -n "$number" ]; then
        for _ in $(seq 20); do
            if timeout 1 xprop -display ":$number" -root >/dev/null 2>&1; then
                break 2
            fi
            kill -0 "$server" 2>/dev/null || break
            sleep 0.1
        done
        number=""
    fi
    kill -KILL "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
    server=""
    echo "x11-run: Xvfb did not start (attempt $attempt)" >&2
    cat "$work/xvfb.log" >&2
    sleep "$attempt"
done
if [ -z "$number" ]; then
    echo "x11-run: Xvfb did not start" >&2
    exit 1
fi
export DISPLAY=":$number"
flock -u 9
exec 9>&-

# An empty configuration folder: openbox's own defaults, whatever the machine holds.
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
# The window manager is up once it has named itself on the root window.
for _ in $(seq 100); do
    if timeout 1 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
        break
    fi
    sleep 0.1
done

export QT_QPA_PLATFORM=xcb
# As in the program (its main), no GL integration and with it no GL driver: nothing here draws with
# OpenGL.
export QT_XCB_GL_INTEGRATION=none
"$@"
