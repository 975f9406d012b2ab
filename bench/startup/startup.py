#!/usr/bin/env python3
"""Prints the start-up time of the tool beside a bare Qt Widgets program measured the same way in the
same run, and their ratios, at two points:

  viewable  from process start until the X server reports a top-level window of the program as
            viewable (mapped, on a mapped parent);
  idle      from process start until the program has used no CPU for 150 ms after that (the moment
            its last CPU use before that quiet stretch ended).

Both programs run with the same environment (QT_QPA_PLATFORM=xcb, QT_XCB_GL_INTEGRATION=none, as the
tool sets it for itself) on a private Xvfb display that this run picks for itself, so parallel runs do
not meet. The runs interleave (each program first in every other run), so both see the same machine. Each program runs from a copy in a fresh
folder, so config.ini, data/ and logs/ start empty every time.

Usage: bench/startup/startup.py [build-dir] [runs]   (default: build, 10 runs)
"""
import glob
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build")
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
QUIET = 0.150  # seconds without CPU that count as idle
TIMEOUT = 30.0


def start_display():
    """Starts Xvfb on a display number it chooses itself and returns (process, ":N")."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1366x768x24", "-nolisten", "tcp"],
                            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    with os.fdopen(read_end, "rb") as pipe:
        while not number.endswith(b"\n"):
            chunk = pipe.read(1)
            if not chunk:
                xvfb.kill()
                sys.exit("Xvfb did not start")
            number += chunk
    return xvfb, ":" + number.decode().strip()


def query(command, env):
    """The output of an X query, empty when it fails or takes longer than a few seconds."""
    try:
        return subprocess.run(command, env=env, capture_output=True, text=True, timeout=5).stdout
    except subprocess.TimeoutExpired:
        return ""


def window_viewable(klass, env):
    """Whether a top-level window of the program's class is viewable (xwininfo, x11-utils)."""
    tree = query(["xwininfo", "-root", "-children"], env)
    for line in tree.splitlines():
        words = line.split()
        if f'("{klass}"' not in line or not words or not words[0].startswith("0x"):
            continue
        if "Map State: IsViewable" in query(["xwininfo", "-id", words[0]], env):
            return True
    return False


def cpu_ns(pid):
    """CPU time of every thread of the process so far, in nanoseconds (None once it is gone)."""
    total = 0
    try:
        for stat in glob.glob(f"/proc/{pid}/task/*/schedstat"):
            try:
                with open(stat) as f:
                    total += int(f.read().split()[0])
            except (FileNotFoundError, ProcessLookupError):
                pass  # a thread that ended meanwhile
    except OSError:
        return None
    return total


def measure(binary, klass, env):
    """Returns (seconds to a viewable window, seconds to idle) of one start."""
    folder = tempfile.mkdtemp(prefix="torv-bench-")
    try:
        exe = os.path.join(folder, klass)
        shutil.copy(binary, exe)
        with open(os.path.join(folder, "config.ini"), "w") as f:
            f.write("[Application]\nLanguage=English\n")
        run_env = dict(env, TMPDIR=folder)
        start = time.perf_counter()
        proc = subprocess.Popen([exe], cwd=folder, env=run_env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            def check():
                if proc.poll() is not None:
                    raise RuntimeError(f"{klass} exited with {proc.returncode} before it settled")
                if time.perf_counter() - start > TIMEOUT:
                    raise RuntimeError(f"{klass} did not settle within {TIMEOUT:.0f} s")

            while not window_viewable(klass, env):
                check()
                time.sleep(0.002)
            viewable = time.perf_counter() - start

            used = cpu_ns(proc.pid)
            last_change = time.perf_counter()
            while time.perf_counter() - last_change < QUIET:
                check()
                time.sleep(0.005)
                now_used = cpu_ns(proc.pid)
                if now_used != used:
                    used = now_used
                    last_change = time.perf_counter()
            return viewable, max(viewable, last_change - start)
        finally:
            proc.terminate()
            proc.wait(10)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    torv = os.path.join(build, "bin", "torv")
    bare = os.path.join(build, "bin", "torv-bench-barewidget")
    for b in (torv, bare):
        if not os.path.exists(b):
            sys.exit(f"missing {b}: build first (scripts/build.sh)")
    for tool in ("Xvfb", "xwininfo"):
        if not shutil.which(tool):
            sys.exit(f"missing {tool} (scripts/setup.sh installs it)")
    xvfb, display = start_display()
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", QT_XCB_GL_INTEGRATION="none")
    env.pop("WAYLAND_DISPLAY", None)
    results = {"torv": ([], []), "bare": ([], [])}
    try:
        programs = [("torv", torv, "torv"), ("bare", bare, "torv-bench-barewidget")]
        for run in range(runs):  # interleaved, each first in every other run, so both see the same machine
            for name, binary, klass in programs if run % 2 == 0 else reversed(programs):
                viewable, idle = measure(binary, klass, env)
                results[name][0].append(viewable)
                results[name][1].append(idle)
    finally:
        xvfb.terminate()
        xvfb.wait(10)

    def row(label, xs):
        ms = [x * 1000 for x in xs]
        print(f"  {label:<26} min {min(ms):7.1f} ms   median {statistics.median(ms):7.1f} ms   max {max(ms):7.1f} ms")

    print(f"start-up, {runs} runs each, display {display}, QT_XCB_GL_INTEGRATION=none for both")
    for point, index in (("to the first viewable window", 0), ("to idle (no CPU for 150 ms after it)", 1)):
        print(point)
        row("torv", results["torv"][index])
        row("bare Qt Widgets program", results["bare"][index])
        ratio = statistics.median(results["torv"][index]) / statistics.median(results["bare"][index])
        print(f"  ratio torv / bare (medians): {ratio:.2f}")


if __name__ == "__main__":
    main()
