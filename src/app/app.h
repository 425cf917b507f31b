// Application shell: start-up sequence, fixed render state, reshape, the key table, the frames and their overlay,
// what the rooms below report told to the person, and screenshots.
// Owns: fovY and the window request (startup.cpp), screenshotFolderOption (pictures_folder.cpp).
#pragma once

#include "platform/toolkit.h"

#include <string>

const char programVersion[] = "Vorlane v1.0"; // first banner line and --version
const char copyrightYear[] = "2026";          // --version's copyright line; the manual page's says the same (a test compares)
const char windowClassName[] = "Vorlane";    // X window class (WM_CLASS); the desktop entry's StartupWMClass
const char windowInstanceName[] = "vorlane"; // X instance name (WM_CLASS): the program's name

extern const IconImage programIcons[]; // the window's icon at several sizes, drawn at build time (make_icons)
extern const int programIconCount;     // entries in programIcons

extern float fovY;        // degrees; 0 at load, 60 after initWorld
extern int windowWidth;   // drawing-area pixels asked for by startProgram; 500 unless --size
extern int windowHeight;  // drawing-area pixels asked for by startProgram; 500 unless --size
extern int fullscreenOn;  // 0 or 1; 1 opens the window fullscreen (--fullscreen)

// The program's messages (language.cpp).
void startMessages(); // first thing in main, before any message: the user's language and its catalogue

void startProgram();  // main's steps up to the event loop: window, banner, initWorld, the overlay, handlers; exits 1 if no window
void printCredits();  // the credits banner on standard output
void initWorld();     // needs a current GL context; fixed render state, scene, grid, start pose, fovY = 60
void initScene();     // called by initWorld only
float tallFovY(float squareFovY, int width, int height); // degrees: squareFovY unless taller than wide, then widened so the horizontal field stays squareFovY's
void reshape(int width, int height); // viewport and projection; leaves the modelview matrix selected and identity
void addKeyTable();   // the 24 key bindings in their fixed order

// The frames (view.cpp).
void display();       // display handler; needs a current GL context: one frame from the camera's view point
void walkTour();      // idle handler: the tour's steps due, then one frame; nothing while the tour is off
void finishFrame();   // frame-ready handler: F12's picture, then the overlay with the switches as they are

// What navigation and rendering report (telling.cpp).
void listenToReports();       // from now on their reports are told: console lines and notices, a preset's look applied, a camera reset drawn at once
void handSwitchesToOverlay(); // the switches' state, as the help panel shows it, handed to the overlay

// Screenshots (F12); the files and the folder are in screenshot.h.
extern std::string screenshotFolderOption; // --screenshot-dir DIR; empty: the user's pictures folder
void requestScreenshot();       // counts one press and asks for a repaint; never blocks
void saveRequestedScreenshot(); // frame-ready handler: one file per press counted, each printed and shown, or why not
