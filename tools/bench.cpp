// Benchmark: start-up parts, frame times of the render settings, one tour pass and peak memory, against targets.
#include "app/app.h"
#include "nav/nav.h"
#include "platform/toolkit.h"
#include "render/render.h"
#include "scene/scene.h"
#include "texture/texture.h"

#include "arguments.h"
#include "proc_status.h"

#include <GL/gl.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

static const char usageText[] =
    "Usage : bench [-n IMAGES] [-C DOSSIER] [-v]\n"
    "Mesure Vorlane hors ecran (500 x 500) : demarrage, temps median d'une image par reglage, un tour de visite,\n"
    "memoire maximale, et compare aux objectifs.\n"
    "  -n IMAGES    images mesurees par reglage, de 1 a %ld (defaut 200, apres 5 images de chauffe)\n"
    "  -C DOSSIER   se placer dans DOSSIER (celui qui contient textures/) avant de demarrer\n"
    "  -v           laisser passer les messages du programme\n"
    "Codes de sortie : 0 mesure faite, 1 dossier impossible ou sortie standard impossible a ecrire,\n"
    "2 usage incorrect.\n";

static const long maxFrames = 100000; // per setting: enough for any median, small enough to hold the times

// Targets on a 2-core machine under Mesa llvmpipe.
static const double defaultFrameRatioTarget = 12;  // default frame / empty frame
static const double mirrorFrameRatioTarget = 25;   // mirror and shadows frame / empty frame
static const double startupTargetMs = 50;
static const double peakMemoryTargetMb = 100;

static const int warmUpFrames = 5;
static const int tourPassTurns = 90;

struct Options {
    int frames = 200;
    bool verbose = false;
};

struct FrameTiming {
    const char *label;
    double medianMs;
};

typedef std::chrono::steady_clock Clock;

static double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

template <typename Action> static double timeOnce(Action action)
{
    Clock::time_point start = Clock::now();
    action();
    return millisecondsSince(start);
}

static void printUsage(FILE *to) { fprintf(to, usageText, maxFrames); }

static void failUsage(const std::string &message)
{
    fprintf(stderr, "bench : %s\n", message.c_str());
    printUsage(stderr);
    exit(2);
}

static std::string optionValue(int argc, char **argv, int &i)
{
    if (i + 1 >= argc)
        failUsage(std::string("l'option ") + argv[i] + " attend une valeur");
    return argv[++i];
}

static int framesArgument(const std::string &text)
{
    long frames = 0;
    if (!parseWholeNumber(text, 1, maxFrames, frames))
        failUsage("-n attend un nombre entier d'images de 1 a " + std::to_string(maxFrames) + ", pas '" + text + "'");
    return (int)frames;
}

static Options parseArguments(int argc, char **argv)
{
    Options options;
    for (int i = 1; i < argc; i++) {
        std::string argument = argv[i];
        if (argument == "-h" || argument == "--help") {
            printUsage(stdout);
            exit(outputStatus("bench"));
        } else if (argument == "-v") {
            options.verbose = true;
        } else if (argument == "-n") {
            options.frames = framesArgument(optionValue(argc, argv, i));
        } else if (argument == "-C") {
            std::string folder = optionValue(argc, argv, i);
            if (chdir(folder.c_str()) != 0) {
                fprintf(stderr, "bench : impossible d'aller dans le dossier %s : %s\n", folder.c_str(), strerror(errno));
                exit(1);
            }
        } else {
            failUsage("argument inconnu : " + argument);
        }
    }
    return options;
}

// The program's own console lines would break up the table: they go to /dev/null unless -v.
static int silenceStdout()
{
    fflush(stdout);
    int saved = dup(STDOUT_FILENO);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    close(null);
    return saved;
}

static void restoreStdout(int saved)
{
    fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
}

static void emptyFrame()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    swapBuffers();
}

static double medianFrameMs(void (*frame)(), int frames)
{
    for (int i = 0; i < warmUpFrames; i++)
        frame();
    std::vector<double> times(frames);
    for (double &time : times)
        time = timeOnce(frame);
    std::nth_element(times.begin(), times.begin() + frames / 2, times.end());
    return times[frames / 2];
}

// Settings are reached with the program's own keys, so each frame is the one the user would see.
static std::vector<FrameTiming> timeFrames(int frames)
{
    std::vector<FrameTiming> timings;
    timings.push_back({"image vide (effacement et echange)", medianFrameMs(emptyFrame, frames)});
    timings.push_back({"image par defaut (ombres)", medianFrameMs(display, frames)});
    injectKey('g');
    timings.push_back({"ombres coupees", medianFrameMs(display, frames)});
    injectKey('g');
    injectKey('j');
    timings.push_back({"miroir et ombres", medianFrameMs(display, frames)});
    injectKey('j');
    injectKey('k');
    timings.push_back({"brouillard (ombres coupees par k)", medianFrameMs(display, frames)});
    injectKey('k');
    pumpEvents();
    return timings;
}

static double timeTourPass()
{
    injectKey(keySpace);
    pumpEvents();
    double ms = timeOnce([] {
        for (int i = 0; i < tourPassTurns; i++)
            idleTurn();
    });
    injectKey(keySpace);
    return ms;
}

static double peakMemoryMb()
{
    long kilobytes = statusKilobytes("VmHWM");
    return kilobytes < 0 ? -1 : kilobytes / 1024.0;
}

static const char *verdict(bool met) { return met ? "atteint" : "MANQUE"; }

static void printFrames(const std::vector<FrameTiming> &timings, int frames)
{
    printf("\nImages 500 x 500, temps median sur %d images\n", frames);
    printf("  %-40s %10s %10s %8s\n", "reglage", "ms/image", "images/s", "x vide");
    double empty = timings[0].medianMs;
    for (const FrameTiming &timing : timings)
        printf("  %-40s %10.3f %10.1f %8.2f\n", timing.label, timing.medianMs, 1000 / timing.medianMs,
               timing.medianMs / empty);
}

// The start-up target is the program's own work; creating the context is the driver's.
static void printTargets(const std::vector<FrameTiming> &timings, double startupMs, double peakMb)
{
    double defaultRatio = timings[1].medianMs / timings[0].medianMs;
    double mirrorRatio = timings[3].medianMs / timings[0].medianMs;
    printf("\nObjectifs\n");
    printf("  image par defaut <= %4.0f x vide : %6.2f  %s\n", defaultFrameRatioTarget, defaultRatio,
           verdict(defaultRatio <= defaultFrameRatioTarget));
    printf("  miroir et ombres <= %4.0f x vide : %6.2f  %s\n", mirrorFrameRatioTarget, mirrorRatio,
           verdict(mirrorRatio <= mirrorFrameRatioTarget));
    printf("  initWorld        < %4.0f ms      : %6.1f  %s\n", startupTargetMs, startupMs,
           verdict(startupMs < startupTargetMs));
    printf("  memoire maximale < %4.0f Mo      : %6.1f  %s\n", peakMemoryTargetMb, peakMb,
           verdict(peakMb >= 0 && peakMb < peakMemoryTargetMb));
}

int main(int argc, char **argv)
{
    Options options = parseArguments(argc, argv);
    int savedStdout = options.verbose ? -1 : silenceStdout();

    // The tour pass is timed as 90 idle turns of one step each: no clock runs here.
    tourStepsPerSecond = 0;
    double startupMs = timeOnce(startProgram);
    double firstFrameMs = timeOnce([] { runEventLoop(display); });
    // Running the start-up parts again is harmless: same texture numbers, same lists, same grid.
    double worldMs = timeOnce(initWorld);
    double texturesMs = timeOnce(loadTextures);
    double listsMs = timeOnce(buildDisplayLists);
    double gridMs = timeOnce([] {
        clearHeightGrid();
        buildHeightGrid();
    });
    std::vector<FrameTiming> timings = timeFrames(options.frames);
    double tourMs = timeTourPass();
    double peakMb = peakMemoryMb();

    if (!options.verbose)
        restoreStdout(savedStdout);
    printf("Demarrage\n");
    printf("  %-40s %10.1f ms\n", "startProgram complet", startupMs);
    printf("  %-40s %10.1f ms\n", "  contexte et pilote (estime)", startupMs - worldMs);
    printf("  %-40s %10.1f ms\n", "  initWorld (relance)", worldMs);
    printf("  %-40s %10.1f ms\n", "    textures", texturesMs);
    printf("  %-40s %10.1f ms\n", "    listes d'affichage", listsMs);
    printf("  %-40s %10.1f ms\n", "    grille des hauteurs", gridMs);
    printf("  %-40s %10.1f ms\n", "premiere image (shaders llvmpipe)", firstFrameMs);
    printFrames(timings, options.frames);
    printf("\nVisite : un tour de %d etapes en %.0f ms (%.2f ms/etape)\n", tourPassTurns, tourMs,
           tourMs / tourPassTurns);
    printf("Memoire maximale (VmHWM) : %.1f Mo\n", peakMb);
    printTargets(timings, worldMs, peakMb);
    return outputStatus("bench");
}
