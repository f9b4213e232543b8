#!/usr/bin/env python3
"""Steady typing killed at a fixed moment, the way a crash finds it, again and again.

Runs the end-to-end test that types into a note through XTest at eleven keys a second for 4.5 s,
kills the application with SIGKILL at that fixed moment, starts it again and reads back what it
rescued: --runs times (20) pinned to --cores (two of them) beside two busy loops on the same cores,
then once more with the web engine's remote-debugging port open. Each run's figures are its keys
kept of those typed and how many it had to keep (all typed up to 2 s before the kill); at the end
how many runs kept enough and the most time lost.

Run from the source folder after a build:
    python3 tools/bench/typing_crash.py --build build [--cores 0,1] [--runs 20]
"""
import argparse
import os
import re
import socket
import subprocess
import sys

TEST = "aKilledAppTellsOfTheTypedTextAboveThePanel"
FIGURES = re.compile(r"kept (\d+) of (\d+) keys, (\d+) needed; the kill came (\d+) ms")
INTERVAL_MS = 90


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def run_once(args, extra_env):
    env = dict(os.environ, **extra_env)
    # An X server and a session of the test's own, as ctest gives it (BRINDLET_TEST_DISPLAYS=FIRST-LAST
    # keeps the server to those display numbers).
    command = ["sh", "tests/e2e/PrivateDisplay.sh", "Xvfb", "sh", "tests/e2e/PrivateSession.sh",
               "taskset", "-c", args.cores, os.path.join(args.build, "tests", "tst_e2e_notes"), TEST]
    done = subprocess.run(command, env=env, capture_output=True, text=True)
    output = done.stdout + done.stderr
    found = FIGURES.search(output)
    passed = done.returncode == 0
    failures = "\n".join(line for line in output.splitlines()
                         if line.startswith(("FAIL!", "   Loc:", "   Actual", "   Expected")))
    if not found:
        return passed, None, failures or output[-2000:]
    kept, typed, needed, killed = (int(x) for x in found.groups())
    # The first key not kept was sent at about its index times the interval.
    lost = max(0.0, (killed - kept * INTERVAL_MS) / 1000.0) if kept < typed else 0.0
    return passed, (kept, typed, needed, lost), failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--cores", default="0,1")
    parser.add_argument("--runs", type=int, default=20)
    args = parser.parse_args()

    busy = [subprocess.Popen(["taskset", "-c", args.cores, "sh", "-c", "while :; do :; done"])
            for _ in range(2)]
    results = []
    try:
        runs = [("busy cores", {})] * args.runs
        runs.append(("busy cores, remote debugging", {"QTWEBENGINE_REMOTE_DEBUGGING": str(free_port())}))
        for number, (kind, env) in enumerate(runs, 1):
            passed, figures, log = run_once(args, env)
            if figures:
                kept, typed, needed, lost = figures
                print(f"{number:2} {kind}: kept {kept} of {typed} keys, {needed} needed, "
                      f"{lost:.2f} s lost: {'pass' if passed else 'FAIL'}", flush=True)
                if not passed:
                    print(log, flush=True)
            else:
                print(f"{number:2} {kind}: no figures: {'pass' if passed else 'FAIL'}\n{log}", flush=True)
            results.append((passed, figures))
    finally:
        for loop in busy:
            loop.kill()
            loop.wait()
    good = sum(1 for passed, _ in results if passed)
    worst = max((f[3] for _, f in results if f), default=0.0)
    print(f"{good} of {len(results)} runs kept all typed up to 2 s before the kill; most lost {worst:.2f} s")
    return 0 if good == len(results) else 1


if __name__ == "__main__":
    sys.exit(main())
