#!/usr/bin/env python3
"""Prints the time from process start to the first shown window of the tool, beside a bare Qt
Widgets program measured the same way in the same run, and their ratio.

Both run under a private Xvfb display; a window counts as shown once the X server lists a
top-level window of the program's class. Each program runs from a copy in a fresh folder, so
config.ini, data/ and logs/ start empty every time.

Usage: bench/startup/startup.py [build-dir] [runs]
"""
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
display = ":97"


def window_listed(klass, env):
    out = subprocess.run(["xwininfo", "-root", "-tree"], env=env, capture_output=True, text=True).stdout
    return f'("{klass}"' in out


def time_to_window(binary, klass, env):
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
            while not window_listed(klass, env):
                if proc.poll() is not None:
                    raise RuntimeError(f"{klass} exited with {proc.returncode} before showing a window")
                if time.perf_counter() - start > 30:
                    raise RuntimeError(f"{klass} showed no window within 30 s")
                time.sleep(0.002)
            return time.perf_counter() - start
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
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb")
    try:
        deadline = time.time() + 10
        while subprocess.run(["xwininfo", "-root"], env=env, capture_output=True).returncode != 0:
            if time.time() > deadline:
                sys.exit("Xvfb did not start")
            time.sleep(0.05)
        results = {"torv": [], "bare": []}
        for _ in range(runs):  # interleaved, so both see the same machine
            results["torv"].append(time_to_window(torv, "torv", env))
            results["bare"].append(time_to_window(bare, "torv-bench-barewidget", env))
    finally:
        xvfb.terminate()
        xvfb.wait(10)

    def row(name, xs):
        print(f"{name:<28} median {statistics.median(xs) * 1000:8.1f} ms   min {min(xs) * 1000:8.1f} ms   "
              f"max {max(xs) * 1000:8.1f} ms")

    print(f"start-up to first shown window, {runs} runs each")
    row("torv", results["torv"])
    row("bare Qt Widgets program", results["bare"])
    print(f"ratio torv / bare (medians): {statistics.median(results['torv']) / statistics.median(results['bare']):.2f}")


if __name__ == "__main__":
    main()
