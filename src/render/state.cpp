// Light, material, fog and blending state. (stub, to be written)
#include "render/render.h"
// Keeps the render options and colours as plain globals that the key handlers change in place. The
// four switches must hold 0 or 1, because they are flipped as 1 minus the old value.
int shadowsOn = 1, uniformFloorOn = 0, mirrorOn = 0, fogOn = 0;
float lightPosition[4] = {-50, 30, 5, 1};
float lightAmbient[4] = {0.4f, 0.4f, 0.4f, 1};
float lightDiffuse[4] = {0.5f, 0.5f, 0.5f, 1};
float lightSpecular[4] = {0.5f, 0.5f, 0.5f, 1};
float materialSpecular[4] = {0.3f, 0.3f, 0.3f, 1};
unsigned char materialShininess = 128;
float fogColor[4] = {0.8f, 0.8f, 0.8f, 1};
void useTexture(int) {}
void endTexture() {}
void setMaterial(const float[4], int) {}
void setLight(const float[4], const float[4], const float[4]) {}
void updateFogColor() {}
void enableFog() {}
void disableFog() {}
void enableBlend() {}
void disableBlend() {}
