// Headless renderer: runs the real start-up, plays a key script and writes the frames asked for as PNG files.
#include "app/app.h"
#include "app/command_line.h"
#include "nav/nav.h"
#include "platform/toolkit.h"
#include "render/render.h"
#include "texture/texture.h"

#include "key_script.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

static const char usageText[] =
    "Usage : render_frames [-C DOSSIER] [-s LARGEURxHAUTEUR] [--overlay] [-o IMAGE.png] ETAPE...\n"
    "Lance Vorlane hors ecran (500 x 500 sauf -s), joue les etapes dans l'ordre et ecrit des images PNG.\n"
    "\n"
    "Etapes :\n"
    "  Up Down Left Right Return space   touches flechees, Entree, espace\n"
    "  F1                                 the help panel (drawn with --overlay only)\n"
    "  a..z A..Z 0..9                     touches caractere (ex. k = brouillard, j = miroir)\n"
    "  idle                               un tour de la boucle au repos (une etape de la visite)\n"
    "  NOM*N                              NOM repete N fois, N de 1 a %ld (ex. 'idle*90', 'Right*15')\n"
    "  shot=IMAGE.png                     ecrit l'image courante\n"
    "Chaque touche est suivie du rafraichissement que la fenetre dessinerait.\n"
    "Echap n'est pas une etape : elle terminerait le programme.\n"
    "\n"
    "Options :\n"
    "  -C DOSSIER     se placer dans DOSSIER (celui qui contient textures/) avant de demarrer\n"
    "  -s LxH         taille des images en pixels (de 32 a 8192 de cote)\n"
    "  --overlay      draw the overlay as the window does (hint, notices, F1's help); the clock stands still\n"
    "  -o IMAGE.png   ecrit l'image finale apres la derniere etape\n"
    "  -h             cette aide\n"
    "\n"
    "Les chemins des images restent relatifs au dossier de lancement, meme avec -C.\n"
    "Les messages du programme vont sur la sortie standard, ceux de l'outil sur la sortie d'erreur.\n"
    "Codes de sortie : 0 succes, 1 image ou sortie standard impossible a ecrire ou dossier impossible,\n"
    "2 usage incorrect.\n"
    "Exemple : render_frames -C build k shot=brouillard.png j 'Right*15' -o miroir.png\n";

static void printUsage(FILE *to) { fprintf(to, usageText, maxRepeat); }

struct Action {
    ScriptStep step;  // played when shotPath is empty
    std::string shotPath;
};

struct Request {
    std::string folder;      // empty: stay where we are
    bool overlay = false;    // --overlay
    std::string finalPath;   // empty: no final image
    std::vector<Action> actions;
};

static void failUsage(const std::string &message)
{
    fprintf(stderr, "render_frames : %s\n(render_frames -h pour l'aide)\n", message.c_str());
    exit(2);
}

static void failIo(const std::string &message)
{
    fprintf(stderr, "render_frames : %s\n", message.c_str());
    exit(1);
}

static Action parseAction(const std::string &token)
{
    Action action{};
    if (token.compare(0, 5, "shot=") == 0) {
        action.shotPath = token.substr(5);
        if (action.shotPath.empty())
            failUsage("shot= attend un nom de fichier");
    } else {
        StepReading reading = readStep(token, action.step);
        if (reading == stepUnknownName)
            failUsage("etape inconnue : '" + token + "' (touches : Up Down Left Right Return space F1 a-z A-Z 0-9, idle, NOM*N)");
        if (reading == stepBadRepeat)
            failUsage("etape '" + token + "' : le nombre de repetitions N de NOM*N doit etre un entier de 1 a " +
                      std::to_string(maxRepeat));
    }
    return action;
}

static Request parseArguments(int argc, char **argv)
{
    if (argc < 2) {
        printUsage(stderr);
        exit(2);
    }
    Request request;
    for (int i = 1; i < argc; i++) {
        std::string argument = argv[i];
        if (argument == "-h" || argument == "--help") {
            printUsage(stdout);
            exit(outputStatus("render_frames"));
        } else if (argument == "-C") {
            request.folder = optionValue(argc, argv, i, failUsage);
        } else if (argument == "-s") {
            std::string error = parseWindowSize(optionValue(argc, argv, i, failUsage), windowWidth, windowHeight);
            if (!error.empty())
                failUsage(error);
        } else if (argument == "--overlay") {
            request.overlay = true;
        } else if (argument == "-o") {
            request.finalPath = optionValue(argc, argv, i, failUsage);
        } else if (argument.size() > 1 && argument[0] == '-') {
            failUsage("option inconnue : " + argument);
        } else {
            request.actions.push_back(parseAction(argument));
        }
    }
    return request;
}

static std::string fromHere(const std::string &path, const std::string &here)
{
    return path.empty() || path[0] == '/' ? path : here + "/" + path;
}

static void anchorPaths(Request &request)
{
    // Image paths stay relative to where the tool was started, whatever -C changes.
    char here[PATH_MAX];
    if (getcwd(here, sizeof here) == nullptr)
        failIo(std::string("dossier courant illisible : ") + strerror(errno));
    request.finalPath = fromHere(request.finalPath, here);
    for (Action &action : request.actions)
        action.shotPath = fromHere(action.shotPath, here);
}

static void enterFolder(const std::string &folder)
{
    if (!folder.empty() && chdir(folder.c_str()) != 0)
        failIo("impossible d'aller dans le dossier " + folder + " : " + strerror(errno));
    struct stat info;
    if (stat("textures", &info) != 0 || !S_ISDIR(info.st_mode))
        failIo("pas de dossier textures/ ici ; lancez l'outil dans le dossier de compilation ou passez -C DOSSIER");
}

static void writeFrame(const std::string &path)
{
    int width = surfaceWidth();
    int height = surfaceHeight();
    std::vector<unsigned char> rgb(3 * (size_t)width * height);
    readColor(0, 0, width, height, rgb.data());
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGB;
    // Negative stride: the read-back is bottom row first, the file top row first.
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), -3 * width, nullptr))
        failIo("impossible d'ecrire l'image " + path + " : " + image.message);
}

int main(int argc, char **argv)
{
    Request request = parseArguments(argc, argv);
    anchorPaths(request);
    enterFolder(request.folder);
    // An "idle" turn is one tour step, as in the script: no clock runs here.
    tourStepsPerSecond = 0;
    // The font comes from beside the tool, wherever -C points, as it comes from beside the program.
    overlayOn = request.overlay;
    textureSearch.executableFolder = executableFolder();
    startProgram();
    runEventLoop(display);
    for (const Action &action : request.actions) {
        fflush(stdout);
        if (action.shotPath.empty())
            playStep(action.step);
        else
            writeFrame(action.shotPath);
    }
    if (!request.finalPath.empty())
        writeFrame(request.finalPath);
    return outputStatus("render_frames");
}
