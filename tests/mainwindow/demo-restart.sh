#!/usr/bin/env bash
# The demo as scripts/run.sh --demo runs it (scripts/demo-net.sh). First with a tool already open
# outside the demo: the demo must say so and end with 1 before the device starts. Then across a
# change of language, with tst_demorestart in the tool's place, in the C locale, after Chinese was
# stored: passes when the demo followed the restart (the device stayed for the new copy) and both
# copies passed. A sanitizer's report (a memory error, a leak at exit, undefined behaviour) from any
# copy fails it: the restarted copy's exit code reaches no one, only its console tells.
#   demo-restart.sh SOURCE-DIR BIN-DIR TEST-EXECUTABLE
set -uo pipefail
source_dir="$1" bin="$2" test_program="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

fail() {
    echo "FAIL: $*"
    exit 1
}

# Fails when a sanitizer reported in one of the files (the console a copy wrote to).
no_sanitizer_report() {
    local found
    found="$(grep -E -m 3 "ERROR: (AddressSanitizer|LeakSanitizer)|LeakSanitizer: detected|runtime error:" "$@")" &&
        fail "a sanitizer reported: $found"
}

# A plain tool, open before the demo starts.
TMPDIR="$work" TORV_CONFIG="$work/plain.ini" "$bin/torv" >"$work/plain.log" 2>&1 &
plain=$!
for _ in $(seq 300); do
    [ -S "$work/Trosk#DUNX" ] && break
    sleep 0.1
done
status=0
TMPDIR="$work" "$source_dir/scripts/demo-net.sh" "$bin" "$test_program" >"$work/open.out" 2>&1 || status=$?
kill "$plain"
wait "$plain" 2>/dev/null
echo "--- the demo's terminal, with a tool open"
cat "$work/open.out"
[ "$status" -eq 1 ] || fail "the demo beside an open tool ended with $status"
grep -q "already open" "$work/open.out" || fail "the demo did not say that a tool is open"
! grep -q "Simulated device" "$work/open.out" || fail "the device started beside an open tool"
no_sanitizer_report "$work/plain.log" "$work/open.out"
[ ! -e "$work/Trosk#DUNX" ] || rm -f "$work/Trosk#DUNX"

printf '[Application]\nLanguage=Chinese\n' >"$work/demo-config.ini"
export TORV_DEMO_CONFIG="$work/demo-config.ini" TORV_DEMO_TOOL_LOG="$work/tool.log" TORV_DEMO_SIM_LOG="$work/sim.log"
export TORV_DEMO_RESTART_MARKER="$work/restarted" TMPDIR="$work"
status=0
env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=C "$source_dir/scripts/demo-net.sh" "$bin" "$test_program" \
    >"$work/demo.out" 2>&1 || status=$?

echo "--- the demo's terminal"
cat "$work/demo.out"
echo "--- the tool's console"
cat "$work/tool.log"
echo "---"
[ "$status" -eq 0 ] || fail "the demo ended with $status"
grep -q "The tool restarted" "$work/demo.out" || fail "the demo did not follow the restart"
grep -q "^PASS   : TestDemoRestart::firstStartIsEnglishAndSwitchesToRussian()" "$work/tool.log" ||
    fail "the first copy did not pass"
grep -q "^PASS   : TestDemoRestart::restartedCopyIsRussianAndReconnects()" "$work/tool.log" ||
    fail "the restarted copy did not pass"
! grep -q "^FAIL!" "$work/tool.log" || fail "a copy failed"
# Both copies wrote to this console; the demo ends once the restarted one has ended.
no_sanitizer_report "$work/tool.log" "$work/demo.out"
grep -q "^Language=Russian" "$work/demo-config.ini" || fail "the demo's settings do not hold Russian"
echo "PASS: the demo followed the restart; English first, Russian after, connected both times"
