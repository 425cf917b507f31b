// Key handlers for the render options, the light position and the ambient light; each switch flipped is reported.
#include "render/render.h"

static const float lightStep = 2.0f;   // world units per key press
static const float ambientStep = 0.1f; // colour units per key press

static SwitchReporter reporter = nullptr; // set by the caller; null: nothing is told

void setSwitchReporter(SwitchReporter r) { reporter = r; }

static void report(RenderSwitch which)
{
    if (reporter != nullptr)
        reporter(which);
}

// The plain switches, in RenderSwitch order: a flag flipped and reported, nothing else.
static int *const switchFlags[] = {&shadowsOn, &uniformFloorOn, &mirrorOn};

static void flip(RenderSwitch which)
{
    *switchFlags[which] = 1 - *switchFlags[which];
    report(which);
}

void toggleShadows() { flip(switchShadows); }
void toggleUniformFloor() { flip(switchUniformFloor); }
void toggleMirror() { flip(switchMirror); }

void toggleFog()
{
    // The shadow flag is flipped, not derived from fog: with shadows off by hand, fog comes on with them on.
    fogOn = 1 - fogOn;
    shadowsOn = 1 - shadowsOn;
    if (fogOn)
        enableFog();
    else
        disableFog();
    report(switchFog);
}

static void shiftAmbient(float delta)
{
    // Unclamped on purpose: OpenGL clamps when the colours are used.
    for (int channel = 0; channel < 3; channel++)
        lightAmbient[channel] += delta;
    for (int channel = 0; channel < 3; channel++)
        fogColor[channel] += delta;
    if (fogOn)
        updateFogColor();
    setLight(lightAmbient, lightDiffuse, lightSpecular);
}

void ambientUp()
{
    shiftAmbient(ambientStep);
}

void ambientDown()
{
    shiftAmbient(-ambientStep);
}

// The next frame sends the moved position; nothing else changes here.
void lightXMinus() { lightPosition[0] -= lightStep; }
void lightXPlus() { lightPosition[0] += lightStep; }
void lightZMinus() { lightPosition[2] -= lightStep; }
void lightZPlus() { lightPosition[2] += lightStep; }
void lightYPlus() { lightPosition[1] += lightStep; }
void lightYMinus() { lightPosition[1] -= lightStep; }
