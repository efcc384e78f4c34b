#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kvalvy developers

# Draws docs/architecture.svg, the include graph between the module folders, with Graphviz.
# Usage: scripts/draw-architecture.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/check-includes.py --dot | dot -Tsvg -o docs/architecture.svg
echo "docs/architecture.svg drawn"
