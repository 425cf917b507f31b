// Command line: every option, its abbreviations and limits, and every refused form with the message it gives.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Runs argument lists through parseCommandLine and checks its two results: the returned text,
// empty on success and otherwise the exact error message, and the CommandLine fields it fills in.
// Most tests are tables: each row goes through parse, which puts a program name in front, while
// shown turns the same row into a label for failure output. Refused rows are gathered as
// RefusedCase values and handed to expectRefusals, which compares whole messages. The closing
// tests read usageText and versionText as plain text; the version test also needs
// VORLANE_SOURCE_DIR in the environment, to find the manual page.
static std::string parse(const std::vector<const char *> &arguments, CommandLine &commandLine)
{
    std::vector<const char *> argv = {"vorlane"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return parseCommandLine((int)argv.size(), argv.data(), commandLine);
}

// Puts a space after each argument, so an empty argument still shows up in the trace, as a doubled
// space or a lone one.
static std::string shown(const std::vector<const char *> &arguments)
{
    std::string text;
    for (const char *argument : arguments)
        text += std::string(argument) + " ";
    return text;
}

TEST(CommandLine, NoArgumentsKeepsTheDefaults)
{
    CommandLine commandLine;
    EXPECT_EQ(parse({}, commandLine), "");
    EXPECT_EQ(commandLine.width, defaultWindowWidth);
    EXPECT_EQ(commandLine.height, defaultWindowHeight);
    EXPECT_EQ(commandLine.fullscreenOn, 0);
    EXPECT_EQ(commandLine.tourStepsPerSecond, defaultTourSpeed);
    EXPECT_EQ(commandLine.renderScale, 1);
    EXPECT_EQ(commandLine.overlayOn, 1);
    EXPECT_EQ(commandLine.textureFolder, "");
    EXPECT_EQ(commandLine.screenshotFolder, "");
    // One check for both flags: with values of 0 or 1 the sum is 0 just when neither is set.
    EXPECT_EQ(commandLine.helpOn + commandLine.versionOn, 0);
}

// Each accepted vector, parsed one after the other in one process: getopt's state is reset between them.
TEST(CommandLine, AcceptedOptionsSetTheirField)
{
    // Columns a row does not aim at hold the defaults (500 by 500, overlay 1, speed 8, empty
    // folders), so each row also proves that its option leaves the other listed fields alone. The
    // render scale has no column here; it has its own test.
    struct Accepted {
        std::vector<const char *> arguments;
        int width, height, fullscreenOn, overlayOn, helpOn, versionOn;
        double speed;
        const char *textures;
        const char *screenshots;
    };
    // Some rows fix a choice between readings. A repeated --size keeps the last value, 640x480
    // after 800x600. An option that needs a value takes the next word even if it looks like an
    // option, so "--textures --fullscreen" names a folder and fullscreenOn stays 0. Bundled short
    // options both count, as in -hV. Leading zeros are decimal, so 0640 is 640.
    const Accepted cases[] = {
        {{"--size", "800x600"}, 800, 600, 0, 1, 0, 0, 8, "", ""},
        {{"--size=1024x768"}, 1024, 768, 0, 1, 0, 0, 8, "", ""},
        {{"--size", "32x8192"}, 32, 8192, 0, 1, 0, 0, 8, "", ""},
        {{"--size", "8192x32"}, 8192, 32, 0, 1, 0, 0, 8, "", ""},
        {{"--size", "0640x0480"}, 640, 480, 0, 1, 0, 0, 8, "", ""},
        {{"--size", "800x600", "--size", "640x480"}, 640, 480, 0, 1, 0, 0, 8, "", ""},
        {{"--si=320x200"}, 320, 200, 0, 1, 0, 0, 8, "", ""},
        {{"--fullscreen"}, 500, 500, 1, 1, 0, 0, 8, "", ""},
        {{"--f"}, 500, 500, 1, 1, 0, 0, 8, "", ""},
        {{"--no-overlay"}, 500, 500, 0, 0, 0, 0, 8, "", ""},
        {{"--no"}, 500, 500, 0, 0, 0, 0, 8, "", ""},
        {{"--tour-speed", "0"}, 500, 500, 0, 1, 0, 0, 0, "", ""},
        {{"--tour-speed", "000.000"}, 500, 500, 0, 1, 0, 0, 0, "", ""},
        {{"--tour-speed", "0.1"}, 500, 500, 0, 1, 0, 0, 0.1, "", ""},
        {{"--tour-speed", ".1"}, 500, 500, 0, 1, 0, 0, 0.1, "", ""},
        {{"--tour-speed", "0.10000"}, 500, 500, 0, 1, 0, 0, 0.1, "", ""},
        {{"--tour-speed=2.5"}, 500, 500, 0, 1, 0, 0, 2.5, "", ""},
        {{"--tour-speed", "1000"}, 500, 500, 0, 1, 0, 0, 1000, "", ""},
        {{"--tour-speed", "0001000.000"}, 500, 500, 0, 1, 0, 0, 1000, "", ""},
        {{"--tour-speed", "12."}, 500, 500, 0, 1, 0, 0, 12, "", ""},
        {{"--tou", "4"}, 500, 500, 0, 1, 0, 0, 4, "", ""},
        {{"--textures", "/data/tex"}, 500, 500, 0, 1, 0, 0, 8, "/data/tex", ""},
        {{"--textures=a=b"}, 500, 500, 0, 1, 0, 0, 8, "a=b", ""},
        {{"--textures", "--fullscreen"}, 500, 500, 0, 1, 0, 0, 8, "--fullscreen", ""},
        {{"--te", "t"}, 500, 500, 0, 1, 0, 0, 8, "t", ""},
        {{"--screenshot-dir", "/pictures"}, 500, 500, 0, 1, 0, 0, 8, "", "/pictures"},
        {{"--sc=shots"}, 500, 500, 0, 1, 0, 0, 8, "", "shots"},
        {{"--help"}, 500, 500, 0, 1, 1, 0, 8, "", ""},
        {{"--h"}, 500, 500, 0, 1, 1, 0, 8, "", ""},
        {{"-h"}, 500, 500, 0, 1, 1, 0, 8, "", ""},
        {{"--version"}, 500, 500, 0, 1, 0, 1, 8, "", ""},
        {{"--v"}, 500, 500, 0, 1, 0, 1, 8, "", ""},
        {{"-V"}, 500, 500, 0, 1, 0, 1, 8, "", ""},
        {{"-hV"}, 500, 500, 0, 1, 1, 1, 8, "", ""},
        {{"--"}, 500, 500, 0, 1, 0, 0, 8, "", ""},
        {{"--fullscreen", "--"}, 500, 500, 1, 1, 0, 0, 8, "", ""},
        {{"--fullscreen", "--no-overlay", "--size", "320x200", "--tour-speed", "4", "--textures", "t",
          "--screenshot-dir", "s"},
         320, 200, 1, 0, 0, 0, 4, "t", "s"},
    };
    for (const Accepted &c : cases) {
        SCOPED_TRACE(shown(c.arguments));
        // A new object for each row, so a field set by one row cannot make a later one pass.
        CommandLine commandLine;
        EXPECT_EQ(parse(c.arguments, commandLine), "");
        EXPECT_EQ(commandLine.width, c.width);
        EXPECT_EQ(commandLine.height, c.height);
        EXPECT_EQ(commandLine.fullscreenOn, c.fullscreenOn);
        EXPECT_EQ(commandLine.overlayOn, c.overlayOn);
        EXPECT_EQ(commandLine.helpOn, c.helpOn);
        EXPECT_EQ(commandLine.versionOn, c.versionOn);
        // Compared exactly, without a tolerance: "0.1", ".1" and "0.10000" must all give the same
        // value as the literal 0.1.
        EXPECT_EQ(commandLine.tourStepsPerSecond, c.speed);
        EXPECT_EQ(commandLine.textureFolder, c.textures);
        EXPECT_EQ(commandLine.screenshotFolder, c.screenshots);
    }
}

struct RefusedCase {
    // These are bare pointers, so the text they point to must outlive the call to expectRefusals.
    // String literals do; a row built from a std::string needs that string kept alive and
    // unchanged.
    std::vector<const char *> arguments;
    // Owned, unlike the arguments, because many messages are put together at run time from
    // temporaries.
    std::string error;
};

// Looks at the message alone. What a refusal does to the fields is checked in
// RefusedValueLeavesTheFieldUntouched.
static void expectRefusals(const std::vector<RefusedCase> &cases)
{
    for (const RefusedCase &c : cases) {
        SCOPED_TRACE(shown(c.arguments));
        CommandLine commandLine;
        EXPECT_EQ(parse(c.arguments, commandLine), c.error);
    }
}

TEST(CommandLine, RefusedOptionsSayWhatIsWrong)
{
    // An abbreviation is reported under its full name once it is unique: "--si" gives '--size',
    // while "--s" also fits --screenshot-dir and is ambiguous. An unknown ASCII letter is named
    // alone, even after a good one as in "-hx", but bytes outside ASCII are reported with the
    // whole argument, so the message never holds part of a character. After "--" each word is an
    // operand, even "--fullscreen".
    expectRefusals({
        {{"--bogus"}, "unrecognized option '--bogus'"},
        {{"--bogus=1"}, "unrecognized option '--bogus=1'"},
        {{"--Size=800x600"}, "unrecognized option '--Size=800x600'"},
        {{"--sizes=800x600"}, "unrecognized option '--sizes=800x600'"},
        {{"-x"}, "invalid option -- 'x'"},
        {{"-hx"}, "invalid option -- 'x'"},
        {{"-\xc3\xa9"}, "unrecognized option '-\xc3\xa9'"},
        {{"--s"}, "option '--s' is ambiguous; possibilities: --size, --screenshot-dir"},
        {{"--t=3"}, "option '--t' is ambiguous; possibilities: --textures, --tour-speed"},
        {{"--size"}, "option '--size' requires an argument"},
        {{"--si"}, "option '--size' requires an argument"},
        {{"--tour-speed"}, "option '--tour-speed' requires an argument"},
        {{"--textures"}, "option '--textures' requires an argument"},
        {{"--screenshot-dir"}, "option '--screenshot-dir' requires an argument"},
        {{"--textures="}, "option '--textures' requires a folder name"},
        {{"--screenshot-dir", ""}, "option '--screenshot-dir' requires a folder name"},
        {{"--fullscreen=1"}, "option '--fullscreen' doesn't allow an argument"},
        {{"--no-overlay=yes"}, "option '--no-overlay' doesn't allow an argument"},
        {{"--help=x"}, "option '--help' doesn't allow an argument"},
        {{"--vers=1"}, "option '--version' doesn't allow an argument"},
        {{"file"}, "extra operand 'file'"},
        {{"-"}, "extra operand '-'"},
        {{"--", "--fullscreen"}, "extra operand '--fullscreen'"},
        {{"--fullscreen", "one", "two"}, "extra operand 'one'"},
        // The first fault is the one reported, even after good options and before --help.
        {{"--fullscreen", "--size", "1x1", "--bogus"}, "size '1x1' out of range: each side must be from 32 to 8192 pixels"},
        {{"--version", "--nope"}, "unrecognized option '--nope'"},
    });
}

// Each limit, one past it, and a value that passes it and then gains one more digit.
TEST(CommandLine, SizesAreReadStrictlyWithinTheirLimits)
{
    // Both endings begin with the closing quote, so a message is the opening words, the value
    // exactly as typed, then one of these.
    const std::string range = "' out of range: each side must be from 32 to 8192 pixels";
    const std::string form = "': expected WIDTHxHEIGHT, for example 800x600";
    std::vector<RefusedCase> cases;
    // Well-formed sizes with a side outside the limits. "0x0" counts as zero by zero, not as a
    // hexadecimal prefix. The twenty-digit width does not fit in 64 bits and must still be
    // reported as out of range, so reading it must neither wrap round nor turn into a form error.
    for (const char *size : {"31x600", "800x31", "8193x600", "800x8193", "81920x600", "800x81920", "0x0", "3x600",
                             "99999999999999999999x600"})
        cases.push_back({{"--size", size}, "size '" + std::string(size) + range});
    // Forms that a lenient number reader such as strtol would partly accept: a sign, a leading
    // space, trailing text. Here they are form errors even where the number itself would be within
    // the limits, as in "+800x600".
    for (const char *size : {"800", "800x", "x600", "800X600", "+800x600", "-800x600", " 800x600", "800x600 ",
                             "8e2x600", "0x320x200", "800x600x2", "800.0x600", ""})
        cases.push_back({{"--size", size}, "invalid size '" + std::string(size) + form});
    expectRefusals(cases);
}

TEST(CommandLine, TourSpeedsAreZeroOrWithinTheirLimitsExactly)
{
    const std::string range = "' out of range: 0, or from 0.1 to 1000 steps per second";
    const std::string form = "': expected a number of steps per second, for example 8 or 2.5";
    // This is 1e-401, below the smallest double, so a plain conversion gives 0. Since 0 is an
    // allowed speed, a check made after converting would accept it; the limits have to be judged
    // on the digits.
    const std::string tiny = "0." + std::string(400, '0') + "1";
    // The value is 0.1 minus 1e-31.
    const std::string belowZeroPointOne = "0.0" + std::string(30, '9'); // rounds to 0.1 as a double
    const std::string aboveThousand = "1000." + std::string(30, '0') + "1"; // rounds to 1000 as a double
    // Holds the texts for the whole test: the rows below keep c_str() pointers into these strings,
    // so the vector must not change or go away before expectRefusals has run.
    const std::vector<std::string> outOfRange = {"0.09", "0.099", "0.01", tiny, belowZeroPointOne, "1000.1", "1001",
                                                 "10000", aboveThousand, std::string(400, '9')};
    std::vector<RefusedCase> cases;
    for (const std::string &speed : outOfRange)
        cases.push_back({{"--tour-speed", speed.c_str()}, "tour speed '" + speed + range});
    // strtod would read several of these, "1e3" as 1000 and "nan", "inf" and "0x10" as well, but
    // just digits with at most one point are a number here. A lone "." has no digit and is
    // refused, while "12." and ".1" are accepted in the table above. A minus sign is a form error,
    // not a range error.
    for (const char *speed : {"-1", "+1", "abc", "1e3", "1e-300", "0x10", "nan", "inf", ".", "1.2.3", "8 ", " 8",
                              "8,5", ""})
        cases.push_back({{"--tour-speed", speed}, "invalid tour speed '" + std::string(speed) + form});
    expectRefusals(cases);
}

TEST(CommandLine, RenderScalesAreWithinTheirLimitsExactly)
{
    const struct {
        const char *text;
        double scale;
    } accepted[] = {{"0.25", 0.25}, {".25", 0.25}, {"000.2500", 0.25}, {"0.5", 0.5}, {"1", 1}, {"1.", 1},
                    {"01.000", 1}};
    // The scales in this table are exact in binary, so the comparison needs no tolerance.
    for (const auto &c : accepted) {
        SCOPED_TRACE(c.text);
        CommandLine commandLine;
        EXPECT_EQ(parse({"--render-scale", c.text}, commandLine), "");
        EXPECT_EQ(commandLine.renderScale, c.scale);
    }
    CommandLine abbreviated;
    // One letter is enough, as no other long option begins with r.
    EXPECT_EQ(parse({"--r=0.75"}, abbreviated), "");
    EXPECT_EQ(abbreviated.renderScale, 0.75);

    const std::string range = "' out of range: from 0.25 to 1";
    const std::string form = "': expected a decimal number, for example 0.5";
    // The value is 0.25 minus 1e-32, so it too can be told from the limit by its digits alone.
    const std::string belowQuarter = "0.24" + std::string(30, '9'); // rounds to 0.25 as a double
    const std::string aboveOne = "1." + std::string(30, '0') + "1";  // rounds to 1 as a double
    // Zero is out of range here, whereas a tour speed of 0 is allowed.
    const std::vector<std::string> outOfRange = {"0.24", "0.249", belowQuarter, "0", "1.01", "10", aboveOne};
    std::vector<RefusedCase> cases;
    for (const std::string &scale : outOfRange)
        cases.push_back({{"--render-scale", scale.c_str()}, "render scale '" + scale + range});
    for (const char *scale : {"-0.5", "+0.5", "1/2", "5e-1", "0,5", "half", ".", "0.5.0", " 0.5", ""})
        cases.push_back({{"--render-scale", scale}, "invalid render scale '" + std::string(scale) + form});
    // A missing value and an empty one differ: with no word after the option the message says an
    // argument is required, while "" in the loop above is an invalid scale.
    cases.push_back({{"--render-scale"}, "option '--render-scale' requires an argument"});
    expectRefusals(cases);
}

// A refused value leaves the field as it was: nothing half-parsed reaches the window.
TEST(CommandLine, RefusedValueLeavesTheFieldUntouched)
{
    // One object serves all three parses, so a field changed by an earlier refusal would still
    // show.
    CommandLine commandLine;
    // The width 800 is good by itself and only the height is missing, so storing the width before
    // the whole value is accepted would show up in the next check.
    EXPECT_NE(parse({"--size", "800x"}, commandLine), "");
    EXPECT_EQ(commandLine.width, defaultWindowWidth);
    EXPECT_EQ(commandLine.height, defaultWindowHeight);
    EXPECT_NE(parse({"--tour-speed", "2000"}, commandLine), "");
    EXPECT_EQ(commandLine.tourStepsPerSecond, defaultTourSpeed);
    EXPECT_NE(parse({"--render-scale", "0.2"}, commandLine), "");
    EXPECT_EQ(commandLine.renderScale, 1);
}

// getopt reorders the vector it reads; the caller's stays as it was.
TEST(CommandLine, TheCallersArgumentsKeepTheirOrder)
{
    // The operand comes before the option, the order in which getopt moves words about. The call
    // is made directly because parse builds its own vector, which a test could not inspect
    // afterwards.
    std::vector<const char *> argv = {"vorlane", "extra", "--fullscreen"};
    const std::vector<const char *> before = argv;
    CommandLine commandLine;
    EXPECT_EQ(parseCommandLine((int)argv.size(), argv.data(), commandLine), "extra operand 'extra'");
    // Compares the pointers, not the text, so it notices a swapped or replaced entry.
    EXPECT_EQ(argv, before);
}

// The places the program uses on the system it was built for, and none of the other system's.
#ifdef _WIN32
static const char *const placeWords[] = {"Pictures\\Vorlane", ".\\textures, then textures\\ beside the program)"};
// Told apart by the slashes: "./textures" must be absent here, while the same folder written with
// a backslash is expected.
static const char *const otherSystemWords[] = {"XDG_PICTURES_DIR", "~/Pictures", "share/vorlane", "./textures"};
#else
static const char *const placeWords[] = {"XDG_PICTURES_DIR/Vorlane", "~/Pictures/Vorlane", "./textures",
                                         "share/vorlane/textures"};
// A single backslash anywhere in the help text fails the test, which covers all Windows paths at
// once.
static const char *const otherSystemWords[] = {"\\"};
#endif

TEST(CommandLine, HelpNamesEveryOptionKeyAndExitStatus)
{
    std::string usage = usageText();
    // "F1 " keeps its trailing space; without it the entries for F11 and F12 would satisfy the
    // search.
    for (const char *word : {"--textures", "--size", "--fullscreen", "--tour-speed", "--render-scale", "--no-overlay",
                             "--screenshot-dir", "-h, --help", "-V, --version", "F1 ", "F11", "F12", "Escape",
                             "32 to 8192", "0.1 to 1000", "0.25 to 1", "Exit status: 0"})
        EXPECT_NE(usage.find(word), std::string::npos) << word;
    for (const char *word : placeWords)
        EXPECT_NE(usage.find(word), std::string::npos) << word;
    for (const char *word : otherSystemWords)
        EXPECT_EQ(usage.find(word), std::string::npos) << word;
    // Searching backwards from position 0 can match just at the start, so this tests a prefix.
    EXPECT_EQ(usage.rfind("Usage: vorlane [OPTION]...\n", 0), 0u);
    size_t lineStart = 0;
    // Measures each line that ends in a newline, without counting the newline; 79 characters fit
    // an 80-column terminal. Text after the last newline would not be measured.
    for (size_t end; (end = usage.find('\n', lineStart)) != std::string::npos; lineStart = end + 1)
        EXPECT_LE(end - lineStart, 79u) << usage.substr(lineStart, end - lineStart);
}

// The year is the code's one constant, and the manual page says the same.
TEST(CommandLine, VersionGivesTheVersionAndYearThenTheLicence)
{
    std::string version = versionText();
    std::string copyright = "Copyright (c) " + std::string(copyrightYear) + " The Vorlane authors\n";
    EXPECT_EQ(version.rfind(std::string(programVersion) + "\n" + copyright, 0), 0u) << version;
    EXPECT_NE(version.find("MIT"), std::string::npos);

    const char *source = getenv("VORLANE_SOURCE_DIR");
    // Must stop the test, not just record a failure: building a std::string from a null pointer
    // below is undefined.
    ASSERT_NE(source, nullptr);
    std::ifstream manual(std::string(source) + "/data/vorlane.6");
    // The extra parentheses round the first iterator keep this from being read as a function
    // declaration. A file that cannot be opened gives an empty string, which the next check
    // catches.
    std::string page((std::istreambuf_iterator<char>(manual)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(page.empty()) << "data/vorlane.6 not read";
    EXPECT_NE(page.find("Copyright \\(co " + std::string(copyrightYear) + " The Vorlane authors."), std::string::npos);
}
