#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kvalvy developers

# Screenshots of the squad list as the preview shows it, under Xvfb at 800 x 600 and 1920 x 1080,
# for the Sport, Nat and Mix samples at 12 and 10 points: a change meant to keep every pixel is
# checked by taking them before and after and comparing each pair with `compare -metric AE`.
#
#   scripts/perf/list-screens.sh BUILD_DIR OUT_DIR
#   for f in before/*.png; do compare -metric AE "$f" "after/${f#before/}" null:; echo " $f"; done
set -euo pipefail
build="$1"
out="$2"
mkdir -p "$out"
export LANG=sv_SE.UTF-8 LC_ALL=sv_SE.UTF-8
for screen in 800x600 1920x1080; do
    display=":$((90 + RANDOM % 100))"
    Xvfb "$display" -screen 0 "${screen}x24" -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    sleep 1
    for sample in "sport" "nat" "mix" "sport --size 10" "mix --size 10"; do
        # shellcheck disable=SC2086  # the sample's words are separate arguments
        DISPLAY="$display" "$build/bin/kvalvy-display-preview" $sample >/dev/null 2>&1 &
        preview=$!
        sleep 2.5
        DISPLAY="$display" import -window root "$out/$screen-${sample// /_}.png"
        kill "$preview"
        wait "$preview" 2>/dev/null || true
    done
    kill "$xvfb"
    wait "$xvfb" 2>/dev/null || true
done
