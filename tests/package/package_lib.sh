# Shared steps of the package and install tests: what an install must hold, the folder the .deb is built in, and a
# short window run. Sourced by tests/package/test_*.sh (after tests/window/window_lib.sh for the window run), which
# run in the build folder with VORLANE_APP_ID and VORLANE_ICON_SIZES set by ctest.

fail() { # prints the reason and ends the test as failed
  echo "FAILED: $*" >&2
  [ -n "${vorlane_pid:-}" ] && kill "$vorlane_pid" 2>/dev/null
  exit 1
}

build=$PWD
app_id=${VORLANE_APP_ID:?VORLANE_APP_ID is set by ctest}
icon_sizes=${VORLANE_ICON_SIZES:?VORLANE_ICON_SIZES is set by ctest}
package_dir=$build/package-test     # the .deb and its unpacked tree, made by test_package_contents.sh
package_root=$package_dir/root

expected_files() { # every file an install holds, relative to its prefix, sorted: the build's textures, font and catalogues
  local file size
  echo bin/vorlane
  for file in "$build"/textures/*.tga; do echo "share/vorlane/textures/${file##*/}"; done
  for file in "$build"/fonts/*; do echo "share/vorlane/fonts/${file##*/}"; done
  for file in "$build"/locale/*/LC_MESSAGES/vorlane.mo; do echo "share/${file#"$build"/}"; done
  echo "share/applications/$app_id.desktop"
  echo "share/metainfo/$app_id.metainfo.xml"
  for size in $icon_sizes; do echo "share/icons/hicolor/${size}x$size/apps/$app_id.png"; done
  echo share/man/man6/vorlane.6.gz
  echo share/doc/vorlane/copyright
  echo share/doc/vorlane/changelog.gz
}

files_under() { # every file and link under folder $1, relative to it, sorted
  (cd "$1" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
}

check_install_tree() { # folder $1 holds exactly the expected files (and the files listed in $2, there before), and
                      # the icons are the ones the build drew
  local size
  diff <( (expected_files; [ -z "${2:-}" ] || echo "$2") | LC_ALL=C sort) <(files_under "$1") >"$build/package-test-diff.txt" ||
    fail "installed files differ from the expected list (< missing, > unexpected): $(cat "$build/package-test-diff.txt")"
  rm -f "$build/package-test-diff.txt"
  for size in $icon_sizes; do
    cmp -s "$build/icons/icon-$size.png" "$1/share/icons/hicolor/${size}x$size/apps/$app_id.png" ||
      fail "the ${size}x$size icon is not the one the build drew"
  done
}

desktop_value() { # the value of key $2 in desktop entry $1
  sed -n "s/^$2=//p" "$1"
}

start_with_textures() { # starts program $2 in folder $1 and waits for its window and its texture report: 13 codes 0
                       # The caller's exit trap stays (start_vorlane sets its own): it must stop vorlane_pid.
  local codes saved
  saved=$(trap -p EXIT)
  start_vorlane_in "$1" "$2"
  eval "$saved"
  find_window
  wait_for_output '^	texture water\.tga : [0-9]+$'
  codes=$(grep -E '^	texture [a-z0-9]+\.tga : [0-9]+$' "$vorlane_out" | sed -E 's/.* : //' | tr '\n' ' ')
  [ "$codes" = "0 0 0 0 0 0 0 0 0 0 0 0 0 " ] || fail "$2 did not load its textures: $codes"
  [ ! -s "$vorlane_err" ] || fail "unexpected standard error: $(cat "$vorlane_err")"
}

addresses_in() { # every web and mail address in the files under folder $1 (compressed ones read decompressed; the
                # program, the images and the font's licence, its authors' own text, are left out), one a line,
                # sorted and unique
  local file
  find "$1" -type f ! -name '*.png' ! -name vorlane ! -path '*/fonts/*' -print0 | while IFS= read -r -d '' file; do
    case $file in *.gz) zcat "$file" ;; *) cat "$file" ;; esac
  done | grep -aoE 'https?://[^] <>")]+|[A-Za-z0-9._+-]+@[A-Za-z0-9.-]+\.[A-Za-z]+' | sed 's/[.,;:]$//' |
    LC_ALL=C sort -u
}
