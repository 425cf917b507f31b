// Benchmark yardsticks: frames timed against the floor frame of their own view in interleaved rounds.
#pragma once

#include "app/app.h"
#include "nav/nav.h"
#include "platform/toolkit.h"
#include "render/render.h"
#include "scene/scene.h"
#include "texture/texture.h"

#include "key_script.h"

#include <GL/gl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

const int benchRounds = 5;          // interleaved rounds; each times every setting once
const int benchWarmUpFrames = 5;    // drawn before each timing, after a change of view or setting
const char mirrorViewScript[] = "Right*15 Up*14 a*17"; // from the start pose onto the path, facing the mirror

// Targets on a 2-core machine under Mesa llvmpipe, per frame size.
struct FrameTargets {
    int width, height;   // pixels
    double defaultFloor; // default frame at the start pose / its floor frame
    double startMirror;  // mirror on at the start pose (behind the viewer, or a sliver at the edge) / default frame
    double facingMirror; // facing the mirror from the path / its floor frame
    double scaled;       // a frame at render scale 0.5 / the same view's frame at scale 1; 0: no target
};
const FrameTargets frameTargets[] = {
    {500, 500, 2.2, 1.1, 9.0, 0},
    {1920, 1080, 1.5, 1.1, 2.8, 0.5},
};
const int benchSizes[][2] = {{500, 500}, {1920, 1080}}; // measured unless -s names others
const double ownMemoryTargetMb = 22;     // peak minus the minimal program's peak
const double overlayCostTarget = 0.05;   // default frame with the overlay / without it, minus 1

struct BenchView {
    const char *name;
    float eyeX, eyeY, eyeZ, yaw, lookY, bobPhase;
};

struct BenchSetting {
    const char *label;
    int view;         // index into the views
    const char *keys; // pressed before the timing and again after it, so each setting starts from the default
    float scale;      // renderScale during the timing; 1 after it
};

// The start view is the start pose in several settings, the mirror behind the viewer; the other faces the
// mirror from the path. Every setting is reached with the program's own keys.
const BenchSetting benchSettings[] = {
    {"start: default (shadows)", 0, "", 1},
    {"start: shadows off", 0, "g", 1},
    {"start: fog (shadows off by k)", 0, "k", 1},
    {"start: mirror (behind, or a sliver)", 0, "j", 1},
    {"path: facing the mirror (shadows)", 1, "j", 1},
    {"start: default, render scale 0.5", 0, "", 0.5f},
    {"path: facing the mirror, render scale 0.5", 1, "j", 0.5f},
};
const int tourPassTurns = 90; // one tour: the script's 90 steps, one idle turn each

struct SettingFigures {
    std::vector<double> ms;       // median wall-clock frame time of each round
    std::vector<double> ratio;    // that median over the floor frame's median of the same view and round
    std::vector<double> cpuRatio; // the same ratio in processor time, all of the process's threads
};

struct Spread {
    double low, middle, high;
};

inline Spread spreadOf(std::vector<double> values) // min, median, max; empty input gives -1s
{
    if (values.empty())
        return {-1, -1, -1};
    std::sort(values.begin(), values.end());
    return {values.front(), values[values.size() / 2], values.back()};
}

inline BenchView currentView(const char *name) // the camera as it stands now
{
    return {name, eyeX, eyeY, eyeZ, yaw, lookY, bobPhase};
}

inline void placeView(const BenchView &view) // puts the camera back where the view was taken
{
    eyeX = view.eyeX;
    eyeY = view.eyeY;
    eyeZ = view.eyeZ;
    yaw = view.yaw;
    lookY = view.lookY;
    bobPhase = view.bobPhase;
}

// The view facing the mirror, reached with the program's own keys; the camera goes back to where it was.
inline BenchView mirrorView()
{
    BenchView start = currentView("start");
    std::vector<ScriptStep> steps;
    parseScript(mirrorViewScript, steps);
    for (const ScriptStep &step : steps)
        playStep(step);
    BenchView facing = currentView("facing the mirror");
    placeView(start);
    return facing;
}

// What every frame of a view must draw anyway: the clear, the sky and the stencil-marked ground, from the
// frame's own camera. Frames of that view are measured against it.
inline void floorFrame()
{
    glPushMatrix();
    placeCamera(cameraView());
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
    glCallList(skyList);
    glEnable(GL_STENCIL_TEST);
    glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
    glStencilFunc(GL_ALWAYS, stencilGround, ~0u);
    glCallList(tiledGroundList);
    glDisable(GL_STENCIL_TEST);
    glFlush();
    swapBuffers();
    glPopMatrix();
}

struct FrameCost {
    double wallMs; // elapsed
    double cpuMs;  // processor time of every thread of the process, the rasteriser's included
};

inline double processCpuMs()
{
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

inline FrameCost frameCost(void (*frame)()) // frame ends with the swap, which waits for the rasteriser
{
    typedef std::chrono::steady_clock Clock;
    Clock::time_point start = Clock::now();
    double cpuStart = processCpuMs();
    frame();
    return {std::chrono::duration<double, std::milli>(Clock::now() - start).count(), processCpuMs() - cpuStart};
}

inline double medianOf(std::vector<double> values) // of a non-empty list
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

struct PairedTiming {
    double floorMs, frameMs;       // median wall-clock times
    double floorCpuMs, frameCpuMs; // median processor times
};

// Floor frames and the program's frames taken in turn, so that a slow spell of a shared machine weighs on
// both alike; each side's median. The floor is drawn in the same settings (fog included) as the frame.
// Other yardsticks pair the same way: base in place of the floor frame, frame in place of the program's.
inline PairedTiming timePaired(int frames, void (*base)() = floorFrame, void (*frame)() = display)
{
    for (int i = 0; i < benchWarmUpFrames; i++) {
        base();
        frame();
    }
    std::vector<double> floors(frames), programs(frames), floorsCpu(frames), programsCpu(frames);
    for (int i = 0; i < frames; i++) {
        FrameCost floor = frameCost(base), program = frameCost(frame);
        floors[i] = floor.wallMs;
        floorsCpu[i] = floor.cpuMs;
        programs[i] = program.wallMs;
        programsCpu[i] = program.cpuMs;
    }
    return {medianOf(floors), medianOf(programs), medianOf(floorsCpu), medianOf(programsCpu)};
}

// Every round times each setting of each view in turn, paired with its floor frame. figures[s] holds
// setting s; figures[settings.size() + v] view v's floor frames (one per setting and round).
inline std::vector<SettingFigures> timeRounds(const std::vector<BenchView> &views,
                                              const std::vector<BenchSetting> &settings, int framesPerRound)
{
    std::vector<SettingFigures> figures(settings.size() + views.size());
    for (int round = 0; round < benchRounds; round++)
        for (size_t s = 0; s < settings.size(); s++) {
            placeView(views[settings[s].view]);
            pressKeys(settings[s].keys);
            renderScale = settings[s].scale;
            PairedTiming timing = timePaired(framesPerRound);
            renderScale = 1;
            pressKeys(settings[s].keys);
            figures[s].ms.push_back(timing.frameMs);
            figures[s].ratio.push_back(timing.frameMs / timing.floorMs);
            figures[s].cpuRatio.push_back(timing.frameCpuMs / timing.floorCpuMs);
            SettingFigures &floor = figures[settings.size() + settings[s].view];
            floor.ms.push_back(timing.floorMs);
            floor.ratio.push_back(1);
            floor.cpuRatio.push_back(1);
        }
    return figures;
}

inline std::vector<double> ratiosOf(const std::vector<double> &numerators, const std::vector<double> &denominators)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < numerators.size() && i < denominators.size(); i++)
        ratios.push_back(numerators[i] / denominators[i]);
    return ratios;
}

inline bool texturesPresent() // textures/ in the current folder
{
    struct stat info;
    return stat("textures", &info) == 0 && S_ISDIR(info.st_mode);
}
