// What navigation and rendering report, told to the person: the console line first, then the notice. A preset's
// look is applied as it is chosen and a camera reset is shown at once; the help panel is handed the switches.
#include "app/app.h"
#include "messages/messages.h"
#include "nav/nav.h"
#include "overlay/overlay.h"
#include "render/render.h"

#include <cstdio>

namespace {

// A switch in words: the console line and the notice that tell its new value.
struct SwitchWords {
    const int *flag;       // read once the switch has flipped
    const char *line;      // printf format of the flag's new value
    const char *onNotice;  // English, marked for translation
    const char *offNotice; // English, marked for translation
};

// In RenderSwitch order; the fog's line also gives the shadows, which it flips.
const SwitchWords renderSwitchWords[] = {
    {&shadowsOn, "Ombre active ? : %d\n", trNoop("Shadows on"), trNoop("Shadows off")},
    {&uniformFloorOn, "Sol_uniforme ? : %d\n", trNoop("Uniform floor on"), trNoop("Uniform floor off")},
    {&mirrorOn, "Miroir active ? : %d\n", trNoop("Mirror on"), trNoop("Mirror off")},
    {&fogOn, "Brouillard active ? : %d\tOmbre active ? : %d\n", trNoop("Fog on"), trNoop("Fog off")},
};
const SwitchWords collisionWords = {&collisionOn, "Collision activees? : %d\n", trNoop("Collision on"),
                                    trNoop("Collision off")};

void noticeOf(const SwitchWords &words) { showNotice(*words.flag ? tr(words.onNotice) : tr(words.offNotice)); }

void tellSwitch(const SwitchWords &words)
{
    printf(words.line, *words.flag);
    noticeOf(words);
}

void tellRenderSwitch(RenderSwitch which)
{
    if (which != switchFog) {
        tellSwitch(renderSwitchWords[which]);
        return;
    }
    printf(renderSwitchWords[switchFog].line, fogOn, shadowsOn);
    noticeOf(renderSwitchWords[switchFog]);
    noticeOf(renderSwitchWords[switchShadows]);
}

void tellNav(NavEvent event, int value)
{
    switch (event) {
    case navMoveRefused:
        printf("Collision !!! : hauteur de la camera : %d\n", value);
        showNotice(tr("Blocked"));
        break;
    case navCollisionSwitched:
        tellSwitch(collisionWords);
        break;
    case navTourSwitched:
        showNotice(value ? tr("Tour started") : tr("Tour stopped"));
        break;
    case navPresetChosen:
        printf("\tChangement d'animation : %d\n", value);
        applyAmbiance(value);
        showNotice(fillPlaceholder(tr("Tour preset: %s"), tr(ambianceName(value))));
        break;
    case navScriptEnd:
        printf("Fin de l'animation !!!\n");
        break;
    case navCameraReset:
        // Drawn at once: a new pass shows its start before its first step, in the same idle turn.
        display();
        break;
    case navBackAtStart:
        showNotice(tr("Back at the start"));
        break;
    }
}

} // namespace

void listenToReports()
{
    setNavReporter(tellNav);
    setSwitchReporter(tellRenderSwitch);
}

void handSwitchesToOverlay()
{
    shownSwitches = {shadowsOn, uniformFloorOn, collisionOn, mirrorOn, fogOn, walkthroughOn, ambianceName(ambianceIndex)};
}
