#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kvalvy developers

# Checks that a program's --help and its manual page list the same options, each with a value
# or without one alike:
#   scripts/check-man-options.sh PROGRAM MANUAL.scd
# Prints what only one of them lists and exits with status 1 when they differ.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 PROGRAM MANUAL.scd" >&2
  exit 2
fi
program=$1
manual=$2

# One line per option name, "--port <value>" for one that takes a value.
names_of() {
  awk '{
    takes_value = ($0 ~ /[<_][A-Za-z]/)
    n = split($0, words, /[ ,*]+/)
    for (i = 1; i <= n; ++i) {
      if (words[i] ~ /^--?[A-Za-z0-9][A-Za-z0-9-]*$/) print words[i] (takes_value ? " <value>" : "")
    }
  }' | sort -u
}

# The option column of --help: lines that begin with two blanks and a dash, up to the blanks
# before the description (a description's wrapped lines begin further in).
help_text=$("$program" --help) || {
  echo "$program --help failed" >&2
  exit 1
}
from_help=$(printf '%s\n' "$help_text" | grep -E '^  -' | sed -E 's/^  //; s/  .*//' | names_of)

# The manual's OPTIONS section: the lines that begin with a bold option name.
from_manual=$(awk '/^# /{inside = ($0 == "# OPTIONS"); next} inside && /^\*-/' "$manual" | names_of)

if [ -z "$from_help" ]; then
  echo "$program --help lists no options" >&2
  exit 1
fi
only_help=$(comm -23 <(printf '%s\n' "$from_help") <(printf '%s\n' "$from_manual"))
only_manual=$(comm -13 <(printf '%s\n' "$from_help") <(printf '%s\n' "$from_manual"))
if [ -n "$only_help" ] || [ -n "$only_manual" ]; then
  [ -z "$only_help" ] || printf 'only in %s --help:\n%s\n' "$(basename "$program")" "$only_help"
  [ -z "$only_manual" ] || printf 'only in %s:\n%s\n' "$(basename "$manual")" "$only_manual"
  exit 1
fi
echo "$(basename "$program") --help and $(basename "$manual") list the same $(printf '%s\n' "$from_help" | wc -l) options"
