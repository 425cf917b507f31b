// Benchmark: start-up parts, frame times of the render settings, one tour pass and peak memory, against targets.
#include "app/app.h"
#include "nav/nav.h"
#include "platform/toolkit.h"
#include "render/render.h"
#include "scene/scene.h"
#include "texture/texture.h"

#include "arguments.h"
#include "bench_memory.h"
#include "bench_overlay.h"
#include "bench_rounds.h"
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

static const char toolUsage[] =
    "Usage: bench [-n FRAMES] [-C FOLDER] [-v]\n"
    "Measures Vorlane offscreen (500 x 500): start-up, median frame time of each setting, one tour pass,\n"
    "peak memory, and compares them with the targets.\n"
    "  -n FRAMES    frames measured per setting, from 1 to %ld (default 200, after 5 warm-up frames)\n"
    "  -C FOLDER    go to FOLDER (the one holding textures/) before starting\n"
    "  -v           let the program's messages through\n"
    "Exit status: 0 measured; 1 a folder could not be entered or standard output could not be written;\n"
    "2 wrong usage.\n";

static const long maxFrames = 100000; // per setting: enough for any median, small enough to hold the times

static const double startupTargetMs = 50;

struct Options {
    int frames = 200;
    bool verbose = false;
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

static void printUsage(FILE *to) { fprintf(to, toolUsage, maxFrames); }

static void failUsage(const std::string &message)
{
    fprintf(stderr, "bench: %s\n", message.c_str());
    printUsage(stderr);
    exit(2);
}

static int framesArgument(const std::string &text)
{
    long frames = 0;
    if (!parseWholeNumber(text, 1, maxFrames, frames))
        failUsage("-n needs a whole number of frames from 1 to " + std::to_string(maxFrames) + ", not '" + text + "'");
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
            options.frames = framesArgument(optionValue(argc, argv, i, failUsage));
        } else if (argument == "-C") {
            std::string folder = optionValue(argc, argv, i, failUsage);
            if (chdir(folder.c_str()) != 0) {
                fprintf(stderr, "bench: cannot go to the folder %s: %s\n", folder.c_str(), strerror(errno));
                exit(1);
            }
        } else {
            failUsage("unknown argument " + argument);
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

static const char *verdict(bool met) { return met ? "met" : "MISSED"; }

static const int defaultSetting = 0;
static const int hiddenMirrorSetting = 3;
static const int facingMirrorSetting = 4;

struct FrameResults {
    std::vector<BenchView> views;
    std::vector<SettingFigures> figures; // benchSettings, then the views' floor frames
    int framesPerRound = 0;
};

static FrameResults timeFrames(int frames)
{
    FrameResults results;
    results.views.push_back(currentView("start"));
    results.views.push_back(mirrorView());
    results.framesPerRound = std::max(1, frames / benchRounds);
    std::vector<BenchSetting> settings(std::begin(benchSettings), std::end(benchSettings));
    results.figures = timeRounds(results.views, settings, results.framesPerRound);
    placeView(results.views[0]);
    return results;
}

static void printSpreadRow(const std::string &label, const SettingFigures &figures)
{
    Spread ms = spreadOf(figures.ms), ratio = spreadOf(figures.ratio), cpu = spreadOf(figures.cpuRatio);
    printf("  %-44s %8.3f  %6.2f %6.2f %6.2f  %6.2f %6.2f %6.2f\n", label.c_str(), ms.middle, cpu.low, cpu.middle,
           cpu.high, ratio.low, ratio.middle, ratio.high);
}

static void printFrames(const FrameResults &results)
{
    printf("\nFrames 500 x 500: %d interleaved rounds of %d frames per setting (median of each round)\n",
           benchRounds, results.framesPerRound);
    printf("Floor: the clear, the sky and the stencil-marked ground, seen from the same camera\n");
    printf("Ratios to the floor frame, in processor time (all the process's threads) and in elapsed time\n");
    printf("  %-44s %8s  %-20s  %-20s\n", "", "ms", "x floor, processor", "x floor, elapsed");
    printf("  %-44s %8s  %6s %6s %6s  %6s %6s %6s\n", "setting", "elapsed", "min", "median", "max", "min", "median",
           "max");
    size_t settingCount = sizeof benchSettings / sizeof benchSettings[0];
    for (size_t v = 0; v < results.views.size(); v++)
        printSpreadRow(std::string(results.views[v].name) + ": floor frame", results.figures[settingCount + v]);
    for (size_t s = 0; s < settingCount; s++)
        printSpreadRow(benchSettings[s].label, results.figures[s]);
}

static void printOverlay(const std::vector<SettingFigures> &figures, double fontMs)
{
    printf("\nOverlay over the default frame at the start pose, 500 x 500 (font loaded in %.1f ms)\n", fontMs);
    if (figures.empty()) {
        printf("  not measured: the overlay's font was not found\n");
        return;
    }
    printf("  %-44s %8s  %-20s  %-20s\n", "", "ms", "cost, processor", "cost, elapsed");
    printf("  %-44s %8s  %6s %6s %6s  %6s %6s %6s\n", "setting", "elapsed", "min", "median", "max", "min", "median",
           "max");
    for (size_t s = 0; s < figures.size(); s++) {
        Spread ms = spreadOf(figures[s].ms), ratio = spreadOf(figures[s].ratio), cpu = spreadOf(figures[s].cpuRatio);
        printf("  %-44s %8.3f  %5.1f%% %5.1f%% %5.1f%%  %5.1f%% %5.1f%% %5.1f%%\n", overlaySettings[s].label, ms.middle,
               100 * (cpu.low - 1), 100 * (cpu.middle - 1), 100 * (cpu.high - 1), 100 * (ratio.low - 1),
               100 * (ratio.middle - 1), 100 * (ratio.high - 1));
    }
}

static void printMemory(const std::vector<MemoryStage> &stages, double minimalMb)
{
    printf("\nPeak memory (VmHWM), each program run once in a child process\n");
    printf("  %-44s %8.1f MB\n", "minimal program (context, one texture, one quad)", minimalMb);
    printf("  %-44s %8s    %11s\n", "Vorlane, peak so far after each step", "peak", "own share");
    // Before its first frame Vorlane has compiled no shader yet, while the minimal program's peak includes its
    // frame: no fair difference there.
    for (size_t i = 0; i < stages.size(); i++) {
        printf("    %-42s %8.1f MB", stages[i].label.c_str(), stages[i].peakMb);
        if (i > 0)
            printf(" %11.1f MB", stages[i].peakMb - minimalMb);
        printf("\n");
    }
    if (stages.empty())
        printf("    (not measured: the child process failed)\n");
}

// The start-up target is the program's own work; creating the context is the driver's.
static void printTargets(const FrameResults &results, const std::vector<SettingFigures> &overlay, double startupMs,
                         double peakMb, double minimalMb)
{
    // Processor time: on a shared machine the elapsed time also counts the waits for a free core.
    const SettingFigures &byDefault = results.figures[defaultSetting];
    Spread defaultRatio = spreadOf(byDefault.cpuRatio);
    // Each against its own floor frame first: the floors absorb the load of the moment.
    Spread hiddenRatio = spreadOf(ratiosOf(results.figures[hiddenMirrorSetting].cpuRatio, byDefault.cpuRatio));
    Spread facingRatio = spreadOf(results.figures[facingMirrorSetting].cpuRatio);
    bool memoryKnown = peakMb >= 0 && minimalMb >= 0;
    double ownMb = peakMb - minimalMb;
    printf("\nTargets, in processor time (medians of the rounds; min - max in brackets)\n");
    printf("  default frame at the start  <= %4.1f x floor          : %5.2f (%.2f - %.2f)  %s\n",
           defaultFloorTarget, defaultRatio.middle, defaultRatio.low, defaultRatio.high,
           verdict(defaultRatio.middle <= defaultFloorTarget));
    printf("  mirror hidden behind        <= %4.1f x default frame  : %5.2f (%.2f - %.2f)  %s\n",
           hiddenMirrorTarget, hiddenRatio.middle, hiddenRatio.low, hiddenRatio.high,
           verdict(hiddenRatio.middle <= hiddenMirrorTarget));
    printf("  facing the mirror (path)    <= %4.1f x floor          : %5.2f (%.2f - %.2f)  %s\n",
           facingMirrorTarget, facingRatio.middle, facingRatio.low, facingRatio.high,
           verdict(facingRatio.middle <= facingMirrorTarget));
    printf("  Vorlane's own memory        <= %4.0f MB               : %5.1f  %s\n", ownMemoryTargetMb, ownMb,
           verdict(memoryKnown && ownMb <= ownMemoryTargetMb));
    printf("  initWorld                   <  %4.0f ms               : %5.1f  %s\n", startupTargetMs, startupMs,
           verdict(startupMs < startupTargetMs));
    for (size_t s = 0; s < overlay.size(); s++) {
        Spread cost = spreadOf(overlay[s].cpuRatio);
        printf("  overlay, %-18s <= %4.0f %% of the default frame : %+5.1f (%+.1f - %+.1f)  %s\n",
               overlaySettings[s].label, 100 * overlayCostTarget, 100 * (cost.middle - 1), 100 * (cost.low - 1),
               100 * (cost.high - 1), verdict(cost.middle - 1 <= overlayCostTarget));
    }
}

int main(int argc, char **argv)
{
    Options options = parseArguments(argc, argv);
    if (!texturesPresent()) {
        fprintf(stderr, "bench: no textures/ folder here; the measure would be of a scene without textures.\n"
                        "Run bench from the build folder, or with -C FOLDER.\n");
        return 1;
    }
    // Before this process opens its own context, so each child starts as small as the bench itself.
    double minimalMb = minimalProgramPeakMb();
    std::vector<MemoryStage> stages = vorlaneMemoryStages();
    double peakMb = stages.empty() ? -1 : stages.back().peakMb;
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
    FrameResults results = timeFrames(options.frames);
    int overlayLoaded = 0;
    double fontMs = timeOnce([&] { overlayLoaded = loadBenchOverlay(); });
    std::vector<SettingFigures> overlay;
    if (overlayLoaded)
        overlay = timeOverlay(results.views[0], results.framesPerRound);
    double tourMs = timeTourPass();

    if (!options.verbose)
        restoreStdout(savedStdout);
    printf("Start-up\n");
    printf("  %-40s %10.1f ms\n", "startProgram in full", startupMs);
    printf("  %-40s %10.1f ms\n", "  context and driver (estimate)", startupMs - worldMs);
    printf("  %-40s %10.1f ms\n", "  initWorld (run again)", worldMs);
    printf("  %-40s %10.1f ms\n", "    textures", texturesMs);
    printf("  %-40s %10.1f ms\n", "    display lists", listsMs);
    printf("  %-40s %10.1f ms\n", "    height grid", gridMs);
    printf("  %-40s %10.1f ms\n", "first frame (llvmpipe shaders)", firstFrameMs);
    printFrames(results);
    printf("\nTour: one pass of %d steps in %.0f ms (%.2f ms/step)\n", tourPassTurns, tourMs,
           tourMs / tourPassTurns);
    printOverlay(overlay, fontMs);
    printMemory(stages, minimalMb);
    printTargets(results, overlay, worldMs, peakMb, minimalMb);
    return outputStatus("bench");
}
