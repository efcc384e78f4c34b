#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kvalvy developers

"""What the hall sees of a refresh: the time from a block's last byte to the last X damage of the
list drawn again, and how many pixels were drawn on the way.

Plays the results server on 127.0.0.1 (the port goes to PORT_FILE once it listens), waits for the
program to connect, sends the first version of a Sport list of LANES lanes (scripts/perf/
make-blocks.py) and, after SETTLE seconds, BLOCKS blocks GAP seconds apart, the two versions by
turns (NEWLIST 0: the same list, updated in place; 1: a new list, rebuilt). The X server's damage
of the root window and everything in it (XDamage, raw rectangles) is watched the whole time; for
each block its refresh is the first burst of damage from 500 ms after it on (a burst ends QUIET
seconds, default 0.3, without damage). Prints one line per block:

    latency_ms pixels_drawn cpu_ms

latency_ms is the burst's last damage − last byte − 500 ms (the display's designed wait for the
rest of a block), cpu_ms the program's CPU (PID_FILE's process, all threads, /proc schedstat)
from the last byte to the end of the gap. With BLOCKS 0 it sends nothing more and watches the
list's page turns for GAP seconds instead: one line "turns pixels_per_turn cpu_ms_per_turn".
Needs python3-xlib (Debian's, hence /usr/bin/python3) and DISPLAY.

    refresh-damage.py PORT_FILE LANES NEWLIST BLOCKS GAP SETTLE PID_FILE [QUIET]
"""
import glob
import os
import select
import socket
import subprocess
import sys
import time

from Xlib import X, display
from Xlib.ext import damage

DESIGNED_WAIT = 0.5


def blocks(lanes, new_list):
    here = os.path.dirname(os.path.abspath(__file__))
    text = subprocess.run([sys.executable, os.path.join(here, "make-blocks.py"), str(lanes), str(new_list)],
                          check=True, capture_output=True, text=True).stdout
    versions = [part.strip("\n") for part in text.split("---") if part.strip()]
    return [("\r\n".join(v.split("\n")) + "\r\n").encode("utf-8") for v in versions]


def cpu_ns(pid):
    total = 0
    for path in glob.glob("/proc/%d/task/*/schedstat" % pid):
        try:
            with open(path) as f:
                total += int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass
    return total


def main():
    port_file, lanes, new_list, count, gap, settle, pid_file = sys.argv[1:8]
    lanes, new_list, count = int(lanes), int(new_list), int(count)
    gap, settle = float(gap), float(settle)
    quiet = float(sys.argv[8]) if len(sys.argv) > 8 else 0.3
    versions = blocks(lanes, new_list)

    x = display.Display()
    root = x.screen().root
    x.damage_query_version()
    notify = x.query_extension("DAMAGE").first_event + damage.DamageNotifyCode
    watch = root.damage_create(damage.DamageReportRawRectangles)
    x.flush()

    server = socket.socket()
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", 0))
    server.listen(1)
    with open(port_file + ".tmp", "w") as f:
        f.write(str(server.getsockname()[1]))
    os.rename(port_file + ".tmp", port_file)
    server.settimeout(60)
    peer, _ = server.accept()
    peer.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    for _ in range(100):
        if os.path.exists(pid_file):
            break
        time.sleep(0.05)
    with open(pid_file) as f:
        pid = int(f.read().strip())

    # Events come as they are drawn: each noted with the time it was read, drawn or not counted.
    events = []

    def drain(until):
        while True:
            left = until - time.monotonic()
            if left <= 0 and not x.pending_events():
                return
            if not x.pending_events():
                ready, _, _ = select.select([x.fileno()], [], [], max(left, 0))
                if not ready:
                    continue
            while x.pending_events():
                event = x.next_event()
                if event.type == notify:
                    area = event.area
                    events.append((time.monotonic(), area.width * area.height))
            # Keep the damage empty, so that every drawing is reported again.
            x.damage_subtract(watch, 0, 0)
            x.flush()

    def bursts(since):
        """The damage after since in bursts, each ended by QUIET seconds without damage."""
        found = []
        for at, pixels in events:
            if at < since:
                continue
            if found and at - found[-1][1] < quiet:
                found[-1][1] = at
                found[-1][2] += pixels
            else:
                found.append([at, at, pixels])
        return found

    peer.sendall(versions[0])
    drain(time.monotonic() + settle)
    if count == 0:
        # Nothing sent: the page turns of the list on screen, for GAP seconds.
        events.clear()
        start = time.monotonic()
        cpu_before = cpu_ns(pid)
        drain(start + gap)
        cpu_after = cpu_ns(pid)
        turns = bursts(start)
        per_turn = (cpu_after - cpu_before) / 1e6 / max(len(turns), 1)
        drawn = sum(b[2] for b in turns) / max(len(turns), 1)
        print("%d %.0f %.2f" % (len(turns), drawn, per_turn), flush=True)
    for number in range(count):
        block = versions[(number + 1) % len(versions)]
        events.clear()
        peer.sendall(block)
        last_byte = time.monotonic()
        cpu_before = cpu_ns(pid)
        drain(last_byte + gap)
        cpu_after = cpu_ns(pid)
        # The refresh begins 500 ms after the block: its drawing is the first burst from then on.
        # (Change marks end 6 s after their update and are drawn again then, in a later burst.)
        found = bursts(last_byte + DESIGNED_WAIT - 0.05)
        if found:
            latency = (found[0][1] - last_byte - DESIGNED_WAIT) * 1000
            drawn = found[0][2]
        else:
            latency, drawn = float("nan"), 0
        print("%.2f %d %.2f" % (latency, drawn, (cpu_after - cpu_before) / 1e6), flush=True)
    peer.close()


if __name__ == "__main__":
    main()
