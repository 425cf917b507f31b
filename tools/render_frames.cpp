// Headless renderer: runs the real start-up, plays a key script and writes the frames asked for as PNG files.
#include "app/app.h"
#include "app/command_line.h"
#include "nav/nav.h"
#include "platform/toolkit.h"
#include "overlay/overlay.h"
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

// This is a printf format, so a literal percent sign would have to be doubled. Its three
// conversions are filled in order by printUsage: a long for the repeat limit, then two ints for
// the window side limits.
static const char toolUsage[] =
    "Usage: render_frames [-C FOLDER] [-s WIDTHxHEIGHT] [--overlay] [-o IMAGE.png] STEP...\n"
    "Runs Vorlane offscreen (500 x 500 unless -s), plays the steps in order and writes PNG images.\n"
    "\n"
    "Steps:\n"
    "  Up Down Left Right Return space   arrow keys, Return, space\n"
    "  F1                                 the help panel (drawn with --overlay only)\n"
    "  Tab                                the help panel's next page, when it has more than one\n"
    "  a..z A..Z 0..9                     character keys (e.g. k = fog, j = mirror)\n"
    "  idle                               one turn of the idle loop (one tour step)\n"
    "  NAME*N                             NAME repeated N times, N from 1 to %ld (e.g. 'idle*90', 'Right*15')\n"
    "  shot=IMAGE.png                     writes the current frame\n"
    "Each key is followed by the repaint the window would draw.\n"
    "Escape is not a step: it would end the program.\n"
    "\n"
    "Options:\n"
    "  -C FOLDER      go to FOLDER (the one holding textures/) before starting\n"
    "  -s WxH         image size in pixels (each side from %d to %d)\n"
    "  --overlay      draw the overlay as the window does (hint, notices, F1's help); the clock stands still\n"
    "  -o IMAGE.png   writes the final frame after the last step\n"
    "  -h             this help\n"
    "\n"
    "Image paths stay relative to the folder the tool was started in, even with -C.\n"
    "The program's messages go to standard output, the tool's to standard error.\n"
    "Exit status: 0 success; 1 an image or standard output could not be written, or a folder could not be\n"
    "entered; 2 wrong usage.\n"
    "Example: render_frames -C build k shot=fog.png j 'Right*15' -o mirror.png\n";

static void printUsage(FILE *to) { fprintf(to, toolUsage, maxRepeat, minWindowSide, maxWindowSide); }

// Steps and shots share one list, so a shot catches the frame as the steps before it on the
// command line left it.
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

// Does not return, and parseAction relies on that: it has no error result of its own. All
// arguments are parsed before start-up, so a bad last step ends the run with status 2 before any
// image is written.
static void failUsage(const std::string &message)
{
    fprintf(stderr, "render_frames: %s\n(render_frames -h for help)\n", message.c_str());
    exit(2);
}

// Also ends the process. When it is reached in the middle of a run, images from earlier shots stay
// on disk.
static void failIo(const std::string &message)
{
    fprintf(stderr, "render_frames: %s\n", message.c_str());
    exit(1);
}

// The shot= prefix is tested first because readStep would reject it as an unknown name, and a star
// in the file name is then no repeat. 'Right*15' gives keyRight with count 15, while 'Right*0' is
// a bad repeat. A token shorter than the prefix simply compares unequal.
static Action parseAction(const std::string &token)
{
    // The braces zero the step, which a shot never fills in.
    Action action{};
    if (token.compare(0, 5, "shot=") == 0) {
        action.shotPath = token.substr(5);
        if (action.shotPath.empty())
            failUsage("shot= needs a file name");
    } else {
        StepReading reading = readStep(token, action.step);
        if (reading == stepUnknownName)
            failUsage("unknown step '" + token + "' (keys: Up Down Left Right Return space F1 a-z A-Z 0-9, idle, NAME*N)");
        if (reading == stepBadRepeat)
            failUsage("step '" + token + "': the repeat count N of NAME*N must be a whole number from 1 to " +
                      std::to_string(maxRepeat));
    }
    return action;
}

// Options and steps may be mixed freely, since nothing is played until the whole line is read; a
// later -o replaces an earlier one. The -s size goes straight into the program's window globals,
// not into the request, so parsing has to come before startProgram.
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
            // A lone "-" is too short to match here and falls through to parseAction, which
            // rejects it as an unknown step.
            request.finalPath = optionValue(argc, argv, i, failUsage);
        } else if (argument.size() > 1 && argument[0] == '-') {
            failUsage("unknown option " + argument);
        } else {
            request.actions.push_back(parseAction(argument));
        }
    }
    return request;
}

// An empty path must stay empty, because that is what marks an action as a key step and a request
// as having no final image. From /work, fog.png becomes /work/fog.png and /tmp/fog.png is
// unchanged.
static std::string fromHere(const std::string &path, const std::string &here)
{
    return path.empty() || path[0] == '/' ? path : here + "/" + path;
}

// Has to run before enterFolder, while the working folder is still the starting one. The -C folder
// needs no anchoring, as chdir resolves it from there.
static void anchorPaths(Request &request)
{
    // Image paths stay relative to where the tool was started, whatever -C changes.
    char here[PATH_MAX];
    if (getcwd(here, sizeof here) == nullptr)
        failIo(std::string("cannot read the working folder: ") + strerror(errno));
    request.finalPath = fromHere(request.finalPath, here);
    for (Action &action : request.actions)
        action.shotPath = fromHere(action.shotPath, here);
}

static void enterFolder(const std::string &folder)
{
    if (!folder.empty() && chdir(folder.c_str()) != 0)
        failIo("cannot go to the folder " + folder + ": " + strerror(errno));
    // Checked without -C too, so a wrong starting folder is reported before start-up. A symbolic
    // link to a folder passes, because stat follows it.
    struct stat info;
    if (stat("textures", &info) != 0 || !S_ISDIR(info.st_mode))
        failIo("no textures/ folder here; run the tool in the build folder or give -C FOLDER");
}

static void writeFrame(const std::string &path)
{
    int width = surfaceWidth();
    int height = surfaceHeight();
    // Three bytes per pixel with no padding between rows, 750000 bytes for 500 x 500. The cast
    // makes the product size_t before height is multiplied in.
    std::vector<unsigned char> rgb(3 * (size_t)width * height);
    readColor(0, 0, width, height, rgb.data());
    png_image image{};
    // The rest of the structure must be zero and the version set before libpng's simplified API
    // accepts it.
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGB;
    // Negative stride: the read-back is bottom row first, the file top row first.
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), -3 * width, nullptr))
        failIo("cannot write the image " + path + ": " + image.message);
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
    // Control must come back from this call before the steps can play; they are driven from the
    // loop below.
    runEventLoop(display);
    for (const Action &action : request.actions) {
        // Redirected standard output is buffered while standard error is not, so this puts the
        // program's earlier messages ahead of an error from the coming action.
        fflush(stdout);
        if (action.shotPath.empty())
            playStep(action.step);
        else
            writeFrame(action.shotPath);
    }
    // With no steps given, this image shows the frame as start-up left it.
    if (!request.finalPath.empty())
        writeFrame(request.finalPath);
    return outputStatus("render_frames");
}
