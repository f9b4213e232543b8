"""What the Python benches share to drive the program from outside, as a user and other programs do:
its environment and data folder, its remote control, keys through XTest, the screen's pixels and
their drawing through the Damage extension (bench_pixel_watch), busy loops beside it, and the
figures' summaries. Not a bench itself.
"""
import ctypes
import json
import os
import signal
import socket
import statistics
import subprocess
import sys
import time

# The test flavour's remote-control socket under XDG_RUNTIME_DIR.
SOCKET = "app.brindlet.Brindlet.test/rc.sock"


def environment(home):
    """The environment of a program whose home and XDG folders are all under `home`."""
    env = dict(os.environ)
    env["HOME"] = home
    for name in ("XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"):
        path = os.path.join(home, name)
        os.makedirs(path, mode=0o700, exist_ok=True)
        env[name] = path
    env.pop("QT_QPA_PLATFORM", None)
    return env


def data_folder(env):
    """The program's data folder (the one holding the store's marker) under the environment's XDG_DATA_HOME."""
    for root, _, files in os.walk(env["XDG_DATA_HOME"]):
        if ".brindlet-store" in files:
            return root
    return None


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    # utime and stime, the 14th and 15th fields, after the state (3rd).
    return int(fields[11]) + int(fields[12])


def settle(pid, quiet=1.0, timeout=60):
    """Waits until the process has used no processor time for `quiet` seconds."""
    deadline = time.monotonic() + timeout
    last = cpu_ticks(pid)
    still_since = time.monotonic()
    while time.monotonic() < deadline:
        time.sleep(0.1)
        now = cpu_ticks(pid)
        if now != last:
            last = now
            still_since = time.monotonic()
        elif time.monotonic() - still_since >= quiet:
            return


def stop(process):
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(20)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def wait_for(condition, what, timeout=60):
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise RuntimeError(f"{what} did not happen in {timeout} s")
        time.sleep(0.1)


class Remote:
    """The application's remote control: one JSON request a line, one answer a line."""

    def __init__(self, path, timeout=30):
        deadline = time.monotonic() + timeout
        while True:
            try:
                self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                self.socket.connect(path)
                break
            except OSError:
                self.socket.close()
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.1)
        self.file = self.socket.makefile("rw")
        self.next_id = 1

    def ask(self, command, **args):
        self.file.write(json.dumps({"id": self.next_id, "command": command, "args": args}) + "\n")
        self.file.flush()
        self.next_id += 1
        return json.loads(self.file.readline())

    def rect(self, name):
        answer = self.ask("ui.rect", name=name)
        if not answer.get("ok"):
            return None
        r = answer["result"]
        return int(r["x"]), int(r["y"]), int(r["w"]), int(r["h"])

    def close(self):
        self.file.close()
        self.socket.close()


class Control:
    """The remote control, a connection for each request: the program lets one idle for 30 s go,
    and a bench's spell may be longer."""

    def __init__(self, path):
        self.path = path

    def ask(self, command, **args):
        remote = Remote(self.path)
        try:
            return remote.ask(command, **args)
        finally:
            remote.close()

    def rect(self, name):
        remote = Remote(self.path)
        try:
            return remote.rect(name)
        finally:
            remote.close()

    def set(self, name, value):
        answer = self.ask("settings.set", name=name, value=value)
        if not answer.get("ok"):
            raise RuntimeError(f"settings.set {name}: {answer}")


class Pixels:
    """A second X client (bench_pixel_watch) that sends keys and clicks through XTest and watches,
    through the Damage extension, when the screen's pixels are drawn. `quiet_ms`: how long nothing
    is drawn before a drawing counts as the last; `timeout_ms`: how long a watch lasts at most."""

    def __init__(self, program, quiet_ms=400, timeout_ms=5000):
        self.process = subprocess.Popen([program], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.quiet_ms = quiet_ms
        self.timeout_ms = timeout_ms

    def send(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
        return self.process.stdout.readline().split()

    def region(self, rect=None):
        self.send("region %d %d %d %d" % (rect or (0, 0, 0, 0)))

    def settle(self, quiet=None):
        self.send(f"settle {quiet or self.quiet_ms} {self.timeout_ms}")

    def keys(self, *names):
        """Milliseconds from the keys to the last drawing; None when nothing was drawn."""
        answer = self.send(f"keys {self.quiet_ms} {self.timeout_ms} " + " ".join(names))
        last = float(answer[2])
        return None if last < 0 else last

    def click(self, x, y):
        self.send(f"click {x} {y}")

    def close(self):
        self.process.stdin.close()
        self.process.wait()


class Keys:
    """Key presses through XTest, as a user's, from this process."""

    def __init__(self):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.display = self.x11.XOpenDisplay(None)

    def code(self, name):
        return self.x11.XKeysymToKeycode(self.display, self.x11.XStringToKeysym(name.encode()))

    def chord(self, *names):
        for name in names:
            self.xtst.XTestFakeKeyEvent(self.display, self.code(name), 1, 0)
        for name in reversed(names):
            self.xtst.XTestFakeKeyEvent(self.display, self.code(name), 0, 0)
        self.x11.XFlush(self.display)
        time.sleep(0.05)

    def type(self, text):
        for character in text:
            self.chord(keysym(character))
            time.sleep(0.1)


def keysym(character):
    """The X key name of a character typed."""
    return "space" if character == " " else character


def busy_loops(count):
    """`count` busy processes, each pinned to one of the processors this process may use, in turn."""
    cpus = sorted(os.sched_getaffinity(0))
    loops = []
    for index in range(count):
        loop = subprocess.Popen([sys.executable, "-c", "while True: pass"])
        os.sched_setaffinity(loop.pid, {cpus[index % len(cpus)]})
        loops.append(loop)
    return loops


def median(values):
    values = [value for value in values if value is not None]
    return statistics.median(values) if values else float("nan")


def biggest(values):
    values = [value for value in values if value is not None]
    return max(values) if values else float("nan")
