#!/usr/bin/env python3
"""What an idle caret costs in a note beside what it costs in the clipboard column's search, from outside.

The application runs as a user starts it (the test flavour's executable, outside the test mode, with
its remote control), under a window manager, on the X server and private session bus the run is
given, the panel showing the clipboard column and the notes column with a short note open:
    taskset -c 10,11 xvfb-run -n 74 -s "-screen 0 1920x1080x24" sh tests/e2e/PrivateSession.sh \\
        python3 tools/bench/note_caret.py --build build [--idle 10] [--busy 0]

In one run of the program, --rounds times (1): the search field clicked and a spell of --idle
seconds (10) with its caret blinking, then the note's text clicked and as long a spell with the
note's caret blinking. For each spell: the processor time of the program and, apart, of its web
engine's processes (/proc/PID/stat utime + stime), the share of the screen redrawn (each second's
drawings united, and added up) and the drawings per second, as a second X client
(bench_pixel_watch) sees them through the Damage extension. Last, the note's figures over the
search's.

One run on two cores of the shared machine (llvmpipe, the engine composing in software), 10 s each,
quiet, CPU as the program + its engine's processes, ms per 10 s:
    search:                          80 + 30,   2.0 drawings/s,        240 px/s
    note, before:                   320 + 270,  3.4 drawings/s,    968,864 px/s  (5.4x the search's CPU)
    note, the engine's own hidden
    caret no longer blinking:       180 + 130,  1.7 drawings/s,    484,432 px/s  (3.9x)
    note, the caret drawn over
    the page by the program:         60 + 0,    2.0 drawings/s,         36 px/s  (0.67x; 0.15x the pixels)
Each blink of a caret drawn inside the page was a whole frame of the engine, which Qt Quick's
software renderer draws whole: about 285,000 px, the editor view and its frame.
Never run as a test: the figures depend on the machine.
"""
import argparse
import json
import os
import signal
import subprocess
import sys
import time

from drive import Control, Pixels, SOCKET, busy_loops, data_folder, stop, wait_for
from panel_redraw import cpu_ms, engines_cpu_ms, open_panel, prepared_home, web_engine_processes, SCROLLERS_SHOWN_S

NOTE = "# Shopping\n\nMilk, bread and a few apples for the week.\n"


def note_home(program):
    home, env = prepared_home(program)
    folder = data_folder(env)
    path = os.path.join(folder, "Settings", "settings.json")
    with open(path) as file:
        document = json.load(file)
    values = document["values"]
    values["columns.visible"] = ["clipboard", "notes"]
    values["notes.sampleCreated"] = True
    values["notes.openNote"] = "Shopping.md"
    with open(path, "w") as file:
        json.dump(document, file)
    notes = os.path.join(folder, "Notes")
    os.makedirs(notes, exist_ok=True)
    for name in os.listdir(notes):
        if not name.startswith("."):
            os.remove(os.path.join(notes, name))
    with open(os.path.join(notes, "Shopping.md"), "w") as file:
        file.write(NOTE)
    return home, env


def spell(pixels, pid, idle_s, width, height):
    engines = web_engine_processes(pid)
    cpu, engine_cpu = cpu_ms(pid), engines_cpu_ms(engines)
    answer = pixels.send(f"area {idle_s * 1000} awake")
    return {"cpu": (cpu_ms(pid) - cpu) * 10 / idle_s,
            "engine cpu": (engines_cpu_ms(engines) - engine_cpu) * 10 / idle_s,
            "drawings": int(answer[1]) / idle_s,
            "summed": float(answer[2]) / idle_s / (width * height) * 100,
            "united": float(answer[3]) / idle_s / (width * height) * 100,
            "pixels per s": float(answer[2]) / idle_s}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--rounds", type=int, default=1)
    parser.add_argument("--busy", type=int, default=0)
    parser.add_argument("--idle", type=int, default=10, help="seconds of each idle spell")
    parser.add_argument("--watcher", help="bench_pixel_watch, when not in the build")
    arguments = parser.parse_args()
    program = os.path.abspath(os.path.join(arguments.build, "src/brindlet/brindlet-test"))
    watcher = arguments.watcher or os.path.abspath(os.path.join(arguments.build, "tools/bench/bench_pixel_watch"))

    window_manager = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    loops = []
    home = None
    process = None
    rows = []
    try:
        time.sleep(1)
        pixels = Pixels(watcher)
        width, height = (int(value) for value in pixels.send("screen")[1:])
        home, env = note_home(program)
        env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
        process = subprocess.Popen([program, "--remote-control"], env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        control = Control(os.path.join(env["XDG_RUNTIME_DIR"], SOCKET))
        wait_for(lambda: control.ask("ping").get("ok"), "the remote control")
        open_panel(control, pixels)
        field = wait_for(lambda: control.rect("clipboard.search"), "the clipboard column's search field")
        editor = wait_for(lambda: control.rect("notes.editor"), "the note's editor")
        # Until the page shows the note, a click into it places no caret.
        time.sleep(3)
        loops = busy_loops(arguments.busy)
        for _ in range(arguments.rounds):
            for place, (x, y) in (("search", (field[0] + field[2] // 2, field[1] + field[3] // 2)),
                                  ("note", (editor[0] + 120, editor[1] + 60))):
                pixels.click(x, y)
                time.sleep(SCROLLERS_SHOWN_S + 0.5)
                figures = spell(pixels, process.pid, arguments.idle, width, height)
                rows.append((place, figures))
                print(f"{place}: {json.dumps(figures)}", flush=True)
        pixels.close()
    finally:
        for loop in loops:
            loop.send_signal(signal.SIGTERM)
            loop.wait()
        if process:
            stop(process)
        window_manager.send_signal(signal.SIGTERM)
        window_manager.wait()
        if home:
            subprocess.run(["rm", "-rf", home])

    print(f"\n{arguments.idle} s idle spells with the caret blinking, {arguments.busy} busy loops, "
          f"processors {sorted(os.sched_getaffinity(0))}")
    print(f"{'caret in':12}{'CPU ms/10 s':>14}{'engine':>10}{'drawings/s':>12}{'px/s':>12}{'united %':>10}")
    for place, figures in rows:
        print(f"{place:12}{figures['cpu']:14.0f}{figures['engine cpu']:10.0f}{figures['drawings']:12.1f}"
              f"{figures['pixels per s']:12.0f}{figures['united']:10.3f}")
    search = [f for p, f in rows if p == "search"]
    note = [f for p, f in rows if p == "note"]
    for key in ("cpu", "pixels per s"):
        total = lambda f: f["cpu"] + f["engine cpu"] if key == "cpu" else f[key]
        base = sum(map(total, search)) or float("nan")
        print(f"note over search, {'CPU with the engine' if key == 'cpu' else 'pixels redrawn'}: "
              f"{sum(map(total, note)) / base:.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
