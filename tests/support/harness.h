// Test harness: the program's real start-up in the headless backend, key presses, read-backs, list replacement and
// captured output.
#pragma once

#include "capture.h"
#include "key_script.h"

#include <functional>
#include <string>
#include <vector>

void startHeadless();  // window, banner, initWorld, handlers, loop start: the first frame is drawn; tour speed 0
void openBareContext(); // headless 500 x 500 context with depth and stencil, GL defaults, no scene

// Keys are pressed as the tools press them (pressKey, pressKeys in key_script.h): through the key table, each press
// followed by the repaint it asked for.
std::string printedByKeys(const std::string &keys); // pressKeys, returning what the keys printed

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;     // bottom row first
    std::vector<unsigned char> stencil; // bottom row first
    std::vector<float> depth;           // bottom row first
    const unsigned char *at(int x, int y) const { return &rgb[3 * (y * width + x)]; } // x right, y up
    int stencilAt(int x, int y) const { return stencil[y * width + x]; }
    float depthAt(int x, int y) const { return depth[y * width + x]; }
};

Frame grabFrame(); // colour, stencil and depth of the whole surface as the last frame left them
Frame frameAfterKeys(const std::string &keys); // pressKeys, then grabFrame

void recompileList(int list, const std::function<void()> &contents); // replaces a display list with what contents draws
void emptyList(int list);                                            // replaces a display list with nothing

bool writePng(const std::string &path, int width, int height, const std::vector<unsigned char> &rgb); // bottom row first
bool readPng(const std::string &path, int &width, int &height, std::vector<unsigned char> &rgb);      // bottom row first
