// Command line: the options a run accepts, their strict parsing, and how they reach the start-up.
#pragma once

#include "app/app.h"
#include "nav/nav.h"

#include <string>

const int minWindowSide = 32;        // pixels, either side of --size
const int maxWindowSide = 8192;      // pixels, either side of --size
const double minTourSpeed = 0.1;     // tour steps per second, the slowest but 0 (a 90-step pass in 15 minutes)
const double maxTourSpeed = 1000;    // tour steps per second
const double minRenderScale = 0.25;  // the scene's size over the window's, the smallest
const double maxRenderScale = 1;     // the window's own size: no scaling

struct CommandLine {
    std::string textureFolder;                    // --textures DIR; empty: the usual places
    int width = defaultWindowWidth;               // --size, drawing-area pixels
    int height = defaultWindowHeight;             // --size, drawing-area pixels
    int fullscreenOn = 0;                         // --fullscreen
    double tourStepsPerSecond = defaultTourSpeed; // --tour-speed; 0: one step per frame
    double renderScale = maxRenderScale;          // --render-scale
    int overlayOn = 1;                            // 0 with --no-overlay
    std::string screenshotFolder;                 // --screenshot-dir DIR; empty: the pictures folder
    int helpOn = 0;                               // -h, --help
    int versionOn = 0;                            // -V, --version
};

std::string parseCommandLine(int argc, const char *const *argv, CommandLine &commandLine); // empty, or the message saying what is refused (translated); argv is not reordered
std::string parseWindowSize(const std::string &text, int &width, int &height); // strict WIDTHxHEIGHT in range; empty, or why not (translated)
std::string parseTourSpeed(const std::string &text, double &stepsPerSecond);  // strict decimal, 0 or in range, compared exactly; empty, or why not (translated)
std::string parseRenderScale(const std::string &text, double &scale); // strict decimal in range, compared exactly; empty, or why not (translated)
std::string usageText();   // the --help text (translated), several lines
std::string texturePlacesHelp(); // the --help lines after --textures: where a run looks without it on this system, ending the parenthesis (usage_places_*.cpp)
std::string picturePlacesHelp(); // the --help lines for F12: where its pictures go on this system (usage_places_*.cpp)
std::string versionText(); // the --version text: the version line, then the copyright and licence (translated)
CommandLine readCommandLine(int argc, char **argv); // --help, --version: print on stdout, exit 0 (1 if not written); refused: one line and a pointer to --help on stderr, exit 2
void applyCommandLine(const CommandLine &commandLine); // before startProgram: window size, fullscreen, textures, tour speed, render scale, overlay, screenshot folder (startup.cpp)
