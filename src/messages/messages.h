// The program's own messages: written in English, shown in the user's language through gettext, each one line
// on standard error behind the program's name. The console transcript (banner, texture report, toggle,
// collision and tour lines) never goes through here.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

const char messageDomain[] = "vorlane"; // gettext domain: the catalogues are DIR/LANG/LC_MESSAGES/vorlane.mo
const char programName[] = "vorlane";   // the one prefix of every message: "vorlane: ..."; never translated

const int exitFailure = 1;        // exit status: no display or window, or standard output could not be written
const int exitBadCommandLine = 2; // exit status: an option or its value refused

// Marks a text for translation where it is defined (a table, a constant) and translated later with tr.
#define trNoop(english) english

void initMessages(const std::string &executableFolder); // once, first thing in main: the user's language and its catalogue (gettext on Linux, a .mo file read whole on Windows)
const char *tr(const char *english) __attribute__((format_arg(1))); // the message in the user's language (UTF-8); English before initMessages or without a catalogue
std::string localeFolder(const std::string &executableFolder); // build tree's locale/ beside the program, else the installed one
std::string formatMessage(const char *format, ...) __attribute__((format(printf, 1, 2))); // printf into a string, any length
void printMessage(const std::string &message); // "vorlane: message" and a newline on standard error, flushed
int finishStandardOutput(); // 0 when everything printed on standard output was written; else 1 (exitFailure) and says why

// Compiled catalogues read without gettext (message_catalogue.cpp): what the Windows program translates with.
typedef std::unordered_map<std::string, std::string> MessageCatalogue; // English text -> its translation, UTF-8
int readMessageCatalogue(const std::string &path, MessageCatalogue &catalogue); // 1 and every entry of a well-formed UTF-8 .mo file; 0 and an empty catalogue for anything else
std::vector<std::string> catalogueNames(const std::string &languageList, const std::string &locale); // catalogue names to try, in order, for LANGUAGE and the message locale, as gettext tries them; none for C or POSIX
