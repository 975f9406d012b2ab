#!/usr/bin/env bash
# Builds the fuzz targets (the protocol receive path, the COMTRADE reader, SREC files, workbooks, the
# ASDU parser's hex text, the traffic log's Parse, a setting tab's exchange, the status and record
# pages, the viewer's preparation of a recording, the link's blocks in the main window, the discovery
# window's device sockets) with clang, libFuzzer, ASan and UBSan in their own build folder and runs
# each for a bounded time, seeded with its committed corpus (tests/<target>/corpus or
# tests/*/corpus/<target>; the viewer's is the COMTRADE reader's). Usage: scripts/fuzz.sh [seconds]
# [build-dir] [target...] (default 60 s each, build-fuzz, every target). New inputs go to
# .fuzz-out/<target>/corpus, crashes to .fuzz-out/<target>/. The seeds of the targets fed by a device
# come from the simulated device: build-fuzz/bin/torv-fuzz-seeds <folder> writes them anew.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
dir="${2:-$root/build-fuzz}"
targets=("${@:3}")
[ ${#targets[@]} -gt 0 ] || targets=(protocol comtrade srec workbook asduhex trafficlog settingexchange pages viewer link finder)

"$root/scripts/setup.sh"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# The widgets some targets feed (the log viewer) leave Qt's and fontconfig's caches behind.
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/scripts/lsan-qt.supp}"
for target in "${targets[@]}"; do
    "$root/scripts/fuzz-build.sh" "$dir" "$target"
    out="$root/.fuzz-out/$target"
    mkdir -p "$out/corpus"
    seeds="$root/tests/$target/corpus"
    [ "$target" != viewer ] || seeds="$root/tests/comtrade/corpus"
    [ -d "$seeds" ] || seeds="$(echo "$root"/tests/*/corpus/"$target")"
    [ -d "$seeds" ] || { echo "no seed corpus for $target" >&2; exit 1; }
    maxlen=4096
    case "$target" in
        comtrade | viewer) maxlen=65536 ;;
        pages) maxlen=16384 ;; # a record page upload of the simulated device takes 7 KB
        workbook) maxlen=65536 ;; # the stored (uncompressed) seeds are up to 37 KB
    esac
    # The discovery window listens on the device port and beacons: in a network namespace of its own.
    netns=()
    [ "$target" != finder ] || netns=(unshare -n -- bash -c 'ip link set lo up && exec "$@"' finder)
    "${netns[@]}" "$dir/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len="$maxlen" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$out/" "$out/corpus" "$seeds"
done
