// Frame rendering: the frame from a given view point, world pass, mirror, shadows, light marker, render scale, the
// light, fog and option state, the tour presets' look. It tells nothing itself: a switch is reported to the caller.
// Owns: the option flags and light values (light_fog.cpp), renderScale (render_scale.cpp), shadowPlanePoints and
// shadowMat (shadows.cpp), the switch reporter (toggles.cpp).
#pragma once

#include "nav/nav.h"

extern int shadowsOn;      // 0 or 1; 1 at load
extern int uniformFloorOn; // 0 or 1
extern int mirrorOn;       // 0 or 1
extern int fogOn;          // 0 or 1; agrees with GL_FOG
extern float lightPosition[4];   // world units, w = 1
extern float lightAmbient[4];    // RGBA 0..1 (unclamped)
extern float lightDiffuse[4];    // RGBA
extern float lightSpecular[4];   // RGBA
extern float materialSpecular[4]; // RGBA
extern unsigned char materialShininess; // specular exponent 0..128
extern float fogColor[4];        // RGBA (unclamped)
extern float shadowPlanePoints[3][3]; // three points of the ground plane y = 0
extern float shadowMat[16];      // column-major projection onto the ground
extern float renderScale;         // 0.25 to 1: the scene's size over the window's; 1 at load, where no scaling runs

// Stencil values a frame leaves behind. Shadows and the reflected ground count up by one from the value below.
enum StencilValue {
    stencilClear = 6,                    // cleared, and restored after the mirror
    stencilGround = 1,                   // ground seen directly
    stencilShadowedGround = 2,           // ground seen directly, in shadow
    stencilMirror = 7,                   // inside the mirror's outline
    stencilReflectedGround = 8,          // ground seen in the mirror
    stencilReflectedShadowedGround = 9,  // ground seen in the mirror, in shadow
};

// Frame driver.
void drawFrame(const ViewPoint &view);   // needs a current GL context; one frame seen from view, swapped; modelview back to identity
void placeCamera(const ViewPoint &view); // multiplies the current matrix by the view transform
void drawWorld();                        // the world pass under the camera transform

// The light marker (light_marker.cpp).
void drawLightMarker();              // white unlit sphere at lightPosition; leaves lighting on
void drawSolidSphere(double radius); // needs a current GL context; filled, smooth normals, 16 x 16; the first radius is compiled into a list once

// Render scale (render_scale.cpp).
int beginScaledScene(int window[4]); // window = the viewport; below scale 1 (and when the texture fits) the viewport and the scissor (on) become the scaled corner, and 1 is returned; else 0 and nothing changes
void stretchSceneToWindow(const int window[4]); // the corner's scene copied into textureScene and drawn over the window; viewport back to window, every other state as found

// Mirror and shadows.
// Stencil mirror with its glass in surfaceList + seenListOffset; leaves stencil test off, blend off, cull on.
void drawMirror(int axis, float offset, int surfaceList);
int mirrorScreenRect(int rect[4]); // window rectangle (x, y, width, height) holding every pixel the mirror's outline may cover under the current matrices and viewport; 0 when there is none
void shadowMatrix(const float planePoints[3][3], const float light[4], float out[16]); // projection from light onto plane
void drawPlanarShadow(int stencilRef, const float planePoints[3][3], const float light[4]); // leaves blend and depth test on
void drawObjectShadows(int stencilRef); // drawPlanarShadow with shadowPlanePoints and lightPosition

// Light, material and fog state (the lists' texture and blending switches are the scene's).
void setMaterial(const float specular[4], int shininess); // colour material on, both faces
void setLight(const float ambient[4], const float diffuse[4], const float specular[4]); // lighting and light 0 on
void updateFogColor();        // GL_FOG_COLOR = fogColor
void enableFog();             // linear fog 20..80 in fogColor
void disableFog();            // GL_FOG off

// The tour presets' look (ambiance.cpp): ambient light, fog and its colour, shadows.
void applyAmbiance(int index); // needs a current GL context; preset 0..ambianceCount - 1; any other index changes nothing
const char *ambianceName(int index); // preset in English words marked for translation (tr gives the user's); any other index: none chosen yet

// The switches the keys flip, as they are reported.
enum RenderSwitch {
    switchShadows,
    switchUniformFloor,
    switchMirror,
    switchFog, // flips the shadows too
};
typedef void (*SwitchReporter)(RenderSwitch which);
void setSwitchReporter(SwitchReporter reporter); // told after each flip, with the new flags set; null: nothing told

// Key handlers.
void toggleShadows();      // g
void toggleUniformFloor(); // h
void toggleMirror();       // j
void toggleFog();          // k; flips fog and shadows, then reports switchFog
void ambientUp();          // 7
void ambientDown();        // 1
void lightXMinus();        // 2
void lightXPlus();         // 8
void lightZMinus();        // 4
void lightZPlus();         // 6
void lightYPlus();         // 9
void lightYMinus();        // 3
