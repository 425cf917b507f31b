// Command line: every option and every refused form, with the value it sets or the reason it gives.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct CommandCase {
    std::vector<const char *> arguments; // after the program name
    std::string error;                    // "" when accepted
};

static std::string parse(const std::vector<const char *> &arguments, CommandLine &commandLine)
{
    std::vector<const char *> argv = {"vorlane"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return parseCommandLine((int)argv.size(), argv.data(), commandLine);
}

TEST(CommandLine, NoArgumentsKeepsTheDefaults)
{
    CommandLine commandLine;
    EXPECT_EQ(parse({}, commandLine), "");
    EXPECT_EQ(commandLine.width, 500);
    EXPECT_EQ(commandLine.height, 500);
    EXPECT_EQ(commandLine.fullscreenOn, 0);
    EXPECT_EQ(commandLine.tourStepsPerSecond, 8.0);
    EXPECT_EQ(commandLine.textureFolder, "");
    EXPECT_EQ(commandLine.helpOn + commandLine.versionOn, 0);
}

TEST(CommandLine, AcceptedOptionsSetTheirField)
{
    struct Accepted {
        std::vector<const char *> arguments;
        int width, height, fullscreenOn, helpOn, versionOn;
        double speed;
        const char *textures;
    };
    const Accepted cases[] = {
        {{"--size", "800x600"}, 800, 600, 0, 0, 0, 8, ""},
        {{"--size=1024x768"}, 1024, 768, 0, 0, 0, 8, ""},
        {{"--size", "32x8192"}, 32, 8192, 0, 0, 0, 8, ""},
        {{"--size", "0640x0480"}, 640, 480, 0, 0, 0, 8, ""},
        {{"--size", "800x600", "--size", "640x480"}, 640, 480, 0, 0, 0, 8, ""},
        {{"--fullscreen"}, 500, 500, 1, 0, 0, 8, ""},
        {{"--tour-speed", "0"}, 500, 500, 0, 0, 0, 0, ""},
        {{"--tour-speed=2.5"}, 500, 500, 0, 0, 0, 2.5, ""},
        {{"--tour-speed", "1000"}, 500, 500, 0, 0, 0, 1000, ""},
        {{"--tour-speed", "12."}, 500, 500, 0, 0, 0, 12, ""},
        {{"--tour-speed", ".5"}, 500, 500, 0, 0, 0, 0.5, ""},
        {{"--textures", "/data/tex"}, 500, 500, 0, 0, 0, 8, "/data/tex"},
        {{"--textures=a=b"}, 500, 500, 0, 0, 0, 8, "a=b"},
        {{"--textures", "--fullscreen"}, 500, 500, 0, 0, 0, 8, "--fullscreen"},
        {{"--help"}, 500, 500, 0, 1, 0, 8, ""},
        {{"-h"}, 500, 500, 0, 1, 0, 8, ""},
        {{"--version"}, 500, 500, 0, 0, 1, 8, ""},
        {{"--fullscreen", "--size", "320x200", "--tour-speed", "4", "--textures", "t"}, 320, 200, 1, 0, 0, 4, "t"},
    };
    for (const Accepted &c : cases) {
        SCOPED_TRACE(c.arguments.empty() ? "" : c.arguments[0]);
        CommandLine commandLine;
        EXPECT_EQ(parse(c.arguments, commandLine), "");
        EXPECT_EQ(commandLine.width, c.width);
        EXPECT_EQ(commandLine.height, c.height);
        EXPECT_EQ(commandLine.fullscreenOn, c.fullscreenOn);
        EXPECT_EQ(commandLine.helpOn, c.helpOn);
        EXPECT_EQ(commandLine.versionOn, c.versionOn);
        EXPECT_EQ(commandLine.tourStepsPerSecond, c.speed);
        EXPECT_EQ(commandLine.textureFolder, c.textures);
    }
}

TEST(CommandLine, RefusedFormsSayWhatIsWrong)
{
    const std::string badSize = "(attendu LARGEURxHAUTEUR, par exemple 800x600)";
    const std::string sizeRange = "(chaque cote entre 32 et 8192 pixels)";
    const std::string badSpeed = "(attendu un nombre de pas par seconde, par exemple 8 ou 2.5)";
    const CommandCase cases[] = {
        {{"--bogus"}, "option inconnue : --bogus"},
        {{"-x"}, "option inconnue : -x"},
        {{"--Size=800x600"}, "option inconnue : --Size=800x600"},
        {{"--"}, "option inconnue : --"},
        {{"fichier"}, "argument inattendu : 'fichier' (vorlane ne prend que des options)"},
        {{"-"}, "argument inattendu : '-' (vorlane ne prend que des options)"},
        {{"--size"}, "l'option --size attend une valeur"},
        {{"--tour-speed"}, "l'option --tour-speed attend une valeur"},
        {{"--textures"}, "l'option --textures attend une valeur"},
        {{"--textures="}, "l'option --textures attend un nom de dossier non vide"},
        {{"--fullscreen=1"}, "l'option --fullscreen ne prend pas de valeur"},
        {{"--help=x"}, "l'option --help ne prend pas de valeur"},
        {{"--size", "800"}, "taille incorrecte : '800' " + badSize},
        {{"--size", "800x"}, "taille incorrecte : '800x' " + badSize},
        {{"--size", "x600"}, "taille incorrecte : 'x600' " + badSize},
        {{"--size", "800X600"}, "taille incorrecte : '800X600' " + badSize},
        {{"--size", "+800x600"}, "taille incorrecte : '+800x600' " + badSize},
        {{"--size", "-800x600"}, "taille incorrecte : '-800x600' " + badSize},
        {{"--size", " 800x600"}, "taille incorrecte : ' 800x600' " + badSize},
        {{"--size", "800x600 "}, "taille incorrecte : '800x600 ' " + badSize},
        {{"--size", "8e2x600"}, "taille incorrecte : '8e2x600' " + badSize},
        {{"--size", "800x600x2"}, "taille incorrecte : '800x600x2' " + badSize},
        {{"--size="}, "taille incorrecte : '' " + badSize},
        {{"--size", "31x600"}, "taille hors limites : '31x600' " + sizeRange},
        {{"--size", "800x8193"}, "taille hors limites : '800x8193' " + sizeRange},
        {{"--size", "0x0"}, "taille hors limites : '0x0' " + sizeRange},
        {{"--size", "99999999999999999999x600"}, "taille hors limites : '99999999999999999999x600' " + sizeRange},
        {{"--tour-speed", "-1"}, "vitesse de visite incorrecte : '-1' " + badSpeed},
        {{"--tour-speed", "abc"}, "vitesse de visite incorrecte : 'abc' " + badSpeed},
        {{"--tour-speed", "1e3"}, "vitesse de visite incorrecte : '1e3' " + badSpeed},
        {{"--tour-speed", "0x10"}, "vitesse de visite incorrecte : '0x10' " + badSpeed},
        {{"--tour-speed", "nan"}, "vitesse de visite incorrecte : 'nan' " + badSpeed},
        {{"--tour-speed", "inf"}, "vitesse de visite incorrecte : 'inf' " + badSpeed},
        {{"--tour-speed", "."}, "vitesse de visite incorrecte : '.' " + badSpeed},
        {{"--tour-speed", "1.2.3"}, "vitesse de visite incorrecte : '1.2.3' " + badSpeed},
        {{"--tour-speed", "8 "}, "vitesse de visite incorrecte : '8 ' " + badSpeed},
        {{"--tour-speed="}, "vitesse de visite incorrecte : '' " + badSpeed},
        {{"--tour-speed", "1000.5"}, "vitesse de visite hors limites : '1000.5' (de 0 a 1000 pas par seconde)"},
        {{"--tour-speed", "99999999999999999999999"},
         "vitesse de visite hors limites : '99999999999999999999999' (de 0 a 1000 pas par seconde)"},
        // The first fault is the one reported, even after good options.
        {{"--fullscreen", "--size", "1x1", "--bogus"}, "taille hors limites : '1x1' " + sizeRange},
    };
    for (const CommandCase &c : cases) {
        std::string shown;
        for (const char *argument : c.arguments)
            shown += std::string(argument) + " ";
        SCOPED_TRACE(shown);
        CommandLine commandLine;
        EXPECT_EQ(parse(c.arguments, commandLine), c.error);
    }
}

// A refused value leaves the field as it was: nothing half-parsed reaches the window.
TEST(CommandLine, RefusedValueLeavesTheFieldUntouched)
{
    CommandLine commandLine;
    EXPECT_NE(parse({"--size", "800x"}, commandLine), "");
    EXPECT_EQ(commandLine.width, 500);
    EXPECT_EQ(commandLine.height, 500);
    EXPECT_NE(parse({"--tour-speed", "2000"}, commandLine), "");
    EXPECT_EQ(commandLine.tourStepsPerSecond, 8.0);
}
