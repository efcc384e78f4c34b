#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kvalvy developers

# Screenshots of the squad list as the preview shows it, under Xvfb at 800 x 600, 1920 x 1080 and
# 3840 x 2160 (the preview's frame as large as the screen, so that the larger screens show the
# list drawn at their scale), for the Sport, Nat and Mix samples at 12 and 10 points, and a Sport
# list updated in place with its marks shown: a change meant to keep every pixel is checked by
# taking them before and after and comparing each pair with `compare -metric AE`.
#
#   scripts/perf/list-screens.sh BUILD_DIR OUT_DIR
#   for f in before/*.png; do compare -metric AE "$f" "after/${f#before/}" null:; echo " $f"; done
#
# SCREENS (default "800x600 1920x1080 3840x2160") the screens; DISPLAY_NUMBER the X display to
# start Xvfb on (default a random one from :90).
set -euo pipefail
build="$1"
out="$2"
mkdir -p "$out"
export LANG=sv_SE.UTF-8 LC_ALL=sv_SE.UTF-8
for screen in ${SCREENS:-800x600 1920x1080 3840x2160}; do
    display=":${DISPLAY_NUMBER:-$((90 + RANDOM % 100))}"
    Xvfb "$display" -screen 0 "${screen}x24" -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    sleep 1
    for sample in "sport" "nat" "mix" "sport --size 10" "mix --size 10" "sport --update"; do
        # The update in place comes 2 s after the list; its marks stay for 6 s.
        wait_s=$([[ "$sample" == *--update* ]] && echo 4.5 || echo 2.5)
        # shellcheck disable=SC2086  # the sample's words are separate arguments
        DISPLAY="$display" "$build/bin/kvalvy-display-preview" $sample --frame "$screen" >/dev/null 2>&1 &
        preview=$!
        sleep "$wait_s"
        DISPLAY="$display" import -window root "$out/$screen-${sample// /_}.png"
        kill "$preview"
        wait "$preview" 2>/dev/null || true
    done
    kill "$xvfb"
    wait "$xvfb" 2>/dev/null || true
done
