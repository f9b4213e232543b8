#!/usr/bin/env python3
"""A shell's touch and rm in a large folder shown in the files column, from outside.

The application runs as a user starts it (the test flavour's executable, outside the test mode,
with its remote control), under a window manager, on the X server and session bus the run is given,
its files column showing a folder of --items (50,000) empty files, as icons and then as a list:
    taskset -c 4,5 xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- \
        python3 tools/bench/files_outside_changes.py --build build [--busy 2] [--rounds 10]

Each spell lasts 800 ms while the remote control is pinged every 10 ms: its figures are the slowest
answer (the main thread's longest stall, give or take a ping's own cost) and the processor time the
main thread used (its schedstat). Idle spells and spells that begin with a shell's `touch` of a new
name or `rm` of it alternate, so the idle ones are the baseline of the same run. The end gives, per
view, the slowest and median answer and the median processor time of each kind, and the changes'
excess over idle.

Beside busy cores: pin the whole run (taskset -c A,B xvfb-run ...) and give --busy N: N busy loops
run on the same cores for the whole run. Never run as a test: the figures depend on the machine.
"""
import argparse
import base64
import json
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time
import uuid

from clipboard_on_screen import prepared_home as prepared_clipboard_home
from drive import Remote, SOCKET, busy_loops, data_folder, settle, stop

SPELL_S = 0.8
PING_S = 0.010
TAB = "7B3D9C1E-2F4A-4B6C-8D0E-1A2B3C4D5E6F"


def make_folder(path, count):
    os.makedirs(path)
    for index in range(count):
        open(os.path.join(path, f"item-{index:06}.txt"), "wb").close()


def prepared_home(program, folder, mode):
    """A home where the program has started once, its files column alone showing the folder."""
    home, env = prepared_clipboard_home(program, None)
    path = os.path.join(data_folder(env), "Settings", "settings.json")
    with open(path) as file:
        document = json.load(file)
    values = document["values"]
    values["calendar.joinReminder"] = False
    values["columns.visible"] = ["files"]
    values["files.viewMode"] = mode
    values["files.tabs"] = [{"id": TAB, "name": os.path.basename(folder),
                             "bookmark": base64.b64encode(folder.encode()).decode(), "path": folder}]
    values["files.selectedTab"] = TAB
    with open(path, "w") as file:
        json.dump(document, file)
    return home, env


def main_thread_ns(pid):
    with open(f"/proc/{pid}/task/{pid}/schedstat") as stat:
        return int(stat.read().split()[0])


def spell(remote, pid, change=None):
    """The slowest answer (ms) and the main thread's processor time (ms) over one spell."""
    cpu = main_thread_ns(pid)
    start = time.monotonic()
    if change:
        subprocess.run(["sh", "-c", change], check=True)
    slowest = 0.0
    next_ping = time.monotonic()
    while next_ping - start < SPELL_S:
        delay = next_ping - time.monotonic()
        if delay > 0:
            time.sleep(delay)
        sent = time.monotonic()
        if not remote.ask("ping").get("ok"):
            raise RuntimeError("the remote control did not answer a ping")
        slowest = max(slowest, (time.monotonic() - sent) * 1000)
        next_ping = sent + PING_S
    return slowest, (main_thread_ns(pid) - cpu) / 1e6


def measure(program, env, folder, mode, rounds):
    figures = {"idle": [], "touch": [], "rm": []}
    process = subprocess.Popen([program, "--remote-control"], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        remote = Remote(os.path.join(env["XDG_RUNTIME_DIR"], SOCKET))
        remote.ask("panel.open")
        view = "files.icons" if mode == "icons" else "files.list"
        deadline = time.monotonic() + 60
        while not remote.rect(view):
            if time.monotonic() > deadline:
                raise RuntimeError(f"the files column did not show {view}")
            time.sleep(0.1)
        settle(process.pid, quiet=2.0)
        # A connection of its own for the spells: the program lets an idle one go.
        remote.close()
        remote = Remote(os.path.join(env["XDG_RUNTIME_DIR"], SOCKET))
        spell(remote, process.pid)
        for _ in range(rounds):
            name = os.path.join(folder, f"new-{uuid.uuid4().hex[:8]}.txt")
            figures["idle"].append(spell(remote, process.pid))
            figures["touch"].append(spell(remote, process.pid, f"touch '{name}'"))
            figures["idle"].append(spell(remote, process.pid))
            figures["rm"].append(spell(remote, process.pid, f"rm '{name}'"))
        remote.close()
    finally:
        stop(process)
    return figures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--items", type=int, default=50000)
    parser.add_argument("--rounds", type=int, default=10)
    parser.add_argument("--busy", type=int, default=0)
    parser.add_argument("--mode", action="append", choices=["icons", "list"])
    arguments = parser.parse_args()
    program = os.path.abspath(os.path.join(arguments.build, "src/brindlet/brindlet-test"))
    modes = arguments.mode or ["icons", "list"]

    helpers = [subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)]
    helpers += busy_loops(arguments.busy)
    scratch = tempfile.mkdtemp(prefix="brindlet-bench-folder-")
    homes = []
    results = {}
    try:
        time.sleep(1)
        folder = os.path.join(scratch, "Large")
        make_folder(folder, arguments.items)
        for mode in modes:
            home, env = prepared_home(program, folder, mode)
            homes.append(home)
            results[mode] = measure(program, env, folder, mode, arguments.rounds)
            print(f"{mode}: {json.dumps(results[mode])}", flush=True)
    finally:
        for helper in helpers:
            helper.send_signal(signal.SIGTERM)
            helper.wait()
        for path in homes + [scratch]:
            subprocess.run(["rm", "-rf", path])

    cpus = sorted(os.sched_getaffinity(0))
    print(f"\n{arguments.items} items; spells of {SPELL_S * 1000:.0f} ms, pings every {PING_S * 1000:.0f} ms; "
          f"{arguments.rounds} rounds; processors {cpus}, {arguments.busy} busy loops beside")
    print(f"{'view':8}{'spell':8}{'slowest ms':>12}{'median ms':>12}{'main CPU ms':>14}"
          f"{'over idle: slowest':>20}{'CPU':>8}")
    for mode in modes:
        idle = results[mode]["idle"]
        idle_slowest = statistics.median(s for s, _ in idle)
        idle_cpu = statistics.median(c for _, c in idle)
        for kind, spells in results[mode].items():
            slowest = [s for s, _ in spells]
            cpu = statistics.median(c for _, c in spells)
            print(f"{mode:8}{kind:8}{max(slowest):12.1f}{statistics.median(slowest):12.1f}{cpu:14.2f}"
                  f"{statistics.median(slowest) - idle_slowest:+20.1f}{cpu - idle_cpu:+8.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
