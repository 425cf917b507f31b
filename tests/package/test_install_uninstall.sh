#!/usr/bin/env bash
# `cmake --install` into a prefix, then the uninstall target: the prefix holds exactly the files of an install, and
# afterwards exactly what it held before. Each case starts from its own tree (a table of setups below); the install
# record is the test's own, never the developer's.
set -u
. "$(dirname "$0")/package_lib.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export VORLANE_INSTALL_RECORD=$scratch/install_record.txt

tree() { # every entry under $1 (folders too), relative, sorted; "absent" when $1 does not exist
  if [ -e "$1" ]; then (cd "$1" && find . -mindepth 1 | LC_ALL=C sort); else echo absent; fi
}

install_into() { # cmake --install into prefix $1
  cmake --install "$build" --prefix "$1" >"$scratch/install.log" 2>&1 || fail "cmake --install $1: $(cat "$scratch/install.log")"
}

uninstall() { # the uninstall target
  cmake --build "$build" --target uninstall >"$scratch/uninstall.log" 2>&1 ||
    fail "the uninstall target failed: $(cat "$scratch/uninstall.log")"
}

# Setups, one a line: a name, then what the prefix holds before the install (folders end with /, "none": the prefix
# does not exist yet, only its parent). Folders the install did not create stay, even empty; files of others stay.
setups="
empty
none none
shared share/applications/other.desktop bin/ share/icons/hicolor/48x48/apps/other.png share/man/man1/
same-folders share/vorlane/textures/ share/doc/vorlane/
"
while read -r name entries; do
  [ -n "$name" ] || continue
  prefix=$scratch/$name/prefix
  mkdir -p "$scratch/$name"
  [ "$entries" = none ] || mkdir -p "$prefix"
  for entry in $entries; do
    [ "$entry" = none ] && continue
    mkdir -p "$prefix/$(dirname "$entry")"
    case $entry in */) mkdir -p "$prefix/$entry" ;; *) echo "not ours" >"$prefix/$entry" ;; esac
  done
  before=$(tree "$prefix")
  others=$([ ! -d "$prefix" ] || files_under "$prefix")
  install_into "$prefix"
  check_install_tree "$prefix" "$others"
  [ "$(desktop_value "$prefix/share/applications/$app_id.desktop" Exec)" = "\"$prefix/bin/vorlane\"" ] ||
    fail "$name: the desktop entry does not start $prefix/bin/vorlane"
  uninstall
  [ "$(tree "$prefix")" = "$before" ] ||
    fail "$name: after uninstall the prefix holds $(diff <(echo "$before") <(tree "$prefix") | tr '\n' ' ')"
  [ ! -e "$VORLANE_INSTALL_RECORD" ] || fail "$name: the install record outlives the uninstall"
done <<<"$setups"

# Installed twice into one prefix and once into another: one uninstall removes all three, and a file a person put
# in an installed folder stays, with the folders above it.
first=$scratch/twice/first
second=$scratch/twice/second
mkdir -p "$first" "$second"
install_into "$first"
install_into "$first"
install_into "$second"
echo "mine" >"$first/share/vorlane/textures/mine.tga"
uninstall
[ "$(tree "$first")" = "$(printf './share\n./share/vorlane\n./share/vorlane/textures\n./share/vorlane/textures/mine.tga')" ] ||
  fail "after uninstall the first prefix holds: $(tree "$first" | tr '\n' ' ')"
[ -z "$(tree "$second")" ] || fail "after uninstall the second prefix holds: $(tree "$second" | tr '\n' ' ')"

# Nothing recorded: nothing to do, and no failure.
uninstall
grep -q "Nothing to uninstall" "$scratch/uninstall.log" || fail "uninstall without a record said: $(cat "$scratch/uninstall.log")"
echo "install and uninstall: the expected files, then the prefix as it was, across prefixes and repeated installs"
