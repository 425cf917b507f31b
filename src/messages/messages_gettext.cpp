// Message translation on Linux: gettext, with the locale taken from the environment.
#include "messages/messages.h"

#include <libintl.h>

#include <clocale>

void initMessages(const std::string &executableFolder)
{
    // Only the message language and the character set follow the user: numbers stay in the C form the console
    // transcript and the command line's numbers use ("0.5", never "0,5").
    setlocale(LC_MESSAGES, "");
    setlocale(LC_CTYPE, "");
    bindtextdomain(messageDomain, localeFolder(executableFolder).c_str());
    // The overlay draws the same texts as the console prints: one encoding for both.
    bind_textdomain_codeset(messageDomain, "UTF-8");
}

const char *tr(const char *english) { return dgettext(messageDomain, english); }
