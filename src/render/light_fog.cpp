// Light, material and fog values, the option flags, and the GL state that sends them.
#include "render/render.h"

#include <GL/gl.h>

int shadowsOn = 1, uniformFloorOn = 0, mirrorOn = 0, fogOn = 0;
float lightPosition[4] = {-50, 30, 5, 1};
float lightAmbient[4] = {0.4f, 0.4f, 0.4f, 1};
float lightDiffuse[4] = {0.5f, 0.5f, 0.5f, 1};
float lightSpecular[4] = {0.5f, 0.5f, 0.5f, 1};
float materialSpecular[4] = {0.3f, 0.3f, 0.3f, 1};
unsigned char materialShininess = 128;
float fogColor[4] = {0.8f, 0.8f, 0.8f, 1};

static const float fogStart = 20;      // eye distance, world units
static const float fogEnd = 80;        // eye distance, world units
static const float fogDensity = 0.02f; // unused by linear fog, set for completeness

void setMaterial(const float specular[4], int shininess)
{
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMateriali(GL_FRONT_AND_BACK, GL_SHININESS, shininess);
}

void setLight(const float ambient[4], const float diffuse[4], const float specular[4])
{
    glEnable(GL_LIGHTING);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    glEnable(GL_LIGHT0);
}

void updateFogColor()
{
    glFogfv(GL_FOG_COLOR, fogColor);
}

void enableFog()
{
    glEnable(GL_FOG);
    glFogfv(GL_FOG_COLOR, fogColor);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, fogStart);
    glFogf(GL_FOG_END, fogEnd);
    glFogf(GL_FOG_DENSITY, fogDensity);
}

void disableFog()
{
    glDisable(GL_FOG);
}
