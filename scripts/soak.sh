#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kvalvy developers

# The soak: the whole program against kvalvy-feed with faults (split and merged blocks, malformed
# headers, a drop every 50 blocks in the middle of a line, the next connection's first block in a
# short first piece) for 200 reconnections, about 10,000 blocks. Not part of the everyday test run.
#   scripts/soak.sh [--sanitize] [kvalvy_soak option...]
#   scripts/soak.sh --kiosk [kiosk-soak option...]     (see scripts/kiosk-soak.py)
# --sanitize builds with ASan and UBSan into build-soak-sanitize and runs the leak check at the
# program's end (KVALVY_LEAK_CHECK=1); without it the build is build-soak, where the resident
# memory figures mean something. Options go to kvalvy_soak (--reconnections N, --scale N,
# --interval SECONDS, --warm-up N, --growth-limit-kb N). The figures are printed and written to
# <build>/soak-report.txt. KVALVY_JOBS limits the build's parallel jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."

# scripts/soak.sh --kiosk [kiosk-soak option...]: the kiosk soak instead (scripts/kiosk-soak.py):
# the program itself full screen on Xvfb, restarts by kill -9, silent vanishings, screenshots.
if [ "${1:-}" = "--kiosk" ]; then
  shift
  build=${KVALVY_SOAK_BUILD_DIR:-build}
  scripts/install-deps.sh xdotool imagemagick x11-utils
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j"${KVALVY_JOBS:-$(nproc)}" --target kvalvy kvalvy-feed
  exec python3 scripts/kiosk-soak.py --build "$build" --report "$build/kiosk-soak-report.txt" "$@"
fi

build=build-soak
args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--sanitize" ]; then
  shift
  build=build-soak-sanitize
  args+=(-DKVALVY_SANITIZE=ON)
  # Under AddressSanitizer the resident size is mostly its quarantine: memory is not judged.
  set -- --growth-limit-kb 0 "$@"
  export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
  export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/soak/leak_suppressions.txt:print_suppressions=1}
fi
build=${KVALVY_SOAK_BUILD_DIR:-$build}

scripts/install-deps.sh
cmake -S . -B "$build" "${args[@]}" >/dev/null
cmake --build "$build" -j"${KVALVY_JOBS:-$(nproc)}" --target kvalvy_soak kvalvy-feed
export QT_QPA_PLATFORM=offscreen LANG=sv_SE.UTF-8 LC_ALL=sv_SE.UTF-8 QT_LOGGING_RULES='qt.qpa.*=false'
export KVALVY_LEAK_CHECK=1
"$build/tests/soak/kvalvy_soak" --feed "$build/bin/kvalvy-feed" --report "$build/soak-report.txt" "$@"
