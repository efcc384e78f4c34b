#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kvalvy developers

# scripts/run-demo.sh without its build: the options it hands to kvalvy for each way of calling
# it, with the real feed and a stand-in kvalvy that prints what it was given and ends.
#
#   check_run_demo.sh SOURCE_FOLDER BUILD_FOLDER
set -euo pipefail

source_folder="$1"
build_folder="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

cat >"$tmp/kvalvy" <<'STANDIN'
#!/bin/sh
echo "args: $*"
grep '^RemoteDatornamn=' "$XDG_CONFIG_HOME/Kvalvy/Kvalvy.ini"
STANDIN
chmod +x "$tmp/kvalvy"

failures=0
# check NAME EXPECTED-ARGS-AFTER-PORT DEMO-ARGS...
check() {
    local name="$1" expected="$2"
    shift 2
    local out
    out="$(KVALVY_SKIP_BUILD=1 KVALVY_BUILD_DIR="$build_folder" KVALVY_BIN="$tmp/kvalvy" \
        "$source_folder/scripts/run-demo.sh" "$@" 2>"$tmp/err")" || {
        echo "FAIL $name: the demo ended with an error"
        cat "$tmp/err"
        failures=$((failures + 1))
        return
    }
    # The port that the feed took, as it said on its listening line.
    local port
    port="$(sed -n 's/.*listening on .* port \([0-9]*\)$/\1/p' "$tmp/err" | head -1)"
    local want="args: --port $port${expected:+ $expected}"
    if ! grep -qx -- "$want" <<<"$out" || ! grep -qx 'RemoteDatornamn=127.0.0.1' <<<"$out"; then
        echo "FAIL $name: wanted \"$want\" and the server 127.0.0.1, got:"
        echo "$out"
        failures=$((failures + 1))
        return
    fi
    echo "ok   $name"
}

check "the ordinary demo: the operator presses Anslut" "" --port 0 --quiet
check "kiosk: full screen and connected" "--connect --fullscreen" --kiosk --port 0 --quiet
check "options after -- go to kvalvy" "--web 8080" --port 0 --quiet -- --web 8080
check "kiosk and options of its own" "--connect --fullscreen --web 8080" --port 0 --kiosk --quiet -- --web 8080
exit "$failures"
