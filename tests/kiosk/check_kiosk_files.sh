#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kvalvy developers

# The kiosk's systemd user unit and autostart entry, as systemd and the desktop read them: any
# complaint fails. A tool that is missing skips its half; both missing skip the test (77).
#
#   check_kiosk_files.sh SOURCE_FOLDER PROGRAM
set -euo pipefail

folder="$1"
program="$2"
checked=0
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

if command -v desktop-file-validate >/dev/null; then
    out="$(desktop-file-validate "$folder/kvalvy-kiosk.desktop" 2>&1)" || true
    if [ -n "$out" ]; then
        printf 'kvalvy-kiosk.desktop:\n%s\n' "$out"
        exit 1
    fi
    grep -qx 'Exec=kvalvy --fullscreen --connect' "$folder/kvalvy-kiosk.desktop" || {
        echo "kvalvy-kiosk.desktop does not start kvalvy --fullscreen --connect"
        exit 1
    }
    checked=$((checked + 1))
fi

if command -v systemd-analyze >/dev/null; then
    # systemd finds a bare command on its own search path; here the one just built stands in.
    sed "s|^ExecStart=kvalvy |ExecStart=$program |" "$folder/kvalvy-kiosk.service" >"$tmp/kvalvy-kiosk.service"
    grep -q "^ExecStart=$program --fullscreen --connect$" "$tmp/kvalvy-kiosk.service" || {
        echo "kvalvy-kiosk.service does not start kvalvy --fullscreen --connect"
        exit 1
    }
    out="$(systemd-analyze verify --man=no "$tmp/kvalvy-kiosk.service" 2>&1)" || true
    if [ -n "$out" ]; then
        printf 'kvalvy-kiosk.service:\n%s\n' "$out"
        exit 1
    fi
    checked=$((checked + 1))
fi

if [ "$checked" -eq 0 ]; then
    echo "neither desktop-file-validate nor systemd-analyze is installed"
    exit 77
fi
