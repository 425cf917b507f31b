// Application shell: start-up sequence, fixed render state, reshape, the key table and screenshots.
// Owns: fovY and the window request (startup.cpp).
#pragma once

#include "platform/toolkit.h"

#include <ctime>
#include <string>

const char programVersion[] = "Vorlane v1.0"; // first banner line and --version

extern float fovY;        // degrees; 0 at load, 60 after initWorld
extern int windowWidth;   // drawing-area pixels asked for by startProgram; 500 unless --size
extern int windowHeight;  // drawing-area pixels asked for by startProgram; 500 unless --size
extern int fullscreenOn;  // 0 or 1; 1 opens the window fullscreen (--fullscreen)

void startProgram();  // main's steps up to the event loop: window, banner, initWorld, handlers; exits 1 if no window
void printCredits();  // the credits banner on standard output
void initWorld();     // needs a current GL context; fixed render state, scene, grid, start pose, fovY = 60
void initScene();     // called by initWorld only
void reshape(int width, int height); // viewport and projection; leaves the modelview matrix selected and identity
void addKeyTable();   // the 23 key bindings in their fixed order

// Screenshots (F12).
extern std::string screenshotFolderOption; // --screenshot-dir DIR; empty: the user's pictures folder
void requestScreenshot();       // the next finished frame is saved; asks for a repaint
void saveRequestedScreenshot(); // frame-ready handler: saves the asked-for frame, prints its name or why it failed
std::string captureStem(time_t when); // "vorlane-YYYYMMDD-HHMMSS" in local time
int createCaptureFile(const std::string &stem, std::string &name); // new stem.png, stem-1.png, ...: fd, or -1 with errno
std::string saveFrameAsPng(const std::string &stem, std::string &name); // back buffer to a new file; empty, or why not (French)
std::string frenchErrorReason(int error); // an errno value in words
