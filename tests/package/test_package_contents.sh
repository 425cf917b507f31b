#!/usr/bin/env bash
# The .deb as cpack makes it: its name, its control fields (a maintainer, Depends computed from the linked
# libraries), and under /usr exactly the files of an install. Leaves the package and its unpacked tree in
# package-test/ for the other package tests.
set -u
. "$(dirname "$0")/package_lib.sh"
vorlane=${1:?usage: test_package_contents.sh path/to/vorlane}

rm -rf "$package_dir"
mkdir -p "$package_dir"
cpack -G DEB -B "$package_dir" --config "$build/CPackConfig.cmake" >"$package_dir/cpack.log" 2>&1 ||
  fail "cpack -G DEB failed: $(tail -n 20 "$package_dir/cpack.log")"

version=$("$vorlane" --version | head -n 1 | sed -n 's/^Vorlane v//p')
deb=$package_dir/vorlane_${version}_$(dpkg --print-architecture).deb
[ -n "$version" ] && [ -f "$deb" ] || fail "no $deb; cpack made: $(ls "$package_dir")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vorlane ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), the program says $version"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer: '$(field Maintainer)'"
# Every library the program links reaches Depends through dpkg-shlibdeps; the font package is named by hand.
for library in libc6 'libstdc\+\+6' libglfw3 libx11-6 libopengl0 fonts-dejavu-core; do
  grep -qE "(^|[ ,|])$library( |,|$)" <<<"$(field Depends)" || fail "Depends lacks $library: $(field Depends)"
done

dpkg-deb -x "$deb" "$package_root" || fail "dpkg-deb -x failed"
# Nothing outside /usr.
extra=$(cd "$package_root" && find . -mindepth 1 -maxdepth 1 ! -name usr)
[ -z "$extra" ] || fail "the package puts files outside /usr: $extra"
check_install_tree "$package_root/usr"
cmp -s <(zcat "$package_root/usr/share/man/man6/vorlane.6.gz") "$(dirname "$0")/../../data/vorlane.6" ||
  fail "the packaged manual page is not data/vorlane.6"
# The font is a relative link to the file of fonts-dejavu-core, not a second copy.
font_link=$(readlink "$package_root/usr/share/vorlane/fonts/DejaVuSans.ttf") || fail "the packaged font is not a link"
[ "$(realpath -m "/usr/share/vorlane/fonts/$font_link")" = /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf ] ||
  fail "the packaged font links to $font_link"
dpkg -S /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf | grep -q '^fonts-dejavu-core:' ||
  fail "fonts-dejavu-core does not own the font the package links to"
[ "$(desktop_value "$package_root/usr/share/applications/$app_id.desktop" Exec)" = '"/usr/bin/vorlane"' ] ||
  fail "the desktop entry does not start /usr/bin/vorlane"
# No invented address: the package names only the maintainer and the homepage and screenshot its publisher gave
# (none by default), besides the copyright format's and the licence's own pages.
maintainer_address=$(field Maintainer | sed -E 's/.*<(.*)>/\1/')
metainfo=$package_root/usr/share/metainfo/$app_id.metainfo.xml
homepage=$(sed -n 's|.*<url type="homepage">\(.*\)</url>.*|\1|p' "$metainfo")
[ "$(field Homepage)" = "$homepage" ] ||
  fail "the control field Homepage '$(field Homepage)' is not the metainfo's '$homepage'"
allowed=$( (echo "$maintainer_address"; echo https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
  echo https://opensource.org/licenses/MIT; [ -z "$homepage" ] || echo "$homepage"
  sed -n 's|.*<image>\(.*\)</image>.*|\1|p' "$metainfo") | LC_ALL=C sort -u)
unknown=$(LC_ALL=C comm -23 <(addresses_in "$package_root") <(echo "$allowed"))
[ -z "$unknown" ] || fail "the package carries addresses nobody gave it: $unknown"
# The changelog is signed by the package's maintainer.
zcat "$package_root/usr/share/doc/vorlane/changelog.gz" | grep -qF -- " -- $(field Maintainer)  " ||
  fail "the changelog is not signed by the maintainer $(field Maintainer)"
echo "package: $(basename "$deb"), control fields and the files of an install under /usr"
