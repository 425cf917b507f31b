#!/usr/bin/env bash
# vorlane.exe's command line under Wine, before any window: --help and --version, refused forms as on Linux (MinGW's
# getopt answers some of them otherwise than glibc's), an argument outside every Windows code page read whole, and
# its messages in the language the environment asks for, read from the catalogue beside the program.
# Usage: test_command_line_wine.sh PROGRAM (a command that starts the program under Wine)
set -u
. "$(dirname "$0")/../window/window_lib.sh"
vorlane=${1:?usage: test_command_line_wine.sh PROGRAM}
need_display
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
try_help="Try 'vorlane --help' for more information."

run() { # runs vorlane with the locale settings (NAME=VALUE) then the options given; sets status, out, err
  local settings=()
  while [ $# -gt 0 ] && [[ "$1" =~ ^[A-Z_]+= ]]; do settings+=("$1"); shift; done
  timeout 60 env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG "${settings[@]}" "$vorlane" "$@" >"$work/out" 2>"$work/err"
  status=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}

run LC_ALL=C --help
[ "$status" -eq 0 ] && [ -z "$err" ] && [ "$(head -n 1 <<<"$out")" = "Usage: vorlane [OPTION]..." ] ||
  fail "--help: status $status, '$(head -n 1 <<<"$out")', '$err'"
run LC_ALL=C --vers
[ "$status" -eq 0 ] && [ "$(head -n 1 <<<"$out")" = "Vorlane v1.0" ] || fail "--vers: status $status, '$out'"

# Refused forms: status 2, nothing on standard output, the line given and the pointer to --help.
while IFS='|' read -r options reason; do
  # shellcheck disable=SC2086 # the options are split on purpose
  run LC_ALL=C $options
  [ "$status" -eq 2 ] && [ -z "$out" ] && [ "$err" = "vorlane: $reason"$'\n'"$try_help" ] ||
    fail "'$options': status $status, standard error '$err', expected 'vorlane: $reason'"
done <<'CASES'
--bogus|unrecognized option '--bogus'
-x|invalid option -- 'x'
--s|option '--s' is ambiguous; possibilities: --size, --screenshot-dir
--size|option '--size' requires an argument
--fullscreen=yes|option '--fullscreen' doesn't allow an argument
--help=1|option '--help' doesn't allow an argument
-- --fullscreen|extra operand '--fullscreen'
--tour-speed 0.09|tour speed '0.09' out of range: 0, or from 0.1 to 1000 steps per second
CASES

# The runtime's own argv would hold '?' for a character of no Windows code page; the program reads the wide command
# line. (Wine itself reads its arguments as UTF-8 only in a UTF-8 locale.)
run LC_ALL=C.UTF-8 --size $'\u00e9\u6f22x32'
[ "$err" = "vorlane: invalid size '"$'\u00e9\u6f22'"x32': expected WIDTHxHEIGHT, for example 800x600"$'\n'"$try_help" ] ||
  fail "a UTF-8 argument came through as '$err'"

# The language, as gettext chooses it on Linux: LANGUAGE, then LC_ALL, LC_MESSAGES, LANG; English without a catalogue.
while IFS='|' read -r language settings; do
  # shellcheck disable=SC2086 # the settings are split on purpose
  run $settings --bogus
  [ "$err" = "$(bogus_option_error "$language")" ] || fail "$settings: '$err' instead of the $language message"
done < <(language_cases)
# A LANGUAGE entry holding a path reaches no catalogue, with either separator: this one, reached, would print stack
# contents.
mkdir -p "$work/crafted/LC_MESSAGES"
printf '%s\n' 'msgid ""' 'msgstr "Content-Type: text/plain; charset=UTF-8\n"' '' \
  "msgid \"unrecognized option '%s'\"" 'msgstr "%s %s %s %s %p crafted"' > "$work/crafted.po"
msgfmt -o "$work/crafted/LC_MESSAGES/vorlane.mo" "$work/crafted.po" || fail "msgfmt could not compile the crafted catalogue"
up=$(printf '../%.0s' $(seq 1 30))
for language in "${up}${work#/}/crafted" "${up//\//\\}${work//\//\\}\\crafted" "${up}${work#/}/crafted:fr"; do
  run LANG=C.UTF-8 LANGUAGE="$language" --bogus
  case "$language" in *:fr) expected=fr ;; *) expected=en ;; esac
  [ "$err" = "$(bogus_option_error $expected)" ] || fail "LANGUAGE=$language: '$err' instead of the $expected message"
done

run LC_ALL=fr_FR.UTF-8 --help
[ "$(head -n 1 <<<"$out")" = "Usage : vorlane [OPTION]..." ] || fail "--help is not in French: $(head -n 1 <<<"$out")"

# --help names the Windows places, in either language: the Pictures folder and the two texture folders searched,
# nothing of Linux's.
while IFS='|' read -r settings pictures; do
  run "$settings" --help
  for word in "$pictures" '.\textures, ' 'textures\ '; do
    grep -qF -- "$word" <<<"$out" || fail "$settings --help does not say '$word'"
  done
  for word in XDG_PICTURES_DIR '~/Pictures' share/vorlane ./textures; do
    grep -qF -- "$word" <<<"$out" && fail "$settings --help names the Linux place '$word'"
  done
done <<'CASES'
LC_ALL=C|PNG file in Pictures\Vorlane
LC_ALL=fr_FR.UTF-8|PNG dans Images\Vorlane
CASES
echo "vorlane.exe's command line under Wine: --help and its places, --version, refused forms, a UTF-8 argument, French and English"
