// Application shell: start-up sequence, fixed render state, reshape and the key table.
// Owns: fovY (startup.cpp).
#pragma once

extern float fovY; // degrees; 0 at load, 60 after initWorld

void startProgram();  // main's steps up to the event loop: window, banner, initWorld, handlers; exits 1 if no window
void printCredits();  // the credits banner on standard output
void initWorld();     // needs a current GL context; fixed render state, scene, grid, start pose, fovY = 60
void initScene();     // called by initWorld only
void reshape(int width, int height); // viewport and projection; leaves the modelview matrix selected and identity
void addKeyTable();   // the 23 key bindings in their fixed order
