// Start-up: the window request, the credits banner, the fixed render state and the scene set-up.
#include "app/app.h"
#include "nav/nav.h"
#include "platform/toolkit.h"
#include "render/render.h"
#include "scene/scene.h"
#include "texture/texture.h"

#include <GL/gl.h>
#include <cstdio>

float fovY = 0;
int windowWidth = defaultWindowWidth;
int windowHeight = defaultWindowHeight;
int fullscreenOn = 0;

static const int windowX = 100; // screen pixels
static const int windowY = 100; // screen pixels

void startProgram()
{
    setDisplayMode(modeDouble | modeRgb | modeDepth16 | modeStencil);
    setWindowRect(windowX, windowY, windowWidth, windowHeight);
    if (fullscreenOn)
        startFullscreen();
    openWindow("Vorlane");
    printCredits();
    initWorld();
    setReshapeHandler(reshape);
    addKeyTable();
    setIdleHandler(walkthroughStep);
    setScreenshotHandler(requestScreenshot);
    setFrameReadyHandler(saveRequestedScreenshot);
}

void printCredits()
{
    printf("%s\n"
           "Equipe Vorlane, auteurs du programme\n"
           "Atelier de synthese d'images, deuxieme annee\n"
           "Infographie interactive en temps reel\n"
           "\n",
           programVersion);
    printf("Remerciements a: \n"
           "\tla relectrice et le testeur (Atelier de synthese d'images) \n"
           "\tle contributeur du forum (Forum Graphisme 3D)\n"
           "\n");
    printf("-------------------------------------------------------\n");
}

void initWorld()
{
    clearHeightGrid();
    glShadeModel(GL_SMOOTH);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glClearStencil(6);
    initScene();
    fovY = 60;
}

void initScene()
{
    loadTextures();
    setLight(lightAmbient, lightDiffuse, lightSpecular);
    setMaterial(materialSpecular, materialShininess);
    buildDisplayLists();
    if (collisionOn)
        buildHeightGrid();
    yaw = 0;
    eyeX = -85;
    eyeY = 5;
    lookY = 5;
    eyeZ = 0;
}
