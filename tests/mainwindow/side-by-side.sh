#!/usr/bin/env bash
# Runs a test executable once per slice, all at the same time, each in a network namespace of its
# own (tests/netns-run.sh) with TORV_CHAIN_SLICE naming its slice; prints each run's output once it
# has ended and fails when one failed. The chain-fault slices over serial spend their time waiting
# out replies that do not come: side by side they take the time of the longest, not the sum.
#   side-by-side.sh NETNS-RUN TEST-EXECUTABLE SLICE...
set -uo pipefail
netns_run="$1" test_program="$2"
shift 2
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
declare -A pids=()
for slice in "$@"; do
    TORV_CHAIN_SLICE="$slice" "$netns_run" "$test_program" >"$work/$slice.out" 2>&1 &
    pids[$slice]=$!
done
failed=()
for slice in "$@"; do
    status=0
    wait "${pids[$slice]}" || status=$?
    echo "--- slice $slice: exit code $status"
    cat "$work/$slice.out"
    [ "$status" -eq 0 ] || failed+=("$slice")
done
if [ ${#failed[@]} -ne 0 ]; then
    echo "FAIL: slices ${failed[*]}"
    exit 1
fi
echo "PASS: slices $*"
