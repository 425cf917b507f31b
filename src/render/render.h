// Frame rendering: frame driver, world pass, mirror, shadows, render scale, the light, fog and option state.
// Owns: the option flags and light values (state.cpp), renderScale (render_scale.cpp), shadowPlanePoints and
// shadowMat (shadows.cpp).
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
void display();          // needs a current GL context; one frame, swapped; modelview back to identity
void placeCamera();      // multiplies the current matrix by the view transform the frame uses
void drawWorld();        // the world pass under the camera transform
void drawLightMarker();  // white unlit sphere at lightPosition; leaves lighting on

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
