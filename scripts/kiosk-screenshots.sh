#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kvalvy developers

# The kiosk's pictures in docs/, taken of the program itself full screen on a virtual screen of
# 1920 x 1080 (Xvfb) against the demo feed:
#   docs/kiosk-settings-over-list-1920x1080.png  the settings opened by Ctrl+, over the list
#   docs/kiosk-after-restart.png                 killed (kill -9) and started again with the feed
#                                                gone: the list from before, marked as old
#   docs/kiosk-list-age.png                      a server that went silent 70 s ago: the list's age
# Needs Xvfb, xdotool and ImageMagick's import, and a build of kvalvy and kvalvy-feed (BUILD, or
# build/). Takes about two minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${BUILD:-build}/bin"
export LANG=sv_SE.UTF-8 LC_ALL=sv_SE.UTF-8
home="$(mktemp -d "${TMPDIR:-/tmp}/kvalvy-kiosk-shots.XXXXXX")"
export XDG_CONFIG_HOME="$home/config" XDG_STATE_HOME="$home/state"
unset DBUS_SESSION_BUS_ADDRESS
mkdir -p "$XDG_CONFIG_HOME/Kvalvy"
printf '[Teckensnitt]\nStorlek=12\n[Tider]\nSkjutlagslista=5\n[Server]\nRemoteDatornamn=127.0.0.1\n' \
    >"$XDG_CONFIG_HOME/Kvalvy/Kvalvy.ini"

number="$home/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$number" >/dev/null 2>&1 &
xvfb=$!
pids=("$xvfb")
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$home"' EXIT
for _ in $(seq 1 50); do
    [ -s "$number" ] && break
    sleep 0.1
done
export DISPLAY=":$(cat "$number")"

# feed ARGS...: the demo feed on a free port; sets feed and port.
start_feed() {
    "$bin/kvalvy-feed" --port 0 "$@" >"$home/feed.out" 2>&1 &
    feed=$!
    pids+=("$feed")
    for _ in $(seq 1 50); do
        grep -q 'listening on' "$home/feed.out" 2>/dev/null && break
        sleep 0.1
    done
    port="$(grep -m1 'listening on' "$home/feed.out" | sed 's/.* port //')"
}
start_kiosk() {
    "$bin/kvalvy" --port "$port" --connect --fullscreen >>"$home/kvalvy.out" 2>&1 &
    program=$!
    pids+=("$program")
}
shot() {
    import -window root -strip "$1"
    echo "kiosk-screenshots: $1"
}

start_feed --scenario pages --loop
start_kiosk
sleep 10
xdotool key ctrl+comma
sleep 6
shot docs/kiosk-settings-over-list-1920x1080.png
xdotool key Escape

kill -9 "$program"
kill "$feed"
sleep 2
start_kiosk
sleep 5
shot docs/kiosk-after-restart.png
kill "$program"

start_feed --scenario sport --silent-after 3 --interval 1
start_kiosk
sleep 75
shot docs/kiosk-list-age.png
kill "$program" "$feed"
