// Command line: the option table read with getopt_long, one message for what is refused, and the exits for
// --help, --version and errors.
#include "app/command_line.h"
#include "messages/messages.h"

#include <getopt.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// Options without a short form answer with a code past every character.
enum OptionCode {
    optionTextures = 256,
    optionSize,
    optionFullscreen,
    optionTourSpeed,
    optionRenderScale,
    optionNoOverlay,
    optionScreenshotDir,
};

static const option longOptions[] = {
    {"textures", required_argument, nullptr, optionTextures},
    {"size", required_argument, nullptr, optionSize},
    {"fullscreen", no_argument, nullptr, optionFullscreen},
    {"tour-speed", required_argument, nullptr, optionTourSpeed},
    {"render-scale", required_argument, nullptr, optionRenderScale},
    {"no-overlay", no_argument, nullptr, optionNoOverlay},
    {"screenshot-dir", required_argument, nullptr, optionScreenshotDir},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

// The leading ':' makes a missing value its own answer; getopt prints nothing itself (opterr = 0), so every
// message is the program's, in the user's language.
static const char shortOptions[] = ":hV";

static std::string longName(int code)
{
    for (const option *o = longOptions; o->name != nullptr; o++)
        if (o->val == code)
            return std::string("--") + o->name;
    return "";
}

static int takesValue(int code)
{
    for (const option *o = longOptions; o->name != nullptr; o++)
        if (o->val == code)
            return o->has_arg != no_argument;
    return 0;
}

static std::string folderValue(int code, const char *value, std::string &folder)
{
    if (value[0] == '\0')
        return formatMessage(tr("option '%s' requires a folder name"), longName(code).c_str());
    folder = value;
    return "";
}

static std::string applyOption(int code, const char *value, CommandLine &commandLine)
{
    switch (code) {
    case optionTextures: return folderValue(code, value, commandLine.textureFolder);
    case optionSize: return parseWindowSize(value, commandLine.width, commandLine.height);
    case optionFullscreen: commandLine.fullscreenOn = 1; return "";
    case optionTourSpeed: return parseTourSpeed(value, commandLine.tourStepsPerSecond);
    case optionRenderScale: return parseRenderScale(value, commandLine.renderScale);
    case optionNoOverlay: commandLine.overlayOn = 0; return "";
    case optionScreenshotDir: return folderValue(code, value, commandLine.screenshotFolder);
    case 'h': commandLine.helpOn = 1; return "";
    default: commandLine.versionOn = 1; return "";
    }
}

// getopt answers '?' with no option code both for an unknown long option and for an ambiguous beginning: the
// table tells them apart.
static std::string unknownLongOption(const std::string &argument)
{
    std::string name = argument.substr(2, argument.find('=') - 2);
    std::string matches;
    for (const option *o = longOptions; o->name != nullptr; o++)
        if (strncmp(o->name, name.c_str(), name.size()) == 0)
            matches += (matches.empty() ? "--" : ", --") + std::string(o->name);
    if (!name.empty() && matches.find(',') != std::string::npos)
        return formatMessage(tr("option '--%s' is ambiguous; possibilities: %s"), name.c_str(), matches.c_str());
    return formatMessage(tr("unrecognized option '%s'"), argument.c_str());
}

// A byte of a multi-byte character cannot be shown alone: the argument that holds it is named instead. getopt
// steps past an argument when it reads its last character, so that argument is the next one or the one before.
static std::string invalidShortOption(int argc, char *const *arguments)
{
    if (optopt > ' ' && optopt < 127)
        return formatMessage(tr("invalid option -- '%c'"), optopt);
    const char *argument = arguments[optind - 1];
    if (optind < argc && arguments[optind][0] == '-' && strchr(arguments[optind] + 1, (char)optopt) != nullptr)
        argument = arguments[optind];
    return formatMessage(tr("unrecognized option '%s'"), argument);
}

// What getopt refused, from its answer and the option code it left in optopt.
static std::string refusedOption(int answer, int argc, char *const *arguments)
{
    // A value given to an option that takes none: glibc answers '?', MinGW's getopt ':'.
    if (answer == ':' && takesValue(optopt))
        return formatMessage(tr("option '%s' requires an argument"), longName(optopt).c_str());
    if (optopt >= optionTextures || optopt == 'h' || optopt == 'V')
        return formatMessage(tr("option '%s' doesn't allow an argument"), longName(optopt).c_str());
    if (optopt != 0)
        return invalidShortOption(argc, arguments);
    // An unknown or ambiguous long option: getopt has stepped past it.
    return unknownLongOption(arguments[optind - 1]);
}

std::string parseCommandLine(int argc, const char *const *argv, CommandLine &commandLine)
{
    // getopt_long moves the arguments that are not options to the end: it works on a copy.
    std::vector<char *> arguments;
    for (int i = 0; i < argc; i++)
        arguments.push_back(const_cast<char *>(argv[i]));
    arguments.push_back(nullptr);
    optind = 0; // glibc: start afresh, so a second parse in one process reads its own vector
    opterr = 0;
    int answer;
    while ((answer = getopt_long(argc, arguments.data(), shortOptions, longOptions, nullptr)) != -1) {
        std::string error = answer == '?' || answer == ':' ? refusedOption(answer, argc, arguments.data())
                                                           : applyOption(answer, optarg, commandLine);
        if (!error.empty())
            return error;
    }
    if (optind < argc)
        return formatMessage(tr("extra operand '%s'"), arguments[optind]);
    return "";
}

CommandLine readCommandLine(int argc, char **argv)
{
    CommandLine commandLine;
    std::string error = parseCommandLine(argc, argv, commandLine);
    if (!error.empty()) {
        printMessage(error);
        fprintf(stderr, "%s\n", tr("Try 'vorlane --help' for more information."));
        exit(exitBadCommandLine);
    }
    if (commandLine.helpOn || commandLine.versionOn) {
        fputs(commandLine.helpOn ? usageText().c_str() : versionText().c_str(), stdout);
        exit(finishStandardOutput());
    }
    return commandLine;
}
