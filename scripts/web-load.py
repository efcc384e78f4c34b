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
                      [--lockstep] [--nginx] [--pipeliners 480]

Clients start at random moments of the first poll interval, as real phones do (--lockstep starts
them all at once, so that they poll together). A client that gets a 503 waits as the page does
(Retry-After, doubled at each refusal in a row up to 8 s, spread by a random share); one whose
connection is closed after an answer opens another.

--stuck N adds a run in which N more browsers misbehave beside the polling ones: half send half
a request and wait, half ask again and again and never read an answer.

--nginx puts Debian's nginx in front with docs/deploy/nginx.conf (in a temporary prefix, on a
free port; the program runs with --web-public), and the clients poll /kvalvy/list.json there.

--pipeliners N runs N clients that pipeline requests and never read, for 30 s, then leave, and
reports the program's memory before, with them and 10 s after they left.

The program runs offscreen (QT_QPA_PLATFORM=offscreen) with a throwaway settings folder.
Needs only Python 3's standard library.
"""

import argparse
import asyncio
import json
import os
import random
import re
import resource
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
    def __init__(self, binary, feed_port, web_port, folder, extra=()):
        os.makedirs(os.path.join(folder, "Kvalvy"), exist_ok=True)
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_CONFIG_HOME=folder,
                   QT_LOGGING_RULES="*.debug=false")
        self.log = open(os.path.join(folder, "program.log"), "w")
        self.process = subprocess.Popen(
            [binary, "--server", "127.0.0.1", "--port", str(feed_port), "--connect", "--web", str(web_port),
             "--web-bind", "127.0.0.1", *extra], env=env, stdout=subprocess.DEVNULL, stderr=self.log)

    def cpu_seconds(self):
        with open(f"/proc/{self.process.pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / TICK

    def thread_seconds(self):
        """CPU seconds of the web view's thread and of all the others, from the scheduler's count."""
        web, rest = 0.0, 0.0
        for task in os.listdir(f"/proc/{self.process.pid}/task"):
            try:
                with open(f"/proc/{self.process.pid}/task/{task}/comm") as comm, \
                        open(f"/proc/{self.process.pid}/task/{task}/schedstat") as schedstat:
                    name, seconds = comm.read().strip(), int(schedstat.read().split()[0]) / 1e9
            except OSError:
                continue
            if name == "kvalvy-web":
                web += seconds
            else:
                rest += seconds
        return web, rest

    def memory_kib(self):
        values = {}
        with open(f"/proc/{self.process.pid}/status") as status:
            for line in status:
                name, _, value = line.partition(":")
                if name in ("VmRSS", "VmHWM"):
                    values[name] = int(value.split()[0])
        return values


class Client:
    """One browser: a keep-alive connection, a poll every POLL_S, a new list when the tag changes."""

    def __init__(self, port, path="/list.json", lockstep=False):
        self.port = port
        self.path = path
        self.lockstep = lockstep
        self.seen = {}  # list version -> (when seen, the display's "updated" time)
        self.requests = 0
        self.not_modified = 0
        self.refused = 0
        self.errors = 0

    async def run(self, until):
        reader = writer = None
        tag = None
        refusals = 0
        if not self.lockstep:
            await asyncio.sleep(random.uniform(0, POLL_S))
        while now() < until:
            started = now()
            wait = POLL_S
            try:
                if writer is None:
                    reader, writer = await asyncio.open_connection("127.0.0.1", self.port)
                request = f"GET {self.path} HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                if tag:
                    request += f"If-None-Match: {tag}\r\n"
                writer.write((request + "\r\n").encode())
                status, headers, body = await read_answer(reader)
                self.requests += 1
                if headers.get("connection", "").lower() == "close":
                    writer.close()
                    writer = None
                if status == 304:
                    self.not_modified += 1
                    refusals = 0
                elif status == 200:
                    refusals = 0
                    tag = headers.get("etag")
                    version = tag.replace("W/", "").replace('-gz"', '"') if tag else tag
                    if version not in self.seen:
                        self.seen[version] = (now(), parse_time(json.loads(body).get("updated")))
                elif status == 503:
                    self.refused += 1
                    refusals += 1
                    asked = float(headers.get("retry-after", "1") or 1)
                    wait = min(8.0, max(1.0, asked) * 2 ** min(3, refusals - 1)) * random.uniform(0.5, 1.5)
                else:
                    self.errors += 1
            except (OSError, asyncio.IncompleteReadError, ValueError):
                self.errors += 1
                writer = None
            await asyncio.sleep(max(0.0, wait - (now() - started)))
        if writer is not None:
            writer.close()


async def pipeliner(port, until):
    """A client that sends request after request and never reads an answer."""
    try:
        _, writer = await asyncio.open_connection("127.0.0.1", port)
        while now() < until and not writer.is_closing():
            writer.write(b"GET /list.json HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" * 50)
            await asyncio.sleep(0.05)
        writer.transport.abort()
    except OSError:
        pass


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
    if status == 304:
        return status, headers, b""
    if headers.get("transfer-encoding", "").lower() == "chunked":
        # nginx unpacks a gzip'ed answer for a client that takes no gzip, and sends it in chunks.
        body = b""
        while True:
            size = int((await reader.readuntil(b"\r\n")).split(b";")[0], 16)
            body += await reader.readexactly(size + 2)
            if size == 0:
                return status, headers, body[:-2] if body.endswith(b"\r\n") else body
            body = body[:-2]
    body = await reader.readexactly(int(headers.get("content-length", "0")))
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


async def phase(web_port, feed, program, count, seconds, stuck=0, path="/list.json", lockstep=False):
    clients = [Client(web_port, path, lockstep) for _ in range(count)]
    start = now()
    cpu_before = program.cpu_seconds()
    threads_before = program.thread_seconds()
    hanging = [stuck_client(web_port, start + seconds, i % 2 == 1) for i in range(stuck)]
    await asyncio.gather(*(client.run(start + seconds) for client in clients), *hanging)
    end = now()
    cpu = (program.cpu_seconds() - cpu_before) / (end - start)
    threads = program.thread_seconds()
    # Threads that ended during the run are missing from the second count; what a share lacks is theirs.
    program.thread_shares = [max(0.0, (after - before) / (end - start)) for after, before in zip(threads, threads_before)]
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
    if not late:
        late = [float("nan")]
    if not refresh:
        refresh = [float("nan")]
    print(f"| {name} | {len(clients)} | {end - start:.0f} s | {len(tags)} | {missed} | "
          f"{1000 * statistics.median(late):.0f} / {1000 * percentile(late, 0.99):.0f} / {1000 * max(late):.0f} ms | "
          f"{sum(1 for t in late if t > 1.0)} | "
          f"{statistics.median(refresh):.0f} / {max(refresh):.0f} ms | "
          f"{requests / (end - start):.0f} ({100 * sum(c.not_modified for c in clients) / max(1, requests):.0f} % 304) | "
          f"{sum(c.refused for c in clients)} / {sum(c.errors for c in clients)} | {100 * cpu:.1f} % | "
          f"{memory.get('VmRSS', 0) / 1024:.1f} / "
          f"{memory.get('VmHWM', 0) / 1024:.1f} MiB |", flush=True)


class Nginx:
    """Debian's nginx with docs/deploy/nginx.conf in a temporary prefix, on a free port."""

    def __init__(self, folder, origin_port):
        self.prefix = os.path.join(folder, "nginx")
        os.makedirs(os.path.join(self.prefix, "cache"), exist_ok=True)
        self.port = free_port()
        deploy = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "docs", "deploy", "nginx.conf")
        with open(deploy) as f:
            site = f.read()
        site = (site.replace("127.0.0.1:8080", f"127.0.0.1:{origin_port}")
                .replace("listen 80;", f"listen 127.0.0.1:{self.port};")
                .replace("/var/cache/nginx/kvalvy", os.path.join(self.prefix, "cache")))
        with open(os.path.join(self.prefix, "kvalvy.conf"), "w") as f:
            f.write(site)
        user = "user root;\n" if os.geteuid() == 0 else ""
        with open(os.path.join(self.prefix, "nginx.conf"), "w") as f:
            f.write(f"{user}worker_processes 1;\nworker_rlimit_nofile 20000;\npid {self.prefix}/nginx.pid;\n"
                    f"error_log {self.prefix}/error.log warn;\nevents {{ worker_connections 8192; }}\n"
                    f"http {{\n  log_format upstream '$upstream_addr $uri';\n  log_subrequest on;\n"
                    f"  access_log {self.prefix}/upstream.log upstream if=$upstream_addr;\n  client_body_temp_path {self.prefix}/body;\n"
                    f"  proxy_temp_path {self.prefix}/proxy;\n  fastcgi_temp_path {self.prefix}/fastcgi;\n"
                    f"  uwsgi_temp_path {self.prefix}/uwsgi;\n  scgi_temp_path {self.prefix}/scgi;\n"
                    f"  include {self.prefix}/kvalvy.conf;\n}}\n")
        self.process = subprocess.Popen(["nginx", "-p", self.prefix, "-c", os.path.join(self.prefix, "nginx.conf"),
                                         "-g", "daemon off;"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(0.5)

    def origin_lists(self):
        """How many requests for the list nginx has sent to the display so far."""
        try:
            with open(os.path.join(self.prefix, "upstream.log")) as log:
                return sum(1 for line in log if "list.json" in line)
        except OSError:
            return 0

    def cpu_seconds(self):
        total = 0.0
        for pid in [self.process.pid] + children(self.process.pid):
            with open(f"/proc/{pid}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            total += (int(fields[11]) + int(fields[12])) / TICK
        return total


def children(pid):
    try:
        with open(f"/proc/{pid}/task/{pid}/children") as f:
            return [int(p) for p in f.read().split()]
    except OSError:
        return []


def free_port():
    probe = __import__("socket").socket()
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    return port


async def memory_run(web_port, program, count):
    """Clients that pipeline and never read: the program's memory before, with them, after."""
    before = program.memory_kib()
    until = now() + 30
    hanging = asyncio.gather(*(pipeliner(web_port, until) for _ in range(count)))
    await asyncio.sleep(25)
    during = program.memory_kib()
    await hanging
    await asyncio.sleep(10)
    after = program.memory_kib()
    program.log.flush()
    with open(program.log.name, errors="replace") as log:
        warnings = sum(1 for line in log if "device not open" in line or "QIODevice" in line)
    print(f"QIODevice warnings in the program's log: {warnings}", flush=True)
    print(f"| {count} pipelining, never reading | {before['VmRSS'] / 1024:.1f} MiB | {during['VmRSS'] / 1024:.1f} MiB | "
          f"{during['VmHWM'] / 1024:.1f} MiB | {after['VmRSS'] / 1024:.1f} MiB |", flush=True)


async def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build")
    parser.add_argument("--clients", type=int, default=200)
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--baseline", type=float, default=20)
    parser.add_argument("--stuck", type=int, default=0)
    parser.add_argument("--lockstep", action="store_true")
    parser.add_argument("--nginx", action="store_true")
    parser.add_argument("--pipeliners", type=int, default=0)
    args = parser.parse_args()
    # One descriptor per client, here as in the program.
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))

    feed = Feed(os.path.join(args.build, "bin", "kvalvy-feed"))
    folder = tempfile.mkdtemp(prefix="kvalvy-load-")
    web_port = free_port()
    extra = ("--web-public", "--web-proxy", "127.0.0.1") if args.nginx else ()
    program = Program(os.path.join(args.build, "bin", "kvalvy"), feed.port, web_port, folder, extra)
    front = Nginx(folder, web_port) if args.nginx else None
    poll_port = front.port if front else web_port
    path = "/kvalvy/list.json" if front else "/list.json"
    follow = asyncio.ensure_future(feed.follow())
    try:
        # Up and showing lists: the splash, the connect, the first blocks.
        await asyncio.sleep(5)
        if args.pipeliners:
            print("| run | before | with them | peak | 10 s after they left |")
            print("|---|---|---|---|---|")
            await memory_run(web_port, program, args.pipeliners)
            return
        print("| run | clients | length | updates | missed | late: median / p99 / max | later than 1 s | "
              "display refresh: median / max | requests/s | 503 / errors | program CPU | RSS / peak |")
        print("|---|---|---|---|---|---|---|---|---|---|---|---|")
        kind = ("lockstep" if args.lockstep else "spread") + (", nginx" if front else "")
        report("baseline", *await phase(poll_port, feed, program, 1, args.baseline, path=path), feed, program)
        nginx_before = front.cpu_seconds() if front else 0
        origin_before = front.origin_lists() if front else 0
        result = await phase(poll_port, feed, program, args.clients, args.seconds, path=path, lockstep=args.lockstep)
        report(f"load ({kind})", *result, feed, program)
        print(f"web thread {100 * program.thread_shares[0]:.1f} % of a core, "
              f"the program's other threads {100 * program.thread_shares[1]:.1f} %", flush=True)
        if front:
            print(f"nginx CPU {100 * (front.cpu_seconds() - nginx_before) / (result[2] - result[1]):.1f} % of a core; "
                  f"the display was asked for the list {(front.origin_lists() - origin_before) / (result[2] - result[1]):.1f} "
                  f"times a second", flush=True)
        if args.stuck:
            report(f"load, {args.stuck} stuck", *await phase(poll_port, feed, program, args.clients, args.seconds,
                                                          args.stuck, path=path), feed, program)
        report("after", *await phase(poll_port, feed, program, 1, args.baseline, path=path), feed, program)
    finally:
        follow.cancel()
        if front:
            front.process.terminate()
            front.process.wait(5)
        for process in (program.process, feed.process):
            process.send_signal(signal.SIGTERM)
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    asyncio.run(main())
