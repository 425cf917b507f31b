// Shared by the tools: strict whole-number arguments, option values, and the check that what they printed was
// really written.
#pragma once

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

inline bool parseWholeNumber(const std::string &text, long low, long high, long &value) // decimal digits only, low..high
{
    // No sign, blank, exponent or trailing text: "3abc" or "1e9" is not a number of frames.
    if (text.empty() || !isdigit((unsigned char)text[0]))
        return false;
    errno = 0;
    char *end = nullptr;
    long parsed = strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || parsed < low || parsed > high)
        return false;
    value = parsed;
    return true;
}

// The value after option argv[i], stepping i over it; a missing value goes to failUsage, which must not return.
inline std::string optionValue(int argc, char **argv, int &i, void (*failUsage)(const std::string &message))
{
    if (i + 1 >= argc)
        failUsage(std::string("option ") + argv[i] + " needs a value");
    return argv[++i];
}

inline int outputStatus(const char *tool) // 0, or 1 with a message on stderr when stdout could not take everything
{
    if (fflush(stdout) == 0 && !ferror(stdout))
        return 0;
    fprintf(stderr, "%s: cannot write standard output: %s\n", tool, strerror(errno));
    return 1;
}
