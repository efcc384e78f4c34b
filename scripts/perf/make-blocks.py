#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kvalvy developers

"""A scenario file for kvalvy-feed: two versions of one Sport list of LANES lanes, decimals, in the
second every lane has shot its last series. NEWLIST 0 asks for an update in place, 1 for a new list.

    scripts/perf/make-blocks.py LANES NEWLIST > blocks.txt
"""
import sys


def line(lane, last_shot):
    series = [100 + ((lane * 7 + s * 3) % 90) / 10 for s in range(6)]
    if not last_shot:
        series[5] = 0
    fmt = lambda v: ("%.1f" % v).replace(".", ",").replace(",0", "") if v else "0"
    fields = [str(lane), "Skytt nummer %d" % lane, "Skyttegillet %d" % (lane % 37), "Herr", "Sport", "60"]
    fields += [fmt(v) for v in series] + ["0", "0", fmt(sum(series[:4])), fmt(sum(series))]
    return "|".join(fields)


lanes, new_list = int(sys.argv[1]), sys.argv[2]
for version in (0, 1):
    print("Länsmästerskap|Sport|Dag 1|3|%s|1|52" % new_list)
    for lane in range(1, lanes + 1):
        print(line(lane, version == 1))
    print("---")
