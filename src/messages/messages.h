// The program's own messages: written in English, shown in the user's language through gettext, each one line
// on standard error behind the program's name. The console transcript (banner, texture report, toggle,
// collision and tour lines) never goes through here.
// The base of the house: this room includes nothing of the program's. Where the catalogues are, the system's
// language and the catalogue files' bytes come from the caller (the start-up in app).
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

const char messageDomain[] = "vorlane"; // gettext domain: the catalogues are DIR/LANG/LC_MESSAGES/vorlane.mo
const char programName[] = "vorlane";   // the one prefix of every message: "vorlane: ..."; never translated

const int exitFailure = 1;        // exit status: no display or window, or standard output could not be written
const int exitBadCommandLine = 2; // exit status: an option or its value refused

const long long maxCatalogueBytes = 16LL << 20; // bytes: far past any catalogue of this program; a larger file is none

// Marks a text for translation where it is defined (a table, a constant) and translated later with tr.
#define trNoop(english) english

std::vector<std::string> initMessages(const std::string &localeFolder, const std::string &systemLanguage); // once, first thing in main: the user's language; returns the catalogue files to offer useMessageCatalogue in turn (none with gettext, which reads its own); LANGUAGE entries naming a path are dropped from the environment
int useMessageCatalogue(const std::string &bytes); // 1 and its translations used from now on for a well-formed catalogue; else 0 and nothing changes (always 0 with gettext)
const char *tr(const char *english) __attribute__((format_arg(1))); // the message in the user's language (UTF-8); English before initMessages, without a catalogue, or where the translation's conversions differ from the English
std::string formatMessage(const char *format, ...) __attribute__((format(printf, 1, 2))); // printf into a string, any length
void printMessage(const std::string &message); // "vorlane: message" and a newline on standard error, flushed
int finishStandardOutput(); // 0 when everything printed on standard output was written; else 1 (exitFailure) and says why
std::string shownPath(const std::string &path); // a UTF-8 path as its system spells it for the user: backslashes on Windows, as given elsewhere

// Compiled catalogues read without gettext (message_catalogue.cpp): what the Windows program translates with.
typedef std::unordered_map<std::string, std::string> MessageCatalogue; // English text -> its translation, UTF-8
extern long long catalogueStringBytes; // bytes of strings the last parseMessageCatalogue read: at most the file's size
int parseMessageCatalogue(const std::string &bytes, MessageCatalogue &catalogue); // 1 and every usable entry of a well-formed UTF-8 .mo file (one whose conversions differ from the English is left out); 0 and an empty catalogue for anything else
std::vector<std::string> catalogueNames(const std::string &languageList, const std::string &locale); // catalogue names to try, in order, for LANGUAGE and the message locale, as gettext tries them; none for C or POSIX, none naming a path
std::string usableLanguageList(const std::string &languageList); // LANGUAGE without its entries that hold a path separator, which would reach a catalogue outside the locale folder
int sameConversions(const char *english, const char *translation); // 1 when both read the same arguments: the same printf conversions in kind, number and order
