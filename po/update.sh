#!/usr/bin/env bash
# Refreshes po/vorlane.pot from the sources and merges it into every po/LANG.po; then translate what is new or fuzzy.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
git ls-files 'src/*.cpp' 'src/*.h' | sort > po/POTFILES
xgettext --from-code=UTF-8 --language=C++ --keyword=tr --keyword=trNoop --add-comments=TRANSLATORS: --force-po \
  --package-name=vorlane --package-version=1.0 --copyright-holder='The Vorlane authors' \
  --files-from=po/POTFILES -o po/vorlane.pot
while read -r language; do
  case "$language" in [a-z]*) msgmerge --quiet --update --backup=none "po/$language.po" po/vorlane.pot ;; esac
done < po/LINGUAS
rm -f po/POTFILES
