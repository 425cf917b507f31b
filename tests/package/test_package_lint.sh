#!/usr/bin/env bash
# The unpacked package passes the checks of the tools Debian and the desktops use: lintian with no error, the
# AppStream metainfo valid with its addresses checked on the network, the desktop entry without even a hint, the
# manual page without a warning. A publisher's homepage, screenshot and maintainer reach the metainfo, the copyright
# file and the changelog of a fresh configuration.
set -u
. "$(dirname "$0")/package_lib.sh"
deb=$(ls "$package_dir"/vorlane_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no package in $package_dir: test_package_contents.sh makes it"
share=$package_root/usr/share

# Warnings and infos are printed for the record; only errors fail.
lintian --fail-on error --display-info "$deb" >"$package_dir/lintian.log" 2>&1
status=$?
grep -v 'running with root privileges' "$package_dir/lintian.log"
[ "$status" -eq 0 ] || fail "lintian reports errors"

appstreamcli validate --pedantic "$share/metainfo/$app_id.metainfo.xml" >"$package_dir/appstream.log" 2>&1 ||
  fail "appstreamcli validate: $(cat "$package_dir/appstream.log")"

hints=$(desktop-file-validate "$share/applications/$app_id.desktop" 2>&1)
[ -z "$hints" ] || fail "desktop-file-validate: $hints"
desktop_class=$(desktop_value "$share/applications/$app_id.desktop" StartupWMClass)
[ -n "$desktop_class" ] || fail "the desktop entry has no StartupWMClass"
[ "$(desktop_value "$share/applications/$app_id.desktop" Icon)" = "$app_id" ] || fail "the desktop entry's icon is not $app_id"
# The metainfo names this desktop entry.
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$share/metainfo/$app_id.metainfo.xml" ||
  fail "the metainfo does not launch $app_id.desktop"

page=$package_dir/vorlane.6
zcat "$share/man/man6/vorlane.6.gz" >"$page" || fail "the manual page does not decompress"
lint=$(mandoc -T lint "$page" 2>&1)
[ -z "$lint" ] || fail "mandoc -T lint: $lint"
lint=$(groff -ww -man -z "$page" 2>&1)
[ -z "$lint" ] || fail "groff -ww: $lint"
lint=$(MANWIDTH=80 man --warnings -l "$share/man/man6/vorlane.6.gz" 2>&1 >/dev/null)
[ -z "$lint" ] || fail "man --warnings: $lint"
# A publisher's values, in a configuration of its own (the addresses are examples, so not fetched).
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
published=$package_dir/published
cmake -S "$source_dir" -B "$published" -DBUILD_TESTING=OFF -DVORLANE_HOMEPAGE=https://example.org/vorlane \
  -DVORLANE_SCREENSHOT_URL=https://example.org/vorlane/shot.png \
  "-DVORLANE_MAINTAINER=A Packager <packager@example.org>" >"$package_dir/published.log" 2>&1 ||
  fail "configuring with a publisher's values: $(tail -n 20 "$package_dir/published.log")"
published_metainfo=$published/$app_id.metainfo.xml
appstreamcli validate --no-net --pedantic "$published_metainfo" >"$package_dir/appstream.log" 2>&1 ||
  fail "appstreamcli validate, publisher's values: $(cat "$package_dir/appstream.log")"
for expected in "$published_metainfo"'|<url type="homepage">https://example.org/vorlane</url>' \
    "$published_metainfo"'|<image>https://example.org/vorlane/shot.png</image>' \
    "$published/copyright|Source: https://example.org/vorlane" \
    "$published/copyright|Upstream-Contact: A Packager <packager@example.org>" \
    "$published/changelog-signed| -- A Packager <packager@example.org>  "; do
  grep -qF -- "${expected#*|}" "${expected%%|*}" || fail "${expected%%|*} lacks '${expected#*|}'"
done
grep -qF 'set(CPACK_PACKAGE_CONTACT "A Packager <packager@example.org>")' "$published/CPackConfig.cmake" ||
  fail "the package's maintainer is not the publisher's"
grep -qF 'set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://example.org/vorlane")' "$published/CPackConfig.cmake" ||
  fail "the package's homepage is not the publisher's"
rm -rf "$published"
echo "package checks: lintian without error, metainfo valid, desktop entry without hint, manual page clean," \
  "a publisher's addresses in place"
