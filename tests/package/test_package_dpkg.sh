#!/usr/bin/env bash
# Installing the .deb for real, only when asked (VORLANE_TEST_DPKG=1: .ci/run asks, as root on a throwaway machine),
# never as a surprise on a developer's machine: dpkg -i; `vorlane --version` found on PATH from a folder with no
# textures; the installed program loads its textures; `man -w vorlane` finds the page; then dpkg -r leaves none of
# the package's files. Without the variable the test reports itself skipped (status 77).
set -u
. "$(dirname "$0")/../window/window_lib.sh"
. "$(dirname "$0")/package_lib.sh"
if [ "${VORLANE_TEST_DPKG:-}" != 1 ]; then
  echo "skipped: VORLANE_TEST_DPKG=1 installs the package for real (as root, on a machine you can spare)"
  exit 77
fi
[ "$(id -u)" -eq 0 ] || fail "installing the package needs root"
deb=$(ls "$package_dir"/vorlane_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no package in $package_dir: test_package_contents.sh makes it"
need_display

# The package's own files (not the folders it shares, such as /usr/share/icons): none may be there before, or this
# test would install over, then remove, something it does not own.
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }')
if dpkg-query -W -f='${Status}' vorlane 2>/dev/null | grep -q ' installed$'; then
  fail "a vorlane package is already installed here; remove it first"
fi
for file in $files; do
  [ ! -e "$file" ] || fail "$file exists before the install"
done

elsewhere=$(mktemp -d)
installed=0
cleanup() {
  kill "${vorlane_pid:-}" 2>/dev/null
  [ "$installed" -eq 1 ] && dpkg -r vorlane >/dev/null 2>&1
  rm -rf "$elsewhere" "${work:-}"
}
trap cleanup EXIT
dpkg -i "$deb" >"$package_dir/dpkg.log" 2>&1 || { installed=1; fail "dpkg -i: $(tail -n 20 "$package_dir/dpkg.log")"; }
installed=1

[ "$(command -v vorlane)" = /usr/bin/vorlane ] || fail "vorlane on PATH is '$(command -v vorlane)'"
version=$(cd "$elsewhere" && vorlane --version)
status=$?
[ "$status" -eq 0 ] && [ -n "$version" ] || fail "vorlane --version: status $status"
[ "$(man -w vorlane)" = /usr/share/man/man6/vorlane.6.gz ] || fail "man -w vorlane: $(man -w vorlane 2>&1)"

start_with_textures "$elsewhere" vorlane
press Escape
wait_for_exit 30

dpkg -r vorlane >"$package_dir/dpkg.log" 2>&1 || fail "dpkg -r: $(tail -n 20 "$package_dir/dpkg.log")"
installed=0
for file in $files; do
  [ ! -e "$file" ] || fail "dpkg -r left $file"
done
[ ! -e /usr/share/vorlane ] || fail "dpkg -r left /usr/share/vorlane"
! dpkg-query -W -f='${Status}' vorlane 2>/dev/null | grep -q ' installed$' || fail "dpkg still lists vorlane as installed"
echo "real install: dpkg -i, vorlane on PATH with its textures and manual page, dpkg -r removed every file"
