#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kvalvy developers

# Builds Kvalvy and shows it live against kvalvy-feed, a stand-in for the Kvalnet results server.
#
#   scripts/run-demo.sh [--kiosk] [kvalvy-feed options] [-- kvalvy options]
#
#   scripts/run-demo.sh                     the "demo" scenario, played again and again (--loop)
#   scripts/run-demo.sh --kiosk             the same, full screen and connected with no click
#   scripts/run-demo.sh --scenario nat      any options are passed on to kvalvy-feed as they are
#   scripts/run-demo.sh --file my.txt --split 3
#   scripts/run-demo.sh --loop -- --connect options after "--" are passed on to kvalvy
#   scripts/run-demo.sh --help              the feed's options and scenario file format (no display)
#
# Steps: installs what is missing (scripts/install-deps.sh: apt-get as root, or through sudo),
# configures the project into build/ and builds the two programs it runs (kvalvy and kvalvy-feed,
# not the tests), starts build/bin/kvalvy-feed in the background on 127.0.0.1 port 34587, and runs
# build/bin/kvalvy with a throwaway settings folder (XDG_CONFIG_HOME) whose Kvalvy/Kvalvy.ini names
# 127.0.0.1 as the server, and the feed's port: press "&Anslut" in the settings window and the
# squad list appears. --kiosk starts kvalvy with --connect --fullscreen instead (F11 or Esc leaves
# full screen). When kvalvy ends, the feed is stopped and the folder removed. The feed's log goes
# to stderr.
#
# For testing the script: KVALVY_SKIP_BUILD=1 skips the packages and the build; KVALVY_BUILD_DIR
# (default build) and KVALVY_BIN (default build/bin/kvalvy) point elsewhere.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
build="${KVALVY_BUILD_DIR:-build}"

say() { printf 'run-demo: %s\n' "$*" >&2; }
die() {
    say "$*"
    exit 1
}


if [ "${KVALVY_SKIP_BUILD:-0}" != 1 ]; then
    scripts/install-deps.sh
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    # Only what the demo runs, with the help and pictures beside it: the tests take minutes.
    cmake --build "$build" -j"$(nproc 2>/dev/null || echo 2)" --target kvalvy kvalvy-feed kvalvy_resources
fi

# The script's own option, the feed's options, and after "--" the program's.
kiosk=0
feed_args=()
kvalvy_args=()
while [ "$#" -gt 0 ]; do
    case "$1" in
    --kiosk) kiosk=1 ;;
    --)
        shift
        kvalvy_args=("$@")
        break
        ;;
    *) feed_args+=("$1") ;;
    esac
    shift
done
if [ "$kiosk" = 1 ]; then
    kvalvy_args=(--connect --fullscreen "${kvalvy_args[@]}")
fi
set -- "${feed_args[@]}"

feed="$build/bin/kvalvy-feed"
kvalvy="${KVALVY_BIN:-$build/bin/kvalvy}"
[ -x "$feed" ] || die "$feed was not built"

# Options that only print something: run the feed alone.
for arg in "$@"; do
    case "$arg" in
    -h | --help | --version | --dump) exec "$feed" "$@" ;;
    esac
done

[ -x "$kvalvy" ] || die "$kvalvy was not built"

if [ "$#" -eq 0 ]; then
    set -- --loop
fi

tmp="$(mktemp -d "${TMPDIR:-/tmp}/kvalvy-demo.XXXXXX")"
feed_pid=""
# shellcheck disable=SC2317  # called by the EXIT trap
cleanup() {
    if [ -n "$feed_pid" ] && kill -0 "$feed_pid" 2>/dev/null; then
        kill "$feed_pid" 2>/dev/null || true
        wait "$feed_pid" 2>/dev/null || true
    fi
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

mkdir -p "$tmp/Kvalvy"
cat >"$tmp/Kvalvy/Kvalvy.ini" <<'INI'
[Teckensnitt]
Storlek=12
[Tider]
Skjutlagslista=30
[Server]
RemoteDatornamn=127.0.0.1
INI

"$feed" "$@" >"$tmp/feed.out" &
feed_pid=$!

# Wait for "kvalvy-feed: listening on ... port ..." (at most 10 s).
for _ in $(seq 1 100); do
    if grep -q 'listening on' "$tmp/feed.out" 2>/dev/null; then
        break
    fi
    if ! kill -0 "$feed_pid" 2>/dev/null; then
        status=0
        wait "$feed_pid" || status=$?
        feed_pid=""
        die "kvalvy-feed stopped (status $status) before it listened; see its message above"
    fi
    sleep 0.1
done
grep -q 'listening on' "$tmp/feed.out" || die "kvalvy-feed did not start listening within 10 s"
listening="$(grep -m1 'listening on' "$tmp/feed.out")"
say "$listening"
# The port the feed took (also one it picked itself, with --port 0).
port="${listening##* port }"
if [ "$kiosk" = 1 ]; then
    say "starting $kvalvy full screen and connected; F11 or Esc leaves full screen"
else
    say "starting $kvalvy; press \"Anslut\" in the settings window to connect"
fi

status=0
XDG_CONFIG_HOME="$tmp" "$kvalvy" --port "$port" "${kvalvy_args[@]}" || status=$?
exit "$status"
