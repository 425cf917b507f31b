// Frame rendering: frame driver, world pass, mirror, shadows, the light, fog and option state, and the overlay.
// Owns: the option flags and light values (state.cpp), shadowPlanePoints and shadowMat (shadows.cpp), overlayOn,
// helpOn and the overlay's notices (overlay.cpp).
#pragma once

#include <string>
#include <vector>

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
extern int overlayOn;            // 0 or 1; 0 at load (tools, tests), 1 in the window unless --no-overlay; 0 without a font
extern int helpOn;               // 0 or 1; F1's help panel is shown
extern float shadowPlanePoints[3][3]; // three points of the ground plane y = 0
extern float shadowMat[16];      // column-major projection onto the ground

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
void display();          // needs a current GL context; one frame, swapped; modelview back to identity
void placeCamera();      // multiplies the current matrix by the view transform the frame uses
void drawWorld();        // the world pass under the camera transform
void drawLightMarker();  // white unlit sphere at lightPosition; leaves lighting on

// Mirror and shadows.
// Stencil mirror with its glass in surfaceList + seenListOffset; leaves stencil test off, blend off, cull on.
void drawMirror(int axis, float offset, int surfaceList);
int mirrorInView();      // 0 only when the mirror's outline lies wholly outside the view volume of the current matrices
void shadowMatrix(const float planePoints[3][3], const float light[4], float out[16]); // projection from light onto plane
void drawPlanarShadow(int stencilRef, const float planePoints[3][3], const float light[4]); // leaves blend and depth test on
void drawObjectShadows(int stencilRef); // drawPlanarShadow with shadowPlanePoints and lightPosition

// GL state helpers; recorded into display lists when called while compiling.
void useTexture(int texture); // texturing on, colour white, texture bound
void endTexture();            // texturing off; colour stays white
void setMaterial(const float specular[4], int shininess); // colour material on, both faces
void setLight(const float ambient[4], const float diffuse[4], const float specular[4]); // lighting and light 0 on
void updateFogColor();        // GL_FOG_COLOR = fogColor
void enableFog();             // linear fog 20..80 in fogColor
void disableFog();            // GL_FOG off
void enableBlend();           // alpha blending on
void disableBlend();          // blending off

// On-screen overlay (overlay*.cpp): help panel, start-up hint, short notices and the texture problems, drawn over the
// finished scene in window pixels.
const double noticeSeconds = 2;  // loop-clock seconds a notice stays
const double hintSeconds = 3;    // loop-clock seconds the F1 hint stays after the first frame
const int maxNotices = 3;        // shown at once, newest at the bottom; an older one makes room

struct OverlayRect {
    int left, top, right, bottom; // window pixels, y down from the top edge; right and bottom excluded
};

void showNotice(const std::string &text); // shows text (UTF-8) for noticeSeconds and asks a repaint; any subsystem may call it
std::string fillPlaceholder(const std::string &format, const std::string &text); // the first "%s" of format replaced by text
void initOverlay();       // after initWorld, needs a GL context: when overlayOn, the font, the hint and any texture problems; without a usable font one stderr line and overlayOn = 0
void drawOverlay();       // needs a GL context; over the finished frame when overlayOn; every GL state left as found; schedules the repaint that ends the next notice
void toggleHelp();        // F1: help panel shown or hidden, the hint ended; a repaint asked
void dismissTextureProblems(); // key-press handler: the texture problems go at the first key; a repaint asked if they were shown
void noteFullscreen(int on); // fullscreen handler: its notice
int textureProblemsShown(); // 1 while the texture problems are on screen
int hintShown();            // 1 until the hint's time is over or F1 is pressed
std::vector<std::string> noticesShown(); // the notices on screen, oldest first
OverlayRect helpPanelRect(int width, int height); // where the help panel goes in a drawing area of that size; needs the font

// Key handlers.
void toggleShadows();      // g
void toggleUniformFloor(); // h
void toggleMirror();       // j
void toggleFog();          // k; flips fog and shadows
void ambientUp();          // 7
void ambientDown();        // 1
void lightXMinus();        // 2
void lightXPlus();         // 8
void lightZMinus();        // 4
void lightZPlus();         // 6
void lightYPlus();         // 9
void lightYMinus();        // 3
