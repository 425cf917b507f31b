// Message translation without gettext (Windows): the compiled catalogue of the user's language, read once at start.
#include "messages/messages.h"

#include <cstdlib>

static MessageCatalogue catalogue; // the user's language; empty: English

static std::string environment(const char *name)
{
    const char *value = getenv(name);
    return value != nullptr ? value : "";
}

// As gettext chooses: LC_ALL, then LC_MESSAGES, then LANG; without any, the language of the system's own texts.
static std::string messageLocale(const std::string &systemLanguage)
{
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string value = environment(name);
        if (!value.empty())
            return value;
    }
    return systemLanguage;
}

std::vector<std::string> initMessages(const std::string &localeFolder, const std::string &systemLanguage)
{
    std::vector<std::string> files;
    for (const std::string &name : catalogueNames(environment("LANGUAGE"), messageLocale(systemLanguage)))
        files.push_back(localeFolder + "/" + name + "/LC_MESSAGES/" + messageDomain + ".mo");
    return files;
}

int useMessageCatalogue(const std::string &bytes)
{
    MessageCatalogue read;
    if (!parseMessageCatalogue(bytes, read))
        return 0;
    catalogue.swap(read);
    return 1;
}

const char *tr(const char *english)
{
    auto found = catalogue.find(english);
    return found != catalogue.end() ? found->second.c_str() : english;
}
