#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kvalvy developers

# Installs, from Debian's packages, what building and testing Kvalvy needs and is not there yet.
# Usage: scripts/install-deps.sh [extra-package ...]
set -euo pipefail

# zbar-tools reads the web view's QR code back in its test; chromium runs the spectators' page
# in the browser tests (with the machine's Node.js); nginx stands in front of the web view in
# test_behind_nginx.
# qt6-translations-l10n gives Qt's own texts in Swedish; poppler-utils reads the printed QR code back.
# libqt6svg6 reads the sponsors' SVG pictures; xvfb, imagemagick and curl take the big screen's
# QR code from a screenshot and fetch the page it names.
packages=(cmake g++ make qt6-base-dev libqrencode-dev zbar-tools chromium nginx
  libgl-dev locales fonts-dejavu-core fonts-liberation2 python3 graphviz scdoc qt6-translations-l10n libqt6svg6
  poppler-utils xvfb imagemagick curl "$@")
# The screen saver held off in full screen: the X server's settings (libx11-dev, libxext-dev); its
# tests run a private session bus (dbus-daemon), Xvfb with xset, and, as root, a network
# namespace with nftables for the vanished server.
packages+=(libx11-dev libxext-dev dbus-daemon x11-xserver-utils iproute2 nftables)
missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; elif command -v sudo >/dev/null; then sudo "$@"; else
    echo "Please run as root, or install: ${missing[*]}" >&2; exit 1; fi
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The tests read numbers under a Swedish and an English locale.
for wanted in sv_SE en_US; do
  if ! locale -a 2>/dev/null | grep -qi "^${wanted}\.utf-\?8$"; then
    as_root localedef -i "$wanted" -f UTF-8 "${wanted}.UTF-8"
  fi
done
