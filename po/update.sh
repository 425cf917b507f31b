#!/usr/bin/env bash
# Refreshes po/vorlane.pot from the sources and merges it into every po/LANG.po; then translate what is new or fuzzy.
# Usage: po/update.sh              refresh the template and the catalogues
#        po/update.sh --pot FILE   only write the template the sources give to FILE (the catalogue test uses it)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
pot=po/vorlane.pot
[ "${1:-}" = --pot ] && pot=${2:?usage: update.sh --pot FILE}
sources=$(mktemp)
trap 'rm -f "$sources"' EXIT
find src -name '*.cpp' -o -name '*.h' | LC_ALL=C sort >"$sources"
# File names without line numbers, in file order: an edit elsewhere in a source leaves the catalogues as they are,
# and branches that add messages merge cleanly.
xgettext --from-code=UTF-8 --language=C++ --keyword=tr --keyword=trNoop --add-comments=TRANSLATORS: --force-po \
  --add-location=file --sort-by-file \
  --package-name=vorlane --package-version=1.0 --copyright-holder='The Vorlane authors' \
  --files-from="$sources" -o "$pot"
[ "$pot" = po/vorlane.pot ] || exit 0
while read -r language; do
  case "$language" in
    [a-z]*) msgmerge --quiet --update --backup=none --add-location=file --sort-by-file "po/$language.po" "$pot" ;;
  esac
done < po/LINGUAS
