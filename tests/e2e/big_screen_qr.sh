#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kvalvy developers

# From outside: the program full screen on a virtual 1920 x 1080 screen (Xvfb) with the web view
# on, a screenshot of the big screen, the QR code in it read by zbarimg, and the address it gives
# fetched: it must serve the spectators' page and the list on screen.
#
#   big_screen_qr.sh KVALVY KVALVY_FEED
#
# Skips (77) where Xvfb, import, zbarimg, curl or python3 is missing.
set -euo pipefail
kvalvy="$1"
feed="$2"
for tool in Xvfb import zbarimg curl python3; do
    command -v "$tool" >/dev/null || {
        echo "big_screen_qr: $tool is missing"
        exit 77
    }
done
work="$(mktemp -d "${TMPDIR:-/tmp}/kvalvy-qr.XXXXXX")"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/Kvalvy"
printf '[Teckensnitt]\nStorlek=12\n[Tider]\nSkjutlagslista=30\n[Server]\nRemoteDatornamn=127.0.0.1\n' \
    >"$work/Kvalvy/Kvalvy.ini"

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 1 50); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
display=":$(cat "$work/display")"
"$feed" --port 0 --scenario sport --loop >"$work/feed.out" 2>&1 &
pids+=($!)
for _ in $(seq 1 50); do
    grep -q 'listening on' "$work/feed.out" && break
    sleep 0.1
done
port="$(grep -m1 'listening on' "$work/feed.out" | sed 's/.* port //')"
web="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
DISPLAY="$display" XDG_CONFIG_HOME="$work" XDG_STATE_HOME="$work" LANG=sv_SE.UTF-8 LC_ALL=sv_SE.UTF-8 \
    "$kvalvy" --port "$port" --connect --fullscreen --web "$web" --web-bind 127.0.0.1 >"$work/kvalvy.out" 2>&1 &
pids+=($!)

# The splash, the connect and the first list: a few seconds; the code is read as soon as it stands.
address=""
for _ in $(seq 1 30); do
    sleep 1
    DISPLAY="$display" import -window root -strip "$work/screen.png" 2>/dev/null || continue
    address="$(zbarimg -q --raw "$work/screen.png" 2>/dev/null | head -n 1 || true)"
    [ -n "$address" ] && break
done
[ "$address" = "http://127.0.0.1:$web/" ] || {
    echo "big_screen_qr: the screen's QR code read \"$address\", not http://127.0.0.1:$web/"
    exit 1
}
page="$(curl -sf "$address")"
grep -q '<title>Kvalvy' <<<"$page" || {
    echo "big_screen_qr: $address did not serve the spectators' page"
    exit 1
}
list="$(curl -sf "${address}list.json")"
grep -q 'Länsmästerskap - Skjutlag 1' <<<"$list" || {
    echo "big_screen_qr: ${address}list.json does not hold the list on screen: ${list:0:200}"
    exit 1
}
echo "big_screen_qr: the big screen's code reads $address, which serves the list"
