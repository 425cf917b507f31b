#!/usr/bin/env bash
# Every message the sources mark for translation has a reviewed translation in every catalogue of po/LINGUAS: none
# missing, empty or fuzzy, and the catalogue compiles with its formats checked against the English.
set -u
top=${1:?usage: test_catalogues.sh SOURCE_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

bash "$top/po/update.sh" --pot "$work/vorlane.pot" || fail "xgettext could not read the sources"
grep -q '^msgid "..*"' "$work/vorlane.pot" || fail "the sources give no message at all: $work/vorlane.pot"
languages=0
while read -r language; do
  case "$language" in [a-z]*) ;; *) continue ;; esac
  languages=$((languages + 1))
  catalogue="$top/po/$language.po"
  msgcmp "$catalogue" "$work/vorlane.pot" 2>"$work/cmp" ||
    fail "po/$language.po does not translate every message (run po/update.sh, then translate):
$(grep -v 'warning: this message is not used' "$work/cmp")"
  statistics=$(msgfmt --check --statistics -o /dev/null "$catalogue" 2>&1) || fail "po/$language.po: $statistics"
  case "$statistics" in *fuzzy* | *untranslated*) fail "po/$language.po: $statistics" ;; esac
done < "$top/po/LINGUAS"
[ "$languages" -gt 0 ] || fail "po/LINGUAS names no language"
echo "catalogues: $languages languages, every message translated"
