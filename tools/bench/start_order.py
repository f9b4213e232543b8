#!/usr/bin/env python3
"""Writes src/brindlet/start-order.txt: the functions of the program that run from its launch until
it sits idle holding 10,000 clips, its idle work done, which the link puts first and together.

    xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- \
        python3 tools/bench/start_order.py --build build

Without the list the code that runs at start lies spread over most of the program's 64 KiB
blocks, and the kernel maps each block whole (fault-around): some 5.5 MiB resident of code that
runs in 1.3 MB. Run it again after large changes; a function missing from the list is only placed
among the rest. It runs the program once under callgrind (a few minutes).
"""
import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import drive  # noqa: E402
import start_beside_copyq as bench  # noqa: E402

CLIPS = 10_000


def executed_functions(profile, program):
    """The mangled names of the program's functions that ran, in the order callgrind lists them."""
    names = {}
    current = None
    with open(profile, errors="replace") as lines:
        for line in lines:
            if line.startswith("ob="):
                current = line[3:].strip()
            elif line.startswith("fn=") and current == program:
                # Callgrind marks recursion levels as name'2.
                names[re.sub(r"'\d+$", "", line[3:].strip())] = None
    return list(names)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--output", default=os.path.join(os.path.dirname(__file__), "..", "..", "src",
                                                         "brindlet", "start-order.txt"))
    arguments = parser.parse_args()
    program = os.path.realpath(os.path.join(arguments.build, "src", "brindlet", "brindlet"))
    home = tempfile.mkdtemp()
    profile = os.path.join(home, "start.callgrind")
    try:
        env = drive.environment(home)
        # A first start makes the store, which then gets the clips.
        first = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        drive.settle(first.pid)
        drive.stop(first)
        bench.seed_brindlet(env, bench.clip_texts(CLIPS))
        traced = subprocess.Popen(["valgrind", "--tool=callgrind", "--demangle=no", "--compress-strings=no",
                                   "--compress-pos=no", f"--callgrind-out-file={profile}", program],
                                  env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        drive.settle(traced.pid, quiet=3.0, timeout=600)
        # Then the work it leaves for idle moments (the history window made ready).
        time.sleep(15)
        drive.settle(traced.pid, quiet=3.0, timeout=600)
        traced.send_signal(signal.SIGTERM)
        traced.wait(120)
        names = executed_functions(profile, program)
    finally:
        shutil.rmtree(home, ignore_errors=True)
    if not names:
        sys.exit("callgrind recorded none of the program's functions")
    with open(arguments.output, "w") as file:
        file.write("\n".join(names) + "\n")
    print(f"{len(names)} functions written to {os.path.normpath(arguments.output)}")


if __name__ == "__main__":
    main()
