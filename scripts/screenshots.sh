#!/usr/bin/env bash
# Takes the squad list's screenshots in docs/: the sample lists in the display window, on virtual
# screens (Xvfb) of the sizes given, with the program's frame filling the screen as it does
# maximised.
#
#   scripts/screenshots.sh [WxH ...]      default: 1280x1024 1920x1080 3840x2160
#
# For each size: docs/squad-sport-WxH.png, docs/squad-nat-WxH.png and docs/squad-mix-WxH.png; at
# 1920x1080 also docs/squad-marked-1920x1080.png, taken just after an update in place changed a few
# lanes. Needs Xvfb and ImageMagick's import, and a built kvalvy-display-preview
# (KVALVY_BUILD_DIR, default build). Numbers are shown in the Swedish form, as in the halls.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
preview="${KVALVY_BUILD_DIR:-build}/bin/kvalvy-display-preview"
[ -x "$preview" ] || {
    echo "screenshots: build $preview first (cmake --build build --target kvalvy-display-preview)" >&2
    exit 1
}
if [ "$#" -eq 0 ]; then
    set -- 1280x1024 1920x1080 3840x2160
fi
export LANG=sv_SE.UTF-8 LC_ALL=sv_SE.UTF-8

# shot SIZE OUT SECONDS [preview options]: the screen SECONDS after the preview started.
shot() {
    local size="$1" out="$2" seconds="$3"
    shift 3
    local display=":$((90 + RANDOM % 100))"
    Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
    local xvfb=$!
    sleep 1
    DISPLAY="$display" "$preview" "$@" --frame "$size" >/dev/null 2>&1 &
    local program=$!
    sleep "$seconds"
    DISPLAY="$display" import -window root -strip "$out"
    kill "$program" "$xvfb" 2>/dev/null || true
    wait "$program" "$xvfb" 2>/dev/null || true
    echo "screenshots: $out"
}

for size in "$@"; do
    for type in sport nat mix; do
        shot "$size" "docs/squad-$type-$size.png" 2 "$type"
    done
    if [ "$size" = 1920x1080 ]; then
        # The update comes 2 s after the list; its marks show for 6 s.
        shot "$size" "docs/squad-marked-$size.png" 4 sport --update
    fi
done
