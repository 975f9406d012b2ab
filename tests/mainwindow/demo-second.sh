#!/usr/bin/env bash
# A second demo beside a first (scripts/demo-net.sh, as scripts/run.sh --demo runs it), with
# tst_demosecond in the first's tool's place. The second, with the first's logs and with logs of
# its own, must end with its message and exit code 1 before it starts anything: no device, no
# banner, no file made, the first's logs untouched. The first goes on, and when its window closes it
# ends as it always does (exit 0, no word of another window), and no sanitizer reported in its console.
#   demo-second.sh SOURCE-DIR BIN-DIR TEST-EXECUTABLE
set -uo pipefail
source_dir="$1" bin="$2" test_program="$3"
work="$(mktemp -d)"
first=""
trap 'touch "$work/close"; [ -z "$first" ] || kill "$first" 2>/dev/null; wait; rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir logs other

fail() {
    echo "FAIL: $*"
    for f in first.out second.out third.out logs/demo-tool.log; do
        echo "--- $f"
        cat "$work/$f" 2>/dev/null
    done
    exit 1
}

export TMPDIR="$work" TORV_DEMO_CONFIG="$work/logs/demo-config.ini" TORV_DEMO_CLOSE_MARKER="$work/close"
export TORV_DEMO_SIM_LOG="$work/logs/demo-sim.log" TORV_DEMO_TOOL_LOG="$work/logs/demo-tool.log"
"$source_dir/scripts/demo-net.sh" "$bin" "$test_program" >"$work/first.out" 2>&1 &
first=$!
# Up once its window holds the tool's name.
for _ in $(seq 600); do
    [ -S "$work/Trosk#DUNX" ] && break
    kill -0 "$first" 2>/dev/null || break
    sleep 0.1
done
[ -S "$work/Trosk#DUNX" ] || fail "the first demo did not come up"
for _ in $(seq 100); do
    grep -q "The window is open." logs/demo-tool.log && break
    sleep 0.1
done
grep -q "The window is open." logs/demo-tool.log || fail "the first demo's console stayed empty"
grep -q "Simulated device" "$work/first.out" || fail "the first demo printed no banner"
cp logs/demo-sim.log sim.before
cp logs/demo-tool.log tool.before

# The same logs: refused by the running demo's lock.
status=0
"$source_dir/scripts/demo-net.sh" "$bin" "$test_program" >"$work/second.out" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "the second demo ended with $status"
grep -q "a demo is already running" "$work/second.out" || fail "the second demo did not say a demo runs"
# Logs of its own: refused by the window it would meet (in the first demo's network).
status=0
TORV_DEMO_SIM_LOG="$work/other/sim.log" TORV_DEMO_TOOL_LOG="$work/other/tool.log" \
    TORV_DEMO_CONFIG="$work/other/config.ini" \
    "$source_dir/scripts/demo-net.sh" "$bin" "$test_program" >"$work/third.out" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "the demo with logs of its own ended with $status"
grep -q "already open" "$work/third.out" || fail "the demo with logs of its own did not say a window is open"
for out in second.out third.out; do
    ! grep -q "Simulated device" "$work/$out" || fail "$out: a second device started"
done
[ -z "$(ls -A other)" ] || fail "the refused demo made files: $(ls -A other)"

# The first's logs: what they held is still there, nothing emptied, no hole of NUL bytes.
for log in sim tool; do
    size=$(stat -c %s "$log.before")
    cmp -s -n "$size" "$log.before" "logs/demo-$log.log" || fail "the first demo's $log log changed"
    [ "$(tr -d '\000' <"logs/demo-$log.log" | wc -c)" -eq "$(stat -c %s "logs/demo-$log.log")" ] ||
        fail "the first demo's $log log holds NUL bytes"
done
[ ! -e logs/demo-config.ini ] || fail "the demo's settings were touched"

# The first's window closes: the demo ends as it always does.
touch "$work/close"
status=0
wait "$first" || status=$?
first=""
[ "$status" -eq 0 ] || fail "the first demo ended with $status"
! grep -q "already open\|took the demo's place" "$work/first.out" || fail "the first demo spoke of another window"
grep -q "^PASS   : TestDemoSecond::holdsTheNameUntilClosed()" logs/demo-tool.log || fail "the stand-in failed"
if found="$(grep -E -m 3 "ERROR: (AddressSanitizer|LeakSanitizer)|LeakSanitizer: detected|runtime error:" \
    logs/demo-tool.log first.out)"; then
    fail "a sanitizer reported: $found"
fi
echo "--- the second demo's terminal"
cat "$work/second.out"
echo "--- the third demo's terminal"
cat "$work/third.out"
echo "PASS: both later demos were refused before they started; the first ran on and ended with 0"
