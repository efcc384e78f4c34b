#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kvalvy developers

"""The include graph between the program's module folders, and the check that it points one way.

    scripts/check-includes.py            check: exit 1 and name every include against the direction
    scripts/check-includes.py --graph    print the edges between folders ("from -> to  count")
    scripts/check-includes.py --dot      the same graph in Graphviz dot (docs/architecture.md)

The modules depend downwards only: platform/ at the bottom; model/ on it; link/, display/,
settings/ and web/ on those two; app/ on top, wiring them. Quoted and
angle-bracket includes count alike. A module that needs something of another declares
a small interface in its own folder, and app/ answers it.
"""
import argparse
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
# Each module and the modules it may include. A folder not listed here is no module.
# model/ is the vocabulary that link/, display/, settings/ and web/ share (the list on screen,
# the link's status, a connect's outcome): above platform/, below them.
ALLOWED = {
    "platform": set(),
    "model": {"platform"},
    "link": {"platform", "model"},
    "display": {"platform", "model"},
    "settings": {"platform", "model"},
    "web": {"platform", "model"},
    "app": {"platform", "model", "link", "display", "settings", "web"},
}
# Quoted and angle-bracket includes alike: the source root is on the include path either way.
INCLUDE = re.compile(r'^\s*#\s*include\s+(?:"([^"/]+)/[^"]*"|<([^>/]+)/[^>]*>)')
SOURCES = {".h", ".hpp", ".cpp", ".cc", ".in"}


def edges(root):
    """Every include of one module's file into another module: (from, to, file, line)."""
    for module in ALLOWED:
        folder = root / module
        if not folder.is_dir():
            continue
        for path in sorted(folder.rglob("*")):
            if path.suffix not in SOURCES or not path.is_file():
                continue
            lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
            for number, text in enumerate(lines, 1):
                match = INCLUDE.match(text)
                target = match and (match.group(1) or match.group(2))
                if target in ALLOWED and target != module:
                    yield module, target, path.relative_to(root), number


def counted(found):
    counts = {}
    for source, target, _, _ in found:
        counts[(source, target)] = counts.get((source, target), 0) + 1
    return counts


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--graph", action="store_true", help="print the include graph between folders")
    parser.add_argument("--dot", action="store_true", help="print the graph as Graphviz dot")
    parser.add_argument("--root", type=pathlib.Path, default=ROOT, help="the source tree")
    args = parser.parse_args()
    found = list(edges(args.root))
    counts = counted(found)
    if args.graph:
        for (source, target), count in sorted(counts.items()):
            print(f"{source} -> {target}  {count}")
        return 0
    if args.dot:
        print("digraph modules {")
        print('  rankdir=TB; node [shape=box, fontname="sans-serif"]; edge [fontname="sans-serif"];')
        for module in ALLOWED:
            if (args.root / module).is_dir():
                print(f'  "{module}";')
        for (source, target), count in sorted(counts.items()):
            print(f'  "{source}" -> "{target}" [label="{count}"];')
        print("}")
        return 0
    wrong = [(s, t, f, n) for s, t, f, n in found if t not in ALLOWED[s]]
    for source, target, path, number in wrong:
        print(f"{path}:{number}: {source}/ may not include {target}/", file=sys.stderr)
    if wrong:
        print(f"{len(wrong)} include(s) against the direction platform, model <- link, display, settings, web <- app",
              file=sys.stderr)
        return 1
    print("includes point one way:", ", ".join(f"{s}->{t}" for s, t in sorted(counts)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
