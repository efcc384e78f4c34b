#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kvalvy developers

# Draws the icons and pictures in ../resources anew. The drawings are the C++ program in this
# folder (QPainter); ImageMagick then packs its PNG files into the ICO and GIF files the
# program loads. Run it after changing a drawing, and commit what it writes.
#
# Needs: cmake, g++, qt6-base-dev, imagemagick, fonts-dejavu-core.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
resources=$here/../resources
icons=$resources/Grafik/Ikoner
pictures=$resources/Grafik/bilder
fonts=/usr/share/fonts/truetype/dejavu
splash_back='rgb(212,208,200)'

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake -S "$here" -B "$work/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/build" >/dev/null
XDG_RUNTIME_DIR=$work QT_QPA_PLATFORM=offscreen \
    "$work/build/draw_artwork" "$work/png" "$fonts/DejaVuSans-Bold.ttf" "$fonts/DejaVuSans-BoldOblique.ttf"

mkdir -p "$icons" "$pictures"

# An icon of three sizes, as the window toolkit picks the one it needs.
icon() {
    convert "$work/png/$1-16.png" "$work/png/$1-32.png" "$work/png/$1-48.png" "$icons/$2"
}
icon Kvalvy Kvalvy.ico
icon Skarm Skärm.ico
icon Installningar Inställningar.ico
icon Om Om.ico
icon KvalvyOm KvalvyOm.ico

# The splash pictures are drawn on the splash window's back colour, so their soft edges are
# right on it; that colour is then made transparent, so that pictures which overlap in the
# window do not cover each other.
picture() {
    convert "$work/png/$1.png" -transparent "$splash_back" +dither -colors 255 "$pictures/$1.gif"
}
picture Logo
picture OS
picture Projector

# The desktop's icon of the program, laid out as the hicolor theme installs it.
for size in 16 22 24 32 48 64 128 256 512; do
    folder=$resources/icons/hicolor/${size}x${size}/apps
    mkdir -p "$folder"
    cp "$work/png/desktop-$size.png" "$folder/se.kvalnet.Kvalvy.png"
done

echo "written to $resources"
