#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kvalvy developers

# Validates the AppStream metadata as strictly as the build's addresses allow:
#
#   scripts/validate-metainfo.sh BUILD-FOLDER [TREE]
#
# With the home page and screenshot addresses set (KVALVY_HOMEPAGE, KVALVY_SCREENSHOTS_URL) the
# check fetches them, as the software centres will; with the placeholder addresses it stays
# offline (--no-net), since there is nothing there to fetch. With TREE (an installed /usr) it
# checks the installed tree, else the build's metainfo file.
set -euo pipefail
build=${1:?usage: validate-metainfo.sh BUILD-FOLDER [TREE]}
tree=${2:-}
offline=$(cat "$build/resources/appstream-offline" 2>/dev/null || echo ON)
net=()
if [ "$offline" = ON ]; then
  net=(--no-net)
  echo "validate-metainfo: placeholder addresses, checked offline (--no-net)"
fi
if [ -n "$tree" ]; then
  exec appstreamcli validate-tree --pedantic "${net[@]}" "$tree"
fi
exec appstreamcli validate --pedantic "${net[@]}" "$build/resources/se.kvalnet.Kvalvy.metainfo.xml"
