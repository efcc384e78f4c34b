#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kvalvy developers

# Pictures of the spectators' page for the README: the program fed by kvalvy-feed's "sport"
# scenario, its web view on 127.0.0.1, read by headless Chromium at a phone's size (390 x 844)
# and a tablet's (1024 x 768). Needs a build (build/ or KVALVY_BUILD_DIR), chromium and node.
#
#   scripts/web-screenshots.sh [OUTPUT-FOLDER]      (default docs/)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KVALVY_BUILD_DIR:-$root/build}"
out="$(cd "${1:-$root/docs}" && pwd)"
config="$(mktemp -d)"
pids=()
finish() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$config"
}
trap finish EXIT

free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
feed_port="$(free_port)"
web_port="$(free_port)"

"$build/bin/kvalvy-feed" --port "$feed_port" --scenario sport --interval 1 --quiet >/dev/null &
pids+=($!)
QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$config" QT_LOGGING_RULES='*=false' \
    "$build/bin/kvalvy" --server 127.0.0.1 --port "$feed_port" --connect --web "$web_port" \
    --web-bind 127.0.0.1 >/dev/null 2>&1 &
pids+=($!)

# The splash, the connect and a few blocks: a list with results in it.
sleep 12
{
    printf 'size 390 844\nopen http://127.0.0.1:%s/\n' "$web_port"
    sleep 2
    printf 'shot %s/web-phone.png\nsize 1024 768\n' "$out"
    sleep 2
    printf 'shot %s/web-tablet.png\nquit\n' "$out"
} | node --no-warnings --experimental-websocket "$root/tests/browser/browser_page.mjs" "${KVALVY_CHROMIUM:-chromium}"
echo "web-screenshots: $out/web-phone.png $out/web-tablet.png"
