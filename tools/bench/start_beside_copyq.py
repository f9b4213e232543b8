#!/usr/bin/env python3
"""Start of Brindlet beside CopyQ's, alternating, on one X server and session bus.

Run from the source folder after a build, with a private X server and session bus:
    xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- \
        python3 tools/bench/start_beside_copyq.py --build build [--build other-build] [--rounds 7]

With two --build folders (say, before and after a change), both copies of Brindlet run in
every round beside CopyQ.

For each program and round, from the moment it is launched: ready (Brindlet: its bus name is
taken; CopyQ: its server socket listens), its tray item registered (with the stand-in
StatusNotifierWatcher, bench_tray_watcher), and two seconds later its resident memory and PSS and
whether QtWebEngine or a GL driver is mapped. Each program runs once unmeasured first, so that
both start with their settings in place (Brindlet's welcome is then marked as shown). With
--clips N, both then hold N text clips of about 1 kB each, and keep as many (Brindlet: the clips
past its longest history, 5,000, are favourites). Medians at the end.

With --memory (and --clips N), side by side instead of the rounds: Brindlet (each build, with two
--build folders, in turn) and CopyQ running at once, their resident memory (VmRSS) and PSS with
empty histories, then holding the same N clips: after the load, after a search (Brindlet: its
history window through its shortcut, typed into through XTest; CopyQ: its filter) and after a
copy that both saved, and the peak (VmHWM, reset before the copy) across that save; with the
breakdown by mapping (memory_map.py); and the PSS of each program with the processes it started
(CopyQ's server starts its clipboard monitor and its menu filters as processes of their own, which
share its libraries). The increments are over the empty-history figures. All of it
--repeats times (3 unless told), medians at the end.
Never run as a test: the figures depend on the machine.
"""
import argparse
import json
import os
import random
import statistics
import subprocess
import sys
import shutil
import tempfile
import threading
import time

import memory_map
from drive import Keys, environment, settle, stop

BUS_NAME = "app.brindlet.Brindlet"


def monotonic_ns():
    return time.clock_gettime_ns(time.CLOCK_MONOTONIC)


class Lines:
    """Reads a process's output lines on a thread, each with the time it arrived."""

    def __init__(self, process):
        self.lines = []
        self.lock = threading.Lock()
        thread = threading.Thread(target=self._read, args=(process,), daemon=True)
        thread.start()

    def _read(self, process):
        for line in process.stdout:
            with self.lock:
                self.lines.append((monotonic_ns(), line.rstrip("\n")))

    def since(self, start):
        with self.lock:
            return [(at, line) for at, line in self.lines if at >= start]


def listening_sockets(pid):
    inodes = set()
    try:
        for fd in os.listdir(f"/proc/{pid}/fd"):
            try:
                target = os.readlink(f"/proc/{pid}/fd/{fd}")
            except OSError:
                continue
            if target.startswith("socket:["):
                inodes.add(target[8:-1])
    except OSError:
        return False
    with open("/proc/net/unix") as table:
        next(table)
        for row in table:
            fields = row.split()
            # Flags 00010000: accepting connections.
            if len(fields) >= 7 and fields[3] == "00010000" and fields[6] in inodes:
                return True
    return False


WORDS = ["clipboard", "panel", "note", "Straße", "function", "return", "meeting", "café", "invoice",
         "address", "https://example.org/path", "quick", "brown", "fox", "lazy"]


def clip_texts(count):
    """Texts of 20 to 2,000 characters, about 1 kB on average, the same on every run."""
    generator = random.Random(16)
    texts = []
    for index in range(count):
        length = 20 + generator.randrange(2000)
        parts = []
        size = 0
        while size < length:
            word = generator.choice(WORDS) + (" " if generator.randrange(8) else "\n")
            parts.append(word)
            size += len(word)
        texts.append(f"{index} " + "".join(parts))
    return texts


HISTORY_LIMIT = 5000  # the largest clipboard.historyLength


def seed_brindlet(env, texts):
    for root, _, files in os.walk(env["XDG_DATA_HOME"]):
        if ".brindlet-store" not in files:
            continue
        settings_path = os.path.join(root, "Settings", "settings.json")
        with open(settings_path) as file:
            document = json.load(file)
        # The history keeps at most HISTORY_LIMIT clips besides the kept ones: the older clips are
        # favourites, so that a copy made later trims none of them away.
        document.setdefault("values", {})["clipboard.historyLength"] = min(len(texts), HISTORY_LIMIT)
        with open(settings_path, "w") as file:
            json.dump(document, file)
        now = time.time()
        clips = []
        # Newest first, as the history keeps them.
        for index, text in enumerate(reversed(texts)):
            moment = now - index
            clip = {"id": f"C{index:08d}", "kind": "text", "created": moment, "used": moment,
                    "text": text, "handmade": False, "hash": f"H{index:08d}",
                    "bytes": len(text.encode()), "attachments": {}}
            if index >= HISTORY_LIMIT:
                clip["favorited"] = moment
            clips.append(clip)
        os.makedirs(os.path.join(root, "Clipboard"), exist_ok=True)
        with open(os.path.join(root, "Clipboard", "history.json"), "w") as file:
            json.dump({"format": "app.brindlet.clipboard-history", "version": 1, "clips": clips, "lists": []},
                      file)
        return
    raise RuntimeError("no Brindlet store to seed")


def seed_copyq(env, texts):
    server = subprocess.Popen(["copyq"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 30
    while not listening_sockets(server.pid) and time.monotonic() < deadline:
        time.sleep(0.05)

    def copyq(*arguments, stdin=None):
        subprocess.run(["copyq", *arguments], env=env, input=stdin, text=True, check=True,
                       stdout=subprocess.DEVNULL)

    copyq("config", "maxitems", str(len(texts)))
    # Oldest first, so that the newest ends on top; in batches, through the script's standard input.
    for first in range(0, len(texts), 500):
        batch = json.dumps(texts[first:first + 500])
        copyq("eval", "--", "var texts = JSON.parse(str(input())); for (var i = 0; i < texts.length; ++i) add(texts[i])",
              stdin=batch)
    copyq("exit")
    server.wait(60)


def memory(pid):
    figures = {"rss": status_field(pid, "VmRSS"), "pss": pss(pid)}
    with open(f"/proc/{pid}/maps") as maps:
        text = maps.read()
    figures["webengine"] = "libQt6WebEngineCore" in text or "libQt5WebEngineCore" in text
    figures["gl"] = "_dri.so" in text
    return figures


def status_field(pid, name):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(name + ":"):
                return int(line.split()[1]) / 1024
    return float("nan")


def pss(pid):
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        for line in rollup:
            if line.startswith("Pss:"):
                return int(line.split()[1]) / 1024
    return float("nan")


def descendants(pid):
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as stat:
                    parent = int(stat.read().rsplit(")", 1)[1].split()[1])
            except OSError:
                continue
            children.setdefault(parent, []).append(int(entry))
    found, queue = [], [pid]
    while queue:
        for child in children.get(queue.pop(), []):
            found.append(child)
            queue.append(child)
    return found


def program_pss(pid):
    """PSS of the process and every process it started: CopyQ's server runs its clipboard monitor
    and its menu filters as processes of their own, which share its libraries and so take part of
    their PSS."""
    total = pss(pid)
    for child in descendants(pid):
        try:
            total += pss(child)
        except OSError:
            pass
    return total


def newest_change(folder):
    newest = 0
    for root, _, files in os.walk(folder):
        for name in files:
            try:
                newest = max(newest, os.stat(os.path.join(root, name)).st_mtime_ns)
            except OSError:
                pass
    return newest


def copy_with_xclip(text):
    """Owns the clipboard until the next owner takes it; answers the xclip process."""
    process = subprocess.Popen(["xclip", "-selection", "clipboard", "-quiet"], stdin=subprocess.PIPE,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    process.stdin.write(text.encode())
    process.stdin.close()
    return process


def wait_for_change(folders, before, timeout=30):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if all(newest_change(folder) != before[folder] for folder in folders):
            return
        time.sleep(0.05)


def brindlet_search(env, keys):
    keys.chord("Control_L", "Alt_L", "v")
    time.sleep(1)
    keys.type("invoice quick")
    time.sleep(0.5)
    keys.chord("Escape")


def copyq_search(env, keys):
    subprocess.run(["copyq", "show"], env=env, check=False, stdout=subprocess.DEVNULL)
    subprocess.run(["copyq", "filter", "invoice quick"], env=env, check=False, stdout=subprocess.DEVNULL)
    time.sleep(1)
    subprocess.run(["copyq", "hide"], env=env, check=False, stdout=subprocess.DEVNULL)


def figures_now(pid):
    return {"rss": status_field(pid, "VmRSS"), "pss": pss(pid), "program pss": program_pss(pid)}


def measure_together(programs, with_history, keys):
    """`programs`: {name: (command, env, store folder, search)}, all started at once. Their
    figures: after the load, and with a history, after a search and after a copy that each saved;
    the peak across that save; the breakdown by mapping after the load."""
    processes = {name: subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                 for name, (command, env, _, _) in programs.items()}
    time.sleep(2)
    for process in processes.values():
        settle(process.pid)
    figures = {name: {"load": figures_now(process.pid), "mapping": memory_map.breakdown(process.pid)}
               for name, process in processes.items()}
    if with_history:
        for name, (_, env, _, search) in programs.items():
            search(env, keys)
        for process in processes.values():
            settle(process.pid)
        for name, process in processes.items():
            figures[name]["search"] = figures_now(process.pid)
        # Resets VmHWM to the resident size now, so that it tells the peak of the save.
        for process in processes.values():
            with open(f"/proc/{process.pid}/clear_refs", "w") as clear:
                clear.write("5")
        folders = [store for _, _, store, _ in programs.values()]
        before = {folder: newest_change(folder) for folder in folders}
        owner = copy_with_xclip(f"a copy made to be saved {time.time()}")
        wait_for_change(folders, before)
        for process in processes.values():
            settle(process.pid)
        for name, process in processes.items():
            figures[name]["saved"] = figures_now(process.pid)
            figures[name]["hwm"] = status_field(process.pid, "VmHWM")
        owner.kill()
        owner.wait()
    for process in processes.values():
        stop(process)
    return figures


def copyq_folders(env):
    return [os.path.join(env["XDG_CONFIG_HOME"], "copyq"), os.path.join(env["XDG_DATA_HOME"], "copyq")]


def snapshot(folders, into):
    shutil.rmtree(into, ignore_errors=True)
    os.makedirs(into)
    for index, folder in enumerate(folders):
        if os.path.isdir(folder):
            shutil.copytree(folder, os.path.join(into, str(index)), symlinks=True)


def restore(folders, saved):
    for index, folder in enumerate(folders):
        shutil.rmtree(folder, ignore_errors=True)
        copy = os.path.join(saved, str(index))
        if os.path.isdir(copy):
            shutil.copytree(copy, folder, symlinks=True)


def median_figures(runs):
    """The median of each figure over the repeats; the breakdown's per kind."""
    result = {}
    for stage in runs[0]:
        if stage.endswith("mapping"):
            kinds = {kind for run in runs for kind in run[stage]}
            result[stage] = {kind: {key: statistics.median(run[stage].get(kind, {key: 0.0})[key]
                                                           for run in runs) for key in ("pss", "rss")}
                             for kind in kinds}
        elif stage == "hwm":
            result["hwm"] = statistics.median(run["hwm"] for run in runs)
        else:
            result[stage] = {key: statistics.median(run[stage][key] for run in runs) for key in runs[0][stage]}
    return result


def memory_run(programs, ours_env, peer_env, clips, repeats):
    """Each copy of Brindlet (with two builds, before and after a change) and CopyQ running at
    once: with empty histories, then both holding the same clips; `repeats` times, medians."""
    keys = Keys()
    ours_store = None
    for root, _, files in os.walk(ours_env["XDG_DATA_HOME"]):
        if ".brindlet-store" in files:
            ours_store = os.path.join(root, "Clipboard")
    os.makedirs(ours_store, exist_ok=True)
    peer_store = os.path.join(peer_env["XDG_CONFIG_HOME"], "copyq")
    peer_folders = copyq_folders(peer_env)
    texts = clip_texts(clips)
    saved = tempfile.mkdtemp()
    snapshot(peer_folders, os.path.join(saved, "empty"))
    seed_copyq(peer_env, texts)
    snapshot(peer_folders, os.path.join(saved, "full"))
    runs = {}
    for repeat in range(repeats):
        for name, program in programs.items():
            shutil.rmtree(ours_store)
            os.makedirs(ours_store, mode=0o700)
            restore(peer_folders, os.path.join(saved, "empty"))
            together = {name: ([program], ours_env, ours_store, brindlet_search),
                        "CopyQ": (["copyq"], peer_env, peer_store, copyq_search)}
            empty = measure_together(together, False, keys)
            # Seeded again each time: the run before saved a copy into the history.
            seed_brindlet(ours_env, texts)
            restore(peer_folders, os.path.join(saved, "full"))
            full = measure_together(together, True, keys)
            for who in (name, "CopyQ"):
                full[who]["empty"] = empty[who]["load"]
                full[who]["empty mapping"] = empty[who]["mapping"]
            runs.setdefault(name, {}).setdefault(name, []).append(full[name])
            runs[name].setdefault("CopyQ", []).append(full["CopyQ"])
            print(f"repeat {repeat + 1}, {name} beside CopyQ: PSS (MiB) after load "
                  f"{full[name]['load']['pss']:.1f} against {full['CopyQ']['load']['pss']:.1f}, "
                  f"after the search {full[name]['search']['pss']:.1f} against {full['CopyQ']['search']['pss']:.1f}, "
                  f"after the save {full[name]['saved']['pss']:.1f} against {full['CopyQ']['saved']['pss']:.1f}",
                  flush=True)
    shutil.rmtree(saved)
    size = os.path.getsize(os.path.join(ours_store, "history.json")) / 1024 / 1024
    print(f"\nmemory with {clips} clips, history.json {size:.1f} MiB, each Brindlet running beside CopyQ; "
          f"medians over {repeats} repeats (MiB; RSS / PSS; increment over the empty history)")
    for name in programs:
        medians = {who: median_figures(runs[name][who]) for who in (name, "CopyQ")}
        for who, figures in medians.items():
            base = figures["empty"]
            print(f"{who}: empty {base['rss']:.1f} / {base['pss']:.1f}")
            for stage in ("load", "search", "saved"):
                rss, pss_ = figures[stage]["rss"], figures[stage]["pss"]
                print(f"  {stage:7} {rss:7.1f} / {pss_:7.1f}   +{rss - base['rss']:.1f} / +{pss_ - base['pss']:.1f}")
            print(f"  peak across the save (VmHWM) {figures['hwm']:.1f}")
        ours, peer = medians[name], medians["CopyQ"]
        peer_added = max(peer["load"]["rss"] - peer["empty"]["rss"], 0.1)
        print(f"{name}: PSS ratio after load {ours['load']['pss'] / peer['load']['pss']:.2f}, counting the "
              f"processes each started {ours['load']['program pss'] / peer['load']['program pss']:.2f} "
              f"({ours['load']['program pss']:.1f} against {peer['load']['program pss']:.1f}); history increment "
              f"ratio {(ours['load']['rss'] - ours['empty']['rss']) / peer_added:.2f}")
        print(f"\nby mapping, after the load:")
        memory_map.print_table([(f"{name} empty", ours["empty mapping"]), (f"{name}", ours["mapping"]),
                                ("CopyQ empty", peer["empty mapping"]), ("CopyQ", peer["mapping"])])
        print()


def run(command, env, is_ready, tray, timeout=30):
    start = monotonic_ns()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    ready = None
    registered = None
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline and (ready is None or registered is None):
        if ready is None:
            ready = is_ready(process.pid, start)
        if registered is None:
            items = tray.since(start)
            registered = next((at for at, line in items if line.startswith("item ")), None)
        time.sleep(0.002)
    time.sleep(2)
    figures = memory(process.pid)
    stop(process)
    figures["ready"] = (ready - start) / 1e6 if ready else None
    figures["tray"] = (registered - start) / 1e6 if registered else None
    return figures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", action="append")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--clips", type=int, default=0)
    parser.add_argument("--memory", action="store_true")
    parser.add_argument("--repeats", type=int, default=3)
    arguments = parser.parse_args()
    builds = arguments.build or ["build"]
    programs = {("Brindlet" if len(builds) == 1 else f"Brindlet {build}"):
                os.path.abspath(os.path.join(build, "src/brindlet/brindlet")) for build in builds}
    watcher_program = os.path.abspath(os.path.join(builds[0], "tools/bench/bench_tray_watcher"))

    watcher = subprocess.Popen([watcher_program], stdout=subprocess.PIPE, text=True)
    tray = Lines(watcher)
    monitor = subprocess.Popen(["dbus-monitor", "--session",
                                "type='signal',sender='org.freedesktop.DBus',member='NameOwnerChanged'"],
                               stdout=subprocess.PIPE, text=True)
    names = Lines(monitor)
    # Ended however the run ends: a failed run leaves no watcher behind.
    try:
        time.sleep(1)

        def bus_name_taken(pid, start):
            lines = names.since(start)
            for index, (at, line) in enumerate(lines):
                if line.strip() == f'string "{BUS_NAME}"' and index + 2 < len(lines) and \
                        lines[index + 2][1].strip() != 'string ""':
                    return lines[index + 2][0]
            return None

        def socket_listens(pid, start):
            return monotonic_ns() if listening_sockets(pid) else None

        with tempfile.TemporaryDirectory() as ours_home, tempfile.TemporaryDirectory() as peer_home:
            ours_env = environment(ours_home)
            peer_env = environment(peer_home)
            # Unmeasured first starts. The copies share one home: each starts with its settings in place.
            for program in programs.values():
                run([program], ours_env, bus_name_taken, tray)
            for root, _, files in os.walk(ours_env["XDG_DATA_HOME"]):
                if ".brindlet-store" in files:
                    path = os.path.join(root, "Settings", "settings.json")
                    with open(path) as file:
                        document = json.load(file)
                    document.setdefault("values", {})["general.welcomeShown"] = True
                    with open(path, "w") as file:
                        json.dump(document, file)
            run(["copyq"], peer_env, socket_listens, tray)
            if arguments.memory:
                memory_run(programs, ours_env, peer_env, arguments.clips or 10000, arguments.repeats)
                return 0
            if arguments.clips:
                texts = clip_texts(arguments.clips)
                seed_brindlet(ours_env, texts)
                seed_copyq(peer_env, texts)

            results = {name: [] for name in programs}
            results["CopyQ"] = []
            for round_ in range(arguments.rounds):
                order = [(name, [program], ours_env, bus_name_taken) for name, program in programs.items()]
                order.append(("CopyQ", ["copyq"], peer_env, socket_listens))
                if round_ % 2:
                    order.reverse()
                for name, command, env, is_ready in order:
                    figures = run(command, env, is_ready, tray)
                    results[name].append(figures)
                    print(f"round {round_ + 1} {name}: {figures}", flush=True)

        def median(name, key):
            values = [figures[key] for figures in results[name] if figures.get(key) is not None]
            return statistics.median(values) if values else float("nan")

        print("\nmedians over", arguments.rounds, "rounds")
        width = max(len(name) for name in results) + 2
        print(f"{'':{width}}{'ready ms':>10}{'tray ms':>10}{'RSS MiB':>10}{'PSS MiB':>10}  web engine / GL driver mapped")
        for name in results:
            mapped = {(figures["webengine"], figures["gl"]) for figures in results[name]}
            print(f"{name:{width}}{median(name, 'ready'):10.0f}{median(name, 'tray'):10.0f}"
                  f"{median(name, 'rss'):10.1f}{median(name, 'pss'):10.1f}  {sorted(mapped)}")
        return 0
    finally:
        for process in (watcher, monitor):
            process.terminate()
            process.wait()


if __name__ == "__main__":
    sys.exit(main())
