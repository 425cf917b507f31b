#!/usr/bin/env bash
# The zip as a user gets it: cpack makes it, it holds one folder with the program and what it needs beside it (the
# textures, the overlay's font, the catalogue), and unpacked into a fresh folder the program runs from there as the
# build's does (the window test and the Wine window test against it), its messages translated from the catalogue it
# carries.
# Usage: WINE=COMMAND test_zip.sh CPACK CPACK_CONFIG ZIP_NAME (run in the build folder)
set -u
here=$(dirname "$0")
. "$here/../window/window_lib.sh"
cpack=${1:?usage: test_zip.sh CPACK CPACK_CONFIG ZIP_NAME}
config=${2:?usage: test_zip.sh CPACK CPACK_CONFIG ZIP_NAME}
name=${3:?usage: test_zip.sh CPACK CPACK_CONFIG ZIP_NAME}
wine=${WINE:?WINE must name the command that starts a Windows program under Wine}
need_display
zip_work=$(mktemp -d)
trap 'rm -rf "$zip_work"' EXIT

"$cpack" -G ZIP --config "$config" -B "$zip_work/package" >"$zip_work/cpack.log" 2>&1 ||
  fail "cpack -G ZIP failed: $(tail -n 5 "$zip_work/cpack.log")"
zip=$zip_work/package/$name.zip
[ -f "$zip" ] || fail "no $name.zip: $(ls "$zip_work/package")"

# The files it holds (the folder entries cpack adds are left out).
listing=$(python3 -c 'import sys, zipfile; print("\n".join(sorted(n for n in zipfile.ZipFile(sys.argv[1]).namelist() if not n.endswith("/"))))' "$zip")
expected=$( (
  for file in vorlane.exe README.txt LICENSE.txt locale/fr/LC_MESSAGES/vorlane.mo; do echo "$name/$file"; done
  for file in textures/*.tga fonts/*; do echo "$name/$file"; done
) | LC_ALL=C sort)
[ "$listing" = "$expected" ] || fail "the zip holds:
$listing
instead of:
$expected"

mkdir "$zip_work/fresh"
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$zip" "$zip_work/fresh" ||
  fail "cannot unpack $zip"
program=$zip_work/fresh/$name/vorlane.exe
printf '#!/usr/bin/env bash\nexec %q %q "$@"\n' "$wine" "$program" >"$zip_work/vorlane.sh"
chmod +x "$zip_work/vorlane.sh"

err=$(env -u LANGUAGE -u LC_MESSAGES -u LANG LC_ALL=fr_FR.UTF-8 timeout 60 "$zip_work/vorlane.sh" --bogus 2>&1 >/dev/null)
[ "$err" = "vorlane: option non reconnue « --bogus »
Saisissez « vorlane --help » pour plus d'informations." ] || fail "no French from the unpacked program: '$err'"
for test in window/test_window.sh windows/test_window_wine.sh; do
  bash "$here/../$test" "$zip_work/vorlane.sh" || fail "$test fails on the unpacked program"
done
echo "$name.zip: one folder with the program, its textures, catalogue, README and licence; unpacked, it runs"
