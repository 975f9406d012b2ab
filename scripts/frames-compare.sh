#!/usr/bin/env bash
# Compares, test by test, the frames the tool sent to the simulated device ("<" lines) in two folders
# that scripts/frames-record.sh wrote. Prints per test "same" or the first difference; exits 1 when
# any test differs or is missing after. A test recorded only after (a new one) is listed, not compared.
#
# Usage: scripts/frames-compare.sh [--timed-ignored] <before> <after>
#   --timed-ignored compares every test as "sequence" and leaves the frames on a timer out entirely:
#   for a change that alters the polling of the tests (not of the tool), to see that nothing else moved.
#
# Before comparing, the bytes that carry the time of day (time synchronisation) are masked. Then each
# test in one of three ways, which the output names:
#   exact     every frame, in order;
#   sequence  the frames of the test's steps in order; the frames sent on a timer (polls, beacons:
#             CYCLIC below) only as present or absent, each distinct frame on its own;
#   multiset  the frames of the steps sorted with their counts; those on a timer as above.
# A test is "exact" unless MODES below names it: those were seen to differ between two runs of the
# same tree (scripts/frames-record.sh twice on one tree, then this script on the two folders).
set -euo pipefail
timed_ignored=0
if [ "${1:-}" = --timed-ignored ]; then
    timed_ignored=1
    shift
fi
before="${1:?usage: frames-compare.sh [--timed-ignored] <before> <after>}"
after="${2:?usage: frames-compare.sh [--timed-ignored] <before> <after>}"
exec python3 - "$before" "$after" "$timed_ignored" <<'EOF'
import collections, os, re, sys

# Tests whose frames vary between two runs of the same tree (first match decides): the mode, and
# further frames that test sends a varying number of times (compared like those on a timer).
MODES = [
    # A poll tick falls before or after a page's step.
    (r"^tst_analogviewwidget$", "sequence", []),
    # One beacon more or less before the device calls back; the link dropped while the load starts
    # goes before or after the first description request.
    (r"^tst_mainwindowflow$", "sequence", [r"^15 81 2A .. FE F1 0[01] 01 0[45] 00 0A$"]),
    # One beacon more or less before the device calls back.
    (r"^tst_simdevicehost$", "sequence", []),
    # A disconnection races the range read of the last upload (timeoutAndLinkChangeEndTheExchange).
    (r"^tst_settingviewwidget$", "sequence", [r"^15 81 2A .. FE F1 08 01 03 00 03$"]),
]

# Frames the tool sends on a timer: their count follows the wall clock, not the test's steps.
CYCLIC = [
    r"^07 81 09 .. FE 00 04$",                      # general interrogation
    r"^15 81 2A .. FE F1 07 01 06 00 0[14]$",       # protection values, angles
    r"^0A 81 28 .. FE FA 0[68] 01 00 05 01 03 01 01 0[01]$",  # pulse freeze, unfreeze
    r"^15 81 2A .. FE F1 07 01 0A 00 01$",          # pulse values
    r"^FF 20 61 6D 20 44 55 4E 58 20 6F 66 20 54 52 4F 53 4B 21 21$",  # beacon A
    r"^FF 00 00 00 00 00 00 00 00 31 31( 00){30}$",  # beacon B
    r"^55 44 50 .. E1 4F 4E 4C 49 4E 45 .. ..$",    # upgrade beacon
]
MODES = [(re.compile(p), m, [re.compile(f) for f in loose]) for p, m, loose in MODES]
CYCLIC = [re.compile(p) for p in CYCLIC]


def normalise(frame):
    b = frame.split()
    # Time synchronisation: 06 81 08 AA FE 00 msLo msHi MIN HOUR DAY MON YY.
    if len(b) >= 13 and b[:3] == ["06", "81", "08"]:
        b[6:13] = ["**"] * 7
    return " ".join(b)


def sent(folder, name):
    with open(os.path.join(folder, name + ".log"), encoding="ascii", errors="replace") as f:
        return [normalise(line[1:].strip()) for line in f if line.startswith("<")]


def status(folder, name):
    try:
        with open(os.path.join(folder, name + ".status")) as f:
            return f.read().strip()
    except OSError:
        return "?"


def tests(folder):
    return {n[:-4] for n in os.listdir(folder) if n.endswith(".log")}


def timed(frame, loose):
    return any(p.search(frame) for p in CYCLIC + loose)


def first_difference(a, b):
    for i, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return "frame %d: before %s, after %s" % (i + 1, x, y)
    if len(a) != len(b):
        i = min(len(a), len(b))
        more, where = (a, "before") if len(a) > len(b) else (b, "after")
        return "%d frames before, %d after; first extra (%s) frame %d: %s" % (len(a), len(b), where, i + 1, more[i])
    return None


def count_difference(ca, cb, what):
    for f in sorted(set(ca) | set(cb)):
        if ca[f] != cb[f]:
            return "%s %s: %d before, %d after" % (what, f, ca[f], cb[f])
    return None


def compare(mode, loose, a, b):
    if mode == "exact":
        return first_difference(a, b)
    stepped_a = [f for f in a if not timed(f, loose)]
    stepped_b = [f for f in b if not timed(f, loose)]
    if mode == "sequence":
        diff = first_difference(stepped_a, stepped_b)
        if diff:
            return "(frames on a timer left out) " + diff
    else:
        diff = count_difference(collections.Counter(stepped_a), collections.Counter(stepped_b), "frame")
        if diff:
            return diff
    if TIMED_IGNORED:
        return None
    present = lambda frames: collections.Counter({f: 1 for f in frames if timed(f, loose)})
    return count_difference(present(a), present(b), "timed frame")


def mode_of(name):
    if TIMED_IGNORED:
        return "sequence", next((loose for pattern, mode, loose in MODES if pattern.search(name)), [])
    for pattern, mode, loose in MODES:
        if pattern.search(name):
            return mode, loose
    return "exact", []


before, after, TIMED_IGNORED = sys.argv[1], sys.argv[2], sys.argv[3] == "1"
names = sorted(tests(before) | tests(after))
if not names:
    sys.exit("no recorded tests in %s or %s" % (before, after))
differ = 0
width = max(len(n) for n in names)
for name in names:
    mode, loose = mode_of(name)
    if name not in tests(before):
        print("%-*s %-8s new (not recorded before, not compared)" % (width, name, mode))
        continue
    if name not in tests(after):
        print("%-*s %-8s DIFFERS not recorded after" % (width, name, mode))
        differ += 1
        continue
    a, b = sent(before, name), sent(after, name)
    diff = compare(mode, loose, a, b)
    note = ""
    sa, sb = status(before, name), status(after, name)
    if sa != "passed" or sb != "passed":
        note = " (test %s before, %s after)" % (sa, sb)
    if diff:
        differ += 1
        print("%-*s %-8s DIFFERS %s%s" % (width, name, mode, diff, note))
    else:
        print("%-*s %-8s same (%d frames)%s" % (width, name, mode, len(b), note))
print("%d of %d tests differ" % (differ, len(names)) if differ else "all %d tests same" % len(names))
sys.exit(1 if differ else 0)
EOF
