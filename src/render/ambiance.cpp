// The tour presets: their look (the ambient level, fog with its colour or none, the shadows) sent to GL, and their
// names.
#include "render/render.h"
#include "messages/messages.h"

// Presets in cycle order. fogLevel is the fog colour's grey, for presets with fog only.
struct Ambiance {
    float ambient;
    float fogLevel;
    int fog;
    int shadows;
    const char *name;
};

static const Ambiance ambiances[ambianceCount] = {
    {0.4f, 0, 0, 1, trNoop("daylight")},
    {0.2f, 0, 0, 1, trNoop("dusk")},
    {0.2f, 0.2f, 1, 0, trNoop("night fog")},
    {0.4f, 0.4f, 1, 0, trNoop("day fog")},
};

void applyAmbiance(int index)
{
    if (index < 0 || index >= ambianceCount)
        return;
    const Ambiance &preset = ambiances[index];
    for (int i = 0; i < 3; i++)
        lightAmbient[i] = preset.ambient;
    // Presets without fog leave its colour alone: a later fog key uses the grey of the last fog preset.
    if (preset.fog) {
        for (int i = 0; i < 3; i++)
            fogColor[i] = preset.fogLevel;
        updateFogColor();
        enableFog();
    } else {
        disableFog();
    }
    fogOn = preset.fog;
    shadowsOn = preset.shadows;
    setLight(lightAmbient, lightDiffuse, lightSpecular);
}

const char *ambianceName(int index)
{
    // TRANSLATORS: the tour's preset before the first tour has chosen one.
    return index >= 0 && index < ambianceCount ? ambiances[index].name : trNoop("none yet");
}
