#!/usr/bin/env python3
"""The panel's drawing with the clipboard column, before and after the web engine loaded, from outside.

The application runs as a user starts it (the test flavour's executable, outside the test mode,
with its remote control), under a window manager, on the X server and private session bus the run
is given, the panel showing the clipboard column alone with an empty history:
    taskset -c 10,11 xvfb-run -n 74 -s "-screen 0 1920x1080x24" sh tests/e2e/PrivateSession.sh \\
        python3 tools/bench/panel_redraw.py --build build [--busy 2] [--rounds 1]

Two cases, each in a program started afresh: "no web engine", where nothing loads it, and "web
engine loaded", where the panel opens first, then a page column showing a small data: page joins the
clipboard column until the page's colour is on screen, and leaves again, so that the panel shows
the same column in both cases. Then, in each round: the column's search field clicked and, once its
scrollers hid, a spell of --idle seconds (10) with the caret blinking in the empty field, with the
program's processor time (/proc/PID/stat utime + stime; the web engine's own processes apart) and
the share of the screen the spell redrew, each second's drawings united, on average (the watcher
resets the screen saver's timer each second, or the program, seeing the user idle for 3 s, would
load the engine by itself); then, right after a blink of the caret, --keys (30) keys typed into the
field, each figure the time from the key sent through XTest to the screen's first drawing after it
(and to its last before the screen stayed still for 250 ms, less than the caret stays lit after a
key). The slowest key is the first, which brings the list's empty-search line.

With --prewarmed, a third case: the engine the program loaded by itself after its start, while the
user was idle, before the panel first opened.

A second X client (bench_pixel_watch) sends the keys and watches the screen through the Damage
extension. The run does both cases on the quiet processors it is pinned to, then both again beside
--busy loops (2; 0 for none), each pinned to one of those processors.

One run on two cores of the shared machine (llvmpipe), 2 rounds, no web engine | web engine loaded:
    key, median (slowest), ms:   quiet 2.7 (8.1) | 2.7 (8.3);   busy 2.5 (9.8) | 2.3 (12.5)
    CPU, ms per 10 s idle:       quiet 95 | 115 (10 in the engine's processes);   busy 65 | 75 (5)
    redrawn per second idle:     0.006 % of the screen in each case
Before the web engine drew its views through Qt Quick's software renderer, the same run gave, with the
web engine loaded: keys 19.1 (28.4; 204 to the last drawing) quiet, 36.9 (48.1) busy; CPU 565 quiet,
405 busy; the whole panel (1920x540) redrawn at each blink of the caret: once a web view had been in
the panel window, every drawing there was the whole window.
Never run as a test: the figures depend on the machine.
"""
import argparse
import json
import os
import signal
import subprocess
import sys
import time
import urllib.parse

from clipboard_on_screen import prepared_home as prepared_clipboard_home
from drive import Control, Pixels, SOCKET, biggest, busy_loops, cpu_ticks, data_folder, keysym, median, settle, stop, wait_for

TYPED = "invoice quick brown fox lazy a"
# After a key, the caret stays lit for half of its blink period (500 ms): a shorter quiet spell ends
# the key's watch before the next blink is drawn.
QUIET_MS = 250
TIMEOUT_MS = 450
# The column's scrollers hide this long after the panel slid in under the pointer.
SCROLLERS_SHOWN_S = 1.2
PAGE_COLOUR = "12ab34"
PAGE_COLUMN = {"id": "c-bench", "selected": "p-bench",
               "pages": [{"id": "p-bench", "name": "Bench",
                          "address": "data:text/html," + urllib.parse.quote(f"<body bgcolor={PAGE_COLOUR}></body>")}]}
CASES = ("no web engine", "web engine loaded")
# Outside the test mode the program loads the engine by itself, 10 s after its start once the user
# has been idle for 3 s, with no web view in the panel.
PREWARMED = "engine prewarmed"


def prepared_home(program):
    """A home where the program has started once, its panel showing the clipboard column alone, no clips."""
    home, env = prepared_clipboard_home(program, None)
    folder = data_folder(env)
    path = os.path.join(folder, "Settings", "settings.json")
    with open(path) as file:
        document = json.load(file)
    values = document["values"]
    values["columns.visible"] = ["clipboard"]
    values["calendar.joinReminder"] = False
    with open(path, "w") as file:
        json.dump(document, file)
    # The first start's sample favourite goes too.
    with open(os.path.join(folder, "Clipboard", "history.json"), "w") as file:
        json.dump({"format": "app.brindlet.clipboard-history", "version": 1, "clips": [], "lists": []}, file)
    return home, env


def cpu_ms(pid):
    return cpu_ticks(pid) * 1000 / os.sysconf("SC_CLK_TCK")


def web_engine_processes(ancestor):
    """The web engine's helper processes among the descendants of a process."""
    parents = {}
    engines = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                parents[int(entry)] = int(stat.read().rsplit(")", 1)[1].split()[1])
            if os.readlink(f"/proc/{entry}/exe").endswith("QtWebEngineProcess"):
                engines.append(int(entry))
        except OSError:
            continue
    found = []
    for engine in engines:
        pid = parents.get(engine, 0)
        while pid > 1:
            if pid == ancestor:
                found.append(engine)
                break
            pid = parents.get(pid, 0)
    return found


def engines_cpu_ms(pids):
    total = 0.0
    for pid in pids:
        try:
            total += cpu_ms(pid)
        except OSError:
            pass
    return total


def web_engine_mapped(pid):
    with open(f"/proc/{pid}/maps") as maps:
        return "libQt6WebEngineCore" in maps.read()


def load_web_engine(control, pixels):
    """A page column beside the clipboard column until its page is on screen; then the column alone."""
    control.set("pages.columns", [PAGE_COLUMN])
    control.set("columns.visible", ["clipboard", "page:c-bench"])

    def page_shown():
        page = control.rect("page")
        if not page:
            return False
        x, y = page[0] + page[2] // 2, page[1] + page[3] // 2
        return pixels.send(f"pixel {x} {y}")[1] == PAGE_COLOUR

    wait_for(page_shown, "the page's colour on screen")
    control.set("columns.visible", ["clipboard"])
    wait_for(lambda: not control.rect("page"), "the page column's leaving")


def open_panel(control, pixels):
    wait_for(lambda: control.ask("panel.open").get("ok"), "the panel's opening")
    wait_for(lambda: control.ask("panel.state").get("result") == "open", "the panel's opening")
    # Once it slid in: the caret, should it blink already, draws too little to count.
    pixels.region()
    pixels.settle()


def measure(program, env, pixels, case, rounds, idle_s, keys):
    figures = {"first": [], "last": [], "cpu": [], "engine cpu": [], "united": [], "summed": [],
               "drawings": [], "engines": 0}
    process = subprocess.Popen([program, "--remote-control"], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    control = Control(os.path.join(env["XDG_RUNTIME_DIR"], SOCKET))
    width, height = (int(value) for value in pixels.send("screen")[1:])
    try:
        control.ask("ping")
        settle(process.pid)
        if case == PREWARMED:
            # It holds back for a minute after the system was short of memory.
            try:
                wait_for(lambda: web_engine_mapped(process.pid), "the web engine's prewarming", timeout=150)
            except RuntimeError as error:
                return {"skipped": str(error)}
            settle(process.pid)
        for round_ in range(rounds):
            open_panel(control, pixels)
            if case == "web engine loaded" and round_ == 0:
                load_web_engine(control, pixels)
                pixels.settle()
            field = wait_for(lambda: control.rect("clipboard.search"), "the clipboard column's search field")
            if round_ == 0:
                panel = control.rect("panel")
                figures["panel share"] = panel[2] * panel[3] / (width * height) if panel else float("nan")
            pixels.click(field[0] + field[2] // 2, field[1] + field[3] // 2)
            time.sleep(SCROLLERS_SHOWN_S + 0.5)

            engines = web_engine_processes(process.pid)
            figures["engines"] = max(figures["engines"], len(engines))
            cpu, engine_cpu = cpu_ms(process.pid), engines_cpu_ms(engines)
            # Without input for as long, the program would see the user idle and load the engine.
            answer = pixels.send(f"area {idle_s * 1000} awake")
            figures["cpu"].append((cpu_ms(process.pid) - cpu) * 10 / idle_s)
            figures["engine cpu"].append((engines_cpu_ms(engines) - engine_cpu) * 10 / idle_s)
            figures["drawings"].append(int(answer[1]) / idle_s)
            figures["summed"].append(float(answer[2]) / idle_s / (width * height) * 100)
            figures["united"].append(float(answer[3]) / idle_s / (width * height) * 100)

            # The first key right after a blink of the caret, so that the next blink is half a period
            # away; every key then keeps the caret lit for that long.
            pixels.send("next 2000")
            for index in range(keys):
                answer = pixels.send(f"keys {QUIET_MS} {TIMEOUT_MS} {keysym(TYPED[index % len(TYPED)])}")
                first, last = float(answer[1]), float(answer[2])
                figures["first"].append(None if first < 0 else first)
                figures["last"].append(None if last < 0 else last)
            # The next round starts from an empty field again.
            pixels.keys("Control_L", "a")
            pixels.keys("BackSpace")
            wait_for(lambda: not any(text.get("name") == "clipboard.search"
                                     for text in control.ask("ui.texts").get("result", [])), "the search's clearing")
            control.ask("panel.close")
            wait_for(lambda: control.ask("panel.state").get("result") == "closed", "the panel's closing")
            # Opened again while it still slides out, the panel takes the keys into its search field
            # but the caret there never blinks.
            pixels.settle()
        figures["web engine mapped"] = web_engine_mapped(process.pid)
    finally:
        stop(process)
    return figures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--rounds", type=int, default=1)
    parser.add_argument("--busy", type=int, default=2)
    parser.add_argument("--idle", type=int, default=10, help="seconds of each idle spell")
    parser.add_argument("--keys", type=int, default=30)
    parser.add_argument("--watcher", help="bench_pixel_watch, when not in the build")
    parser.add_argument("--prewarmed", action="store_true",
                        help="a third case: the engine the program loaded by itself before the panel opened")
    arguments = parser.parse_args()
    program = os.path.abspath(os.path.join(arguments.build, "src/brindlet/brindlet-test"))
    watcher = arguments.watcher or os.path.abspath(os.path.join(arguments.build, "tools/bench/bench_pixel_watch"))
    conditions = ["quiet"] + ([f"{arguments.busy} busy loops"] if arguments.busy else [])

    window_manager = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    homes = []
    loops = []
    results = {}
    try:
        time.sleep(1)
        pixels = Pixels(watcher)
        for condition in conditions:
            if condition != "quiet":
                loops = busy_loops(arguments.busy)
            for case in CASES + ((PREWARMED,) if arguments.prewarmed else ()):
                home, env = prepared_home(program)
                homes.append(home)
                env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
                figures = measure(program, env, pixels, case, arguments.rounds, arguments.idle, arguments.keys)
                if "skipped" in figures:
                    print(f"{condition}, {case}: skipped, {figures['skipped']}", flush=True)
                    continue
                if figures["web engine mapped"] != (case != "no web engine"):
                    raise RuntimeError(f"{case}: the web engine is {'' if figures['web engine mapped'] else 'not '}"
                                       "mapped at the end")
                results[(condition, case)] = figures
                print(f"{condition}, {case}: {json.dumps(figures)}", flush=True)
            for loop in loops:
                loop.send_signal(signal.SIGTERM)
                loop.wait()
            loops = []
        pixels.close()
    finally:
        for helper in loops + [window_manager]:
            helper.send_signal(signal.SIGTERM)
            helper.wait()
        for home in homes:
            subprocess.run(["rm", "-rf", home])

    cpus = sorted(os.sched_getaffinity(0))
    print(f"\n{arguments.rounds} round(s) of {arguments.keys} keys (\"{TYPED}\") and {arguments.idle} s idle "
          f"with the caret blinking; processors {cpus}")
    print("key: ms from the key sent to the screen's first drawing, median and slowest (to the last drawing)")
    print("CPU: ms per 10 s idle, the program's utime + stime (its web engine processes')")
    print("redrawn: % of the screen redrawn per second idle, each second's drawings united (added up); "
          "of the panel: the united share over the panel window's")
    print(f"{'':16}{'case':20}{'key median':>16}{'key slowest':>16}{'CPU':>12}{'redrawn':>16}"
          f"{'of the panel':>14}{'drawings/s':>12}")
    for (condition, case), figures in results.items():
        key_median = f"{median(figures['first']):.1f} ({median(figures['last']):.1f})"
        key_slowest = f"{biggest(figures['first']):.1f} ({biggest(figures['last']):.1f})"
        cpu = f"{median(figures['cpu']):.0f} ({median(figures['engine cpu']):.0f})"
        redrawn = f"{median(figures['united']):.1f} ({median(figures['summed']):.1f})"
        missed = sum(value is None for value in figures["first"])
        print(f"{condition:16}{case:20}{key_median:>16}{key_slowest:>16}{cpu:>12}{redrawn:>16}"
              f"{median(figures['united']) / figures['panel share']:14.1f}{median(figures['drawings']):12.1f}"
              + (f"  {missed} keys drew nothing" if missed else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
