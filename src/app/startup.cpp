// Start-up: the command line applied, the window request, the credits banner, the fixed render state and the scene set-up.
#include "app/app.h"
#include "app/command_line.h"
#include "app/screenshot.h"
#include "nav/nav.h"
#include "platform/toolkit.h"
#include "overlay/overlay.h"
#include "render/render.h"
#include "scene/scene.h"
#include "texture/texture.h"

#include <GL/gl.h>

#include <cstdio>

// Turns the parsed command line into globals, then uses them to open the window and prepare the
// scene. applyCommandLine has to run before startProgram, which reads windowWidth, windowHeight
// and fullscreenOn when it asks for the window. startProgram opens that window before initWorld,
// since the GL calls there need a current context, and initWorld in turn calls initScene. The
// handlers set last take over once events arrive.
float fovY = 0;
int windowWidth = defaultWindowWidth;
int windowHeight = defaultWindowHeight;
int fullscreenOn = 0;

void startProgram()
{
    keepFreedMemory();
    ignoreFileSizeSignal();
    setDisplayMode(modeDouble | modeRgb | modeDepth16 | modeStencil);
    setWindowRect(defaultWindowX, defaultWindowY, windowWidth, windowHeight);
    if (fullscreenOn)
        startFullscreen();
    setWindowIdentity(windowInstanceName, windowClassName, programIcons, programIconCount);
    openWindow("Vorlane");
    printCredits();
    listenToReports();
    initWorld();
    initOverlay();
    // Set after initWorld, because reshape passes fovY to gluPerspective and it is still 0 until
    // initWorld sets it.
    setReshapeHandler(reshape);
    addKeyTable();
    setIdleHandler(walkTour);
    setIdleQuery(walkthroughRunning);
    setDragHandler(turnByDrag);
    setWheelHandler(stepByWheel);
    // requestScreenshot only counts the press and asks for a repaint; finishFrame, set next, has
    // the picture saved.
    setScreenshotHandler(requestScreenshot);
    setFrameReadyHandler(finishFrame);
    setHelpHandler(toggleHelp);
    setEscapeHandler(closeHelp);
    setClickHandler(pressHelpAt);
    setKeyPressHandler(dismissTextureProblems);
    setFullscreenHandler(noteFullscreen);
}

void applyCommandLine(const CommandLine &commandLine)
{
    windowWidth = commandLine.width;
    windowHeight = commandLine.height;
    fullscreenOn = commandLine.fullscreenOn;
    textureSearch.option = commandLine.textureFolder;
    textureSearch.executableFolder = executableFolder();
    textureSearch.installedFromExecutable = VORLANE_TEXTURES_FROM_BIN;
    textureSearch.installedFolder = VORLANE_INSTALLED_TEXTURES;
    tourStepsPerSecond = commandLine.tourStepsPerSecond;
    renderScale = (float)commandLine.renderScale;
    overlayOn = commandLine.overlayOn;
    screenshotFolderOption = commandLine.screenshotFolder;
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
    // With culling on, a face whose corners run clockwise on screen is not drawn, so new geometry
    // must be wound counter-clockwise.
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glClearStencil(stencilClear);
    initScene();
    // In degrees, for windows at least as wide as high; reshape widens it for taller ones through
    // tallFovY: at 400 by 800, tan 30 times 2 is 1.155, which gives about 98 degrees.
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
    placeAtStart();
}
