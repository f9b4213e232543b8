#!/usr/bin/env python3
"""A running program's memory by kind of mapping, from /proc/PID/smaps: PSS and resident size.

    python3 tools/bench/memory_map.py PID [PID...]

Kinds: the program's own executable (its code, and its data and relocated tables), the modules
it loaded from its build, Qt's libraries and plugins, other libraries, the heap of the main
thread, the malloc arenas of other threads (glibc makes a 64 MiB-aligned heap for each), other
anonymous memory (large allocations, thread stacks), and other files (fonts, caches, shared
memory). start_beside_copyq.py --memory prints it for each program measured.
"""
import os
import sys

ARENA_ALIGNMENT = 64 * 1024 * 1024


def kind(path, permissions, start, executable):
    if path == executable:
        return "executable code" if "x" in permissions else "executable data"
    if path == "[heap]":
        return "heap (main thread)"
    if path == "":
        # glibc's heaps for other threads start on a 64 MiB boundary (the heap_info header).
        if "rw" in permissions and start % ARENA_ALIGNMENT == 0:
            return "thread malloc arenas"
        return "other anonymous"
    if path in ("[stack]",):
        return "other anonymous"
    if path.startswith("["):
        return "kernel ([vdso], [vvar])"
    name = os.path.basename(path)
    if "/brindlet/" in path and ".so" in name or name.startswith("libbrindlet"):
        return "own modules"
    if "/plugins/" in path:
        return "Qt plugins"
    if name.startswith("libQt6"):
        return "Qt 6 libraries"
    if name.startswith("libQt5"):
        return "Qt 5 libraries"
    if ".so" in name:
        return "other libraries"
    return "other files"


def breakdown(pid):
    """{kind: {"pss": MiB, "rss": MiB}} of the process."""
    try:
        executable = os.readlink(f"/proc/{pid}/exe")
    except OSError:
        executable = None
    figures = {}
    current = None
    with open(f"/proc/{pid}/smaps") as smaps:
        for line in smaps:
            fields = line.split()
            if "-" in fields[0] and len(fields) >= 5 and not fields[0].endswith(":"):
                start = int(fields[0].split("-")[0], 16)
                path = " ".join(fields[5:]) if len(fields) > 5 else ""
                path = path.removesuffix(" (deleted)")
                current = figures.setdefault(kind(path, fields[1], start, executable), {"pss": 0.0, "rss": 0.0})
            elif fields[0] == "Pss:":
                current["pss"] += int(fields[1]) / 1024
            elif fields[0] == "Rss:":
                current["rss"] += int(fields[1]) / 1024
    return figures


def print_table(columns):
    """`columns`: [(title, breakdown)]; one line per kind, PSS / RSS in MiB."""
    kinds = sorted({name for _, figures in columns for name in figures},
                   key=lambda name: -max(figures.get(name, {"pss": 0})["pss"] for _, figures in columns))
    width = max(len(name) for name in kinds + ["total"]) + 2
    print(f"{'PSS / RSS, MiB':{width}}" + "".join(f"{title:>22}" for title, _ in columns))
    for name in kinds + ["total"]:
        cells = []
        for _, figures in columns:
            if name == "total":
                pss = sum(value["pss"] for value in figures.values())
                rss = sum(value["rss"] for value in figures.values())
            else:
                value = figures.get(name, {"pss": 0.0, "rss": 0.0})
                pss, rss = value["pss"], value["rss"]
            cells.append(f"{pss:10.1f} / {rss:7.1f}   ")
        print(f"{name:{width}}" + "".join(f"{cell:>22}" for cell in cells))


def main():
    columns = []
    for pid in sys.argv[1:]:
        with open(f"/proc/{pid}/comm") as comm:
            title = f"{comm.read().strip()} {pid}"
        columns.append((title, breakdown(int(pid))))
    print_table(columns)
    return 0


if __name__ == "__main__":
    sys.exit(main())
