#!/usr/bin/env bash
# Records the frames the simulated device exchanges in every test it runs in: each test by itself,
# with TORV_SIM_FRAME_LOG=<outdir>/<test>.log, headless and inside a private network namespace as
# scripts/test.sh runs the suite. scripts/frames-compare.sh compares two such folders.
#
# Usage: scripts/frames-record.sh <outdir> [test-regex]
#   Builds the tree first (TORV_BUILD_DIR, default build/); TORV_FRAMES_NOBUILD=1 uses the build as
#   it is. TORV_FRAMES_JOBS tests run side by side (default 4); tests that hold the serial lock run
#   one after another beside them. Per test: <test>.log (the frames), <test>.status ("passed" or
#   "failed"), <test>.out (the test's output).
#
# The tests are those whose executable carries the simulated device (it names TORV_SIM_FRAME_LOG)
# and those that run the torv-sim program through scripts/demo-net.sh; not tst_simframelog, which
# points the log at a file of its own.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TORV_BUILD_DIR:-$root/build}"
out="${1:?usage: frames-record.sh <outdir> [test-regex]}"
filter="${2:-}"
jobs="${TORV_FRAMES_JOBS:-4}"

if [ "${TORV_FRAMES_NOBUILD:-0}" != 1 ]; then
    "$root/scripts/build.sh" "$build"
fi
mkdir -p "$out"
out="$(cd "$out" && pwd)"

# name, serial lock (0/1) for every test in which the simulated device runs.
list="$(cd "$build" && ctest --show-only=json-v1 | python3 -c '
import json, os, subprocess, sys
data = json.load(sys.stdin)
for t in data["tests"]:
    cmd = t.get("command") or []
    props = {p["name"]: p["value"] for p in t.get("properties", [])}
    serial = "serial" in (props.get("RESOURCE_LOCK") or [])
    sim = any(c.endswith("/demo-net.sh") for c in cmd)
    for c in cmd:
        if sim:
            break
        if os.path.isfile(c) and os.access(c, os.X_OK) and not c.endswith(".sh"):
            with open(c, "rb") as f:
                sim = b"TORV_SIM_FRAME_LOG" in f.read()
    if sim and t["name"] != "tst_simframelog":
        print(t["name"], int(serial))
')"
if [ -n "$filter" ]; then
    list="$(echo "$list" | awk -v re="$filter" '$1 ~ re')"
fi
[ -n "$list" ] || { echo "no test runs the simulated device" >&2; exit 1; }
echo "$list" | awk '{print $1}' > "$out/tests.txt"
echo "recording $(wc -l < "$out/tests.txt") tests into $out"

. "$root/scripts/test-env.sh"

unshare -n -- bash -c '
    set -u
    ip link set lo up
    build="$1" out="$2" jobs="$3" list="$4"
    run_one() {
        local name="$1"
        rm -f "$out/$name.log" "$out/$name.status"
        : > "$out/$name.log"
        if (cd "$build" && TORV_SIM_FRAME_LOG="$out/$name.log" ctest -R "^${name}\$" --output-on-failure \
                --timeout 600) > "$out/$name.out" 2>&1; then
            echo passed > "$out/$name.status"
        else
            echo failed > "$out/$name.status"
        fi
        printf "%-40s %s (%s frames sent to the device)\n" "$name" "$(cat "$out/$name.status")" \
            "$(grep -c "^<" "$out/$name.log" || true)"
    }
    export -f run_one
    export build out
    echo "$list" | awk "\$2 == 1 {print \$1}" | xargs -r -n 1 bash -c "run_one \"\$0\"" &
    echo "$list" | awk "\$2 == 0 {print \$1}" | xargs -r -n 1 -P "$jobs" bash -c "run_one \"\$0\""
    wait
' bash "$build" "$out" "$jobs" "$list"

failed="$(cd "$out" && grep -l failed ./*.status 2>/dev/null | sed 's|^\./||; s|\.status$||' || true)"
if [ -n "$failed" ]; then
    echo "failed tests (their frames are recorded all the same):" $failed
    exit 1
fi
echo "all recorded tests passed"
