// Message translation: the locale taken from the environment, the folder the compiled catalogues are read from,
// and how a message reaches standard error.
#include "app/messages.h"

#include <libintl.h>
#include <sys/stat.h>

#include <cerrno>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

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

std::string formatMessage(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    va_list again;
    va_copy(again, arguments);
    int length = vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    std::vector<char> text(length > 0 ? length + 1 : 1, '\0');
    if (length > 0)
        vsnprintf(text.data(), text.size(), format, again);
    va_end(again);
    return text.data();
}

void printMessage(const std::string &message)
{
    // What the program printed before on standard output comes first when both go to one terminal or file.
    fflush(stdout);
    fprintf(stderr, "%s: %s\n", programName, message.c_str());
    fflush(stderr);
}

int finishStandardOutput()
{
    if (fflush(stdout) == 0 && !ferror(stdout))
        return 0;
    int error = errno;
    printMessage(formatMessage(tr("cannot write to standard output: %s"), strerror(error)));
    return exitFailure;
}
