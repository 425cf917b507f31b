// Messages on either system: how a message reaches standard error, and how it shows a path.
#include "messages/messages.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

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

std::string shownPath(const std::string &path)
{
    // Windows takes either separator, and its users read backslashes; elsewhere the preferred one is the only one.
    return std::filesystem::u8path(path).make_preferred().u8string();
}
