#!/usr/bin/env bash
# A catalogue cannot make the program read memory: LANGUAGE entries that hold a path reach no catalogue, and a
# translation whose conversions differ from the English one is not used. The program is run as a user would, with
# catalogues compiled here by msgfmt.
set -u
program=${1:?usage: test_language_paths.sh PROGRAM}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

english="vorlane: unrecognized option '--bogus'
Try 'vorlane --help' for more information."

# A catalogue whose option message prints six more arguments than it is given, and whose other line is harmless.
compile() { # FOLDER MARK: FOLDER/LC_MESSAGES/vorlane.mo, its texts marked
  mkdir -p "$1/LC_MESSAGES"
  printf '%s\n' 'msgid ""' 'msgstr "Content-Type: text/plain; charset=UTF-8\n"' '' \
    "msgid \"unrecognized option '%s'\"" "msgstr \"%s %s %s %s %s %s %p $2\"" '' \
    "msgid \"Try 'vorlane --help' for more information.\"" "msgstr \"$2 but harmless\"" > "$work/crafted.po"
  msgfmt -o "$1/LC_MESSAGES/vorlane.mo" "$work/crafted.po" || { echo "msgfmt failed" >&2; exit 1; }
}

# The program copied beside a locale folder of its own: it reads its catalogues from there.
mkdir -p "$work/bin/locale"
cp "$program" "$work/bin/vorlane"
compile "$work/bin/locale/xx" own
compile "$work/elsewhere" outside
compile "$work/elsewhere/xx" outside
up=$(printf '../%.0s' $(seq 1 30))

run() { # LANGUAGE LANG: what the program says to --bogus
  LC_ALL= LC_MESSAGES= LANGUAGE="$1" LANG="$2" "$work/bin/vorlane" --bogus 2>&1
}

# The format-changing entry gives the English text; the harmless one shows the catalogue was read.
for lang in C.UTF-8 fr_FR.UTF-8; do
  said=$(run xx "$lang")
  expected="vorlane: unrecognized option '--bogus'
own but harmless"
  [ "$said" = "$expected" ] || fail "LANGUAGE=xx LANG=$lang said:
$said"
done

# Entries naming a folder, however spelled, reach nothing; an ordinary entry after them still counts.
while IFS='|' read -r language lang expected_kind; do
  said=$(run "$language" "$lang")
  case "$expected_kind" in
    english) expected=$english ;;
    own) expected="vorlane: unrecognized option '--bogus'
own but harmless" ;;
  esac
  [ "$said" = "$expected" ] || fail "LANGUAGE=$language LANG=$lang said:
$said"
  case "$said" in *outside*) fail "LANGUAGE=$language reached the crafted catalogue" ;; esac
done <<CASES
${up}${work#/}/elsewhere|C.UTF-8|english
${up}${work#/}/elsewhere|fr_FR.UTF-8|english
${work}/elsewhere|C.UTF-8|english
${up}${work#/}/elsewhere:xx|C.UTF-8|own
xx/..|C.UTF-8|english
CASES

[ "$failures" -eq 0 ] || exit 1
echo "language paths: no path in LANGUAGE reached a catalogue, no changed format was used"
