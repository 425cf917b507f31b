// Scripted tour and ambiance presets. (stub, to be written)
#include "nav/nav.h"
int walkthroughOn = 0, walkStep = 0, ambianceIndex = 4;
int walkOps[90], walkParams[90];
void toggleWalkthrough() {}
void walkthroughStep() {}
void nextAmbiance() {}
