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
folder, so config.ini, data/ and logs/ start empty every time. With --wm the openbox window manager
(its own defaults) frames the windows, as on a desktop; without it nothing does, as in a kiosk.

Usage: bench/startup/startup.py [--wm] [build-dir] [runs]   (default: build, 10 runs)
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
args = sys.argv[1:]
with_wm = "--wm" in args
args = [a for a in args if a != "--wm"]
build = args[0] if len(args) > 0 else os.path.join(root, "build")
runs = int(args[1]) if len(args) > 1 else 10
QUIET = 0.150  # seconds without CPU that count as idle
TIMEOUT = 30.0


def start_display():
    """Starts Xvfb on a display number it chooses itself and returns (process, ":N")."""
    read_end, write_end = os.pipe()
    # -noreset: without a window manager no client stays connected between two starts, and a server
    # that resets as its last client leaves refuses whoever connects meanwhile.
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1366x768x24", "-nolisten", "tcp",
                             "-noreset"],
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
    display = ":" + number.decode().strip()
    # Start measuring once the display answers.
    env = dict(os.environ, DISPLAY=display)
    deadline = time.perf_counter() + 10
    while "xwininfo: Window id" not in query(["xwininfo", "-root"], env):
        if xvfb.poll() is not None or time.perf_counter() > deadline:
            xvfb.kill()
            sys.exit("Xvfb did not answer")
        time.sleep(0.05)
    return xvfb, display


def start_window_manager(env, folder):
    """Starts openbox on the display with an empty configuration and waits until it has named itself
    on the root window."""
    wm_env = dict(env, XDG_CONFIG_HOME=os.path.join(folder, "config"), XDG_CACHE_HOME=os.path.join(folder, "cache"))
    wm = subprocess.Popen(["openbox", "--sm-disable"], env=wm_env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL)
    deadline = time.perf_counter() + 10
    while "window id" not in query(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env):
        if wm.poll() is not None or time.perf_counter() > deadline:
            wm.kill()
            sys.exit("openbox did not start")
        time.sleep(0.05)
    return wm


def query(command, env):
    """The output of an X query, empty when it fails or takes longer than a few seconds."""
    try:
        return subprocess.run(command, env=env, capture_output=True, text=True, timeout=5).stdout
    except subprocess.TimeoutExpired:
        return ""


def window_viewable(klass, env):
    """Whether a top-level window of the program's class is viewable (xwininfo, x11-utils); under a
    window manager it sits inside the manager's frame."""
    tree = query(["xwininfo", "-root", "-tree"], env)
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
        # The plugins the program loads from beside itself (the sound backend, at the first sound).
        for plugin in glob.glob(os.path.join(os.path.dirname(binary), "lib*.so")):
            shutil.copy(plugin, folder)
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
    for tool in ("Xvfb", "xwininfo") + (("openbox", "xprop") if with_wm else ()):
        if not shutil.which(tool):
            sys.exit(f"missing {tool} (scripts/setup.sh installs it)")
    xvfb, display = start_display()
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", QT_XCB_GL_INTEGRATION="none")
    env.pop("WAYLAND_DISPLAY", None)
    results = {"torv": ([], []), "bare": ([], [])}
    wm_folder = tempfile.mkdtemp(prefix="torv-bench-wm-")
    wm = None
    try:
        if with_wm:
            wm = start_window_manager(env, wm_folder)
        programs = [("torv", torv, "torv"), ("bare", bare, "torv-bench-barewidget")]
        for run in range(runs):  # interleaved, each first in every other run, so both see the same machine
            for name, binary, klass in programs if run % 2 == 0 else reversed(programs):
                viewable, idle = measure(binary, klass, env)
                results[name][0].append(viewable)
                results[name][1].append(idle)
    finally:
        if wm:
            wm.terminate()
            wm.wait(10)
        shutil.rmtree(wm_folder, ignore_errors=True)
        xvfb.terminate()
        xvfb.wait(10)

    def row(label, xs):
        ms = [x * 1000 for x in xs]
        print(f"  {label:<26} min {min(ms):7.1f} ms   median {statistics.median(ms):7.1f} ms   max {max(ms):7.1f} ms")

    manager = "openbox" if with_wm else "no window manager"
    print(f"start-up, {runs} runs each, display {display} ({manager}), QT_XCB_GL_INTEGRATION=none for both")
    for point, index in (("to the first viewable window", 0), ("to idle (no CPU for 150 ms after it)", 1)):
        print(point)
        row("torv", results["torv"][index])
        row("bare Qt Widgets program", results["bare"][index])
        ratio = statistics.median(results["torv"][index]) / statistics.median(results["bare"][index])
        print(f"  ratio torv / bare (medians): {ratio:.2f}")


if __name__ == "__main__":
    main()
