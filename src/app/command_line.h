// Command line: the options a run accepts, their strict parsing, and how they reach the start-up.
#pragma once

#include "app/app.h"
#include "nav/nav.h"

#include <string>

const int minWindowSide = 32;        // pixels, either side of --size
const int maxWindowSide = 8192;      // pixels, either side of --size
const double maxTourSpeed = 1000;    // tour steps per second

struct CommandLine {
    std::string textureFolder;                    // --textures DIR; empty: the usual places
    int width = defaultWindowWidth;               // --size, drawing-area pixels
    int height = defaultWindowHeight;             // --size, drawing-area pixels
    int fullscreenOn = 0;                         // --fullscreen
    std::string screenshotFolder;                 // --screenshot-dir DIR; empty: the pictures folder
    double tourStepsPerSecond = defaultTourSpeed; // --tour-speed; 0: one step per frame
    int helpOn = 0;                               // --help
    int versionOn = 0;                            // --version
};

extern const char programUsage[]; // the --help text, several lines

std::string parseCommandLine(int argc, const char *const *argv, CommandLine &commandLine); // empty, or the French reason it is refused
std::string parseWindowSize(const std::string &text, int &width, int &height); // strict WIDTHxHEIGHT in range; empty, or why not
std::string parseTourSpeed(const std::string &text, double &stepsPerSecond);  // strict decimal in range; empty, or why not
CommandLine readCommandLine(int argc, char **argv); // --help, --version: print on stdout, exit 0; refused: reason and usage on stderr, exit 2
void applyCommandLine(const CommandLine &commandLine); // before startProgram: window size, fullscreen, texture search (startup.cpp)
