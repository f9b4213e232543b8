#!/usr/bin/env python3
"""Page Down into a busy month and into an empty one, as a user sees it, from outside.

The application runs as a user starts it (the test flavour's executable, outside the test mode,
over Evolution Data Server), under a window manager, on the X server and a private session bus:
    xvfb-run -a -s "-screen 0 1920x1080x24" sh tests/e2e/PrivateSession.sh \\
        python3 tools/bench/calendar_paging.py --build build [--build other-build] [--rounds 10]

The session's own calendar holds 2,000 events in the month after this one and none in the month
before. A second X client (bench_pixel_watch) presses the keys through XTest and watches, through
the Damage extension, when the calendar column's pixels are drawn: each figure is the time from the
key sent to the first drawing (the new month's first picture) and to the last one (the slide's
end). Each round: Page Down into the busy month, Page Up back, Page Up into the empty month, Page
Down back; only the moves into a month are measured, each after the column has settled. The empty
month is the baseline of the same run.

Medians (slowest) on two cores of the shared machine, 8 rounds, before and after a month read
ahead as a neighbour was shown at once, the fresh read following:
    quiet:                 empty 14.8 (17.5)  busy 206.5 (241.4)  ->  empty  9.7 (14.8)  busy 20.5 (56.1)
    beside 2 busy loops:                                              empty 17.2 (25.0)  busy 29.3 (77.2)
The last drawing is the slide's end, 0.3 s after it starts.

Beside busy cores: pin the whole run (taskset -c A,B xvfb-run ...) and give --busy N: N busy loops
run on the same cores for the whole run. Never run as a test: the figures depend on the machine.
"""
import argparse
import datetime
import json
import os
import signal
import subprocess
import tempfile
import time

from drive import Pixels, Remote, SOCKET, biggest, busy_loops, data_folder, environment, median, settle, stop

EVENTS = 2000
QUIET_MS = 600
TIMEOUT_MS = 5000


def month_after(day, months):
    index = day.year * 12 + day.month - 1 + months
    return datetime.date(index // 12, index % 12 + 1, 1)


def busy_month_calendar(first):
    """The local calendar's file: EVENTS single events over the month that starts on `first`."""
    days = (month_after(first, 1) - first).days
    lines = ["BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Bench//Paging//EN"]
    for index in range(EVENTS):
        day = first + datetime.timedelta(days=index % days)
        hour = 7 + index % 12
        start = f"{day:%Y%m%d}T{hour:02d}{index % 4 * 15:02d}00Z"
        end = f"{day:%Y%m%d}T{hour:02d}{index % 4 * 15 + 10:02d}00Z"
        lines += ["BEGIN:VEVENT", f"UID:paging-{index}", f"SUMMARY:Meeting {index} about the plan",
                  "DTSTAMP:20260101T000000Z", f"DTSTART:{start}", f"DTEND:{end}",
                  f"LOCATION:Room {index % 40}", f"DESCRIPTION:Agenda of meeting {index}", "END:VEVENT"]
    lines.append("END:VCALENDAR")
    return "\r\n".join(lines) + "\r\n"


def seed_calendar():
    """Written before the calendar service starts, into the session's own data folder."""
    base = os.environ.get("XDG_DATA_HOME")
    if not base or not base.startswith(tempfile.gettempdir()):
        raise SystemExit("run under tests/e2e/PrivateSession.sh: the calendar must be the session's own")
    folder = os.path.join(base, "evolution", "calendar", "system")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "calendar.ics"), "w") as file:
        file.write(busy_month_calendar(month_after(datetime.date.today(), 1)))


def prepared_home(program):
    """A home where the program has started once, its welcome shown, in the ordinary layout."""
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
    return home, env


def measure(program, env, pixels, rounds):
    figures = {"busy first": [], "busy last": [], "empty first": [], "empty last": []}
    process = subprocess.Popen([program, "--remote-control"], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        remote = Remote(os.path.join(env["XDG_RUNTIME_DIR"], SOCKET))
        deadline = time.monotonic() + 30
        while remote.ask("panel.open").get("ok") is not True and time.monotonic() < deadline:
            time.sleep(0.1)
        while remote.ask("panel.state").get("result") != "open" and time.monotonic() < deadline:
            time.sleep(0.05)
        month = None
        while not month and time.monotonic() < deadline:
            month = remote.rect("calendar.month")
            time.sleep(0.1)
        column = remote.rect("calendar")
        if not month or not column:
            raise RuntimeError("the calendar column is not in the panel")
        # A day of this month gets the keyboard.
        pixels.click(month[0] + month[2] // 2, month[1] + month[3] // 2)
        settle(process.pid)
        pixels.region(column)
        for _ in range(rounds):
            for key, kind in (("Next", "busy"), ("Prior", None), ("Prior", "empty"), ("Next", None)):
                pixels.settle(QUIET_MS)
                answer = pixels.send(f"keys {QUIET_MS} {TIMEOUT_MS} {key}")
                if kind:
                    first, last = float(answer[1]), float(answer[2])
                    figures[kind + " first"].append(None if first < 0 else first)
                    figures[kind + " last"].append(None if last < 0 else last)
        remote.close()
    finally:
        stop(process)
    return figures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", action="append")
    parser.add_argument("--rounds", type=int, default=10)
    parser.add_argument("--busy", type=int, default=0)
    parser.add_argument("--watcher", help="bench_pixel_watch, when not in the first build")
    arguments = parser.parse_args()
    builds = arguments.build or ["build"]
    programs = {build: os.path.abspath(os.path.join(build, "src/brindlet/brindlet-test")) for build in builds}
    watcher = arguments.watcher or os.path.abspath(os.path.join(builds[0], "tools/bench/bench_pixel_watch"))
    seed_calendar()

    helpers = [subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)]
    helpers += busy_loops(arguments.busy)
    homes = []
    results = {}
    try:
        time.sleep(1)
        pixels = Pixels(watcher, QUIET_MS, TIMEOUT_MS)
        for build, program in programs.items():
            home, env = prepared_home(program)
            homes.append(home)
            results[build] = measure(program, env, pixels, arguments.rounds)
            print(f"{build}: {json.dumps(results[build])}", flush=True)
        pixels.close()
    finally:
        for helper in helpers:
            helper.send_signal(signal.SIGTERM)
            helper.wait()
        for home in homes:
            subprocess.run(["rm", "-rf", home])

    cpus = sorted(os.sched_getaffinity(0))
    print(f"\nms from Page Down or Page Up sent to the column's first and last drawing; {arguments.rounds} "
          f"rounds; {EVENTS} events in the busy month; processors {cpus}, {arguments.busy} busy loops beside")
    print(f"{'build':24}{'month':8}{'first, median':>16}{'first, slowest':>16}{'last, median':>16}"
          f"{'last, slowest':>16}")
    for build, figures in results.items():
        for kind in ("empty", "busy"):
            print(f"{build:24}{kind:8}{median(figures[kind + ' first']):16.1f}"
                  f"{biggest(figures[kind + ' first']):16.1f}{median(figures[kind + ' last']):16.1f}"
                  f"{biggest(figures[kind + ' last']):16.1f}")
        print(f"{build:24}{'busy - empty, first (median)':40}"
              f"{median(figures['busy first']) - median(figures['empty first']):8.1f}")


if __name__ == "__main__":
    main()
