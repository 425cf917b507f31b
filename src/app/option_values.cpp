// Option values: the window size and the tour speed read strictly, as a person types them, and checked against
// their limits exactly.
#include "app/command_line.h"
#include "messages/messages.h"

#include <cstdio>
#include <cstdlib>

// Digits only: no sign, no blank, no exponent, no hexadecimal. Past the largest side the value stops growing,
// so any number of digits stays out of range without overflowing.
static int readDigits(const std::string &text, size_t &at, long &value)
{
    size_t start = at;
    value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        if (value <= maxWindowSide)
            value = value * 10 + (text[at] - '0');
        at++;
    }
    return at > start;
}

static int sideInRange(long side) { return side >= minWindowSide && side <= maxWindowSide; }

std::string parseWindowSize(const std::string &text, int &width, int &height)
{
    size_t at = 0;
    long w = 0;
    long h = 0;
    int wellFormed = readDigits(text, at, w) && at < text.size() && text[at++] == 'x' && readDigits(text, at, h) &&
                     at == text.size();
    if (!wellFormed)
        return formatMessage(tr("invalid size '%s': expected WIDTHxHEIGHT, for example 800x600"), text.c_str());
    if (!sideInRange(w) || !sideInRange(h))
        return formatMessage(tr("size '%s' out of range: each side must be from %d to %d pixels"), text.c_str(),
                             minWindowSide, maxWindowSide);
    width = (int)w;
    height = (int)h;
    return "";
}

static int isPlainDecimal(const std::string &text)
{
    // strtod alone would also take blanks, signs, exponents, hexadecimal, inf and nan.
    int digits = 0;
    int points = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            digits++;
        else if (c == '.')
            points++;
        else
            return 0;
    }
    return digits > 0 && points <= 1;
}

// A plain decimal as its whole part without leading zeros and its fraction without trailing zeros: two such
// forms compare as numbers by their lengths and digits, with no rounding.
struct DecimalDigits {
    std::string whole;
    std::string fraction;
};

static DecimalDigits decimalDigits(const std::string &text)
{
    size_t point = text.find('.');
    DecimalDigits digits;
    digits.whole = text.substr(0, point);
    digits.fraction = point == std::string::npos ? "" : text.substr(point + 1);
    digits.whole.erase(0, digits.whole.find_first_not_of('0'));    // npos: all zeros go
    digits.fraction.erase(digits.fraction.find_last_not_of('0') + 1); // npos + 1 is 0: all zeros go
    return digits;
}

static int compareDecimals(const std::string &a, const std::string &b) // <0, 0, >0 as a < b, a = b, a > b
{
    DecimalDigits x = decimalDigits(a);
    DecimalDigits y = decimalDigits(b);
    if (x.whole.size() != y.whole.size())
        return x.whole.size() < y.whole.size() ? -1 : 1;
    if (x.whole != y.whole)
        return x.whole < y.whole ? -1 : 1;
    return x.fraction.compare(y.fraction);
}

static std::string limitText(double limit)
{
    char text[32];
    snprintf(text, sizeof text, "%g", limit);
    return text;
}

// A value below the slowest speed would overflow the step time or round to 0, the fastest mode: refused unless
// it is 0 itself, written in any number of zeros.
std::string parseTourSpeed(const std::string &text, double &stepsPerSecond)
{
    if (!isPlainDecimal(text))
        return formatMessage(tr("invalid tour speed '%s': expected a number of steps per second, for example 8 or 2.5"),
                             text.c_str());
    std::string slowest = limitText(minTourSpeed);
    std::string fastest = limitText(maxTourSpeed);
    int zero = compareDecimals(text, "0") == 0;
    if (!zero && (compareDecimals(text, slowest) < 0 || compareDecimals(text, fastest) > 0))
        return formatMessage(tr("tour speed '%s' out of range: 0, or from %s to %s steps per second"), text.c_str(),
                             slowest.c_str(), fastest.c_str());
    stepsPerSecond = zero ? 0 : strtod(text.c_str(), nullptr);
    return "";
}

std::string parseRenderScale(const std::string &text, double &scale)
{
    if (!isPlainDecimal(text))
        return formatMessage(tr("invalid render scale '%s': expected a decimal number, for example 0.5"), text.c_str());
    std::string smallest = limitText(minRenderScale);
    std::string largest = limitText(maxRenderScale);
    if (compareDecimals(text, smallest) < 0 || compareDecimals(text, largest) > 0)
        return formatMessage(tr("render scale '%s' out of range: from %s to %s"), text.c_str(), smallest.c_str(),
                             largest.c_str());
    scale = strtod(text.c_str(), nullptr);
    return "";
}
