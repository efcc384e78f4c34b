#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kvalvy developers

# Builds the Debian packages kvalvy and kvalvy-feed and tries them as a Debian machine would:
# lintian, the AppStream tree check, an installation into a throwaway root whose every path is
# checked against the list below, the programs run from there, and the removal.
#
#   scripts/package-test.sh [BUILD-FOLDER]
#
# With a build folder (configured and built) it packages that build; without one it builds a
# Release in a temporary folder first. Needs dpkg-dev, lintian and appstream
# (scripts/install-deps.sh dpkg-dev lintian appstream); nothing is installed on the machine
# itself. CTest runs it as the test "package" when configured with -DKVALVY_PACKAGE_TEST=ON
# (label "packaging").
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "package-test: $*" >&2
  exit 1
}
step() { echo "== $*"; }

# Every file and link the packages install, as "package path".
expected_paths() {
  cat <<'EOF'
kvalvy /usr/bin/kvalvy
kvalvy /usr/lib/systemd/user/kvalvy-kiosk.service
kvalvy /usr/share/applications/se.kvalnet.Kvalvy.desktop
kvalvy /usr/share/doc/kvalvy/changelog.gz
kvalvy /usr/share/doc/kvalvy/copyright
kvalvy /usr/share/icons/hicolor/128x128/apps/se.kvalnet.Kvalvy.png
kvalvy /usr/share/icons/hicolor/16x16/apps/se.kvalnet.Kvalvy.png
kvalvy /usr/share/icons/hicolor/22x22/apps/se.kvalnet.Kvalvy.png
kvalvy /usr/share/icons/hicolor/24x24/apps/se.kvalnet.Kvalvy.png
kvalvy /usr/share/icons/hicolor/256x256/apps/se.kvalnet.Kvalvy.png
kvalvy /usr/share/icons/hicolor/32x32/apps/se.kvalnet.Kvalvy.png
kvalvy /usr/share/icons/hicolor/48x48/apps/se.kvalnet.Kvalvy.png
kvalvy /usr/share/icons/hicolor/512x512/apps/se.kvalnet.Kvalvy.png
kvalvy /usr/share/icons/hicolor/64x64/apps/se.kvalnet.Kvalvy.png
kvalvy /usr/share/kvalvy/Grafik/Ikoner/Inställningar.ico
kvalvy /usr/share/kvalvy/Grafik/Ikoner/Kvalvy.ico
kvalvy /usr/share/kvalvy/Grafik/Ikoner/KvalvyOm.ico
kvalvy /usr/share/kvalvy/Grafik/Ikoner/Om.ico
kvalvy /usr/share/kvalvy/Grafik/Ikoner/Skärm.ico
kvalvy /usr/share/kvalvy/Grafik/bilder/Logo.gif
kvalvy /usr/share/kvalvy/Grafik/bilder/OS.gif
kvalvy /usr/share/kvalvy/Grafik/bilder/Projector.gif
kvalvy /usr/share/kvalvy/Hjälp/Kvalvy.html
kvalvy /usr/share/kvalvy/kiosk/kvalvy-kiosk.desktop
kvalvy /usr/share/man/man1/kvalvy.1.gz
kvalvy /usr/share/metainfo/se.kvalnet.Kvalvy.metainfo.xml
kvalvy-feed /usr/bin/kvalvy-feed
kvalvy-feed /usr/share/doc/kvalvy-feed/changelog.gz
kvalvy-feed /usr/share/doc/kvalvy-feed/copyright
kvalvy-feed /usr/share/man/man1/kvalvy-feed.1.gz
EOF
}

for tool in cpack dpkg dpkg-deb dpkg-query dpkg-shlibdeps lintian appstreamcli; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh dpkg-dev lintian appstream)"
done

build=${1:-}
if [ -z "$build" ]; then
  step "building a Release in $work/build"
  build=$work/build
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKVALVY_TESTS=OFF >/dev/null
  cmake --build "$build" -j"$(nproc)" >/dev/null
fi
[ -f "$build/CPackConfig.cmake" ] || fail "$build is not a configured build folder"

step "packaging"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/packages" >"$work/cpack.txt" 2>&1 ||
  { cat "$work/cpack.txt"; fail "cpack failed"; }
packages=("$work"/packages/*.deb)
[ ${#packages[@]} -eq 2 ] || fail "expected two packages, got: ${packages[*]##*/}"
printf '   %s\n' "${packages[@]##*/}"

# No error and no warning; every note that remains must be explained in docs/packaging.md.
step "lintian --pedantic"
LC_ALL=C.UTF-8 lintian --pedantic --display-info --fail-on error,warning "${packages[@]}" \
  >"$work/lintian.txt" 2>"$work/lintian-errors.txt" ||
  { cat "$work/lintian.txt" "$work/lintian-errors.txt"; fail "lintian reports errors or warnings"; }
cat "$work/lintian.txt"
while read -r tag; do
  grep -q -- "$tag" "$here/docs/packaging.md" || fail "the lintian note $tag is not explained in docs/packaging.md"
done < <(sed -nE 's/^[IP]: [^ ]+: ([a-z0-9-]+).*/\1/p' "$work/lintian.txt" | sort -u)

step "installing into a throwaway root"
root=$work/root
admin=$root/var/lib/dpkg
mkdir -p "$admin/info" "$admin/updates" "$admin/triggers"
touch "$admin/status"
# The libraries the packages depend on are the machine's own; the root has none of them.
dpkg_root() {
  dpkg --root="$root" --log=/dev/null --force-not-root --force-depends "$@" >"$work/dpkg.txt" 2>&1 ||
    { cat "$work/dpkg.txt"; fail "dpkg $1 failed"; }
}
dpkg_root --install "${packages[@]}"

step "checking every installed path"
for package in kvalvy kvalvy-feed; do
  dpkg-query --admindir="$admin" --listfiles "$package" | while IFS= read -r path; do
    if [ -f "$root$path" ] || [ -L "$root$path" ]; then echo "$package $path"; fi
  done
done | LC_ALL=C sort >"$work/installed.txt"
expected_paths | LC_ALL=C sort >"$work/expected.txt"
if ! diff -u "$work/expected.txt" "$work/installed.txt"; then
  fail "the installed paths (+) differ from the list in $0 (-)"
fi
echo "   $(wc -l <"$work/installed.txt") paths as listed"

step "appstreamcli validate-tree --pedantic"
"$here/scripts/validate-metainfo.sh" "$build" "$root/usr" || fail "the AppStream tree check fails"

step "running the installed programs"
version=$("$root/usr/bin/kvalvy" --version) || fail "kvalvy --version failed"
[ "$version" = "kvalvy $(dpkg-deb --field "$work/packages"/kvalvy_*.deb Version)" ] ||
  fail "kvalvy --version printed \"$version\""
echo "   $version"
help=$("$root/usr/bin/kvalvy-feed" --help) || fail "kvalvy-feed --help failed"
[ "${help%%$'\n'*}" = "Usage: kvalvy-feed [options]" ] || fail "kvalvy-feed --help printed: ${help%%$'\n'*}"
echo "   ${help%%$'\n'*}"

step "removing"
dpkg_root --purge kvalvy kvalvy-feed
left=$(find "$root" -mindepth 1 -path "$root/var" -prune -o -print)
[ -z "$left" ] || fail "left behind after the removal: $left"

echo "package-test: both packages build, pass lintian, install, run and remove cleanly"
