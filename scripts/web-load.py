#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kvalvy developers

"""Load run of the spectators' web view (not part of the everyday tests).

Starts kvalvy-feed (a block a second, every block a change), the program with the web view on
127.0.0.1, first one observer for a baseline, then CLIENTS browsers that poll /list.json as the
page does (every 0.8 s, If-None-Match) for SECONDS. Reports, as Markdown for docs/performance.md:
  - how late each client saw each update after the display showed it (the list's "updated" time);
  - whether every client saw every update;
  - the display's refresh time (feed sent the block -> display showed it), baseline and under load;
  - the program's CPU share and memory.

  scripts/web-load.py [--build build] [--clients 200] [--seconds 60] [--baseline 20] [--stuck 50]

--stuck N adds a run in which N more browsers misbehave beside the polling ones: half send half
a request and wait, half ask again and again and never read an answer.

The program runs offscreen (QT_QPA_PLATFORM=offscreen) with a throwaway settings folder.
Needs only Python 3's standard library.
"""

import argparse
import asyncio
import json
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
from datetime import datetime

POLL_S = 0.8
TICK = os.sysconf("SC_CLK_TCK")


def now():
    return time.time()


def parse_time(text):
    return datetime.fromisoformat(text).timestamp() if text else None


class Feed:
    """kvalvy-feed on a free port; the time each block left it, read off its log as it comes."""

    def __init__(self, binary):
        self.sent = []
        self.process = subprocess.Popen(
            [binary, "--port", "0", "--scenario", "sport", "--interval", "1", "--loop"],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        found = re.search(r"port (\d+)", line)
        if not found:
            sys.exit("kvalvy-feed did not start: " + line + self.process.stderr.read())
        self.port = int(found.group(1))

    async def follow(self):
        loop = asyncio.get_running_loop()
        while True:
            line = await loop.run_in_executor(None, self.process.stderr.readline)
            if not line:
                return
            if re.search(r"block \d+ of \d+ sent", line):
                self.sent.append(now())


class Program:
    def __init__(self, binary, feed_port, web_port, folder):
        os.makedirs(os.path.join(folder, "Kvalvy"), exist_ok=True)
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_CONFIG_HOME=folder,
                   QT_LOGGING_RULES="*.debug=false")
        self.process = subprocess.Popen(
            [binary, "--server", "127.0.0.1", "--port", str(feed_port), "--connect", "--web", str(web_port),
             "--web-bind", "127.0.0.1"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def cpu_seconds(self):
        with open(f"/proc/{self.process.pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / TICK

    def memory_kib(self):
        values = {}
        with open(f"/proc/{self.process.pid}/status") as status:
            for line in status:
                name, _, value = line.partition(":")
                if name in ("VmRSS", "VmHWM"):
                    values[name] = int(value.split()[0])
        return values


class Client:
    """One browser: one keep-alive connection, a poll every POLL_S, a new list when the tag changes."""

    def __init__(self, port):
        self.port = port
        self.seen = {}  # tag -> (when seen, the display's "updated" time)
        self.requests = 0
        self.not_modified = 0
        self.errors = 0

    async def run(self, until):
        reader = writer = None
        tag = None
        while now() < until:
            started = now()
            try:
                if writer is None:
                    reader, writer = await asyncio.open_connection("127.0.0.1", self.port)
                request = "GET /list.json HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                if tag:
                    request += f"If-None-Match: {tag}\r\n"
                writer.write((request + "\r\n").encode())
                status, headers, body = await read_answer(reader)
                self.requests += 1
                if status == 304:
                    self.not_modified += 1
                elif status == 200:
                    tag = headers.get("etag")
                    if tag not in self.seen:
                        self.seen[tag] = (now(), parse_time(json.loads(body).get("updated")))
                else:
                    self.errors += 1
            except (OSError, asyncio.IncompleteReadError, ValueError):
                self.errors += 1
                writer = None
            await asyncio.sleep(max(0.0, POLL_S - (now() - started)))
        if writer is not None:
            writer.close()


async def stuck_client(port, until, reads_nothing):
    """A phone that hangs: half a request and silence, or requests and never a read."""
    try:
        reader, writer = await asyncio.open_connection("127.0.0.1", port)
        if reads_nothing:
            while now() < until and not writer.is_closing():
                writer.write(b"GET /list.json HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" * 20)
                await asyncio.sleep(0.1)
        else:
            writer.write(b"GET /list.json HTTP/1.1\r\nHost:")
            await asyncio.sleep(max(0.0, until - now()))
        writer.close()
    except OSError:
        pass


async def read_answer(reader):
    head = await reader.readuntil(b"\r\n\r\n")
    lines = head.decode("latin-1").split("\r\n")
    status = int(lines[0].split()[1])
    headers = {}
    for line in lines[1:]:
        if ":" in line:
            name, _, value = line.partition(":")
            headers[name.strip().lower()] = value.strip()
    body = await reader.readexactly(int(headers.get("content-length", "0"))) if status != 304 else b""
    return status, headers, body


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))] if ordered else float("nan")


def refresh_times(feed_sent, clients, start, end):
    """For each list the display showed in the window: how long after the feed sent its block."""
    updated = sorted({seen[1] for client in clients for seen in client.seen.values()
                      if seen[1] is not None and start <= seen[1] <= end})
    result = []
    for shown in updated:
        before = [sent for sent in feed_sent if sent <= shown]
        if before:
            result.append(shown - before[-1])
    return result


async def phase(web_port, feed, program, count, seconds, stuck=0):
    clients = [Client(web_port) for _ in range(count)]
    start = now()
    cpu_before = program.cpu_seconds()
    hanging = [stuck_client(web_port, start + seconds, i % 2 == 1) for i in range(stuck)]
    await asyncio.gather(*(client.run(start + seconds) for client in clients), *hanging)
    end = now()
    cpu = (program.cpu_seconds() - cpu_before) / (end - start)
    return clients, start, end, cpu


def report(name, clients, start, end, cpu, feed, program):
    # Only lists that the display showed inside the run and that a full poll round could reach.
    tags = {tag: seen[1] for client in clients for tag, seen in client.seen.items()
            if seen[1] is not None and start + 1 <= seen[1] <= end - 1.5}
    late = [client.seen[tag][0] - shown for client in clients for tag, shown in tags.items() if tag in client.seen]
    missed = sum(1 for client in clients for tag in tags if tag not in client.seen)
    refresh = [1000 * t for t in refresh_times(feed.sent, clients, start + 1, end - 1)]
    requests = sum(c.requests for c in clients)
    memory = program.memory_kib()
    print(f"| {name} | {len(clients)} | {end - start:.0f} s | {len(tags)} | {missed} | "
          f"{1000 * statistics.median(late):.0f} / {1000 * percentile(late, 0.99):.0f} / {1000 * max(late):.0f} ms | "
          f"{sum(1 for t in late if t > 1.0)} | "
          f"{statistics.median(refresh):.0f} / {max(refresh):.0f} ms | "
          f"{requests / (end - start):.0f} ({100 * sum(c.not_modified for c in clients) / max(1, requests):.0f} % 304) | "
          f"{sum(c.errors for c in clients)} | {100 * cpu:.1f} % | {memory.get('VmRSS', 0) / 1024:.1f} / "
          f"{memory.get('VmHWM', 0) / 1024:.1f} MiB |", flush=True)


async def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build")
    parser.add_argument("--clients", type=int, default=200)
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--baseline", type=float, default=20)
    parser.add_argument("--stuck", type=int, default=0)
    args = parser.parse_args()

    feed = Feed(os.path.join(args.build, "bin", "kvalvy-feed"))
    folder = tempfile.mkdtemp(prefix="kvalvy-load-")
    probe = __import__("socket").socket()
    probe.bind(("127.0.0.1", 0))
    web_port = probe.getsockname()[1]
    probe.close()
    program = Program(os.path.join(args.build, "bin", "kvalvy"), feed.port, web_port, folder)
    follow = asyncio.ensure_future(feed.follow())
    try:
        # Up and showing lists: the splash, the connect, the first blocks.
        await asyncio.sleep(5)
        print("| run | clients | length | updates | missed | late: median / p99 / max | later than 1 s | "
              "display refresh: median / max | requests/s | errors | program CPU | RSS / peak |")
        print("|---|---|---|---|---|---|---|---|---|---|---|---|")
        report("baseline", *await phase(web_port, feed, program, 1, args.baseline), feed, program)
        report("load", *await phase(web_port, feed, program, args.clients, args.seconds), feed, program)
        if args.stuck:
            report(f"load, {args.stuck} stuck", *await phase(web_port, feed, program, args.clients, args.seconds,
                                                          args.stuck), feed, program)
        report("after", *await phase(web_port, feed, program, 1, args.baseline), feed, program)
    finally:
        follow.cancel()
        for process in (program.process, feed.process):
            process.send_signal(signal.SIGTERM)
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    asyncio.run(main())
