// Messages on either system: the folder the compiled catalogues are read from, and how a message reaches standard
// error.
#include "messages/messages.h"
#include "platform/toolkit.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

std::string localeFolder(const std::string &executableFolder)
{
    if (!executableFolder.empty()) {
        std::string beside = executableFolder + "/locale";
        if (folderExists(beside))
            return beside;
        // A program unpacked anywhere (on Windows) has no installed folder to reach.
        std::string installed = executableFolder + "/" VORLANE_LOCALE_FROM_BIN;
        if (sizeof VORLANE_LOCALE_FROM_BIN > 1 && folderExists(installed))
            return std::filesystem::u8path(installed).lexically_normal().u8string();
    }
    return VORLANE_INSTALLED_LOCALE;
}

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
