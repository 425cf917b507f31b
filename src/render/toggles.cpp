// Render option and light key handlers. (stub, to be written)
#include "render/render.h"
void toggleShadows() {}
void toggleUniformFloor() {}
void toggleMirror() {}
void toggleFog() {}
void ambientUp() {}
void ambientDown() {}
void lightXMinus() {}
void lightXPlus() {}
void lightZMinus() {}
void lightZPlus() {}
void lightYPlus() {}
void lightYMinus() {}
