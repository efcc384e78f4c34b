#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kvalvy developers

# Puts the licence and copyright header at the top of every C++, CMake, shell and Python file:
#   scripts/add-spdx-headers.sh            adds it where it is missing (running it again changes nothing)
#   scripts/add-spdx-headers.sh --check    lists the files without one; exit status 1 if there are any
# Without file arguments it takes the files git tracks; with them, only those.
set -euo pipefail

license='SPDX-License-Identifier: GPL-3.0-or-later'
copyright='SPDX-FileCopyrightText: 2026 The Kvalvy developers'

check=0
if [ "${1:-}" = "--check" ]; then
  check=1
  shift
fi
cd "$(dirname "$0")/.."

# The comment mark of a file's kind; nothing for a file that takes no header.
comment_mark() {
  case "$1" in
    *.h | *.cpp | *.h.in) echo '//' ;;
    CMakeLists.txt | */CMakeLists.txt | *.cmake | *.sh | *.py) echo '#' ;;
    *) if head -n 1 "$1" | grep -Eq '^#!.*\b((ba)?sh|python3?)\b'; then echo '#'; fi ;;
  esac
}

has_header() {
  head -n 5 "$1" | grep -q 'SPDX-License-Identifier:'
}

# The header goes first, after a "#!" line if there is one, and a blank line parts it from
# what follows.
add_header() {
  local file=$1 mark=$2 tmp
  tmp=$(mktemp "$file.XXXXXX")
  {
    if head -n 1 "$file" | grep -q '^#!'; then
      head -n 1 "$file"
      printf '%s %s\n%s %s\n\n' "$mark" "$license" "$mark" "$copyright"
      tail -n +2 "$file"
    else
      printf '%s %s\n%s %s\n\n' "$mark" "$license" "$mark" "$copyright"
      cat "$file"
    fi
  } >"$tmp"
  chmod --reference="$file" "$tmp"
  mv "$tmp" "$file"
}

files=()
if [ $# -gt 0 ]; then
  files=("$@")
else
  while IFS= read -r -d '' file; do files+=("$file"); done < <(git ls-files -z)
fi

missing=0
for file in "${files[@]}"; do
  [ -f "$file" ] || continue
  mark=$(comment_mark "$file")
  [ -n "$mark" ] || continue
  has_header "$file" && continue
  if [ $check -eq 1 ]; then
    echo "$file"
    missing=1
  else
    add_header "$file" "$mark"
    echo "header added: $file"
  fi
done
exit $missing
