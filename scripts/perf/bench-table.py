#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kvalvy developers

"""Tables in Markdown from the JSON of kvalvy-bench: medians of CPU time per benchmark, the
grid against the plain table as a ratio, and the fitted growth. With two files, before and after.

    scripts/perf/bench-table.py AFTER.json [BEFORE.json]
"""
import json
import re
import sys


def load(path):
    with open(path) as f:
        data = json.load(f)
    medians, growth = {}, {}
    for b in data["benchmarks"]:
        name = re.sub(r"/min_time:[^/]*|/repeats:\d+", "", b["run_name"])
        if b.get("aggregate_name") == "median":
            medians[name] = b["cpu_time"] * {"ns": 1e-3, "us": 1.0, "ms": 1e3}[b["time_unit"]]
        elif b.get("aggregate_name") == "BigO":
            unit = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[b.get("time_unit", "us")]
            growth.setdefault(name, {})["per_lane"] = b["cpu_coefficient"] * unit
            growth[name]["big_o"] = b["big_o"]
        elif b.get("aggregate_name") == "RMS":
            growth.setdefault(name, {})["rms"] = b["rms"]
    return data["context"], medians, growth


def fmt(us):
    if us is None:
        return "–"
    return f"{us / 1000:.2f} ms" if us >= 1000 else f"{us:.1f} µs"


def main():
    ctx, after, growth = load(sys.argv[1])
    before_ctx, before, growth_before = load(sys.argv[2]) if len(sys.argv) > 2 else (None, {}, {})
    print(f"After: run {ctx['date']} on {ctx['num_cpus']} cores, load average "
          f"{', '.join('%.0f' % l for l in ctx.get('load_avg', []))}; CPU time, medians of the repetitions.")
    if before_ctx:
        print(f"Before: run {before_ctx['date']} on {before_ctx['num_cpus']} cores, load average "
              f"{', '.join('%.0f' % l for l in before_ctx.get('load_avg', []))}.")
    print()
    cases = sorted({n[len("fill/grid/"):] for n in after if n.startswith("fill/grid/")},
                   key=lambda c: (c.rsplit("/", 1)[0], int(c.rsplit("/", 1)[1])))
    head = "| fill | lanes | grid before | grid after | table | table/grid before | table/grid after |"
    print(head)
    print("|---|---:|---:|---:|---:|---:|---:|")
    for case in cases:
        kind, lanes = case.rsplit("/", 1)
        g, t = after.get("fill/grid/" + case), after.get("fill/table/" + case)
        gb, tb = before.get("fill/grid/" + case), before.get("fill/table/" + case)
        rb = f"{tb / gb:.2f}" if gb and tb else "–"
        ra = f"{t / g:.2f}" if g and t else "–"
        print(f"| {kind} | {lanes} | {fmt(gb)} | {fmt(g)} | {fmt(t)} | {rb} | {ra} |")
    print()
    print("| growth | before: µs per lane, fit | after: µs per lane, fit |")
    print("|---|---:|---:|")
    for name in sorted(growth):
        def cell(g):
            if not g:
                return "–"
            return f"{g['per_lane']:.2f} µs·{g['big_o']}, RMS {100 * g.get('rms', 0):.0f} %"
        print(f"| {name} | {cell(growth_before.get(name))} | {cell(growth[name])} |")
    print()
    print("| benchmark | before | after |")
    print("|---|---:|---:|")
    for name in sorted(n for n in after if not n.startswith("fill/")):
        print(f"| {name} | {fmt(before.get(name))} | {fmt(after[name])} |")


if __name__ == "__main__":
    main()
