// Command line: strict parsing of the options, the usage text, and the exits for --help, --version and errors.
#include "app/command_line.h"

#include <cstdio>
#include <cstdlib>

const char programUsage[] =
    "Usage : vorlane [OPTION]...\n"
    "Promenade 3D en temps reel : un temple, une maison, un puits, des arbres et un miroir.\n"
    "\n"
    "Options :\n"
    "  --textures DOSSIER        lit les textures dans DOSSIER (sinon : ./textures, puis textures/ a cote\n"
    "                            du programme, puis le dossier installe share/vorlane/textures)\n"
    "  --size LARGEURxHAUTEUR    taille de la zone de dessin en pixels, de 32 a 8192 (defaut 500x500)\n"
    "  --fullscreen              demarre en plein ecran (F11 revient a la fenetre)\n"
    "  --screenshot-dir DOSSIER  enregistre les captures F12 dans DOSSIER (cree au besoin)\n"
    "  --tour-speed PAS          vitesse de la visite en pas par seconde, de 0 a 1000 (defaut 8 ;\n"
    "                            0 : un pas par image)\n"
    "  --help                    affiche cette aide et quitte\n"
    "  --version                 affiche la version et quitte\n"
    "Les options a valeur s'ecrivent aussi --option=VALEUR.\n"
    "\n"
    "Touches : fleches, a z q s pour marcher, espace pour la visite, Entree pour revenir au depart,\n"
    "F11 plein ecran, F12 capture PNG (dans Images/Vorlane), Echap pour quitter.\n"
    "Codes de sortie : 0 succes, 1 pas d'affichage graphique, 2 ligne de commande incorrecte.\n";

// Digits only: no sign, no blank, no exponent, no hexadecimal, as a person types a size.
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

std::string parseWindowSize(const std::string &text, int &width, int &height)
{
    size_t at = 0;
    long w = 0;
    long h = 0;
    int wellFormed = readDigits(text, at, w) && at < text.size() && text[at++] == 'x' && readDigits(text, at, h) &&
                     at == text.size();
    if (!wellFormed)
        return "taille incorrecte : '" + text + "' (attendu LARGEURxHAUTEUR, par exemple 800x600)";
    if (w < minWindowSide || w > maxWindowSide || h < minWindowSide || h > maxWindowSide)
        return "taille hors limites : '" + text + "' (chaque cote entre " + std::to_string(minWindowSide) + " et " +
               std::to_string(maxWindowSide) + " pixels)";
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

std::string parseTourSpeed(const std::string &text, double &stepsPerSecond)
{
    if (!isPlainDecimal(text))
        return "vitesse de visite incorrecte : '" + text + "' (attendu un nombre de pas par seconde, par exemple 8 ou 2.5)";
    double value = strtod(text.c_str(), nullptr);
    if (!(value <= maxTourSpeed))
        return "vitesse de visite hors limites : '" + text + "' (de 0 a " + std::to_string((int)maxTourSpeed) +
               " pas par seconde)";
    stepsPerSecond = value;
    return "";
}

// Splits "--name=value" and fetches the value of "--name value" from the next argument.
struct OptionWord {
    std::string name;
    std::string value;
    int hasValue = 0;
};

static OptionWord splitOption(const std::string &argument)
{
    OptionWord word;
    size_t equals = argument.find('=');
    word.name = argument.substr(0, equals);
    if (equals != std::string::npos) {
        word.value = argument.substr(equals + 1);
        word.hasValue = 1;
    }
    return word;
}

static int takesValue(const std::string &name)
{
    return name == "--textures" || name == "--size" || name == "--tour-speed" || name == "--screenshot-dir";
}

static int isFlag(const std::string &name)
{
    return name == "--fullscreen" || name == "--help" || name == "-h" || name == "--version";
}

static std::string applyFlag(const std::string &name, CommandLine &commandLine)
{
    if (name == "--fullscreen")
        commandLine.fullscreenOn = 1;
    else if (name == "--version")
        commandLine.versionOn = 1;
    else
        commandLine.helpOn = 1;
    return "";
}

static std::string applyValue(const std::string &name, const std::string &value, CommandLine &commandLine)
{
    if (name == "--size")
        return parseWindowSize(value, commandLine.width, commandLine.height);
    if (name == "--tour-speed")
        return parseTourSpeed(value, commandLine.tourStepsPerSecond);
    if (value.empty())
        return "l'option " + name + " attend un nom de dossier non vide";
    (name == "--textures" ? commandLine.textureFolder : commandLine.screenshotFolder) = value;
    return "";
}

static std::string parseArgument(int argc, const char *const *argv, int &i, CommandLine &commandLine)
{
    OptionWord word = splitOption(argv[i]);
    if (isFlag(word.name)) {
        if (word.hasValue)
            return "l'option " + word.name + " ne prend pas de valeur";
        return applyFlag(word.name, commandLine);
    }
    if (!takesValue(word.name)) {
        if (word.name.size() > 1 && word.name[0] == '-')
            return "option inconnue : " + std::string(argv[i]);
        return "argument inattendu : '" + std::string(argv[i]) + "' (vorlane ne prend que des options)";
    }
    if (!word.hasValue) {
        if (i + 1 >= argc)
            return "l'option " + word.name + " attend une valeur";
        word.value = argv[++i];
    }
    return applyValue(word.name, word.value, commandLine);
}

std::string parseCommandLine(int argc, const char *const *argv, CommandLine &commandLine)
{
    for (int i = 1; i < argc; i++) {
        std::string error = parseArgument(argc, argv, i, commandLine);
        if (!error.empty())
            return error;
    }
    return "";
}

CommandLine readCommandLine(int argc, char **argv)
{
    CommandLine commandLine;
    std::string error = parseCommandLine(argc, argv, commandLine);
    if (!error.empty()) {
        fprintf(stderr, "vorlane : %s\n%s", error.c_str(), programUsage);
        exit(2);
    }
    if (commandLine.helpOn) {
        fputs(programUsage, stdout);
        exit(0);
    }
    if (commandLine.versionOn) {
        printf("%s\n", programVersion);
        exit(0);
    }
    return commandLine;
}
