// Message translation on Linux: gettext, with the locale taken from the environment.
#include "messages/messages.h"

#include <libintl.h>

#include <clocale>
#include <cstdlib>

// gettext reads LANGUAGE itself, and would take an entry holding a path as a folder to read a catalogue from: the
// variable is cleaned before it looks.
static void dropLanguagePaths()
{
    const char *list = getenv("LANGUAGE");
    if (list == nullptr)
        return;
    std::string usable = usableLanguageList(list);
    if (usable == list)
        return;
    if (usable.empty())
        unsetenv("LANGUAGE");
    else
        setenv("LANGUAGE", usable.c_str(), 1);
}

std::vector<std::string> initMessages(const std::string &localeFolder, const std::string &)
{
    dropLanguagePaths();
    // Only the message language and the character set follow the user: numbers stay in the C form the console
    // transcript and the command line's numbers use ("0.5", never "0,5").
    setlocale(LC_MESSAGES, "");
    setlocale(LC_CTYPE, "");
    bindtextdomain(messageDomain, localeFolder.c_str());
    // The overlay draws the same texts as the console prints: one encoding for both.
    bind_textdomain_codeset(messageDomain, "UTF-8");
    return {};
}

int useMessageCatalogue(const std::string &) { return 0; }

const char *tr(const char *english)
{
    const char *translation = dgettext(messageDomain, english);
    return translation == english || sameConversions(english, translation) ? translation : english;
}
