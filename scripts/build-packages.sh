#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kvalvy developers

# Builds the Debian packages kvalvy and kvalvy-feed in their own build folder, build-package/,
# without the tests and the benchmarks (the CMake preset "package"), saying what it does:
#
#   scripts/build-packages.sh [-DKVALVY_MAINTAINER="Name <address>"] [-DKVALVY_HOMEPAGE=...]
#
# Extra arguments go to the configure step. The packages land in build-package/.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh dpkg-dev
started=$SECONDS
step() { echo "== $* ($((SECONDS - started)) s)"; }

mkdir -p build-package
step "configuring build-package/ (Release, no tests, no benchmarks)"
cmake --preset package "$@" >build-package/build.log 2>&1 || { cat build-package/build.log; exit 1; }
step "building kvalvy and kvalvy-feed with $(nproc) jobs"
cmake --build --preset package -j"$(nproc)" >>build-package/build.log 2>&1 || { tail -50 build-package/build.log; exit 1; }
step "packaging (cpack -G DEB)"
cpack --preset package >>build-package/build.log 2>&1 || { tail -50 build-package/build.log; exit 1; }
step "done"
ls -1 build-package/*.deb
echo "The whole log: build-package/build.log"
