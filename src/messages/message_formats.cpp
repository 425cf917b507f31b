// What a printf format reads: a translation may move words, never the arguments a message is printed with.
#include "messages/messages.h"

#include <cctype>
#include <cstring>

static int isOneOf(char c, const char *set) { return c != '\0' && strchr(set, c) != nullptr; }

// The class of the argument one conversion letter reads; the length modifiers before it are kept beside it.
static char argumentClass(char conversion)
{
    if (isOneOf(conversion, "diouxX"))
        return 'i';
    if (isOneOf(conversion, "eEfFgGaA"))
        return 'f';
    return conversion;
}

// One letter for each argument the format reads, in order (with the length modifiers); a width or precision given
// by '*' reads an int. Numbered arguments (%1$s) are marked: they read in an order of their own.
static std::string conversionArguments(const char *format)
{
    std::string arguments;
    size_t i = 0;
    while (format[i] != '\0') {
        if (format[i++] != '%')
            continue;
        if (format[i] == '%') {
            i++;
            continue;
        }
        size_t digits = i;
        while (isdigit((unsigned char)format[digits]))
            digits++;
        if (format[digits] == '$') {
            arguments += '$';
            i = digits + 1;
        }
        while (isOneOf(format[i], "-+ #0'I"))
            i++;
        for (int part = 0; part < 2; part++) { // the width, then the precision after its dot
            if (part == 1 && format[i] == '.')
                i++;
            else if (part == 1)
                break;
            if (format[i] == '*') {
                arguments += 'i';
                i++;
            }
            while (isdigit((unsigned char)format[i]))
                i++;
        }
        while (isOneOf(format[i], "hlLqjzt"))
            arguments += format[i++];
        if (format[i] == '\0')
            return arguments + '!'; // a lone '%' at the end
        arguments += argumentClass(format[i++]);
        arguments += ' ';
    }
    return arguments;
}

int sameConversions(const char *english, const char *translation)
{
    return conversionArguments(english) == conversionArguments(translation);
}
