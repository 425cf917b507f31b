// Key handlers for the render options, the light position and the ambient light.
#include "overlay/overlay.h"
#include "render/render.h"
#include "messages/messages.h"

#include <cstdio>

static const float lightStep = 2.0f;   // world units per key press
static const float ambientStep = 0.1f; // colour units per key press

void toggleShadows()
{
    shadowsOn = 1 - shadowsOn;
    printf("Ombre active ? : %d\n", shadowsOn);
    showNotice(shadowsOn ? tr("Shadows on") : tr("Shadows off"));
}

void toggleUniformFloor()
{
    uniformFloorOn = 1 - uniformFloorOn;
    printf("Sol_uniforme ? : %d\n", uniformFloorOn);
    showNotice(uniformFloorOn ? tr("Uniform floor on") : tr("Uniform floor off"));
}

void toggleMirror()
{
    mirrorOn = 1 - mirrorOn;
    printf("Miroir active ? : %d\n", mirrorOn);
    showNotice(mirrorOn ? tr("Mirror on") : tr("Mirror off"));
}

void toggleFog()
{
    // The shadow flag is flipped, not derived from fog: with shadows off by hand, fog comes on with them on.
    fogOn = 1 - fogOn;
    shadowsOn = 1 - shadowsOn;
    if (fogOn)
        enableFog();
    else
        disableFog();
    printf("Brouillard active ? : %d\tOmbre active ? : %d\n", fogOn, shadowsOn);
    showNotice(fogOn ? tr("Fog on") : tr("Fog off"));
    showNotice(shadowsOn ? tr("Shadows on") : tr("Shadows off"));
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
