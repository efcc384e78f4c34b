#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kvalvy developers

# Takes the squad list's screenshots in docs/: the sample lists in the display window, on virtual
# screens (Xvfb) of the sizes given, with the program's frame filling the screen as it does
# maximised.
#
#   scripts/screenshots.sh [WxH ...]      default: 800x600 1280x1024 1920x1080 3840x2160
#
# For each size: docs/fullscreen-{sport,nat,mix}-WxH.png, the program itself started full screen
# and connected to kvalvy-feed playing that scenario, 8 s after its start; above 800x600 also
# docs/squad-{sport,nat,mix}-WxH.png, the sample lists in a window filling the screen (800x600 in a
# window is docs/squad-{sport,nat,mix}.png). At 1920x1080 also docs/squad-marked-1920x1080.png,
# taken just after an update in place changed a few lanes, and docs/fullscreen-pages-1920x1080.png,
# a list of two pages. Needs Xvfb and
# ImageMagick's import, and a build of kvalvy, kvalvy-feed and kvalvy-display-preview
# (KVALVY_BUILD_DIR, default build). Numbers are shown in the Swedish form, as in the halls.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bin="${KVALVY_BUILD_DIR:-build}/bin"
preview="$bin/kvalvy-display-preview"
for program in kvalvy kvalvy-feed kvalvy-display-preview; do
    [ -x "$bin/$program" ] || {
        echo "screenshots: build $bin/$program first (cmake --build build --target $program)" >&2
        exit 1
    }
done
if [ "$#" -eq 0 ]; then
    set -- 800x600 1280x1024 1920x1080 3840x2160
fi
export LANG=sv_SE.UTF-8 LC_ALL=sv_SE.UTF-8

# start_screen SIZE: a virtual screen on a display number that is free; sets display and xvfb.
start_screen() {
    local number
    number="$(mktemp "${TMPDIR:-/tmp}/kvalvy-display.XXXXXX")"
    Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$number" >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 1 50); do
        [ -s "$number" ] && break
        sleep 0.1
    done
    display=":$(cat "$number")"
    rm -f "$number"
    [ "$display" != ":" ] || {
        echo "screenshots: Xvfb did not start" >&2
        exit 1
    }
}

# shot SIZE OUT SECONDS [preview options]: the screen SECONDS after the preview started.
shot() {
    local size="$1" out="$2" seconds="$3"
    shift 3
    local display xvfb
    start_screen "$size"
    DISPLAY="$display" "$preview" "$@" --frame "$size" >/dev/null 2>&1 &
    local program=$!
    sleep "$seconds"
    DISPLAY="$display" import -window root -strip "$out"
    kill "$program" "$xvfb" 2>/dev/null || true
    wait "$program" "$xvfb" 2>/dev/null || true
    echo "screenshots: $out"
}

# fullscreen SIZE SCENARIO OUT [INI LINES [SECONDS [kvalvy options]]]: the program full screen on a
# screen of SIZE, connected to the feed (SCENARIO a built-in name or a file's path), with the lines
# given added to its INI file; the interval 30 s unless SECONDS.
fullscreen() {
    local size="$1" scenario="$2" out="$3" extra="${4:-}" interval="${5:-30}"
    shift $(($# < 5 ? $# : 5))
    local display xvfb home source
    home="$(mktemp -d "${TMPDIR:-/tmp}/kvalvy-shots.XXXXXX")"
    mkdir -p "$home/Kvalvy"
    printf '[Teckensnitt]\nStorlek=12\n[Tider]\nSkjutlagslista=%s\n[Server]\nRemoteDatornamn=127.0.0.1\n%b' \
        "$interval" "$extra" >"$home/Kvalvy/Kvalvy.ini"
    start_screen "$size"
    source=(--scenario "$scenario")
    [ -f "$scenario" ] && source=(--file "$scenario")
    "$bin/kvalvy-feed" --port 0 "${source[@]}" --loop >"$home/feed.out" 2>&1 &
    local feed=$!
    sleep 1
    local port
    port="$(grep -m1 'listening on' "$home/feed.out" | sed 's/.* port //')"
    DISPLAY="$display" XDG_CONFIG_HOME="$home" XDG_STATE_HOME="$home" "$bin/kvalvy" --port "$port" --connect --fullscreen "$@" \
        >/dev/null 2>&1 &
    local program=$!
    sleep 8
    DISPLAY="$display" import -window root -strip "$out"
    kill "$program" "$feed" "$xvfb" 2>/dev/null || true
    wait "$program" "$feed" "$xvfb" 2>/dev/null || true
    rm -rf "$home"
    echo "screenshots: $out"
}

for size in "$@"; do
    for type in sport nat mix; do
        if [ "$size" != 800x600 ]; then
            shot "$size" "docs/squad-$type-$size.png" 2 "$type"
        fi
        fullscreen "$size" "$type" "docs/fullscreen-$type-$size.png"
    done
    if [ "$size" = 1920x1080 ]; then
        # The update comes 2 s after the list; its marks show for 6 s.
        shot "$size" "docs/squad-marked-$size.png" 4 sport --update
        fullscreen "$size" pages "docs/fullscreen-pages-$size.png"
    fi
done

# The big screen (docs/bigscreen-*.png): the caption band, a portrait screen filled, the common
# sizes, 7 lanes a page, the phones' QR code (read back with zbarimg), a sponsor's picture.
if [ "$#" -eq 4 ] && [ "$*" = "800x600 1280x1024 1920x1080 3840x2160" ]; then
    work="$(mktemp -d "${TMPDIR:-/tmp}/kvalvy-bigscreen.XXXXXX")"
    {
        echo "Länsmästerskap|Sport|Precision|5|1|0|52"
        for lane in $(seq 1 60); do
            echo "$lane|Skytt $lane|Sköldinge SKF|C$((lane % 3 + 1))|Sport|60|$((80 + lane % 21))|$((99 - lane % 17))|0|0|0|0|0|0|0|$((179 + lane % 21 - lane % 17))"
        done
        echo "---"
        echo "pause 3600"
    } >"$work/lanes60.txt"
    mkdir -p "$work/sponsors"
    cp artwork/sponsor-example.svg "$work/sponsors/01-bageri.svg"
    fullscreen 1920x1080 sport docs/bigscreen-caption-1920x1080.png
    fullscreen 1080x1920 "$work/lanes60.txt" docs/bigscreen-portrait-1080x1920.png
    fullscreen 1366x768 sport docs/bigscreen-1366x768.png
    fullscreen 3840x2160 mix docs/bigscreen-3840x2160.png
    fullscreen 1920x1080 sport docs/bigscreen-7-lanes-1920x1080.png '[Storskärm]\nBanorPerSida=7\n'
    fullscreen 1920x1080 sport docs/bigscreen-qr-1920x1080.png "" 30 --web 18427 --web-bind 127.0.0.1
    zbarimg -q --raw docs/bigscreen-qr-1920x1080.png || echo "screenshots: zbarimg read no QR code" >&2
    fullscreen 1920x1080 sport docs/bigscreen-sponsor-1920x1080.png \
        "[Storskärm]\nSponsorbilder=1\nSponsormapp=$work/sponsors\nSponsorsekunder=20\n" 3
    rm -rf "$work"
fi
