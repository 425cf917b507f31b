// The benchmark page (not a test): the default frame and the view facing the mirror drawn through the subset,
// each timed against its own floor frame in interleaved rounds as bench does on the desktop, and the bytes handed
// to WebGL per frame, after the first frame's time and the shader programs it compiled. Called as
// callMain([FRAMES_PER_ROUND, WIDTH, HEIGHT]) (20 frames, 500 x 500 by default).
#include "app/app.h"
#include "gl11_webgl/gl11.h"
#include "nav/nav.h"
#include "platform/toolkit.h"
#include "render/render.h"

#include "bench_rounds.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

// WebGL runs behind the page: a one-pixel read makes each timed frame include its drawing.
static void waitForDrawing()
{
    unsigned char pixel[3];
    readColor(0, 0, 1, 1, pixel);
}

static void syncedFloor()
{
    floorFrame();
    waitForDrawing();
}

static void syncedDisplay()
{
    display();
    waitForDrawing();
}

struct FrameTraffic {
    long long bytes; // vertices and pixels handed to WebGL
    long draws;      // WebGL draw calls
};

static FrameTraffic trafficOfOneFrame()
{
    long long bytes = webglBytesSent;
    long draws = webglDrawCalls;
    display();
    return {webglBytesSent - bytes, webglDrawCalls - draws};
}

struct Measured {
    const char *label;
    int view;
    const char *keys;
    double target;  // frame over its floor frame, at 500 x 500: the desktop's figure
    long drawTarget; // WebGL draw calls a frame at most
    std::vector<double> ratios;
    FrameTraffic traffic;
};

int main(int argc, char **argv)
{
    int frames = argc > 1 ? atoi(argv[1]) : 20;
    if (argc > 3) {
        windowWidth = atoi(argv[2]);
        windowHeight = atoi(argv[3]);
    }
    tourStepsPerSecond = 0;
    startProgram();
    // The first frame compiles the shader programs it draws with.
    auto start = std::chrono::steady_clock::now();
    runEventLoop(display);
    waitForDrawing();
    double firstMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    printf("The first frame took %.1f ms and compiled %d shader programs.\n", firstMs, webglProgramsMade);
    std::vector<BenchView> views = {currentView("start"), mirrorView()};
    Measured measured[] = {{"start: default (shadows)", 0, "", 2.2, 40, {}, {0, 0}},
                           {"path: facing the mirror (shadows)", 1, "j", 5.0, 80, {}, {0, 0}}};
    for (int round = 0; round < benchRounds; round++)
        for (Measured &m : measured) {
            placeView(views[m.view]);
            pressKeys(m.keys);
            PairedTiming timing = timePaired(frames, syncedFloor, syncedDisplay);
            m.traffic = trafficOfOneFrame();
            pressKeys(m.keys);
            m.ratios.push_back(timing.frameMs / timing.floorMs);
            printf("round %d %-36s frame %7.2f ms, floor %7.2f ms\n", round + 1, m.label, timing.frameMs,
                   timing.floorMs);
        }
    printf("At %d x %d, %d frames a setting and round, %d rounds:\n", surfaceWidth(), surfaceHeight(), frames,
           benchRounds);
    for (const Measured &m : measured) {
        Spread ratio = spreadOf(m.ratios);
        printf("  %-36s <= %.1f floor frames: %5.2f (%.2f - %.2f) %s; %ld draw calls (<= %ld %s); a frame sends"
               " WebGL %lld bytes\n",
               m.label, m.target, ratio.middle, ratio.low, ratio.high, ratio.middle <= m.target ? "met" : "MISSED",
               m.traffic.draws, m.drawTarget, m.traffic.draws <= m.drawTarget ? "met" : "MISSED", m.traffic.bytes);
    }
    printf("bench done\n");
    return 0;
}
