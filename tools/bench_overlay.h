// Benchmark of the overlay: the default frame with the overlay drawn over it, against the same frame without, in
// interleaved rounds, with the help panel shown and with one notice shown.
#pragma once

#include "app/app.h"
#include "messages/messages.h"
#include "platform/toolkit.h"
#include "overlay/overlay.h"
#include "render/render.h"
#include "texture/texture.h"

#include "bench_rounds.h"

#include <string>
#include <vector>

struct OverlaySetting {
    const char *label;
    void (*arrange)(); // from any overlay state to this one
};

inline double overlayBenchClock = 0; // loop seconds: each setting moves it on, so what came before has expired

inline void showHelpOnly()
{
    setLoopSeconds(overlayBenchClock += 100);
    helpOn = 1;
}

inline void showNoticeOnly()
{
    setLoopSeconds(overlayBenchClock += 100);
    helpOn = 0;
    overlayOn = 1;
    showNotice(tr("Shadows off"));
}

const OverlaySetting overlaySettings[] = {
    {"help panel shown", showHelpOnly},
    {"one notice shown", showNoticeOnly},
};

inline void frameWithoutOverlay()
{
    overlayOn = 0;
    display();
}

inline void frameWithOverlay()
{
    overlayOn = 1;
    display();
}

// The font as the window loads it; 0 when there is none (the overlay then cannot be measured).
inline int loadBenchOverlay()
{
    overlayOn = 1;
    textureSearch.executableFolder = executableFolder();
    initOverlay();
    // F1 twice: the hint is over and the panel closed, as after a person found the keys.
    toggleHelp();
    toggleHelp();
    int loaded = overlayOn;
    overlayOn = 0;
    return loaded;
}

// figures[s]: setting s, its ratio the frame with the overlay over the frame without.
inline std::vector<SettingFigures> timeOverlay(const BenchView &view, int framesPerRound)
{
    std::vector<SettingFigures> figures(sizeof overlaySettings / sizeof overlaySettings[0]);
    placeView(view);
    for (int round = 0; round < benchRounds; round++)
        for (size_t s = 0; s < figures.size(); s++) {
            overlaySettings[s].arrange();
            PairedTiming timing = timePaired(framesPerRound, frameWithoutOverlay, frameWithOverlay);
            figures[s].ms.push_back(timing.frameMs);
            figures[s].ratio.push_back(timing.frameMs / timing.floorMs);
            figures[s].cpuRatio.push_back(timing.frameCpuMs / timing.floorCpuMs);
        }
    overlayOn = 0;
    helpOn = 0;
    return figures;
}
