// The program's own messages: written in English, shown in the user's language through gettext.
// The console transcript (banner, texture report, toggle, collision and tour lines) never goes through here.
#pragma once

#include <string>

const char messageDomain[] = "vorlane"; // gettext domain: the catalogues are DIR/LANG/LC_MESSAGES/vorlane.mo

// Marks a text for translation where it is defined (a table, a constant) and translated later with tr.
#define trNoop(english) english

void initMessages(const std::string &executableFolder); // once, first thing in main: locale from the environment, catalogue folder
const char *tr(const char *english); // the message in the user's language (UTF-8); English before initMessages or without a catalogue
std::string localeFolder(const std::string &executableFolder); // build tree's locale/ beside the program, else the installed one
