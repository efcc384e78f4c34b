#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kvalvy developers

# Starts a program and ends it as soon as its first window is on screen: hyperfine times this.
#   scripts/perf/first-window.sh PROGRAM [ARGUMENTS...]      (DISPLAY set to a running X server)
set -u
"$@" >/dev/null 2>&1 &
pid=$!
until xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; do
    if ! kill -0 "$pid" 2>/dev/null; then
        exit 1
    fi
    sleep 0.005
done
kill "$pid"
wait "$pid" 2>/dev/null
exit 0
