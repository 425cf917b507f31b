// Message translation without gettext (Windows): the compiled catalogue of the user's language, read once at start.
#include "messages/messages.h"
#include "platform/toolkit.h"

#include <cstdlib>

static MessageCatalogue catalogue; // the user's language; empty: English

static std::string environment(const char *name)
{
    const char *value = getenv(name);
    return value != nullptr ? value : "";
}

// As gettext chooses: LC_ALL, then LC_MESSAGES, then LANG; without any, the language of the system's own texts.
static std::string messageLocale()
{
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string value = environment(name);
        if (!value.empty())
            return value;
    }
    return userLanguage();
}

void initMessages(const std::string &executableFolder)
{
    std::string folder = localeFolder(executableFolder);
    for (const std::string &name : catalogueNames(environment("LANGUAGE"), messageLocale())) {
        if (readMessageCatalogue(folder + "/" + name + "/LC_MESSAGES/" + messageDomain + ".mo", catalogue))
            return;
    }
}

const char *tr(const char *english)
{
    auto found = catalogue.find(english);
    return found != catalogue.end() ? found->second.c_str() : english;
}
