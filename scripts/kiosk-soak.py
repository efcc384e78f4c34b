#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kvalvy developers

"""The kiosk soak: the program itself full screen on a virtual screen (Xvfb, 1920 x 1080), as the
kiosk's unit runs it, against kvalvy-feed with a fault of its own in each round, while a
screenshot is taken once a second. Each round opens and closes the settings by key, makes the
server vanish without a word (nftables drops its packets, in a network namespace of its own), and
kills the program (kill -9) and starts it again 2 s later, as the unit would.

    scripts/kiosk-soak.py [--rounds N] [--settings N] [--display N] [--build DIR] [--report FILE]

It counts the screenshots that show the list and those that do not, outside the start-up after a
restart (the splash's 2.5 s and the first refresh: --grace seconds); the windows other than the
main window (a box would be one); and each program's resident memory from 15 s after its start
to its end. Exits with 1 when a screenshot outside the grace shows no list, when a box came up, or
when memory grew by more than --growth-limit-kb within one program's life. Vanishings need root
and `ip netns`; without them the rounds go on without.
Needs Xvfb, xdotool, ImageMagick's import, iproute2 and nftables.
"""
import argparse
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

FEED_FAULTS = [
    ["--split", "3"],
    ["--merge-every", "4"],
    ["--first-piece", "7", "--split-pause", "300"],
    ["--close-after", "15", "--close-mid-line"],
    ["--long-lines"],
    ["--encoding", "cp1252"],
]


def run(*command, check=True, **kwargs):
    return subprocess.run(command, check=check, stdout=subprocess.PIPE, stderr=subprocess.PIPE, **kwargs)


class Network:
    """A namespace for the feed, reached over a veth pair; None of it without root."""

    def __init__(self):
        pid = os.getpid()
        self.name = f"kvalvy-soak-{pid}"
        self.outer = f"kvs{pid}a"[:15]
        self.inner = f"kvs{pid}b"[:15]
        base = (pid & 0x3F) * 4
        prefix = f"10.214.{(pid >> 6) & 0xFF}."
        self.outer_address = prefix + str(base + 1)
        self.inner_address = prefix + str(base + 2)
        self.made = False

    def make(self):
        if os.geteuid() != 0 or shutil.which("ip") is None or shutil.which("nft") is None:
            return False
        try:
            run("ip", "netns", "add", self.name)
            self.made = True
            run("ip", "link", "add", self.outer, "type", "veth", "peer", "name", self.inner)
            run("ip", "link", "set", self.inner, "netns", self.name)
            run("ip", "addr", "add", self.outer_address + "/30", "dev", self.outer)
            run("ip", "link", "set", self.outer, "up")
            self.inside("ip", "addr", "add", self.inner_address + "/30", "dev", self.inner)
            self.inside("ip", "link", "set", self.inner, "up")
            self.inside("ip", "link", "set", "lo", "up")
            return True
        except subprocess.CalledProcessError:
            self.remove()
            return False

    def inside(self, *command, **kwargs):
        return run("ip", "netns", "exec", self.name, *command, **kwargs)

    def vanish(self):
        rules = "table inet vanish {\n  chain out {\n    type filter hook output priority 0; policy drop;\n  }\n}\n"
        self.inside("nft", "-f", "-", input=rules.encode())

    def come_back(self):
        self.inside("nft", "delete", "table", "inet", "vanish", check=False)

    def remove(self):
        if self.made:
            run("ip", "link", "del", self.outer, check=False)
            run("ip", "netns", "del", self.name, check=False)
            self.made = False


def crop(ppm, left, top, width, height):
    """The pixel sums (R + G + B) of a rectangle of a P6 PPM screenshot, row by row."""
    match = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", ppm)
    if not match or match.group(3) != b"255":
        return []
    full = int(match.group(1))
    pixels = ppm[match.end():]
    rows = []
    for y in range(top, top + height):
        row = pixels[(y * full + left) * 3:(y * full + left + width) * 3]
        rows.append([row[i] + row[i + 1] + row[i + 2] for i in range(0, len(row) - 2, 3)])
    return rows


def list_on_screen(ppm):
    """Whether a screenshot of the 1920 x 1080 screen shows the list: either its header row at the
    right end (the grey of the column titles, with their text; the settings window opens in the
    other corner), or the lane numbers' dark digits on the list's white in the column below that
    corner. The splash, the waiting screen, the toolkit's grey and the bare screen show neither."""
    header = [v for row in crop(ppm, 1720, 56, 200, 32) for v in row]
    if header:
        white = sum(1 for v in header if v >= 765)
        dark = sum(1 for v in header if v < 300)
        grey = sum(1 for v in header if 600 < v < 765)
        if white < 0.1 * len(header) and dark > 0 and grey > 0.5 * len(header):
            return True
    lanes = crop(ppm, 0, 400, 60, 580)
    if not lanes:
        return False
    light = sum(1 for row in lanes for v in row if v > 600)
    dark_rows = sum(1 for row in lanes if any(v < 200 for v in row))
    return light > 0.7 * 60 * 580 and dark_rows > 0.2 * 580


def resident_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


class Soak:
    def __init__(self, options):
        self.o = options
        self.bin = os.path.join(options.build, "bin")
        self.home = tempfile.mkdtemp(prefix="kvalvy-kiosk-soak.")
        self.env = dict(os.environ)
        self.env.update(
            XDG_CONFIG_HOME=os.path.join(self.home, "config"),
            XDG_STATE_HOME=os.path.join(self.home, "state"),
            LANG="sv_SE.UTF-8",
            LC_ALL="sv_SE.UTF-8",
            QT_LOGGING_RULES="qt.qpa.*=false",
        )
        self.env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        self.env.pop("WAYLAND_DISPLAY", None)
        os.makedirs(os.path.join(self.home, "config", "Kvalvy"))
        self.network = Network()
        self.xvfb = self.feed = self.program = None
        self.restarts = []  # times the program was started again
        self.shots = {"list": 0, "no list": 0, "no list in grace": 0, "before the first list": 0}
        self.failed_shots = []
        self.boxes = 0
        self.memory = []  # (pid, first kb after its first list, last kb)
        self.stop = threading.Event()
        self.counts = {"settings": 0, "vanishings": 0, "restarts": 0, "feed faults": 0}

    def start_screen(self):
        number = str(self.o.display)
        self.xvfb = subprocess.Popen(
            ["Xvfb", ":" + number, "-screen", "0", "1920x1080x24", "-nolisten", "tcp", "-noreset"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.env["DISPLAY"] = ":" + number
        for _ in range(100):
            if run("xdpyinfo", env=self.env, check=False).returncode == 0:
                return
            time.sleep(0.1)
        raise SystemExit(f"kiosk soak: Xvfb :{number} did not start")

    def start_feed(self, fault):
        if self.feed is not None:
            self.feed.terminate()
            self.feed.wait()
        address = self.network.inner_address if self.network.made else "127.0.0.1"
        # One port for the whole soak: each feed takes the place of the one before.
        command = [os.path.join(self.bin, "kvalvy-feed"), "--address", address, "--port", str(self.port), "--scenario",
                   "demo", "--loop", "--interval", "1", "--quiet"] + fault
        if self.network.made:
            command = ["ip", "netns", "exec", self.network.name] + command
        self.feed = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.feed.stdout.readline()
        with open(os.path.join(self.home, "config", "Kvalvy", "Kvalvy.ini"), "w") as ini:
            ini.write(f"[Tider]\r\nSkjutlagslista=3\r\n[Server]\r\nRemoteDatornamn={address}\r\n")
        self.counts["feed faults"] += 1

    def start_program(self):
        self.program = subprocess.Popen(
            [os.path.join(self.bin, "kvalvy"), "--port", str(self.port), "--connect", "--fullscreen"],
            env=self.env, stdout=subprocess.DEVNULL, stderr=open(os.path.join(self.home, "kvalvy.log"), "a"))
        self.memory.append([self.program.pid, None, None, time.monotonic()])

    def restart_program(self):
        self.program.send_signal(signal.SIGKILL)
        self.program.wait()
        # From the kill to the start: nothing of the program on the screen.
        self.restarts.append(time.monotonic())
        time.sleep(2)  # RestartSec=2
        self.restarts.append(time.monotonic())
        self.start_program()
        self.counts["restarts"] += 1

    def key(self, *keys):
        run("xdotool", "key", *keys, env=self.env, check=False)

    def windows_of_program(self):
        found = run("xdotool", "search", "--onlyvisible", "--pid", str(self.program.pid), env=self.env, check=False)
        return len(found.stdout.split())

    def watch(self):
        """Once a second: a screenshot of the screen's left strip, the windows, the memory."""
        while not self.stop.is_set():
            began = time.monotonic()
            shot = run("import", "-window", "root", "-depth", "8", "ppm:-", env=self.env,
                       check=False).stdout
            in_grace = any(0 <= began - at < self.o.grace for at in self.restarts)
            if list_on_screen(shot):
                self.shots["list"] += 1
            elif self.shots["list"] == 0:
                # The very first start has no list kept from before: the waiting screen stands
                # until the server's first list.
                self.shots["before the first list"] += 1
            elif in_grace:
                self.shots["no list in grace"] += 1
            else:
                self.shots["no list"] += 1
                if len(self.failed_shots) < 5:
                    path = os.path.join(self.home, f"no-list-{len(self.failed_shots)}.png")
                    run("import", "-window", "root", path, env=self.env, check=False)
                    self.failed_shots.append(path)
            if not in_grace and self.program.poll() is None:
                # The main window and the splash at most; anything more is a box or a dialog.
                self.boxes = max(self.boxes, self.windows_of_program() - 1)
            kb = resident_kb(self.program.pid)
            entry = self.memory[-1]
            # From 15 s after its start: the list, its fonts and the window are all made by then.
            if kb is not None and began - entry[3] >= 15:
                if entry[1] is None:
                    entry[1] = kb
                entry[2] = kb
            time.sleep(max(0.0, 1.0 - (time.monotonic() - began)))

    def round(self, number):
        self.start_feed(FEED_FAULTS[number % len(FEED_FAULTS)])
        time.sleep(8)
        for _ in range(self.o.settings):
            self.key("ctrl+comma")
            time.sleep(1)
            self.key("Escape")
            time.sleep(1)
            self.counts["settings"] += 1
        if self.network.made:
            self.network.vanish()
            # Keep-alive notices it within 25 s; the drop holds a little longer.
            time.sleep(30)
            self.network.come_back()
            self.counts["vanishings"] += 1
            # The reconnection: the Error path's first attempt gives up at once, the second,
            # 40 s after the loss, connects.
            time.sleep(20)
        self.restart_program()
        time.sleep(8)

    def run(self):
        self.network.make()
        if self.network.made:
            self.port = 34587
        else:
            with socket.socket() as probe:
                probe.bind(("127.0.0.1", 0))
                self.port = probe.getsockname()[1]
        self.start_screen()
        self.start_feed(FEED_FAULTS[-1])
        self.start_program()
        self.restarts.append(time.monotonic())
        watcher = threading.Thread(target=self.watch)
        began = time.monotonic()
        watcher.start()
        try:
            for number in range(self.o.rounds):
                self.round(number)
                print(f"kiosk soak: round {number + 1} of {self.o.rounds} done, {self.shots}", flush=True)
        finally:
            self.stop.set()
            watcher.join()
            for process in (self.program, self.feed, self.xvfb):
                if process is not None and process.poll() is None:
                    process.terminate()
                    process.wait()
            self.network.remove()
        return self.report(time.monotonic() - began)

    def report(self, seconds):
        grown = [(pid, first, last) for pid, first, last, _ in self.memory if first is not None and last is not None]
        growth = max((last - first for _, first, last in grown), default=0)
        lines = [
            f"kiosk soak: {seconds / 60:.1f} min, {self.o.rounds} rounds, screenshots once a second",
            f"  settings opened and closed by key: {self.counts['settings']}",
            f"  silent vanishings (nftables drop): {self.counts['vanishings']}"
            + ("" if self.network.made or self.counts["vanishings"] else " (no root or no netns: none)"),
            f"  restarts (kill -9, started again 2 s later): {self.counts['restarts']}",
            f"  feed runs, each with a fault of its own: {self.counts['feed faults']}",
            f"  screenshots with the list: {self.shots['list']}; without, outside the {self.o.grace:g} s after a "
            f"start: {self.shots['no list']}; without, inside it: {self.shots['no list in grace']}; before the "
            f"run's first list: {self.shots['before the first list']}",
            f"  boxes (windows beside the main window): {self.boxes}",
            "  resident memory per program, from 15 s after its start to its end (kB): "
            + ", ".join(f"{first}->{last}" for _, first, last in grown),
            f"  largest growth within one program: {growth} kB",
        ]
        if self.failed_shots:
            lines.append("  screens without the list: " + ", ".join(self.failed_shots))
        text = "\n".join(lines)
        print(text)
        if self.o.report:
            with open(self.o.report, "w") as out:
                out.write(text + "\n")
        ok = self.shots["no list"] == 0 and self.boxes == 0 and (
            self.o.growth_limit_kb == 0 or growth <= self.o.growth_limit_kb)
        return 0 if ok else 1


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=4)
    parser.add_argument("--settings", type=int, default=5, help="settings opened and closed per round")
    parser.add_argument("--grace", type=float, default=4.0,
                        help="seconds after a start in which the splash may stand for the list")
    parser.add_argument("--growth-limit-kb", type=int, default=8192)
    parser.add_argument("--build", default="build")
    parser.add_argument("--display", type=int, default=99, help="the X display number of the soak's Xvfb")
    parser.add_argument("--report")
    # Ended from outside: the screen, the feed, the program and the namespace go with it.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    return Soak(parser.parse_args()).run()


if __name__ == "__main__":
    sys.exit(main())
