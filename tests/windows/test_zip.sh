#!/usr/bin/env bash
# The zip as a user gets it: cpack makes it, it holds one folder with the program and what it needs beside it (the
# textures, the overlay's font, the catalogue), its texts are for Notepad (Windows line ends, .txt names) and the
# README for a Windows user names every option and key the program has, the program carries its version for
# Explorer, and unpacked into a fresh folder the program runs from there as the build's does (the window test and
# the Wine window test against it), its messages translated from the catalogue it carries.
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
  for file in vorlane.exe README.txt LICENSE.txt locale/fr/LC_MESSAGES/vorlane.mo fonts/DejaVu-copyright.txt; do
    echo "$name/$file"
  done
  for file in textures/*.tga fonts/*.ttf; do echo "$name/$file"; done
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

folder=$zip_work/fresh/$name
for text in README.txt LICENSE.txt fonts/DejaVu-copyright.txt; do
  [ -s "$folder/$text" ] && ! grep -qE $'(^|[^\r])$' "$folder/$text" && [ "$(tail -c 2 "$folder/$text" | od -An -tx1 | tr -d ' ')" = 0d0a ] ||
    fail "$text does not end every line with CR LF"
done
cmp -s <(tr -d '\r' <"$folder/LICENSE.txt") "$here/../../LICENSE" || fail "LICENSE.txt is not the project's LICENSE"
readme_size=$(stat -c %s "$folder/README.txt")
[ "$readme_size" -lt 8000 ] || fail "README.txt is no longer short: $readme_size bytes"

# What the program itself lists: its options and the keys of --help, each in README.txt (keys in its key list).
help=$(LC_ALL=C timeout 60 "$wine" "$program" --help) || fail "vorlane.exe --help failed"
readme=$(tr -d '\r' <"$folder/README.txt")
for option in $(grep -oE -- '--[a-z][a-z-]+' <<<"$help" | sort -u); do
  grep -qE -- "^  (-[a-zA-Z], )?$option([= ]|$)" <<<"$readme" || fail "README.txt does not list the option $option"
done
keys=$(sed -n '/^Keys:/,/^Mouse:/p' <<<"$help" | tr ' ,' '\n\n' |
  grep -E '^(Up|Down|Left|Right|Return|space|Escape|F[0-9]+|[a-z0-9])$' | sort -u)
[ "$(wc -l <<<"$keys")" -ge 25 ] || fail "too few keys read from --help: $keys"
key_column=$(sed -n '/^Keys$/,/^Letters/s/^  \([^ ]\+\( [^ ]\+\)*\)  .*/\1/p' <<<"$readme" | tr ' /' '\n\n')
for key in $keys; do
  grep -qx -- "$key" <<<"$key_column" || fail "README.txt's key list lacks $key"
done

# The version resource Explorer shows: the fixed part's file and product versions, and the texts.
version=${name#vorlane-}
version=${version%-win64}
python3 - "$folder/vorlane.exe" "$version" <<'CHECK' || fail "vorlane.exe's version resource is wrong"
import struct, sys
data, version = open(sys.argv[1], "rb").read(), sys.argv[2]
at = data.find(struct.pack("<I", 0xFEEF04BD))
if at < 0 or data.find("VS_VERSION_INFO".encode("utf-16-le")) < 0:
    sys.exit("no VS_VERSION_INFO resource")
numbers = struct.unpack("<4I", data[at + 8:at + 24])
found = [f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}" for ms, ls in (numbers[0:2], numbers[2:4])]
wanted = ".".join((version.split(".") + ["0"] * 4)[:4])
if found != [wanted, wanted]:
    sys.exit(f"file and product versions {found}, not {wanted}")
for key, value in (("ProductName", "Vorlane"), ("FileVersion", version), ("ProductVersion", version),
                   ("OriginalFilename", "vorlane.exe")):
    entry = (key + "\0").encode("utf-16-le")
    start = data.find(entry)
    if start < 0:
        sys.exit(f"no {key}")
    start += len(entry)
    start += (4 - start % 4) % 4  # values start on a 32-bit boundary
    end = start
    while data[end:end + 2] != b"\0\0":
        end += 2
    text = data[start:end].decode("utf-16-le")
    if text != value:
        sys.exit(f"{key} is '{text}', not '{value}'")
CHECK

err=$(env -u LANGUAGE -u LC_MESSAGES -u LANG LC_ALL=fr_FR.UTF-8 timeout 60 "$zip_work/vorlane.sh" --bogus 2>&1 >/dev/null)
[ "$err" = "vorlane: option non reconnue « --bogus »
Saisissez « vorlane --help » pour plus d'informations." ] || fail "no French from the unpacked program: '$err'"
for test in window/test_window.sh windows/test_window_wine.sh; do
  bash "$here/../$test" "$zip_work/vorlane.sh" || fail "$test fails on the unpacked program"
done
echo "$name.zip: one folder with the program (its version for Explorer), its textures, catalogue, README and" \
  "licences for Notepad; unpacked, it runs"
