#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kvalvy developers

# Builds the fuzz targets with clang and libFuzzer (AddressSanitizer and UndefinedBehaviorSanitizer
# on) and runs them side by side for a given time each.
#   scripts/fuzz.sh [SECONDS [TARGET...]]     default: 600 s, every target
# Targets: reception, ini_store, number_conversion. The seeds in fuzz/corpus/<target> are read and
# left as they are; what the run adds goes to <build>/corpus/<target>. A finding stops its target
# and leaves <build>/findings/<target>/crash-* (or leak-, timeout-...); copy it into
# fuzz/corpus/<target> once the program is mended, so that the replay test keeps it fixed.
# Each target's log is <build>/<target>.log; the summary at the end gives runs and coverage.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-600}
if [ $# -gt 0 ]; then shift; fi
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then targets=(reception ini_store number_conversion); fi
build=${KVALVY_FUZZ_BUILD_DIR:-build-fuzz}

scripts/install-deps.sh clang-14 libclang-rt-14-dev
CXX=clang++-14 cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKVALVY_FUZZ=ON -DKVALVY_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/%/_fuzzer}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
pids=()
for target in "${targets[@]}"; do
  mkdir -p "$build/corpus/$target" "$build/findings/$target"
  "$build/fuzz/${target}_fuzzer" -max_total_time="$seconds" -timeout=30 -max_len=16384 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$build/findings/$target/" "$build/corpus/$target" "fuzz/corpus/$target" \
    >"$build/$target.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  if wait "${pids[$i]}"; then result="no finding"; else result="FINDING (see $build/findings/$target)"; failed=1; fi
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$build/$target.log" | grep -o '[0-9]*$' || true)
  last=$(grep -E '^#[0-9]+' "$build/$target.log" | tail -n 1 || true)
  cov=$(grep -o 'cov: [0-9]*' <<<"$last" | grep -o '[0-9]*' || true)
  ft=$(grep -o 'ft: [0-9]*' <<<"$last" | grep -o '[0-9]*' || true)
  units=$(grep -o 'corp: [0-9]*' <<<"$last" | grep -o '[0-9]*' || true)
  echo "$target: ${seconds} s, ${runs:-?} runs, coverage ${cov:-?} edges, ${ft:-?} features, corpus ${units:-?}: $result"
done
exit $failed
