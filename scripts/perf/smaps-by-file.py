#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kvalvy developers

"""Resident memory of processes mapping by mapping: each smaps file's Rss summed per mapped file
([heap], [anon] and the rest by name), one column per file, the rows ordered by how much the first
column has over the last, with the total.

    scripts/perf/smaps-by-file.py kvalvy-25-1.smaps table-25-1.smaps

Files named as a build's executable (bin/kvalvy, bin/kvalvy-table-baseline) are shown as
"the program's own file", so that two programs compare row by row."""

import collections
import re
import sys

MAPPING = re.compile(r"^[0-9a-f]+-[0-9a-f]+ \S+ \S+ \S+ \S+\s*(.*)$")


def by_file(path):
    sizes = collections.Counter()
    name = None
    with open(path) as smaps:
        for line in smaps:
            mapping = MAPPING.match(line)
            if mapping:
                name = mapping.group(1) or "[anon]"
                if re.search(r"/bin/kvalvy[^/]*$", name):
                    name = "the program's own file"
                continue
            if line.startswith("Rss:"):
                sizes[name] += int(line.split()[1])
    return sizes


def main(paths):
    columns = [by_file(path) for path in paths]
    names = set().union(*columns)
    rows = sorted(names, key=lambda n: (-(columns[0][n] - columns[-1][n]), n))
    print("| mapping | " + " | ".join(paths) + " | first − last |")
    print("|---|" + "---:|" * (len(paths) + 1))
    for name in rows:
        values = [column[name] for column in columns]
        if max(values) - min(values) < 8:
            continue
        print(f"| {name} | " + " | ".join(f"{v:,}" for v in values) + f" | {values[0] - values[-1]:+,} |")
    totals = [sum(column.values()) for column in columns]
    print("| total | " + " | ".join(f"{t:,}" for t in totals) + f" | {totals[0] - totals[-1]:+,} |")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    main(sys.argv[1:])
