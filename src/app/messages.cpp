// Message translation: the locale taken from the environment and the folder the compiled catalogues are read from.
#include "app/messages.h"

#include <libintl.h>
#include <sys/stat.h>

#include <clocale>
#include <filesystem>

static int isFolder(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string localeFolder(const std::string &executableFolder)
{
    if (!executableFolder.empty()) {
        std::string beside = executableFolder + "/locale";
        if (isFolder(beside))
            return beside;
        std::string installed = executableFolder + "/" VORLANE_LOCALE_FROM_BIN;
        if (isFolder(installed))
            return std::filesystem::path(installed).lexically_normal().string();
    }
    return VORLANE_INSTALLED_LOCALE;
}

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
