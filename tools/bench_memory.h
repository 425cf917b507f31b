// Benchmark memory: peaks of a minimal program and of Vorlane, each run once in a child of its own.
#pragma once

#include "app/app.h"
#include "nav/nav.h"
#include "platform/toolkit.h"
#include "render/render.h"
#include "texture/texture.h"

#include "bench_rounds.h"
#include "key_script.h"
#include "proc_status.h"

#include <GL/gl.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

// The smallest program on the same kind of context: open it, upload one of the textures, draw one
// textured quad. Its peak is the driver's share.
inline void drawMinimalQuad() // in a child only: opens its own context; exits 1 without the texture
{
    setDisplayMode(modeDouble | modeRgb | modeDepth16 | modeStencil);
    setWindowRect(defaultWindowX, defaultWindowY, defaultWindowWidth, defaultWindowHeight);
    openWindow("Vorlane");
    if (loadTgaTexture("textures/herbe0.tga", textureGrass, 0) != tgaOk)
        _exit(1);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, textureGrass);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
    swapBuffers();
    unsigned char pixel[3];
    readColor(250, 250, 1, 1, pixel);
}

// One point of Vorlane's run: its label and the process's peak (VmHWM) once it is done.
struct MemoryStage {
    std::string label;
    double peakMb;
};

inline void sendPeak(int to) // the peak so far, in kB, down the pipe
{
    long kilobytes = statusKilobytes("VmHWM");
    if (write(to, &kilobytes, sizeof kilobytes) != (ssize_t)sizeof kilobytes)
        _exit(1);
}

inline void drawFrames(int frames) // the program's own frames, swapped
{
    for (int i = 0; i < frames; i++)
        display();
}

// Vorlane as a person runs it: started once, the start view, every bench setting reached with its keys, then
// one tour. The bench's own start-up timings and floor frames stay out of this process.
inline void runVorlaneStages(int to) // in a child only: one peak per label of vorlaneMemoryStages, in order
{
    tourStepsPerSecond = 0;
    startProgram();
    sendPeak(to);
    runEventLoop(display);
    BenchView start = currentView("start");
    BenchView facing = mirrorView();
    for (const BenchSetting &setting : benchSettings) {
        placeView(setting.view == 0 ? start : facing);
        pressKeys(setting.keys);
        drawFrames(benchWarmUpFrames);
        pressKeys(setting.keys);
        sendPeak(to);
    }
    placeView(start);
    pressKey(keySpace);
    for (int i = 0; i < tourPassTurns; i++)
        idleTurn();
    sendPeak(to);
}

// Runs body in a forked child with its output silenced; the peaks it sent, in MB (empty if it failed).
inline std::vector<double> peaksOfChild(void (*body)(int to))
{
    fflush(stdout);
    fflush(stderr);
    int channel[2];
    if (pipe(channel) != 0)
        return {};
    pid_t child = fork();
    if (child < 0) {
        close(channel[0]);
        close(channel[1]);
        return {};
    }
    if (child == 0) {
        close(channel[0]);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        body(channel[1]);
        _exit(0);
    }
    close(channel[1]);
    std::vector<double> peaks;
    long kilobytes = 0;
    while (read(channel[0], &kilobytes, sizeof kilobytes) == (ssize_t)sizeof kilobytes)
        peaks.push_back(kilobytes / 1024.0);
    close(channel[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return peaks;
}

inline double minimalProgramPeakMb() // -1 if the child failed
{
    std::vector<double> peaks = peaksOfChild([](int to) {
        drawMinimalQuad();
        sendPeak(to);
    });
    return peaks.empty() ? -1 : peaks.back();
}

inline std::vector<MemoryStage> vorlaneMemoryStages() // empty if the child failed
{
    std::vector<double> peaks = peaksOfChild(runVorlaneStages);
    std::vector<std::string> labels = {"start-up (window, textures, lists)"};
    for (const BenchSetting &setting : benchSettings)
        labels.push_back(setting.label);
    labels.push_back("tour: one pass");
    std::vector<MemoryStage> stages;
    if (peaks.size() != labels.size())
        return stages;
    for (size_t i = 0; i < peaks.size(); i++)
        stages.push_back({labels[i], peaks[i]});
    return stages;
}
