#!/usr/bin/env python3
"""The clipboard's history window and its column's search as a user sees them, from outside.

The application runs as a user starts it (the test flavour's executable, outside the test mode,
with its remote control to find the column's search field), under a window manager, on the X
server and session bus the run is given:
    xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- \
        python3 tools/bench/clipboard_on_screen.py --build build [--build other-build] [--rounds 5]

A second X client (bench_pixel_watch) sends the keys through XTest and watches, through the Damage
extension, when the screen's pixels are drawn: each figure is the time from the key sent to the
last drawing before nothing more is drawn for a while (the caret's blink aside). For each build
and each history (empty, 10,000 clips of about 1 kB, 10,000 texts of 29 MB, 50,000 clips) the
program starts afresh with that history; then, --rounds times: the history window's shortcut
(the first opening after the start, then later ones), a search typed into it key by key, Escape
twice; and the panel opened, the column's search field clicked and, once the column has drawn
nothing for longer than its scrollers stay in sight, the same search typed into it.
The program's resident memory after the load is noted too. The empty history is the baseline of
the same run: the end gives each figure's difference from it and their ratio.

Beside busy cores: pin the whole run (taskset -c A,B xvfb-run ...) and give --busy N: N busy loops
run on the same cores for the whole run. Never run as a test: the figures depend on the machine.
"""
import argparse
import json
import os
import random
import signal
import subprocess
import sys
import tempfile
import time

from drive import Pixels, Remote, SOCKET, biggest, busy_loops, data_folder, environment, keysym, median, settle, stop
from start_beside_copyq import clip_texts, copy_with_xclip, seed_brindlet, status_field, pss

QUERY = "invoice quick"
SHORTCUT = ["Control_L", "Alt_L", "v"]
QUIET_MS = 400
# The column's slim scrollers hide themselves this long after they were last shown, and the panel
# sliding in under the pointer shows them: a search typed sooner would count their hiding as the
# drawing of its first key.
SCROLLERS_SHOWN_MS = 1200
TIMEOUT_MS = 5000


def long_texts(count):
    """Texts of 200 to 5,200 characters, 29 MB in all for 10,000, the same on every run."""
    generator = random.Random(29)
    words = ["clipboard", "panel", "note", "Straße", "function", "return", "meeting", "café", "invoice",
             "address", "https://example.org/path", "quick", "brown", "fox", "lazy"]
    texts = []
    for index in range(count):
        length = 200 + generator.randrange(5000)
        parts = []
        size = 0
        while size < length:
            word = generator.choice(words) + (" " if generator.randrange(8) else "\n")
            parts.append(word)
            size += len(word)
        texts.append(f"{index} " + "".join(parts))
    return texts


HISTORIES = {
    "empty": lambda: None,
    "10,000 clips of 1 kB": lambda: clip_texts(10000),
    "10,000 texts, 29 MB": lambda: long_texts(10000),
    "50,000 clips": lambda: clip_texts(50000),
}


def prepared_home(program, texts):
    """A home where the program has started once, its welcome shown, holding the history."""
    home = tempfile.mkdtemp(prefix="brindlet-bench-")
    env = environment(home)
    process = subprocess.Popen([program, "--remote-control"], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    Remote(os.path.join(env["XDG_RUNTIME_DIR"], SOCKET)).close()
    settle(process.pid)
    stop(process)
    path = os.path.join(data_folder(env), "Settings", "settings.json")
    with open(path) as file:
        document = json.load(file)
    document.setdefault("values", {})["general.welcomeShown"] = True
    with open(path, "w") as file:
        json.dump(document, file)
    if texts:
        seed_brindlet(env, texts)
    return home, env


def measure(program, env, pixels, rounds):
    figures = {"first": [], "later": [], "window search": [], "column search": []}
    process = subprocess.Popen([program, "--remote-control"], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    socket_path = os.path.join(env["XDG_RUNTIME_DIR"], SOCKET)
    try:
        Remote(socket_path).close()
        started = time.monotonic()
        settle(process.pid)
        # The history window prepares itself two seconds after the start, as a user's wait would let it.
        time.sleep(max(0.0, 3 - (time.monotonic() - started)))
        settle(process.pid)
        figures["rss"] = status_field(process.pid, "VmRSS")
        figures["pss"] = pss(process.pid)
        pixels.region()
        pixels.settle()
        for round_ in range(rounds):
            opened = pixels.keys(*SHORTCUT)
            figures["first" if round_ == 0 else "later"].append(opened)
            for length in range(1, len(QUERY) + 1):
                figures["window search"].append(pixels.keys(keysym(QUERY[length - 1])))
            pixels.keys("Escape")
            pixels.keys("Escape")
            pixels.settle()
        for round_ in range(rounds):
            # A connection of its own each time: the program lets an idle one go.
            remote = Remote(socket_path)
            remote.ask("panel.open")
            deadline = time.monotonic() + 20
            while remote.ask("panel.state").get("result") != "open" and time.monotonic() < deadline:
                time.sleep(0.05)
            pixels.region()
            pixels.settle()
            field = remote.rect("clipboard.search")
            column = remote.rect("clipboard")
            if not field or not column:
                raise RuntimeError("the clipboard column's search field is not in the panel")
            pixels.click(field[0] + field[2] // 2, field[1] + field[3] // 2)
            pixels.region(column)
            pixels.settle(SCROLLERS_SHOWN_MS + QUIET_MS)
            for length in range(1, len(QUERY) + 1):
                figures["column search"].append(pixels.keys(keysym(QUERY[length - 1])))
            pixels.keys("Escape")
            remote.ask("panel.close")
            remote.close()
            pixels.region()
            pixels.settle()
    finally:
        stop(process)
    return figures


def copy_after_start(program, env):
    """Seconds from a copy made as soon as the program answers (its remote control) until
    history.json holds it."""
    path = os.path.join(data_folder(env), "Clipboard", "history.json")
    process = subprocess.Popen([program, "--remote-control"], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        Remote(os.path.join(env["XDG_RUNTIME_DIR"], SOCKET)).close()
        text = f"a copy right after the start {time.time()}"
        copied = time.monotonic()
        owner = copy_with_xclip(text)
        seen = None
        deadline = copied + 60
        while time.monotonic() < deadline:
            try:
                modified = os.stat(path).st_mtime_ns
            except OSError:
                modified = None
            if modified != seen:
                seen = modified
                with open(path, "rb") as file:
                    if text.encode() in file.read():
                        return time.monotonic() - copied
            time.sleep(0.02)
        return None
    finally:
        owner.kill()
        owner.wait()
        stop(process)


def summary(figures):
    return {
        "first opening": median(figures["first"]),
        "later openings": median(figures["later"]),
        "later openings, slowest": biggest(figures["later"]),
        "window search, median": median(figures["window search"]),
        "window search, slowest": biggest(figures["window search"]),
        "column search, median": median(figures["column search"]),
        "column search, slowest": biggest(figures["column search"]),
        "copy to file after start": (figures["copy after start"] or float("nan")) * 1000,
    }


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", action="append")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--busy", type=int, default=0)
    parser.add_argument("--history", action="append", choices=list(HISTORIES))
    parser.add_argument("--watcher", help="bench_pixel_watch, when not in the first build")
    arguments = parser.parse_args()
    builds = arguments.build or ["build"]
    programs = {build: os.path.abspath(os.path.join(build, "src/brindlet/brindlet-test")) for build in builds}
    watcher = arguments.watcher or os.path.abspath(os.path.join(builds[0], "tools/bench/bench_pixel_watch"))
    histories = arguments.history or list(HISTORIES)
    if "empty" not in histories:
        histories.insert(0, "empty")

    helpers = [subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)]
    helpers += busy_loops(arguments.busy)
    homes = []
    try:
        time.sleep(1)
        pixels = Pixels(watcher, QUIET_MS, TIMEOUT_MS)
        results = {}
        for history in histories:
            texts = HISTORIES[history]()
            for build, program in programs.items():
                home, env = prepared_home(program, texts)
                homes.append(home)
                figures = measure(program, env, pixels, arguments.rounds)
                figures["copy after start"] = copy_after_start(program, env)
                results[(build, history)] = figures
                print(f"{build}, {history}: {json.dumps(figures)}", flush=True)
        pixels.close()
    finally:
        for helper in helpers:
            helper.send_signal(signal.SIGTERM)
            helper.wait()
        for home in homes:
            subprocess.run(["rm", "-rf", home])

    cpus = sorted(os.sched_getaffinity(0))
    print(f"\nms from the key sent to the last drawing; {arguments.rounds} rounds, {len(QUERY)} keys each "
          f"(\"{QUERY}\"); processors {cpus}, {arguments.busy} busy loops beside")
    for build in builds:
        print(f"\n{build}")
        base = summary(results[(build, "empty")])
        names = list(base)
        print(f"{'history':24}" + "".join(f"{name:>26}" for name in names) + f"{'RSS MiB':>10}")
        for history in histories:
            figures = results[(build, history)]
            row = summary(figures)
            print(f"{history:24}" + "".join(f"{row[name]:26.1f}" for name in names) + f"{figures['rss']:10.1f}")
        print("difference from the empty history (ms) / ratio")
        for history in histories[1:]:
            row = summary(results[(build, history)])
            print(f"{history:24}" + "".join(f"{row[name] - base[name]:+16.1f} / {row[name] / base[name]:5.2f}"
                                            for name in names))
    return 0


if __name__ == "__main__":
    sys.exit(main())
