// Benchmark: start-up parts, frame times of the render settings, one tour pass and peak memory, against targets.
#include "app/app.h"
#include "app/command_line.h"
#include "nav/nav.h"
#include "platform/toolkit.h"
#include "render/render.h"
#include "scene/scene.h"
#include "texture/texture.h"

#include "arguments.h"
#include "bench_atlas.h"
#include "bench_memory.h"
#include "bench_overlay.h"
#include "bench_rounds.h"
#include "proc_status.h"

#include <GL/gl.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Measures the program offscreen and prints tables of start-up, frame, overlay, atlas, tour and
// memory figures, then a list of targets marked met or MISSED. Child processes run first: the
// memory measures, then one child for each frame size, which sends its finished text back through
// a pipe. Only then does the bench start the program in its own process, at the first size, for
// the start-up, overlay and tour measures. The window size and the tour speed are globals that
// must be set before startProgram. Nothing is printed to standard output until all the measures
// are done, and a missed target does not change the exit status.
static const char toolUsage[] =
    "Usage: bench [-n FRAMES] [-s WIDTHxHEIGHT]... [-C FOLDER] [-v]\n"
    "Measures Vorlane offscreen: start-up, median frame time of each setting at 500 x 500 and 1920 x 1080,\n"
    "one tour pass, peak memory, and compares them with the targets.\n"
    "  -n FRAMES    frames measured per setting, from 1 to %ld (default 200, after 5 warm-up frames)\n"
    "  -s WxH       measure the frames at this size instead (each side from %d to %d; repeat for more sizes);\n"
    "               start-up, the tour and the overlay are measured at the first size\n"
    "  -C FOLDER    go to FOLDER (the one holding textures/) before starting\n"
    "  -v           let the program's messages through\n"
    "Exit status: 0 measured; 1 a folder could not be entered or standard output could not be written;\n"
    "2 wrong usage.\n";

static const long maxFrames = 100000; // per setting: enough for any median, small enough to hold the times

static const double startupTargetMs = 50;
static const double atlasTargetMs = 200; // the atlas built from any font the checks take

struct FrameSize {
    int width, height; // pixels
};

// The default of 200 frames is also written out in the usage text, so the two must change
// together.
struct Options {
    int frames = 200;
    bool verbose = false;
    std::vector<FrameSize> sizes; // empty: benchSizes
};

// A steady clock is not moved by changes to the system time, so a measured interval cannot come
// out negative.
typedef std::chrono::steady_clock Clock;

static double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Takes a plain function or a lambda and gives the elapsed time until it returns, waits included.
// A result the action computes has to leave through a captured variable, as overlayLoaded does in
// main.
template <typename Action> static double timeOnce(Action action)
{
    Clock::time_point start = Clock::now();
    action();
    return millisecondsSince(start);
}

// The three values fill %ld, %d and %d in toolUsage: their order and types must follow that text.
static void printUsage(FILE *to) { fprintf(to, toolUsage, maxFrames, minWindowSide, maxWindowSide); }

// Does not return, so callers go on without checking; it is also handed to optionValue as its
// error handler.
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
    // The upper bound of 100000 passed to the parser is what makes this narrowing to int lossless.
    return (int)frames;
}

// Options take effect from left to right as they are read: a repeated -n replaces the earlier
// count, a repeated -s adds a size, and a second relative -C starts from the folder the first one
// entered.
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
        } else if (argument == "-s") {
            FrameSize size = {0, 0};
            std::string error = parseWindowSize(optionValue(argc, argv, i, failUsage), size.width, size.height);
            if (!error.empty())
                failUsage(error);
            options.sizes.push_back(size);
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
    // Sizes given with -s replace the standard ones. Filling the list here, not in Options, makes
    // that possible, and main relies on it when it takes sizes.front().
    if (options.sizes.empty())
        for (const auto &size : benchSizes)
            options.sizes.push_back({size[0], size[1]});
    return options;
}

// The program's own console lines would break up the table: they go to /dev/null unless -v.
static int silenceStdout()
{
    // Text still in the buffer belongs to the real output: without this flush it would go to
    // /dev/null after the switch.
    fflush(stdout);
    // This duplicate is the only way back to the original output once dup2 has replaced the
    // descriptor; restoreStdout consumes it.
    int saved = dup(STDOUT_FILENO);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    close(null);
    return saved;
}

static void restoreStdout(int saved)
{
    // Here the buffer holds the program's own messages. They must be flushed while the descriptor
    // still leads to /dev/null, or they would appear among the results.
    fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
}

// The key is handled by pumpEvents before the clock starts, so only the idle turns are timed. It
// relies on main having set tourStepsPerSecond to 0, which makes each turn one step.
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

// These five numbers are positions in benchSettings, and so in FrameResults::figures: reordering
// that table means changing them too. The scaled settings are compared with their full-scale
// partners, 5 with 0 and 6 with 4.
static const int defaultSetting = 0;
static const int startMirrorSetting = 3;
static const int facingMirrorSetting = 4;
static const int scaledDefaultSetting = 5;
static const int scaledFacingSetting = 6;

struct FrameResults {
    std::vector<BenchView> views;
    std::vector<SettingFigures> figures; // benchSettings, then the views' floor frames
    int framesPerRound = 0;
};

// The start view is recorded first, while the camera is still there, and is put back at the end
// once the rounds are done.
static FrameResults timeFrames(int frames)
{
    FrameResults results;
    results.views.push_back(currentView("start"));
    results.views.push_back(mirrorView());
    // The division drops the remainder, and with fewer frames than rounds it would give 0; the
    // minimum of 1 keeps a median to take in each round.
    results.framesPerRound = std::max(1, frames / benchRounds);
    std::vector<BenchSetting> settings(std::begin(benchSettings), std::end(benchSettings));
    results.figures = timeRounds(results.views, settings, results.framesPerRound);
    placeView(results.views[0]);
    return results;
}

// Elapsed milliseconds show only their median; the two ratios show low, median and high. Processor
// time comes before elapsed time, as in the heading printed by printFrames.
static void printSpreadRow(FILE *to, const std::string &label, const SettingFigures &figures)
{
    Spread ms = spreadOf(figures.ms), ratio = spreadOf(figures.ratio), cpu = spreadOf(figures.cpuRatio);
    fprintf(to, "  %-44s %8.3f  %6.2f %6.2f %6.2f  %6.2f %6.2f %6.2f\n", label.c_str(), ms.middle, cpu.low, cpu.middle,
            cpu.high, ratio.low, ratio.middle, ratio.high);
}

static void printFrames(FILE *to, const FrameResults &results, FrameSize size)
{
    fprintf(to, "\nFrames %d x %d: %d interleaved rounds of %d frames per setting (median of each round)\n",
            size.width, size.height, benchRounds, results.framesPerRound);
    fprintf(to, "Floor: the clear, the sky and the stencil-marked ground, seen from the same camera\n");
    fprintf(to, "Ratios to the floor frame, in processor time (all the process's threads) and in elapsed time\n");
    fprintf(to, "  %-44s %8s  %-20s  %-20s\n", "", "ms", "x floor, processor", "x floor, elapsed");
    fprintf(to, "  %-44s %8s  %6s %6s %6s  %6s %6s %6s\n", "setting", "elapsed", "min", "median", "max", "min",
            "median", "max");
    // The floor figures are stored after those of the settings, so view v is at settingCount + v,
    // though its row is printed first.
    size_t settingCount = sizeof benchSettings / sizeof benchSettings[0];
    for (size_t v = 0; v < results.views.size(); v++)
        printSpreadRow(to, std::string(results.views[v].name) + ": floor frame", results.figures[settingCount + v]);
    for (size_t s = 0; s < settingCount; s++)
        printSpreadRow(to, benchSettings[s].label, results.figures[s]);
}

// The verdict compares the unrounded median, and the low and high values are only shown. With a
// target of 2.0, a median of 2.004 prints as 2.00 and is still MISSED.
static void printTargetRow(FILE *to, const char *what, double target, const char *unit, const Spread &ratio)
{
    fprintf(to, "  %-40s <= %4.1f x %-14s: %5.2f (%.2f - %.2f)  %s\n", what, target, unit, ratio.middle, ratio.low,
            ratio.high, verdict(ratio.middle <= target));
}

// Each against its own floor frame first: the floors absorb the load of the moment. Processor time: on a shared
// machine the elapsed time also counts the waits for a free core.
static void printFrameTargets(FILE *to, const FrameResults &results, FrameSize size)
{
    // Both sides must match exactly: a 1080 x 1920 run does not take the targets of a 1920 x 1080
    // entry.
    const FrameTargets *targets = nullptr;
    for (const FrameTargets &candidate : frameTargets)
        if (candidate.width == size.width && candidate.height == size.height)
            targets = &candidate;
    std::string at = std::to_string(size.width) + " x " + std::to_string(size.height);
    if (targets == nullptr) {
        fprintf(to, "  frames at %-30s    no targets at this size\n", at.c_str());
        return;
    }
    const SettingFigures &byDefault = results.figures[defaultSetting];
    printTargetRow(to, (at + ", default frame at the start").c_str(), targets->defaultFloor, "floor",
                   spreadOf(byDefault.cpuRatio));
    // Both figures are multiples of the floor, so dividing them leaves the cost in default frames:
    // 3.0 floors with the mirror over 2.0 by default gives 1.5.
    printTargetRow(to, (at + ", mirror on at the start").c_str(), targets->startMirror, "default frame",
                   spreadOf(ratiosOf(results.figures[startMirrorSetting].cpuRatio, byDefault.cpuRatio)));
    printTargetRow(to, (at + ", facing the mirror (path)").c_str(), targets->facingMirror, "floor",
                   spreadOf(results.figures[facingMirrorSetting].cpuRatio));
    // Zero or less in the table means that this size has no target for the reduced render scale,
    // so its two rows are left out.
    if (targets->scaled <= 0)
        return;
    printTargetRow(to, (at + ", render scale 0.5, start").c_str(), targets->scaled, "same at 1",
                   spreadOf(ratiosOf(results.figures[scaledDefaultSetting].cpuRatio, byDefault.cpuRatio)));
    printTargetRow(to, (at + ", render scale 0.5, mirror").c_str(), targets->scaled, "same at 1",
                   spreadOf(ratiosOf(results.figures[scaledFacingSetting].cpuRatio,
                                     results.figures[facingMirrorSetting].cpuRatio)));
}

// What a child measured at one size: its table of frames and its target lines.
struct SizeReport {
    // Both are finished text, kept apart because main prints all the tables early and printTargets
    // prints the target lines at the end.
    std::string frames, targets;
};

// The frames of one size are measured in a child of their own, forked before the bench opens its context: the
// headless surface keeps the size it was opened with. The child writes its table, a NUL, then its target lines.
static void measureSizeInChild(FrameSize size, int frames, int to)
{
    windowWidth = size.width;
    windowHeight = size.height;
    tourStepsPerSecond = 0;
    startProgram();
    runEventLoop(display);
    FrameResults results = timeFrames(frames);
    FILE *out = fdopen(to, "w");
    // _exit, not exit: the child must not run the exit handlers or flush the stdio buffers it
    // inherited from the parent.
    if (out == nullptr)
        _exit(1);
    printFrames(out, results, size);
    // The text around it is formatted from C strings and numbers and cannot contain a NUL, so the
    // first one found is the separator.
    fputc('\0', out);
    printFrameTargets(out, results, size);
    // The report may still be in the buffer, and _exit would drop it. A failed fclose gives status
    // 1, which makes the parent discard the report.
    _exit(fclose(out) == 0 ? 0 : 1);
}

// A failure at any stage gives a report that says so, with no target lines, and main goes on to
// the next size.
static SizeReport sizeReport(FrameSize size, int frames, bool verbose)
{
    SizeReport failed = {"\nFrames " + std::to_string(size.width) + " x " + std::to_string(size.height) +
                             ": not measured (the child process failed)\n",
                         ""};
    // Unwritten text would be copied into the child with the buffers and could then be printed
    // twice.
    fflush(stdout);
    fflush(stderr);
    int channel[2];
    if (pipe(channel) != 0)
        return failed;
    pid_t child = fork();
    if (child < 0) {
        close(channel[0]);
        close(channel[1]);
        return failed;
    }
    if (child == 0) {
        close(channel[0]);
        if (!verbose) {
            int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            close(null);
        }
        // Ends in _exit, so the child never reaches the parent's code below.
        measureSizeInChild(size, frames, channel[1]);
    }
    // The read loop ends only when every write end is closed; with this copy left open it would
    // wait forever.
    close(channel[1]);
    std::string text;
    char buffer[4096];
    ssize_t got;
    // Reading comes before waitpid because a pipe holds a limited amount: a child blocked on a
    // full pipe would never exit.
    while ((got = read(channel[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, (size_t)got);
    close(channel[0]);
    int status = 0;
    size_t split = text.find('\0');
    // waitpid stands first in the condition, so the child is reaped in every case and status is
    // filled before the macros read it.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        split == std::string::npos)
        return failed;
    return {text.substr(0, split), text.substr(split + 1)};
}

static void printOverlay(const std::vector<SettingFigures> &figures, double fontMs, FrameSize size)
{
    printf("\nOverlay over the default frame at the start pose, %d x %d (font loaded in %.1f ms)\n", size.width,
           size.height, fontMs);
    if (figures.empty()) {
        printf("  not measured: the overlay's font was not found\n");
        return;
    }
    printf("  %-44s %8s  %-20s  %-20s\n", "", "ms", "cost, processor", "cost, elapsed");
    printf("  %-44s %8s  %6s %6s %6s  %6s %6s %6s\n", "setting", "elapsed", "min", "median", "max", "min", "median",
           "max");
    for (size_t s = 0; s < figures.size(); s++) {
        // Ratios are shown as the extra cost over the default frame: 1.03 prints as 3.0%, and 0.99
        // as -1.0%.
        Spread ms = spreadOf(figures[s].ms), ratio = spreadOf(figures[s].ratio), cpu = spreadOf(figures[s].cpuRatio);
        printf("  %-44s %8.3f  %5.1f%% %5.1f%% %5.1f%%  %5.1f%% %5.1f%% %5.1f%%\n", overlaySettings[s].label, ms.middle,
               100 * (cpu.low - 1), 100 * (cpu.middle - 1), 100 * (cpu.high - 1), 100 * (ratio.low - 1),
               100 * (ratio.middle - 1), 100 * (ratio.high - 1));
    }
}

static void printAtlases(const std::vector<AtlasTiming> &atlases)
{
    printf("\nOverlay atlas built from a font (fastest of 5; work as the font checks count it, of %.0f million)\n",
           maxFontAtlasWork / 1e6);
    for (const AtlasTiming &atlas : atlases) {
        // A negative time marks a font that gave no measure.
        if (atlas.ms < 0)
            printf("  %-60s not measured: missing or refused\n", atlas.font.c_str());
        else
            printf("  %-60s %8.1f ms  %5.2f million\n", atlas.font.c_str(), atlas.ms, atlas.work / 1e6);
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
static void printTargets(const std::vector<SizeReport> &reports, const std::vector<SettingFigures> &overlay,
                         const std::vector<AtlasTiming> &atlases, double startupMs, double peakMb, double minimalMb)
{
    // Failed measures are negative, and their difference could pass the target: a peak of -1
    // against 80 MB gives -81. This flag turns such a case into MISSED.
    bool memoryKnown = peakMb >= 0 && minimalMb >= 0;
    double ownMb = peakMb - minimalMb;
    printf("\nTargets, in processor time (medians of the rounds; min - max in brackets)\n");
    for (const SizeReport &report : reports)
        printf("%s", report.targets.c_str());
    printf("  %-40s <= %4.0f MB             : %5.1f  %s\n", "Vorlane's own memory, whole run", ownMemoryTargetMb, ownMb,
           verdict(memoryKnown && ownMb <= ownMemoryTargetMb));
    printf("  %-40s <  %4.0f ms             : %5.1f  %s\n", "initWorld", startupTargetMs, startupMs,
           verdict(startupMs < startupTargetMs));
    // Starting from 0 keeps the negative times of unmeasured fonts out of the maximum.
    double slowestAtlasMs = 0;
    for (const AtlasTiming &atlas : atlases)
        slowestAtlasMs = std::max(slowestAtlasMs, atlas.ms);
    // Only the last font in the list has to have been measured for the target to be met, and the
    // list must not be empty for back().
    printf("  %-40s <= %4.0f ms             : %5.1f  %s\n", "atlas from the heaviest font taken", atlasTargetMs,
           slowestAtlasMs, verdict(atlases.back().ms >= 0 && slowestAtlasMs <= atlasTargetMs));
    for (size_t s = 0; s < overlay.size(); s++) {
        Spread cost = spreadOf(overlay[s].cpuRatio);
        printf("  overlay, %-31s <= %4.0f %% of default  : %+5.1f (%+.1f - %+.1f)  %s\n", overlaySettings[s].label,
               100 * overlayCostTarget, 100 * (cost.middle - 1), 100 * (cost.low - 1), 100 * (cost.high - 1),
               verdict(cost.middle - 1 <= overlayCostTarget));
    }
}

int main(int argc, char **argv)
{
    Options options = parseArguments(argc, argv);
    // Checked after the arguments, since -C may have changed the folder the textures are looked
    // for in.
    if (!texturesPresent()) {
        fprintf(stderr, "bench: no textures/ folder here; the measure would be of a scene without textures.\n"
                        "Run bench from the build folder, or with -C FOLDER.\n");
        return 1;
    }
    // Before this process opens its own context, so each child starts as small as the bench itself.
    double minimalMb = minimalProgramPeakMb();
    std::vector<MemoryStage> stages = vorlaneMemoryStages();
    // Each stage holds the peak so far, so the last one covers the whole run.
    double peakMb = stages.empty() ? -1 : stages.back().peakMb;
    std::vector<SizeReport> reports;
    // Each call waits for its child to end, so the sizes are measured one after another and do not
    // compete for the processor.
    for (FrameSize size : options.sizes)
        reports.push_back(sizeReport(size, options.frames, options.verbose));
    int savedStdout = options.verbose ? -1 : silenceStdout();

    // The tour pass is timed as 90 idle turns of one step each: no clock runs here.
    FrameSize first = options.sizes.front();
    windowWidth = first.width;
    windowHeight = first.height;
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
    int framesPerRound = std::max(1, options.frames / benchRounds);
    int overlayLoaded = 0;
    double fontMs = timeOnce([&] { overlayLoaded = loadBenchOverlay(); });
    std::vector<SettingFigures> overlay;
    // The overlay is timed before the tour pass, while the current view is still the start pose.
    // Without a font the list stays empty, which printOverlay reports.
    if (overlayLoaded)
        overlay = timeOverlay(currentView("start"), framesPerRound);
    double tourMs = timeTourPass();
    std::vector<AtlasTiming> atlases = timeAtlases();

    if (!options.verbose)
        restoreStdout(savedStdout);
    printf("Start-up (%d x %d)\n", first.width, first.height);
    printf("  %-40s %10.1f ms\n", "startProgram in full", startupMs);
    // An estimate by subtraction, from two separate runs: 180 ms in full less 40 ms for initWorld
    // leaves 140 ms.
    printf("  %-40s %10.1f ms\n", "  context and driver (estimate)", startupMs - worldMs);
    printf("  %-40s %10.1f ms\n", "  initWorld (run again)", worldMs);
    printf("  %-40s %10.1f ms\n", "    textures", texturesMs);
    printf("  %-40s %10.1f ms\n", "    display lists", listsMs);
    printf("  %-40s %10.1f ms\n", "    height grid", gridMs);
    printf("  %-40s %10.1f ms\n", "first frame (llvmpipe shaders)", firstFrameMs);
    for (const SizeReport &report : reports)
        printf("%s", report.frames.c_str());
    printf("\nTour: one pass of %d steps in %.0f ms (%.2f ms/step)\n", tourPassTurns, tourMs,
           tourMs / tourPassTurns);
    printOverlay(overlay, fontMs, first);
    printAtlases(atlases);
    printMemory(stages, minimalMb);
    // The start-up time handed over is that of initWorld alone, not of startProgram in full.
    printTargets(reports, overlay, atlases, worldMs, peakMb, minimalMb);
    return outputStatus("bench");
}
